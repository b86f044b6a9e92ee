// render3d/model/face3d.h - public: render3d and above
#pragma once

#include "render3d/model/fixed_types.h"

#include <cstdint>

namespace qn {

class Object3D;

// One triangle. Indices >= 0 name vertices of the owning mesh; in temporary faces made by
// near-plane clipping an index -1 - i names entry i of the frame's extra-vertex list.
struct Face3D {
    std::int32_t a = 0, b = 0, c = 0;
    Fixed11 nx = 0, ny = 0, nz = 0; // face normal (filled by preparation)
    Object3D* owner = nullptr;      // borrowed: the mesh the face belongs to

    // Per frame.
    std::int32_t ls = 0, lt = 0; // light coordinates for flat shading (engine units)
    std::int64_t depthKey = 0;   // sum of the three vertex depths
    std::uint8_t temporary = 0;  // non-zero for faces made by clipping in this frame
};

} // namespace qn
