// render3d/raster/pixel_channels.h - render3d-internal
#pragma once

#include <cstdint>

namespace qn {

// Channel arithmetic of the two target formats. Colours are held in uint32_t in the target's
// own format (RGB565 in the low 16 bits, or 0x00RRGGBB). The operations run per pixel inside
// the span loops, so they are always inlined: the many span instantiations would otherwise
// make the compiler call them out of line.
template <class Pixel> struct PixelChannels;

// The operations whose formula is the same in both formats, written once over a format's
// channel accessors (Format is the PixelChannels specialisation deriving from this). The
// channels are spread into one 64-bit word, 16 bits per channel (Format::spread), so that one
// multiply weighs all three: every channel times at most 256 stays inside its field.
template <class Format> struct ChannelFormulas {
    // Each channel times k (0..256) >> 8.
    [[gnu::always_inline]] static std::uint32_t scale(std::uint32_t c, int k) {
        return Format::unspread(((Format::spread(c) * static_cast<std::uint32_t>(k)) >> 8) &
                                Format::SPREAD_MASK);
    }
    // a + ((b - a) f) >> 8 per channel, f in 0..256, on spread colours. With a, b and f
    // integers that is exactly (a (256 - f) + b f) >> 8, which needs no signed channel.
    [[gnu::always_inline]] static std::uint64_t mix(std::uint64_t a, std::uint64_t b, int f) {
        return ((a * static_cast<std::uint32_t>(256 - f) + b * static_cast<std::uint32_t>(f)) >>
                8) &
               Format::SPREAD_MASK;
    }
    [[gnu::always_inline]] static std::uint32_t blend(std::uint32_t a, std::uint32_t b, int f) {
        return Format::unspread(mix(Format::spread(a), Format::spread(b), f));
    }
};

template <> struct PixelChannels<std::uint16_t> : ChannelFormulas<PixelChannels<std::uint16_t>> {
    static constexpr std::uint32_t OPAQUE_MASK = 0xFFFF;
    static std::uint32_t pack(int r, int g, int b) {
        return static_cast<std::uint32_t>((r << 11) | (g << 5) | b);
    }
    static int red(std::uint32_t c) { return static_cast<int>(c >> 11) & 31; }
    static int green(std::uint32_t c) { return static_cast<int>(c >> 5) & 63; }
    static int blue(std::uint32_t c) { return static_cast<int>(c) & 31; }
    // Blue in bits 0-4, green in 16-21, red in 33-37.
    static constexpr std::uint64_t SPREAD_MASK = 0x3E003F001Full;
    [[gnu::always_inline]] static std::uint64_t spread(std::uint32_t c) {
        const std::uint64_t w = c;
        return (w | (w << 11) | (w << 22)) & SPREAD_MASK;
    }
    [[gnu::always_inline]] static std::uint32_t unspread(std::uint64_t s) {
        return static_cast<std::uint32_t>((s & 0x1F) | ((s >> 11) & 0x7E0) | ((s >> 22) & 0xF800));
    }
    // (a b) >> 5 for red and blue, >> 6 for green.
    [[gnu::always_inline]] static std::uint32_t modulate(std::uint32_t a, std::uint32_t b) {
        return pack((red(a) * red(b)) >> 5, (green(a) * green(b)) >> 6, (blue(a) * blue(b)) >> 5);
    }
    // Addition clamped at 31, 63, 31.
    [[gnu::always_inline]] static std::uint32_t addSaturated(std::uint32_t a, std::uint32_t b) {
        int r = red(a) + red(b), g = green(a) + green(b), bl = blue(a) + blue(b);
        return pack(r > 31 ? 31 : r, g > 63 ? 63 : g, bl > 31 ? 31 : bl);
    }
    // Mask opacity 2 (R5 + G6 + B5): 0..250.
    [[gnu::always_inline]] static int maskAlpha(std::uint32_t m) {
        return 2 * (red(m) + green(m) + blue(m));
    }
};

template <> struct PixelChannels<std::uint32_t> : ChannelFormulas<PixelChannels<std::uint32_t>> {
    static constexpr std::uint32_t OPAQUE_MASK = 0xFFFFFF;
    static std::uint32_t pack(int r, int g, int b) {
        return static_cast<std::uint32_t>((r << 16) | (g << 8) | b);
    }
    static int red(std::uint32_t c) { return static_cast<int>(c >> 16) & 255; }
    static int green(std::uint32_t c) { return static_cast<int>(c >> 8) & 255; }
    static int blue(std::uint32_t c) { return static_cast<int>(c) & 255; }
    // Blue in bits 0-7, green in 16-23, red in 32-39.
    static constexpr std::uint64_t SPREAD_MASK = 0xFF00FF00FFull;
    [[gnu::always_inline]] static std::uint64_t spread(std::uint32_t c) {
        const std::uint64_t w = c;
        return (w & 0xFF) | ((w & 0xFF00) << 8) | ((w & 0xFF0000) << 16);
    }
    [[gnu::always_inline]] static std::uint32_t unspread(std::uint64_t s) {
        return static_cast<std::uint32_t>((s & 0xFF) | ((s >> 8) & 0xFF00) |
                                          ((s >> 16) & 0xFF0000));
    }
    [[gnu::always_inline]] static std::uint32_t modulate(std::uint32_t a, std::uint32_t b) {
        return pack((red(a) * red(b)) >> 8, (green(a) * green(b)) >> 8, (blue(a) * blue(b)) >> 8);
    }
    // The packed approximation: red and green lose their lowest bit; an overflowing channel
    // becomes 0xFF. The carry out of red is dropped so that pixels stay 0x00RRGGBB.
    [[gnu::always_inline]] static std::uint32_t addSaturated(std::uint32_t a, std::uint32_t b) {
        std::uint32_t s = (a & 0x00FEFEFFu) + (b & 0x00FEFEFFu);
        std::uint32_t k = s & 0x01010100u;
        return (s | (k - (k >> 8))) & 0x00FFFFFFu;
    }
    [[gnu::always_inline]] static int maskAlpha(std::uint32_t m) {
        return (red(m) + green(m) + blue(m)) / 3;
    }
};

} // namespace qn
