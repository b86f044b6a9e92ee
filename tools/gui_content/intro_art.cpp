// The hub page: its backdrop and the five slides that cross-fade above the buttons.
#include "tools/course_content/course_names.h"
#include "tools/gui_content/art.h"
#include "tools/gui_content/noise.h"
#include "tools/gui_content/painter.h"
#include "tools/gui_content/scenery.h"
#include "tools/gui_content/widgets.h"

#include <cmath>

namespace qn::gui {
namespace {

// The slides are stored 256 x 100 each but shown through a 0.6 x 0.8 scaled rectangle, so
// they are drawn at the shape they are seen in and then resampled into their cell.
constexpr int SLIDE_VIEW_W = 230;
// 230 x 120 has the shape of a cell on screen: 256 * 0.6 by 100 * 0.8 is 153.6 by 80, a ratio of
// 1.92, against 230 / 120 = 1.917. Change these together with the cell size.
constexpr int SLIDE_VIEW_H = 120;
constexpr int SLIDE_CELL_W = 256;
constexpr int SLIDE_CELL_H = 100;

// slideScene fills this by position, so the order of the fields matters. The trees colour is read
// only when pines is set; slides without pines pass 0 for it.
struct Landscape {
    uint32_t skyTop, skyHorizon, far, mid, near, deep, shine, trees;
    bool snow;
    bool pines;
};

// Paints from back to front, since each layer covers part of the one before: sky, clouds, ridges,
// pines, banks, river. The layers take seed to seed + 5, so each gets a seed of its own. Distances
// are in units, so the horizon of a 120-high slide lies at 62.4 and the far ridge is placed at
// 64.4.
void paintLandscape(cairo_t* cr, double W, double H, const Landscape& l, uint32_t seed) {
    const double horizon = H * 0.52;
    paintSky(cr, W, horizon, l.skyTop, mixColour(l.skyTop, l.skyHorizon, 0.6), l.skyHorizon);
    // Soft clouds.
    Lcg rng(seed);
    // Each cloud is four discs filled one at a time, so the 0.22 white builds up where they
    // overlap. Their centres lie at -10, -3, 4 and 11 from cx, with every second one 2 lower.
    for (int i = 0; i < 5; ++i) {
        double cx = rng.range(0, W), cy = rng.range(8, horizon * 0.6);
        for (int k = 0; k < 4; ++k) {
            cairo_arc(cr, cx + k * 7 - 10, cy + (k % 2) * 2, 6 + rng.range(0, 4), 0, 2 * M_PI);
            setColour(cr, 0xFFFFFF, 0.22);
            cairo_fill(cr);
        }
    }
    paintRidge(cr, W, H, horizon + 2, 26, 0.03, l.far, seed + 1, 0.9);
    if (l.snow) {
        // Snow caps: the top of the far ridge lightened.
        cairo_save(cr);
        // The same ridge is painted again in near white with the same seed and shape values, so
        // its outline matches the first one exactly. The clip stops the white 10 units above the
        // horizon, leaving the foot of the ridge in its own colour.
        cairo_rectangle(cr, 0, 0, W, horizon - 10);
        cairo_clip(cr);
        paintRidge(cr, W, H, horizon + 2, 26, 0.03, 0xF4FAFF, seed + 1, 0.9);
        cairo_restore(cr);
    }
    paintRidge(cr, W, H, horizon + 8, 30, 0.022, l.mid, seed + 2);
    if (l.pines) {
        // The two stands of pines leave the middle open for the river: on a 230-wide slide the gap
        // runs from 87.4 to 142.6.
        paintPines(cr, 0, W * 0.38, horizon + 14, 16, l.trees, seed + 3);
        paintPines(cr, W * 0.62, W, horizon + 14, 16, l.trees, seed + 4);
    }
    // Banks sloping down toward the viewer on both sides.
    cairo_move_to(cr, 0, horizon + 10);
    cairo_curve_to(cr, W * 0.25, horizon + 12, W * 0.35, H * 0.8, W * 0.18, H);
    cairo_line_to(cr, 0, H);
    cairo_close_path(cr);
    setColour(cr, l.near);
    cairo_fill(cr);
    cairo_move_to(cr, W, horizon + 8);
    cairo_curve_to(cr, W * 0.75, horizon + 14, W * 0.62, H * 0.75, W * 0.86, H);
    cairo_line_to(cr, W, H);
    cairo_close_path(cr);
    // The right bank has the near colour too: cairo_fill clears the path but keeps the source
    // colour.
    cairo_fill(cr);
    cairo_save(cr);
    // The river comes after the banks and would cover them, so it is clipped to the strip from 12%
    // to 88% of the width, 27.6 to 202.4 on a 230-wide slide. The clip's height runs past the
    // bottom edge, which does no harm.
    cairo_rectangle(cr, W * 0.12, horizon + 10, W * 0.76, H);
    cairo_clip(cr);
    paintRiver(cr, W, H, horizon + 12, W * 0.9, l.deep, l.shine, seed + 5);
    cairo_restore(cr);
}

// The text stands on a black gradient over the lowest 34 units, clear at its top edge so that no
// hard line shows against the scene. Callers draw it after the scene, or the landscape would cover
// it. On a 120-high slide the title is placed at 88 and the line at 106.
void caption(cairo_t* cr, double W, double H, const char* title, const char* line) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, H - 34, 0, H);
    addStop(g, 0, 0x000000, 0.0);
    addStop(g, 0.45, 0x000000, 0.55);
    addStop(g, 1, 0x000000, 0.75);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 0, H - 34, W, 34);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    TextStyle t;
    t.bold = true;
    t.italic = true;
    t.px = 15;
    t.outline = 1.2;
    t.outlineColour = colours::INK;
    drawGradientText(cr, title, 8, H - 32, t, 0xFFF4C8, colours::ORANGE);
    TextStyle s;
    s.px = 9.5;
    s.colour = colours::FOAM;
    drawText(cr, line, 9, H - 14, s);
}

