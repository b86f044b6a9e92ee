// tools/course_content/raster.cpp - noise, colours and resampling for the course art
#include "tools/course_content/raster.h"

#include <algorithm>

namespace qn::course {

// The result depends on nothing but the arguments, so the same seed paints the same picture on
// every run. Unsigned arithmetic lets negative coordinates and overflowing products wrap in a
// defined way.
uint32_t hash3(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^
                 (seed + 0x9E3779B9u) * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

namespace {

// Returns a value from 0 to 1 inclusive for one grid corner. A positive period wraps x; the second
// remainder is needed because C++ keeps the sign: with period 4, x = -1 gives 3 and x = 4 gives 0.
double lattice(int x, int y, uint32_t seed, int period) {
    if (period > 0)
        x = ((x % period) + period) % period;
    return static_cast<double>(hash3(x, y, seed) & 0xFFFF) / 65535.0;
}

} // namespace

double valueNoise(double x, double y, uint32_t seed, int periodX) {
    // Floor, not a plain cast, keeps cells continuous across zero: x = -0.25 lies in cell -1 with
    // fx = 0.75.
    const int xi = static_cast<int>(std::floor(x));
    const int yi = static_cast<int>(std::floor(y));
    const double fx = x - xi, fy = y - yi;
    // The smoothing curve is flat at 0 and 1, which hides the creases that linear blending would
    // leave at cell borders.
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = lattice(xi, yi, seed, periodX), b = lattice(xi + 1, yi, seed, periodX);
    const double c = lattice(xi, yi + 1, seed, periodX), d = lattice(xi + 1, yi + 1, seed, periodX);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

// Needs at least one octave, as the sum is divided by the total weight to stay within 0 to 1. Four
// octaves weigh 1 + 0.5 + 0.25 + 0.125 = 1.875. A period of 0 stays 0 when doubled, so it never
// wraps.
double fbm(double x, double y, uint32_t seed, int octaves, int periodX) {
    double sum = 0, amplitude = 1, total = 0;
    int period = periodX;
    for (int i = 0; i < octaves; ++i) {
        // Each octave gets its own seed, so the layers do not repeat one another's pattern.
        sum += valueNoise(x, y, seed + static_cast<uint32_t>(i) * 7919u, period) * amplitude;
        total += amplitude;
        // Doubling keeps a horizontal period an integer number of cells.
        x *= 2.0;
        y *= 2.0;
        period *= 2;
        amplitude *= 0.5;
    }
    return sum / total;
}

Rgb rgbOf(uint32_t c) {
    return {static_cast<double>((c >> 16) & 0xFF), static_cast<double>((c >> 8) & 0xFF),
            static_cast<double>(c & 0xFF)};
}

// Clamping keeps an overbright channel from spilling into its neighbour: 275 is stored as 255.
uint32_t packRgb(const Rgb& c) {
    auto ch = [](double v) {
        return static_cast<uint32_t>(std::clamp(static_cast<int>(std::lround(v)), 0, 255));
    };
    return (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

// Does not limit t, so values outside 0 to 1 extrapolate; mixColor clamps it first.
Rgb mix(const Rgb& a, const Rgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb scale(const Rgb& a, double k) {
    return {a.r * k, a.g * k, a.b * k};
}

uint32_t mixColor(uint32_t a, uint32_t b, double t) {
    return packRgb(mix(rgbOf(a), rgbOf(b), std::clamp(t, 0.0, 1.0)));
}

uint32_t shade(uint32_t c, double k) {
    return packRgb(scale(rgbOf(c), k));
}

uint32_t notKey(uint32_t c) {
    // In 16-bit RGB565 a colour keys out when all three channels truncate to zero, so the
    // green channel is kept at 8 or more (two 6-bit steps) in every drawn pixel.
    uint32_t g = (c >> 8) & 0xFF;
    // For example, 0x050305 becomes 0x050805, with red and blue unchanged.
    if (g < 8)
        c = (c & 0xFF00FFu) | (8u << 8);
    return c;
}

// Averages the block of source pixels under each target pixel. Going from 5 columns to 2, the
// first covers columns 0 and 1, the second 2 to 4.
RasterImage downsample(const RasterImage& img, int width, int height) {
    RasterImage out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // At least one source column is taken even when the target is wider than the source,
            // so n below cannot be zero.
            const int sx0 = x * img.width / width,
                      sx1 = std::max(sx0 + 1, (x + 1) * img.width / width);
            const int sy0 = y * img.height / height,
                      sy1 = std::max(sy0 + 1, (y + 1) * img.height / height);
            Rgb sum;
            int n = 0;
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx) {
                    Rgb c = rgbOf(img.at(sx, sy));
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                    ++n;
                }
            out.at(x, y) = packRgb(scale(sum, 1.0 / n));
        }
    return out;
}

} // namespace qn::course
