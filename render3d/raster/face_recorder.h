// render3d/raster/face_recorder.h - public: render3d and above
#pragma once

#include "render3d/model/face3d.h"
#include "render3d/model/vertex3d.h"

namespace qn {

class TriangleRasterizer;

// Sees every face a rasteriser is handed, after the renderer's projection and clipping, with
// its three vertices (clip vertices included) and the rasteriser whose fog, light tables and
// target it is drawn with. The peer benchmark replays a real frame's faces from it.
class FaceRecorder {
public:
    virtual ~FaceRecorder() = default;
    virtual void face(const Face3D& face, const Vertex3D* const (&vertices)[3],
                      const TriangleRasterizer& by) = 0;
};

} // namespace qn