// A course slide carries the course's own name, as the menus and the race show it.
void caption(cairo_t* cr, double W, double H, const course::CourseName& course) {
    caption(cr, W, H, course.name, course.tagline);
}

void viewfinder(cairo_t* cr, double W, double H) {
    setColour(cr, 0xFFFFFF, 0.9);
    cairo_set_line_width(cr, 1.6);
    const double m = 12, l = 14;
    // The lower corner marks stay at H - 40, just above the caption's shade, which starts at H -
    // 34.
    const double xs[2] = {m, W - m}, ys[2] = {m, H - 40};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            // The arms point inward from each corner. For i = 1 on a 230-wide slide the corner is
            // at 218 and dx is -14, so the arm runs from 204 to 218.
            double dx = i == 0 ? l : -l, dy = j == 0 ? l : -l;
            cairo_move_to(cr, xs[i] + dx, ys[j]);
            cairo_line_to(cr, xs[i], ys[j]);
            cairo_line_to(cr, xs[i], ys[j] + dy);
        }
    // All four corners have gathered in one path, so a single stroke draws them.
    cairo_stroke(cr);
    // This aiming circle has to stay near the deer that slideScene puts at 0.60 W and 0.48 H: on a
    // 230 x 120 slide, 142.6, 54 against 138, 57.6. Move the two together.
    const double cx = W * 0.62, cy = H * 0.45;
    cairo_arc(cr, cx, cy, 13, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - 8, cy);
    cairo_line_to(cr, cx + 8, cy);
    cairo_stroke(cr);
    // The REC-style counter in the corner.
    TextStyle t;
    t.bold = true;
    t.px = 8;
    t.colour = 0xFFFFFF;
    drawText(cr, "PIC 3/12", W - 56, 14, t);
    cairo_arc(cr, 18, 18, 2.5, 0, 2 * M_PI);
    setColour(cr, 0xFF3030);
    cairo_fill(cr);
}

