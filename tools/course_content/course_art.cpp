// tools/course_content/course_art.cpp - bank, water and sky pictures of the courses
#include "tools/course_content/course_style.h"

#include <algorithm>
#include <cmath>

namespace qn::course {

namespace {

constexpr double PI = 3.14159265358979;

double smooth(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Pebbles for the bed and the wet margin: cells with one stone each, lit from the top. The
// bed is seen magnified through the water, so the stones are large and soft-edged.
Rgb pebbles(double x, double y, double cells, uint32_t seed, const Rgb& base) {
    const double gx = x * cells, gy = y * cells;
    const int cx = static_cast<int>(std::floor(gx)), cy = static_cast<int>(std::floor(gy));
    double best = 9.0, lightBest = 0.0;
    uint32_t pick = 0;
    for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox) {
            const uint32_t h = hash3(cx + ox, cy + oy, seed);
            const double px = cx + ox + 0.2 + 0.6 * ((h & 0xFF) / 255.0);
            const double py = cy + oy + 0.2 + 0.6 * (((h >> 8) & 0xFF) / 255.0);
            const double r = 0.35 + 0.25 * (((h >> 16) & 0xFF) / 255.0);
            const double dx = (gx - px) / r, dy = (gy - py) / r;
            const double d = dx * dx + dy * dy;
            if (d < best) {
                best = d;
                lightBest = -dy * 0.5 - dx * 0.2;
                pick = h;
            }
        }
    const double gap = smooth(0.8, 1.15, best); // between the stones
    const double tint = 0.9 + 0.2 * (((pick >> 24) & 0xFF) / 255.0);
    const double stone = tint * (0.92 + 0.18 * lightBest) * (1.0 - 0.15 * best);
    return scale(base, stone * (1.0 - gap) + 0.72 * gap);
}

// Ledges across a wall between the rows top and bottom (picture fractions): bands that wobble
// along the river, each with a lit upper edge and a shadow under its overhang; the factor
// for the pixel's brightness. Soft edges a few rows wide, so they stay smooth close up.
double ledges(const CourseStyle& s, double x, double y, double top, double bottom, double count) {
    if (y < top || y > bottom)
        return 1.0;
    const double wob = (fbm(x * 3, y * 2, s.seed + 11, 3, 3) - 0.5) * 0.6;
    const double t = (y - top) / (bottom - top) * count + wob;
    const double f = t - std::floor(t);
    // Some ledges break off along the river.
    const double present = smooth(0.35, 0.5, fbm(x * 5, std::floor(t) * 0.7, s.seed + 12, 2, 5));
    const double lit = 1.0 - smooth(0.0, 0.14, f);
    const double shadow = smooth(0.72, 0.96, f);
    return 1.0 + present * (0.3 * lit - 0.38 * shadow);
}

Rgb rockBank(const CourseStyle& s, double x, double y) {
    // Sandstone strata: bands across the wall wobbling along the river, with cracks.
    const double wob = fbm(x * 4, y * 2, s.seed + 1, 3, 4) * 0.12;
    const double band = std::sin((y + wob) * 2 * PI * 9.0) * 0.5 + 0.5;
    const double grain = fbm(x * 16, y * 16, s.seed + 2, 4, 16);
    const double crack = fbm(x * 10, y * 3, s.seed + 3, 3, 10);
    Rgb top = rgbOf(s.bankTop), wall = rgbOf(s.bankSlope), accent = rgbOf(s.bankAccent);
    Rgb c;
    if (y < 0.25) {
        // Mesa top: dusty sand with scrub.
        c = mix(top, accent, grain * 0.5);
        if (fbm(x * 24, y * 24, s.seed + 4, 3, 24) > 0.68)
            c = mix(c, Rgb{110, 120, 70}, 0.6);
    } else {
        c = mix(wall, accent, band * 0.35);
        c = mix(c, top, smooth(0.6, 0.9, fbm(x * 3, y * 6, s.seed + 5, 3, 3)) * 0.4);
        c = scale(c, 0.8 + 0.35 * grain);
        // Darker seams where the strata crack.
        c = scale(c, 0.85 + 0.15 * smooth(0.0, 0.08, std::fabs(crack - 0.5)));
        // The upper wall is lit, the lower wall in shadow.
        c = scale(c, 1.05 - 0.35 * smooth(0.3, 0.7, y));
        c = scale(c, ledges(s, x, y, 0.26, 0.52, 6.0));
    }
    return c;
}

Rgb grassBank(const CourseStyle& s, double x, double y) {
    const double grain = fbm(x * 20, y * 20, s.seed + 2, 4, 20);
    const double patch = fbm(x * 4, y * 4, s.seed + 3, 3, 4);
    Rgb grass = rgbOf(s.bankTop), earth = rgbOf(s.bankSlope), light = rgbOf(s.bankAccent);
    Rgb c = mix(grass, light, patch * 0.6);
    c = scale(c, 0.7 + 0.5 * grain);
    // Blades: short vertical streaks.
    if ((hash3(static_cast<int>(x * 256), static_cast<int>(y * 96), s.seed) & 7) == 0)
        c = scale(c, 1.25);
    // Earth shows through towards the water, with roots and stones.
    const double earthy = smooth(0.3, 0.62, y + (patch - 0.5) * 0.2);
    Rgb dirt = scale(earth, 0.75 + 0.45 * fbm(x * 14, y * 30, s.seed + 6, 3, 14));
    if (y > 0.45)
        dirt = mix(dirt, pebbles(x, y, 14, s.seed + 7, rgbOf(s.bankBed)), smooth(0.52, 0.7, y));
    return mix(c, dirt, earthy);
}

Rgb iceBank(const CourseStyle& s, double x, double y) {
    const double grain = fbm(x * 12, y * 12, s.seed + 2, 4, 12);
    const double streak = fbm(x * 3, y * 24, s.seed + 3, 3, 3);
    Rgb snow = rgbOf(s.bankTop), ice = rgbOf(s.bankSlope), deep = rgbOf(s.bankAccent);
    Rgb c;
    if (y < 0.3) {
        c = scale(snow, 0.9 + 0.12 * grain);
        // Wind ripples in the snow.
        c = scale(c, 0.96 + 0.05 * std::sin((x * 40 + grain * 6) * PI));
    } else {
        // Blue ice with vertical melt streaks and darker crevasse lines.
        c = mix(ice, deep, streak * 0.7);
        c = scale(c, 0.85 + 0.25 * grain);
        // Faint blue seams in the ice.
        c = mix(
            c, Rgb{60, 100, 150},
            0.35 * (1.0 - smooth(0.0, 0.05, std::fabs(fbm(x * 8, y * 2, s.seed + 4, 3, 8) - 0.5))));
        c = mix(c, snow, smooth(0.36, 0.3, y) * 0.7);
        c = scale(c, ledges(s, x, y, 0.3, 0.55, 4.0));
    }
    return c;
}

} // namespace

RasterImage paintBank(const CourseStyle& s) {
    // The picture spans ten sections along the river and, from the outer edge to the middle,
    // one side of it; the walls beside the kayak are seen close up, so the picture has twice
    // the rows across that it has along.
    const int w = 512, h = 512;
    RasterImage img(w, h);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            // Every pattern tiles at x = 1, so it repeats twice across the picture.
            const double x = 2.0 * (px + 0.5) / w, y = (py + 0.5) / h;
            Rgb c;
            switch (s.ground) {
            case Ground::Rock:
                c = rockBank(s, x, y);
                break;
            case Ground::Grass:
                c = grassBank(s, x, y);
                break;
            case Ground::Ice:
                c = iceBank(s, x, y);
                break;
            }
            // Wet margin and the bed under the water: pebbles darkening with depth.
            const double wet = smooth(0.6, 0.74, y);
            if (wet > 0.0) {
                Rgb stones = pebbles(x, y, 16, s.seed + 9, rgbOf(s.bankWet));
                c = mix(c, stones, wet);
            }
            const double bed = smooth(0.76, 0.84, y);
            if (bed > 0.0) {
                Rgb floor = pebbles(x + 0.37, y, 12, s.seed + 10, rgbOf(s.bankBed));
                floor = scale(floor, 1.0 - 0.3 * smooth(0.8, 1.0, y));
                c = mix(c, floor, bed);
            }
            img.at(px, py) = packRgb(c);
        }
    return img;
}

