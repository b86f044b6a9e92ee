// render3d/render/scene3d_frame.h - public: render3d and above
#pragma once

#include "render3d/math/matrix3d.h"
#include "render3d/model/group3d.h"
#include "render3d/raster/depth_buffer.h"
#include "render3d/raster/fog3d.h"
#include "render3d/raster/light_tables.h"
#include "render3d/raster/raster_target.h"

#include <cstdint>
#include <vector>

namespace qn {

// What the painter needs of a scene's camera. The engine's Camera fills it each frame:
// width/height 0 (no viewport) means the scene is not prepared and nothing is drawn.
struct CameraView3D {
    Matrix3D view; // world to camera (look-at with the view flag)
    int width = 0; // viewport
    int height = 0;
    int halfWidth = 0;
    int halfHeight = 0;
    int tangentTerm = 424; // truncate(tan(fov / 2) * 1024)
    int focalLength = 0;   // (smaller viewport side << 10) / tangentTerm
};

// Everything one frame of a 3D scene is drawn from. Nothing here is owned by the painter.
struct Scene3DFrame {
    CameraView3D camera;
    RasterTarget target; // the view's top-left pixel and what of the bitmap lies beyond it
    int viewWidth = 0;   // the scene view's size
    int viewHeight = 0;
    float nearClip = 1.0f;   // "frontClip"
    float farClip = 1000.0f; // "backClip"
    // The scene's visible model nodes in list order.
    std::vector<Group3D*> nodes;
    // The provider scene's depth buffer ("zBufferProviderScene"), or nullptr.
    const DepthBuffer* provider = nullptr;
};

// Statistics of the last painted frame.
struct Scene3DStatistics {
    int nodes = 0;
    int meshes = 0;
    int vertices = 0;
    int extraVertices = 0;
    int opaqueFaces = 0;
    int transparentFaces = 0;
    std::uint64_t pixels = 0; // pixels written by the rasteriser
};

} // namespace qn