void finishBanner(cairo_t* cr, double W, double H) {
    const double y = H * 0.40;
    setColour(cr, 0x3A2A1A);
    // On a 120-high slide y is 48, so both posts reach from 40 down to 90.4.
    cairo_rectangle(cr, W * 0.16, y - 8, 3, H * 0.42);
    cairo_rectangle(cr, W * 0.82, y - 8, 3, H * 0.42);
    cairo_fill(cr);
    // Checkered band across the river.
    const double x0 = W * 0.17, x1 = W * 0.83, bh = 14;
    for (int i = 0; i < 24; ++i)
        for (int j = 0; j < 2; ++j) {
            double cw = (x1 - x0) / 24;
            setColour(cr, ((i + j) % 2) ? 0x101010 : 0xF8F8F8);
            // The extra 0.3 makes neighbouring squares overlap, which hides the thin seams that
            // antialiasing leaves between edges at fractions of a pixel. A square is 6.325 wide on
            // a 230-wide slide.
            cairo_rectangle(cr, x0 + i * cw, y - 8 + j * bh / 2, cw + 0.3, bh / 2 + 0.3);
            cairo_fill(cr);
        }
    // Stopwatch.
    const double sx = W * 0.84, sy = H * 0.22;
    cairo_arc(cr, sx, sy, 12, 0, 2 * M_PI);
    setColour(cr, 0xF8F8F8);
    // The path is kept so that the rim below is stroked on the same circle.
    cairo_fill_preserve(cr);
    setColour(cr, colours::INK);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The button on top of the watch takes the ink colour still set from the rim.
    cairo_rectangle(cr, sx - 2.5, sy - 17, 5, 4);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, sx, sy);
    cairo_line_to(cr, sx + 6, sy - 5);
    cairo_move_to(cr, sx, sy);
    cairo_line_to(cr, sx, sy - 9);
    // Both hands are in one path, so this colour, set just before the stroke, applies to both.
    setColour(cr, 0xD02020);
    cairo_stroke(cr);
}

} // namespace

// The order is landscape, subject, caption, rim. Positions follow the size asked for, but text
// sizes and line widths are fixed in units, so a larger picture gets relatively smaller lettering.
// A k outside 0..3 draws the last slide.
RasterImage slideScene(int k, int width, int height) {
    Painter p(width, height);
    cairo_t* cr = p.cr();
    const double W = width, H = height;
    switch (k) {
    case 0:
        // The base seeds are 101 apart and paintLandscape uses at most seed + 5, so no two slides
        // share a seed.
        paintLandscape(cr, W, H,
                       {0x4A8AD0, 0xF0D8B0, 0xC07050, 0x9A4428, 0x7A2E1A, 0x1A4A6A, 0xA8E0F0,
                        0x000000, false, false},
                       101);
        paintKayaker(cr, W * 0.5, H * 0.8, 0.9, 0xE8402A, 0x203040, 0.5, false);
        caption(cr, W, H, course::CANYON);
        break;
    case 1:
        paintLandscape(cr, W, H,
                       {0x78B8E8, 0xE8F4E0, 0x6A9A70, 0x3E7048, 0x2A5030, 0x14403A, 0xB0E8D8,
                        0x163820, false, true},
                       202);
        paintKayaker(cr, W * 0.42, H * 0.78, 0.85, 0xF2C230, 0x203040, -0.6, false);
        caption(cr, W, H, course::FOREST);
        break;
    case 2:
        paintLandscape(cr, W, H,
                       {0x9CC4E0, 0xF4F8FC, 0xA8C0D4, 0x7A98B4, 0xDCE8F0, 0x1E5A70, 0xE0F8FF,
                        0x000000, true, false},
                       303);
        paintKayaker(cr, W * 0.56, H * 0.79, 0.85, 0x2A70D8, 0x303030, 0.4, false);
        caption(cr, W, H, course::GLACIER);
        break;
    case 3:
        paintLandscape(cr, W, H,
                       {0x6AA8D8, 0xF0ECD0, 0x7A9A78, 0x4E7A50, 0x3A6438, 0x1A4A50, 0xB8E8E0,
                        0x1E4028, false, true},
                       404);
        paintDeer(cr, W * 0.60, H * 0.48, 0.9, 0x7A4A24);
        paintBird(cr, W * 0.25, H * 0.18, 0.8, 0x2A2420);
        viewfinder(cr, W, H);
        caption(cr, W, H, "SHOOT WILDLIFE", "Frame the animal well, score big.");
        break;
    default:
        paintLandscape(cr, W, H,
                       {0x3A5AA0, 0xFFC080, 0x8A5A7A, 0x5A3A5A, 0x3A2A3A, 0x1A2440, 0xFFD0A0,
                        0x1A1020, false, true},
                       505);
        // The banner goes first so that the paddler stays in front of it.
        finishBanner(cr, W, H);
        paintKayaker(cr, W * 0.45, H * 0.78, 0.85, 0xE8402A, 0x203040, 0.2, false);
        caption(cr, W, H, "BEAT THE CLOCK", "Ten checkpoints between you and glory.");
        break;
    }
    // A thin light rim frames every slide.
    cairo_rectangle(cr, 0.5, 0.5, W - 1, H - 1);
    setColour(cr, colours::CREAM, 0.9);
    // The path runs half a unit inside the edge, so a line of width 1 fills exactly the outermost
    // row or column of pixels.
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    return p.opaque();
}

