// tools/writers/raster_image.h - public: tools and their tests
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qn::writers {

// A picture in memory as the writers take it: top-down rows of 0x00RRGGBB words.
struct RasterImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    RasterImage() = default;
    RasterImage(int w, int h, uint32_t fill = 0)
        : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}

    uint32_t at(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    uint32_t& at(int x, int y) {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// A palette picture: one colour index per pixel, top-down rows.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices;
};

// Colour table entries as 0x00RRGGBB; at most 256 entries.
using Palette = std::vector<uint32_t>;

} // namespace qn::writers
