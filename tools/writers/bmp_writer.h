// tools/writers/bmp_writer.h - public: tools and their tests
#pragma once

#include "tools/writers/raster_image.h"

#include <cstdint>
#include <vector>

namespace qn::writers {

// Encodes a 24-bit uncompressed BMP: 14-byte file header, 40-byte information header, no
// colour table, bottom-up rows padded to 4 bytes. The game's loader converts 24-bit files
// into its own depth, so this is the one BMP form the content uses.
std::vector<uint8_t> encodeBmp(const RasterImage& image);

} // namespace qn::writers
