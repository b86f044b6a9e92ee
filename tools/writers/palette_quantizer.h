// tools/writers/palette_quantizer.h - public: tools and their tests
#pragma once

#include "tools/writers/raster_image.h"

#include <cstdint>
#include <vector>

namespace qn::writers {

// Builds a palette of at most maxColours entries for the given pictures by median cut over
// their pixels (deterministic: ties broken by channel order). Pixels equal to the reserved
// colour are left out and that colour is put at index 0 when reserved is not NO_RESERVED.
inline constexpr uint32_t NO_RESERVED = 0xFFFFFFFFu;
Palette buildPalette(const std::vector<const RasterImage*>& images, int maxColours,
                     uint32_t reserved = NO_RESERVED);

// Maps every pixel to the nearest palette entry (squared RGB distance, lowest index wins).
// A pixel equal to the reserved colour maps to index 0 exactly.
IndexedImage mapToPalette(const RasterImage& image, const Palette& palette,
                          uint32_t reserved = NO_RESERVED);

} // namespace qn::writers
