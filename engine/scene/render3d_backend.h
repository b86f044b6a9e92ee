// engine/scene/render3d_backend.h - public: any layer
#pragma once

#include <memory>

#include "engine/scene/scene3d_backend.h"

namespace qn {

// The 3D engine of this system behind the scene graph: models through a model cache, chips,
// detail levels and one scene painter per 3D scene.
std::unique_ptr<Scene3DBackend> makeRender3DBackend();

} // namespace qn