RasterImage paintFlow() {
    // Water. The race maps a band of 1/20 of the height across the river and steps the band
    // down the picture to animate it (20 frames), while columns run along the river. So the
    // picture is 20 bands, each the same water drifted a little further downstream: broken
    // crest lines, foam patches and streaks that vary across the band (across the river).
    // Bright crests and foam are opaque, the darker water lets the bed show through (the
    // picture is its own opacity map).
    // A band spans the whole river: 256 rows give each band 12.8 rows across it, and
    // 256 columns cover four sections along it.
    const int w = 256, h = 256, frames = 20;
    RasterImage img(w, h);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            const double x = (px + 0.5) / w, y = (py + 0.5) / h;
            const int band = std::min(static_cast<int>(y * frames), frames - 1);
            const double across = y * frames - band; // 0..1 across the river
            const double u = x - static_cast<double>(band) / frames;
            const double breakUp = fbm(u * 6, across * 1.5, 61, 3, 6);
            const double crest = std::pow(std::fabs(std::sin(PI * (5 * u + 0.4 * breakUp))), 12.0) *
                                 smooth(0.35, 0.6, breakUp);
            const double foam = smooth(0.58, 0.8, fbm(u * 10, across * 2.5, 73, 4, 10));
            const double streak = smooth(0.62, 0.85, fbm(u * 28, across * 1.2, 79, 3, 28));
            const double body = 0.95 + 0.3 * (fbm(u * 5, across * 2, 71, 3, 5) - 0.5);
            Rgb water{165 * body + 22, 190 * body + 26, 205 * body + 28};
            Rgb c = mix(water, Rgb{240, 245, 248},
                        std::clamp(crest * 0.75 + foam * 0.65 + streak * 0.3, 0.0, 1.0));
            img.at(px, py) = packRgb(c);
        }
    return img;
}

