// render3d/raster/light_tables.h - public: render3d and above
#pragma once

#include "render3d/math/vector3d.h"

#include <cstdint>
#include <vector>

namespace qn {

// A directional light ("Light" template): the same colour for both terms by default.
struct Light3D {
    std::uint32_t diffuse = 0xFFFFFF;
    std::uint32_t specular = 0xFFFFFF;
    int intensity = 320;
    int sharpness = 120;
    Vector3D direction; // unit length
};

constexpr int LIGHT_TABLE_SIDE = 64;
constexpr int LIGHT_TABLE_ENTRIES = LIGHT_TABLE_SIDE * LIGHT_TABLE_SIDE;
// Each table holds four times its entries, so that any index up to 16383 stays inside.
constexpr int LIGHT_TABLE_ALLOCATED = 4 * LIGHT_TABLE_ENTRIES;

// Diffuse (ambient + diffuse) and specular light for 64 x 64 normal directions, stored in the
// target pixel format (low 16 bits RGB565, or 0x00RRGGBB). Entry (row, column) stands for the
// normal x = (column - 32) / 32, y = (row - 32) / 32.
class LightTables {
public:
    virtual ~LightTables() = default;
    void build(const std::vector<Light3D>& lights, std::uint32_t ambient, int bitsPerPixel);

    int bitsPerPixel = 16;
    std::vector<std::uint32_t> diffuse = std::vector<std::uint32_t>(LIGHT_TABLE_ALLOCATED);
    std::vector<std::uint32_t> specular = std::vector<std::uint32_t>(LIGHT_TABLE_ALLOCATED);
};

} // namespace qn
