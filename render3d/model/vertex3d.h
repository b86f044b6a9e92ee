// render3d/model/vertex3d.h - public: render3d and above
#pragma once

#include "render3d/model/fixed_types.h"

#include <cstdint>

namespace qn {

// Marks a vertex depth that has not been computed in the current frame.
constexpr std::uint32_t DEPTH_NOT_COMPUTED = 0x80000000u;

// Clip-code bits of a projected vertex.
enum ClipCode : std::uint8_t {
    CLIP_LEFT = 1,
    CLIP_RIGHT = 2,
    CLIP_TOP = 4,
    CLIP_BOTTOM = 8,
    CLIP_NEAR = 16,
    CLIP_FAR = 32,
    CLIP_WINDOW = 64,  // outside the mesh's vertex window
    CLIP_CLIPPED = 128 // made by near-plane clipping; camera-space position already set
};

// One mesh vertex: model data first, then the renderer's per-frame projection results.
struct Vertex3D {
    Fixed16 u = 0, v = 0;           // texture coordinates
    Fixed11 x = 0, y = 0, z = 0;    // position
    Fixed11 nx = 0, ny = 0, nz = 0; // vertex normal, unit length 2048 (filled by preparation)

    // Per frame (written by the scene painter).
    Fixed11 cx = 0, cy = 0, cz = 0;           // camera-space position
    std::int32_t sx = 0, sy = 0;              // screen position in pixels
    std::uint32_t depth = DEPTH_NOT_COMPUTED; // 16.16 world units
    Fixed16 tu = 0, tv = 0;                   // texel coordinates (16.16 texels)
    std::int32_t ls = 0, lt = 0;              // light-table coordinates 0..254
    std::uint8_t clipCode = 0;
    std::uint8_t nearFlag = 0;
};

} // namespace qn
