// tools/course_content/raster.h - tools-internal (course_content)
#pragma once

#include "tools/writers/raster_image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace qn::course {

using writers::RasterImage;

// Integer hash of a lattice point: the only source of variation in the generated art, so
// every build draws the same pictures.
uint32_t hash3(int x, int y, uint32_t seed);
// Smooth value noise in [0, 1]; with a period (> 0) it tiles horizontally.
double valueNoise(double x, double y, uint32_t seed, int periodX = 0);
// Fractal sum of octaves in [0, 1]; the period (in lattice cells of the first octave) makes
// it tile horizontally.
double fbm(double x, double y, uint32_t seed, int octaves = 4, int periodX = 0);

// A small deterministic stream for placing things.
class Stream {
public:
    explicit Stream(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    uint32_t next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    double uniform() { return static_cast<double>(next() & 0xFFFFFF) / 16777216.0; }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    uint32_t state_;
};

struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;
};

Rgb rgbOf(uint32_t c);
uint32_t packRgb(const Rgb& c);
Rgb mix(const Rgb& a, const Rgb& b, double t);
Rgb scale(const Rgb& a, double k);
uint32_t mixColor(uint32_t a, uint32_t b, double t);
uint32_t shade(uint32_t c, double k);

// Pixels of billboards are drawn hard-edged over the key colour black; a drawn pixel is
// never black itself (it would turn transparent in the game).
uint32_t notKey(uint32_t c);

// Hard-edged shape filling (no antialiasing, so key-colour edges stay clean). The colour
// callback receives the pixel and a shape-local coordinate pair in [-1, 1] for shading.
struct Ellipse {
    double cx, cy, rx, ry, angle = 0.0;
};

// Fills the ellipse; `color(x, y, lx, ly)` gives each pixel's colour from local coordinates.
template <typename ColorFn> void fillEllipse(RasterImage& img, const Ellipse& e, ColorFn color) {
    const double ca = std::cos(e.angle), sa = std::sin(e.angle);
    const double reach = std::max(e.rx, e.ry) + 1.0;
    const int x0 = std::max(0, static_cast<int>(std::floor(e.cx - reach)));
    const int x1 = std::min(img.width - 1, static_cast<int>(std::ceil(e.cx + reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(e.cy - reach)));
    const int y1 = std::min(img.height - 1, static_cast<int>(std::ceil(e.cy + reach)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double dx = x + 0.5 - e.cx, dy = y + 0.5 - e.cy;
            const double lx = (dx * ca + dy * sa) / e.rx, ly = (-dx * sa + dy * ca) / e.ry;
            if (lx * lx + ly * ly <= 1.0)
                img.at(x, y) = color(x, y, lx, ly);
        }
}

struct Pt {
    double x, y;
};

// Fills a polygon by the even-odd rule at pixel centres.
template <typename ColorFn>
void fillPolygon(RasterImage& img, const std::vector<Pt>& poly, ColorFn color) {
    if (poly.size() < 3)
        return;
    double minY = poly[0].y, maxY = poly[0].y;
    for (const Pt& p : poly) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(img.height - 1, static_cast<int>(std::ceil(maxY)));
    std::vector<double> xs;
    for (int y = y0; y <= y1; ++y) {
        const double sy = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
            const Pt& a = poly[i];
            const Pt& b = poly[(i + 1) % poly.size()];
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            const int xa = std::max(0, static_cast<int>(std::ceil(xs[i] - 0.5)));
            const int xb = std::min(img.width - 1, static_cast<int>(std::floor(xs[i + 1] - 0.5)));
            for (int x = xa; x <= xb; ++x)
                img.at(x, y) = color(x, y, 0.0, 0.0);
        }
    }
}

// A thick line segment with round ends (a limb, a branch, a pole).
template <typename ColorFn>
void fillCapsule(RasterImage& img, Pt a, Pt b, double ra, double rb, ColorFn color) {
    const double reach = std::max(ra, rb) + 1.0;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - reach)));
    const int x1 = std::min(img.width - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - reach)));
    const int y1 =
        std::min(img.height - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + reach)));
    const double vx = b.x - a.x, vy = b.y - a.y;
    const double len2 = std::max(vx * vx + vy * vy, 1e-9);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double px = x + 0.5 - a.x, py = y + 0.5 - a.y;
            const double t = std::clamp((px * vx + py * vy) / len2, 0.0, 1.0);
            const double dx = px - vx * t, dy = py - vy * t;
            const double r = ra + (rb - ra) * t;
            if (dx * dx + dy * dy <= r * r)
                img.at(x, y) = color(x, y, t, std::sqrt(dx * dx + dy * dy) / std::max(r, 1e-9));
        }
}

// A box-filtered copy at another size (for previews and pictures drawn larger first).
RasterImage downsample(const RasterImage& img, int width, int height);

} // namespace qn::course
