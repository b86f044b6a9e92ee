// tools/course_content/menu_art.cpp - menu preview, score-table picture, banner board, ambience
#include "tools/course_content/course_style.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <fontconfig/fontconfig.h>

namespace qn::course {

namespace {

constexpr double PI = 3.14159265358979;
// The race places eighteen animals along every course.
constexpr int ANIMALS_PLACED = 18;

// Draws one line of text over the picture (Cairo's own rasteriser, blended onto the pixels).
void drawText(RasterImage& img, const std::string& text, double x, double y, double size,
              uint32_t color, bool centred, uint32_t outline = 0xFFFFFFFF) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, img.width, img.height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    cairo_surface_flush(surface);
    for (int py = 0; py < img.height; ++py)
        for (int px = 0; px < img.width; ++px)
            *reinterpret_cast<uint32_t*>(data + py * stride + px * 4) = img.at(px, py);
    cairo_surface_mark_dirty(surface);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    const double tx = centred ? x - ext.width / 2 - ext.x_bearing : x;
    cairo_move_to(cr, tx, y);
    cairo_text_path(cr, text.c_str());
    if (outline != 0xFFFFFFFF) {
        cairo_set_source_rgb(cr, ((outline >> 16) & 0xFF) / 255.0, ((outline >> 8) & 0xFF) / 255.0,
                             (outline & 0xFF) / 255.0);
        cairo_set_line_width(cr, size * 0.14);
        cairo_stroke_preserve(cr);
    }
    cairo_set_source_rgb(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                         (color & 0xFF) / 255.0);
    cairo_fill(cr);
    cairo_surface_flush(surface);
    for (int py = 0; py < img.height; ++py)
        for (int px = 0; px < img.width; ++px)
            img.at(px, py) = *reinterpret_cast<uint32_t*>(data + py * stride + px * 4) & 0xFFFFFF;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

Rgb sampleWrap(const RasterImage& img, double u, double v) {
    u -= std::floor(u);
    v = std::clamp(v, 0.0, 0.999);
    return rgbOf(
        img.at(static_cast<int>(u * img.width) % img.width, static_cast<int>(v * img.height)));
}

} // namespace

RasterImage paintScreenshot(const CourseStyle& s, const RasterImage& sky, const RasterImage& bank) {
    // A view down the river from a little above the water: sky panorama above the horizon,
    // the bank picture laid on the ground below it, fading into the course's haze.
    const int w = 304, h = 152, horizon = 62;
    const BankProfile& p = s.plan.profile;
    RasterImage img(w, h);
    const double focal = 180.0, eyeHeight = 3.2;
    const Rgb haze = rgbOf(s.haze), fog = rgbOf(s.ambientColor);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb c;
            if (y < horizon) {
                const double v = std::clamp(0.98 - (horizon - y) / 58.0, 0.0, 0.98);
                c = sampleWrap(sky, 0.3 + x / 900.0, v);
            } else {
                const double dy = y - horizon + 0.5;
                const double z = eyeHeight * focal / dy;
                const double wx = (x - w / 2 + 0.5) * z / focal;
                const double centre = 7.0 * std::sin(z / 28.0) - 3.0;
                const double d = std::fabs(wx - centre);
                // Across the profile: the bank texture's v runs 1 (middle) .. 0 (outer edge).
                double v = 1.0;
                for (int a = 0; a < 4; ++a)
                    if (d >= p.across[a]) {
                        const double t =
                            std::min((d - p.across[a]) / (p.across[a + 1] - p.across[a]), 1.0);
                        v = 1.0 - 0.25 * (a + t);
                    }
                c = sampleWrap(bank, z / 35.0, v);
                // The banks rise out of the picture's plane: darken steep parts slightly.
                if (d < p.waterAcross[2] * 0.95) {
                    const double ripple =
                        0.5 + 0.5 * std::sin(z * 2.2 + wx * 0.8) * std::sin(z * 0.7 - wx);
                    Rgb water = mix(rgbOf(s.splashColor), Rgb{235, 240, 245}, 0.25 + 0.3 * ripple);
                    c = mix(c, water, 0.7);
                }
                c = mix(c, mix(fog, haze, 0.5), std::clamp((z - 8.0) / 140.0, 0.0, 0.92));
            }
            img.at(x, y) = packRgb(c);
        }
    drawText(img, s.name, w / 2.0, h - 12.0, 20, 0xFFF4E0, true, 0x202020);
    return img;
}

