// render3d/prepare/mesh_preparation.h - public: render3d and above
#pragma once

#include "render3d/model/object3d.h"

namespace qn {

// Once per mesh: default material, face normals, integer vertex normals (unless the material
// is flat or of detail level 1) and, when asked, the bounds. Later calls do nothing.
void prepareMesh(Object3D& mesh, bool computeBounds);

// Integer bounding box of a mesh's vertices in the engine unit; false for a mesh without
// vertices.
bool meshBounds(const Object3D& mesh, Fixed11 min[3], Fixed11 max[3]);

} // namespace qn