namespace {

RasterImage slide(int k) {
    // The picture is stretched to 256 / 230 = 1.11 of its width and squeezed to 100 / 120 = 0.83
    // of its height. The rectangle on the page undoes this.
    return resample(slideScene(k, SLIDE_VIEW_W, SLIDE_VIEW_H), SLIDE_CELL_W, SLIDE_CELL_H);
}

RasterImage introBackdrop() {
    Painter p(240, 320);
    cairo_t* cr = p.cr();
    paintMenuBackdrop(p, 41, 0x061826, 0x1E6A7A);
    // The title band: a dusk sky strip fading into the water.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 76);
    addStop(g, 0, 0x1A1E4A, 1.0);
    // This stop and the last share one colour, so below 53.2 only the opacity falls, reaching zero
    // at 76, where the strip ends without an edge.
    addStop(g, 0.7, 0x7A3A5A, 0.85);
    addStop(g, 1, 0x7A3A5A, 0.0);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 0, 0, 240, 76);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    paintLogo(cr, 120, 6, 36);
    TextStyle sub;
    sub.bold = true;
    sub.px = 9;
    sub.colour = colours::CREAM;
    sub.width = 240;
    sub.align = 1;
    sub.shadow = 1;
    drawText(cr, "W I L D W A T E R   K A Y A K   R A C I N G", 0, 54, sub);
    // A soft shadow where the slides show.
    roundedRect(cr, 8, 74, 224, 122, 8);
    setColour(cr, 0x000000, 0.45);
    cairo_fill(cr);
    // The same shape is built again because cairo_fill has cleared the path.
    roundedRect(cr, 8, 74, 224, 122, 8);
    setColour(cr, colours::AQUA, 0.35);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The button deck.
    paintPanel(cr, 4, 198, 232, 118, 0.5);
    return p.opaque();
}

} // namespace

void addIntroArt(ContentSet& out) {
    out.addJpeg("GUI/intro_bkg.jpg", introBackdrop(), 90);
    // The sheet stacks the five slides top to bottom: slide k fills rows k * 100 to k * 100 + 99,
    // so slide 2 starts at row 200. The 5 here, the loop's limit and the cases in slideScene have
    // to agree.
    RasterImage sheet(SLIDE_CELL_W, SLIDE_CELL_H * 5);
    for (int k = 0; k < 5; ++k) {
        RasterImage s = slide(k);
        for (int y = 0; y < SLIDE_CELL_H; ++y)
            for (int x = 0; x < SLIDE_CELL_W; ++x)
                sheet.at(x, k * SLIDE_CELL_H + y) = s.at(x, y);
        if (k == 0)
            out.addJpeg("GUI/slide_frame.jpg", s, 90); // gives the rectangle its shape
    }
    // The sheet is stored only after the loop, once all its cells are filled.
    out.addJpeg("GUI/slide.jpg", sheet, 90);

    makeButton(out, "GUI/btn_whitewater", "WHITEWATER", 108, 34, ButtonStyle::Primary);
    makeButton(out, "GUI/btn_arcade", "ARCADE", 108, 34, ButtonStyle::Primary);
    makeButton(out, "GUI/btn_settings", "SETTINGS", 108, 28, ButtonStyle::Normal);
    makeButton(out, "GUI/btn_manual", "MANUAL", 108, 28, ButtonStyle::Normal);
    makeButton(out, "GUI/btn_quit", "QUIT", 108, 28, ButtonStyle::Quiet);
    makeButton(out, "GUI/btn_scores", "SCORES", 108, 28, ButtonStyle::Normal);
}

} // namespace qn::gui