RasterImage finishScreenshot(const CourseStyle& s, const RasterImage& view) {
    (void)s; // the menu prints the course's name under the picture
    return downsample(view, 304, 152);
}

namespace {

// Where the race puts its twelve markers (start, ten checkpoints, finish) on a river of n
// sections: its view depth follows the spacing, the markers share out what lies between.
std::vector<int> raceMarkers(int n, float spacing) {
    const int vd = static_cast<int>(280.0f / spacing + 0.5f) - 1;
    std::vector<int> markers;
    for (int k = 0; k < 12; ++k)
        markers.push_back(std::clamp(vd + ((n - 2 * vd) * k) / 12 + 2, 0, n - 1));
    markers[0] = std::min(markers[0] + 2, n - 1); // the start banner stands two sections on
    return markers;
}

} // namespace

RasterImage paintScoreTable(const CourseStyle& s, const RiverModel& river) {
    // The course map: the river's own centre line seen from above, turned so that it runs
    // from the start on the left to the finish on the right, with the start, the ten
    // checkpoints and the finish where the race puts them. The picture is shown at half its
    // size on the small screen, so every text is at least 22 pixels high here.
    const int w = 400, h = 300;
    RasterImage img(w, h);
    const Rgb top = rgbOf(s.bankTop), bed = rgbOf(s.bkgColor);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double grain = fbm(x / 40.0, y / 40.0, s.seed + 90, 4);
            img.at(x, y) = packRgb(mix(scale(bed, 0.5), scale(top, 0.45), grain * 0.6));
        }
    const int n = static_cast<int>(river.centre.size());
    const std::vector<int> markers = raceMarkers(n, s.plan.spacing);
    // Axes: along the chord from the first to the last section, and across it.
    const auto& first = river.centre.front();
    const auto& last = river.centre.back();
    double ax = last.x - first.x, az = last.z - first.z;
    const double chord = std::max(std::sqrt(ax * ax + az * az), 1.0);
    ax /= chord;
    az /= chord;
    double lo = 1e30, hi = -1e30;
    for (const auto& c : river.centre) {
        const double across = -(c.x - first.x) * az + (c.z - first.z) * ax;
        lo = std::min(lo, across);
        hi = std::max(hi, across);
    }
    // The same widening across for every course (bends are small beside the length), so
    // the maps of two courses compare; a course that wanders more is only squeezed to fit.
    const double left = 34, right = w - 34, mapTop = 70, mapBottom = h - 64;
    const double k = (right - left) / chord;
    const double spread = std::max(hi - lo, 1.0);
    const double kAcross = std::min(k * 3.0, (mapBottom - mapTop) / spread);
    const double mid = (lo + hi) / 2;
    auto mapPoint = [&](int i) {
        const auto& c = river.centre[static_cast<size_t>(std::clamp(i, 0, n - 1))];
        const double along = (c.x - first.x) * ax + (c.z - first.z) * az;
        const double across = -(c.x - first.x) * az + (c.z - first.z) * ax;
        return Pt{left + along * k, (mapTop + mapBottom) / 2 - (across - mid) * kAcross};
    };
    const Rgb bank = scale(top, 0.95), water = mix(rgbOf(s.splashColor), Rgb{90, 160, 235}, 0.6);
    for (int pass = 0; pass < 3; ++pass)
        for (int i = 0; i + 1 < n; ++i) {
            const double r = pass == 0 ? 8.0 : (pass == 1 ? 6.0 : 3.5);
            const uint32_t c = packRgb(pass == 0 ? Rgb{20, 20, 20} : (pass == 1 ? bank : water));
            fillCapsule(img, mapPoint(i), mapPoint(i + 1), r, r,
                        [c](int, int, double, double) { return c; });
        }
    // Checkpoints: yellow dots on the river; the start green, the finish red.
    std::vector<Pt> taken; // what a label must keep clear of
    for (int i = 0; i < n; i += 2)
        taken.push_back(mapPoint(i));
    for (int m = 1; m <= 10; ++m) {
        const Pt p = mapPoint(markers[static_cast<size_t>(m)]);
        fillEllipse(img, {p.x, p.y, 8, 8}, [](int, int, double, double) { return 0x181818u; });
        fillEllipse(img, {p.x, p.y, 6, 6}, [](int, int, double, double) { return 0xFFD040u; });
    }
    const Pt sm = mapPoint(markers[0]), fm = mapPoint(markers[11]);
    for (const Pt& p : {sm, fm})
        fillEllipse(img, {p.x, p.y, 11, 11}, [](int, int, double, double) { return 0x101010u; });
    fillEllipse(img, {sm.x, sm.y, 9, 9}, [](int, int, double, double) { return 0x40D050u; });
    fillEllipse(img, {fm.x, fm.y, 9, 9}, [](int, int, double, double) { return 0xF04030u; });
    // START and FINISH above or below their dots, on the side further from the river,
    // kept inside the plate.
    auto label = [&](const std::string& text, const Pt& at, double textW, uint32_t colour,
                     uint32_t outline) {
        const double x = std::clamp(at.x - textW / 2, 10.0, w - 10.0 - textW);
        double bestY = 0, bestClear = -1;
        for (double baseline : {at.y - 16, at.y + 36}) {
            const double y = std::clamp(baseline, mapTop - 8, h - 40.0);
            double clear = 1e30;
            for (const Pt& p : taken) {
                const double dx = std::max({x - p.x, p.x - (x + textW), 0.0});
                const double dy = std::max({y - 20 - p.y, p.y - y, 0.0});
                clear = std::min(clear, dx * dx + dy * dy);
            }
            if (clear > bestClear) {
                bestClear = clear;
                bestY = y;
            }
        }
        drawText(img, text, x, bestY, 22, colour, false, outline);
    };
    label("START", sm, 70, 0xD8FFD8, 0x102010);
    label("FINISH", fm, 76, 0xFFDCD4, 0x201010);
    drawText(img, s.name, w / 2.0, 46, 34, 0xFFF0D0, true, 0x201810);
    char length[64];
    std::snprintf(length, sizeof length, "%.1f KM, %d ANIMALS",
                  static_cast<double>(n) * s.plan.spacing / 1000.0, ANIMALS_PLACED);
    drawText(img, length, w / 2.0, h - 16.0, 22, 0xF0E8D8, true, 0x201810);
    // Frame.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < 4 || y < 4 || x >= w - 4 || y >= h - 4)
                img.at(x, y) = packRgb(scale(top, 0.35));
    return img;
}

