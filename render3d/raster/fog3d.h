// render3d/raster/fog3d.h - public: render3d and above
#pragma once

#include <cstdint>

namespace qn {

// Linear depth fog ("Fog" template): none in front of `front`, full colour beyond `back`.
struct Fog3D {
    int front = 100; // world units
    int back = 200;
    std::uint32_t color = 0xFFFFFF;
};

} // namespace qn
