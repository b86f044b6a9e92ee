/*
 * Builds a whole BMP in memory from a raster image, headers first and then the pixel rows. The
 * sizes are computed up front, so the headers need no patching afterwards.
 */
#include "tools/writers/bmp_writer.h"

#include "tools/writers/byte_writer.h"

namespace qn::writers {

std::vector<uint8_t> encodeBmp(const RasterImage& image) {
    const int w = image.width;
    const int h = image.height;
    // Rounds the row up to whole 32-bit words. A width of 5 needs 120 bits, so (120 + 31) / 32 = 4
    // words, or 16 bytes: 15 of pixels and 1 of padding.
    const uint32_t stride = ((24u * static_cast<uint32_t>(w) + 31u) / 32u) * 4u;
    const uint32_t dataSize = stride * static_cast<uint32_t>(h);
    const uint32_t offset = 14 + 40;

    ByteWriter out;
    out.u16(0x4D42); // "BM"
    out.u32(offset + dataSize);
    out.u16(0);
    out.u16(0);
    out.u32(offset);

    out.u32(40);
    out.i32(w);
    out.i32(h); // positive: bottom-up rows
    out.u16(1);
    out.u16(24);
    out.u32(0); // no compression
    out.u32(dataSize);
    out.i32(2835); // 72 dpi, informational only
    out.i32(2835);
    out.u32(0);
    out.u32(0);

    const uint32_t padding = stride - 3u * static_cast<uint32_t>(w);
    for (int y = h - 1; y >= 0; --y) {
        // Rows are stored bottom row first, each pixel as blue, green, red.
        for (int x = 0; x < w; ++x) {
            uint32_t c = image.at(x, y);
            out.u8(static_cast<uint8_t>(c & 0xFF));
            out.u8(static_cast<uint8_t>((c >> 8) & 0xFF));
            out.u8(static_cast<uint8_t>((c >> 16) & 0xFF));
        }
        for (uint32_t i = 0; i < padding; ++i)
            out.u8(0);
    }
    return out.take();
}

} // namespace qn::writers