RasterImage paintCheckpointBoard() {
    // The board of a checkpoint banner: the game prints the label in its middle, so the
    // middle stays light; chequered ends and a dark border frame it.
    const int w = 256, h = 64;
    RasterImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = 0xF4F0E6;
            const bool border = y < 4 || y >= h - 4 || x < 4 || x >= w - 4;
            const bool stripe = y < 10 || y >= h - 10;
            if (stripe)
                c = ((x / 8) % 2 == 0) ? 0x1A3A8A : 0xF8F8F8;
            if (x < 34 || x >= w - 34)
                c = (((x / 10) + (y / 10)) % 2 == 0) ? 0x202020 : 0xF8F8F8;
            if (border)
                c = 0x202830;
            const double grain = ((hash3(x, y, 5) & 0xFF) / 255.0 - 0.5) * 0.06;
            img.at(x, y) = shade(c, 1.0 + grain);
        }
    return img;
}

std::vector<int16_t> synthRiverSound(const CourseStyle& s, int rate) {
    // A river that loops seamlessly: filtered noise shaped by slow swells, bubbling gurgles
    // and, per course, birdsong or wind. The loop is made seamless by cross-fading its end
    // into its start with equal power (the two ends are uncorrelated noise, so a straight fade
    // would dip). Long enough (24 s) that its repeat is not heard.
    const int seconds = 24;
    const int n = rate * seconds, fade = rate / 2;
    std::vector<double> buf(static_cast<size_t>(n + fade), 0.0);
    Stream st(s.seed + 300);
    double lp1 = 0, lp2 = 0, bp = 0;
    for (size_t i = 0; i < buf.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double white = st.uniform() * 2 - 1;
        lp1 += (white - lp1) * 0.25;
        lp2 += (lp1 - lp2) * 0.05;
        bp = lp1 - lp2;
        const double swell =
            0.75 + 0.25 * std::sin(t * 2 * PI * 0.5) * std::sin(t * 2 * PI * 0.25 + 1);
        buf[i] = (s.rush * bp * 1.4 + lp2 * 1.2) * swell;
        if (s.wind)
            buf[i] += lp2 * 1.5 * (0.5 + 0.5 * std::sin(t * 2 * PI * 0.25));
    }
    // Gurgles: short rising sine blips.
    const int gurgles = static_cast<int>(s.gurgle * 10 * seconds);
    for (int g = 0; g < gurgles; ++g) {
        const int at = static_cast<int>(st.uniform() * n);
        const double f0 = st.range(300, 700);
        const int len = static_cast<int>(rate * st.range(0.02, 0.06));
        double phase = 0;
        for (int k = 0; k < len && at + k < static_cast<int>(buf.size()); ++k) {
            const double u = static_cast<double>(k) / len;
            phase += 2 * PI * f0 * (1 + u) / rate;
            buf[static_cast<size_t>(at + k)] += 0.18 * std::sin(phase) * std::sin(u * PI);
        }
    }
    if (s.birds)
        for (int b = 0; b < seconds + seconds / 4; ++b) {
            const int at = static_cast<int>(st.uniform() * (n - rate / 2));
            const double f0 = st.range(2500, 3800);
            for (int chirp = 0; chirp < 3; ++chirp) {
                const int len = rate / 14, off = at + chirp * rate / 10;
                double phase = 0;
                for (int k = 0; k < len; ++k) {
                    const double u = static_cast<double>(k) / len;
                    phase += 2 * PI * f0 * (1.0 + 0.3 * std::sin(u * PI)) / rate;
                    buf[static_cast<size_t>(off + k)] += 0.08 * std::sin(phase) * std::sin(u * PI);
                }
            }
        }
    std::vector<int16_t> out(static_cast<size_t>(n));
    double peak = 1e-9;
    for (int i = 0; i < n; ++i) {
        double v = buf[static_cast<size_t>(i)];
        if (i < fade) {
            const double u = static_cast<double>(i) / fade;
            v = v * std::sqrt(u) + buf[static_cast<size_t>(n + i)] * std::sqrt(1 - u);
        }
        buf[static_cast<size_t>(i)] = v;
        peak = std::max(peak, std::fabs(v));
    }
    for (int i = 0; i < n; ++i)
        out[static_cast<size_t>(i)] =
            static_cast<int16_t>(std::lround(buf[static_cast<size_t>(i)] / peak * 0.6 * 32767));
    return out;
}

void releaseTextCaches() {
    // Cairo and fontconfig keep font caches for the life of the process; a generator that
    // exits frees them so that leak checking sees a clean exit.
    cairo_debug_reset_static_data();
    FcFini();
}

} // namespace qn::course