RasterImage paintSky(const CourseStyle& s) {
    // A panorama that wraps around: every horizontal feature uses a period of the width.
    const int w = 512, h = 96;
    RasterImage img(w, h);
    const Rgb top = rgbOf(s.skyTop), horizon = rgbOf(s.skyHorizon);
    const Rgb far = rgbOf(s.farLand), nearC = rgbOf(s.nearLand);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            const double x = (px + 0.5) / w, y = (py + 0.5) / h;
            Rgb c = mix(top, horizon, std::pow(y, 1.6));
            if (s.clouds) {
                const double cl = fbm(x * 8, y * 5, s.seed + 40, 5, 8);
                const double cover = smooth(0.52, 0.72, cl) * (1.0 - smooth(0.55, 0.8, y));
                c = mix(c, Rgb{250, 250, 252}, cover * 0.85);
            }
            img.at(px, py) = packRgb(c);
        }
    // Skyline silhouettes, far range first.
    for (int layer = 0; layer < 2; ++layer) {
        const Rgb land = layer == 0 ? far : nearC;
        const uint32_t seed = s.seed + 50 + static_cast<uint32_t>(layer);
        for (int px = 0; px < w; ++px) {
            const double x = (px + 0.5) / w;
            double ridge = 0.0; // height above the bottom, in picture fractions
            switch (s.skyline) {
            case Skyline::Mesas: {
                // Flat-topped buttes: a quantised noise profile with steep steps.
                const double n = fbm(x * 6, layer * 3.0, seed, 3, 6);
                const double stepped =
                    std::floor(n * 5) / 5 + smooth(0.0, 0.15, std::fmod(n * 5, 1.0)) / 5;
                ridge = layer == 0 ? 0.18 + 0.32 * stepped : 0.1 + 0.22 * stepped;
                break;
            }
            case Skyline::Forest: {
                const double hills = fbm(x * 4, layer * 2.0, seed, 3, 4);
                // Tree tips: a saw profile on top of the hills.
                const double tree = std::fabs(std::fmod(x * (layer == 0 ? 160 : 90), 1.0) - 0.5);
                const double jitter =
                    (hash3(static_cast<int>(x * (layer == 0 ? 160 : 90)), layer, seed) & 0xFF) /
                    255.0;
                ridge = (layer == 0 ? 0.22 : 0.12) + 0.2 * hills +
                        (0.5 - tree) * (0.08 + 0.06 * jitter);
                break;
            }
            case Skyline::Peaks: {
                // Tents of random heights and widths, repeated around the panorama, with
                // a rough edge.
                double tent = 0.0;
                Stream st(seed);
                const int peaks = layer == 0 ? 9 : 6;
                for (int k = 0; k < peaks; ++k) {
                    const double at = st.uniform(), width = st.range(0.04, 0.11);
                    const double height = st.range(0.35, 1.0);
                    double dx = std::fabs(x - at);
                    dx = std::min(dx, 1.0 - dx);
                    tent = std::max(tent, height * (1.0 - dx / width));
                }
                const double n = fbm(x * 24, layer * 4.0, seed, 4, 24);
                ridge = layer == 0 ? 0.2 + 0.5 * tent + 0.06 * n : 0.1 + 0.18 * tent + 0.08 * n;
                break;
            }
            }
            const double edge = (1.0 - ridge) * h;
            const int topRow = static_cast<int>(edge);
            for (int py = std::max(topRow, 0); py < h; ++py) {
                const double depth = static_cast<double>(py - topRow) / h;
                Rgb c = land;
                if (s.skyline == Skyline::Peaks && layer == 0)
                    c = mix(
                        Rgb{248, 250, 252}, scale(land, 0.8),
                        smooth(0.04, 0.2,
                               depth + 0.1 * fbm(x * 30, py * 0.1, seed + 3, 3, 30))); // snow caps
                else
                    c = scale(land, 1.0 - 0.25 * depth +
                                        0.1 * (fbm(x * 40, py * 0.2, seed + 9, 2, 40) - 0.5));
                // Aerial perspective: the far range fades into the horizon colour.
                if (layer == 0)
                    c = mix(c, horizon, 0.35);
                // The top pixel is covered only partly: blend it for a smoother skyline.
                if (py == topRow)
                    c = mix(rgbOf(img.at(px, py)), c, 1.0 - (edge - topRow));
                img.at(px, py) = packRgb(c);
            }
        }
    }
    return img;
}

} // namespace qn::course
