// The manual's pictures. They ship in the manual archive beside the manual pages.
#include "tools/gui_content/art.h"
#include "tools/gui_content/noise.h"
#include "tools/gui_content/painter.h"
#include "tools/gui_content/scenery.h"
#include "tools/gui_content/widgets.h"

#include <cmath>

namespace qn::gui {
namespace {

// Picture names are appended directly to this prefix, so the trailing slash has to stay.
const std::string DIR = "GUI/manual.zip/manual/";

// Draws a square key with its top left at (x, y). The shadow is the same shape two units lower, so
// the drawing reaches y + s + 2: a key at y = 26 with s = 20 ends at 48, just above the captions
// at 50.
void keycap(cairo_t* cr, double x, double y, double s, const char* text, bool lit) {
    roundedRect(cr, x, y + 2, s, s, 4);
    setColour(cr, 0x000000, 0.6);
    cairo_fill(cr);
    roundedRect(cr, x, y, s, s, 4);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + s);
    addStop(g, 0, lit ? 0xFFC070 : 0xE8ECEE);
    addStop(g, 1, lit ? 0xD06A20 : 0x9AA4AA);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    TextStyle t;
    t.bold = true;
    t.px = s * 0.5;
    t.colour = 0x18242C;
    t.width = s;
    t.align = 1;
    double tw = 0, th = 0;
    measureText(cr, text, t, tw, th);
    drawText(cr, text, x, y + (s - th) / 2, t);
}

// x is the left edge of a box w wide, not the centre of the text. To centre on cx, pass cx - w /
// 2, as photoPicture does with cx - 17 and 34.
void caption(cairo_t* cr, const char* text, double x, double y, double w) {
    TextStyle t;
    t.bold = true;
    t.px = 8.5;
    t.colour = colours::CREAM;
    t.width = w;
    t.align = 1;
    t.shadow = 1;
    drawText(cr, text, x, y, t);
}

// Both images come from one spritePair call, so picture and mask agree on which pixels are solid.
// The dark colour is what partly transparent edge pixels are blended onto.
void emitPicture(ContentSet& out, const std::string& name, const Painter& p) {
    RasterImage pic, mask;
    p.spritePair(pic, mask, 0x04121A);
    out.addBmp(DIR + name + ".bmp", pic);
    out.addBmp(DIR + name + "_mask.bmp", mask);
}

void keysPicture(ContentSet& out) {
    Painter p(216, 64);
    cairo_t* cr = p.cr();
    const double s = 20;
    // Keys sit 22 apart, leaving a gap of 2. The middle column is centred on 30 + 10 = 40, the
    // centre of the 80 wide caption below.
    keycap(cr, 30, 4, s, "\xE2\x86\x91", true);   // up arrow
    keycap(cr, 8, 26, s, "\xE2\x86\x90", false);  // left
    keycap(cr, 30, 26, s, "\xE2\x86\x93", false); // down
    keycap(cr, 52, 26, s, "\xE2\x86\x92", false); // right
    caption(cr, "ARROWS", 0, 50, 80);
    // The stylus pad: a ring with eight directions.
    const double cx = 118, cy = 28;
    cairo_arc(cr, cx, cy, 20, 0, 2 * M_PI);
    setColour(cr, 0x04121A, 0.8);
    // The preserving fill keeps the ring's path for the stroke that follows.
    cairo_fill_preserve(cr);
    setColour(cr, colours::AQUA);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (int i = 0; i < 8; ++i) {
        // Screen y grows downward, so the sine is subtracted and the rotation negated. For i = 2
        // the angle is 90 degrees: the arrow lands at (118, 14), above the centre, points up and
        // is the gold one.
        double a = i * M_PI / 4;
        double x = cx + 14 * std::cos(a), y = cy - 14 * std::sin(a);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, -a);
        cairo_move_to(cr, 4, 0);
        cairo_line_to(cr, -2, -3);
        cairo_line_to(cr, -2, 3);
        cairo_close_path(cr);
        setColour(cr, i == 2 ? colours::GOLD : colours::FOAM);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_arc(cr, cx, cy, 3, 0, 2 * M_PI);
    setColour(cr, colours::GOLD);
    cairo_fill(cr);
    caption(cr, "STYLUS PAD", 78, 50, 80);
    // Hardware buttons.
    for (int i = 0; i < 2; ++i) {
        cairo_arc(cr, 176 + i * 24, 26, 9, 0, 2 * M_PI);
        // The gradient is in picture coordinates, so 17 to 35 is the button's own extent, 26 plus
        // or minus the radius 9. Move these together with the arc's centre.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 17, 0, 35);
        addStop(g, 0, i == 0 ? 0x9AF070 : 0xC8D0D4);
        addStop(g, 1, i == 0 ? 0x2A8A30 : 0x5A646A);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    iconCamera(cr, 176, 26, 11, 0x0A2A0C);
    caption(cr, "BUTTONS", 148, 50, 68);
    emitPicture(out, "keys", p);
}

void photoPicture(ContentSet& out) {
    Painter p(216, 70);
    cairo_t* cr = p.cr();
    // A small viewfinder with an animal centred in it.
    roundedRect(cr, 4, 4, 100, 62, 6);
    // The stops at 0.55 and 0.56 almost coincide, which gives a hard horizon instead of a blend.
    // Over the 62 units from y = 4 that is at about y = 38.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 4, 0, 66);
    addStop(g, 0, 0x7AB8E0);
    addStop(g, 0.55, 0xD8ECD8);
    addStop(g, 0.56, 0x4A7A48);
    addStop(g, 1, 0x2A4A2A);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    paintDeer(cr, 50, 40, 0.75, 0x7A4A24);
    paintBird(cr, 28, 16, 0.45, 0x2A2420);
    setColour(cr, 0x101010);
    cairo_set_line_width(cr, 2);
    roundedRect(cr, 10, 10, 88, 50, 8);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1);
    // The circles share the centre of the 88 by 50 frame: 10 + 44 = 54 and 10 + 25 = 35. Each is
    // stroked before the next begins, because cairo_arc would otherwise draw a line from the
    // previous end point.
    cairo_arc(cr, 54, 35, 12, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_arc(cr, 54, 35, 8, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_move_to(cr, 46, 35);
    cairo_line_to(cr, 62, 35);
    cairo_stroke(cr);
    // The three camera button states.
    const uint32_t tops[3] = {0x4A525A, 0x9AF070, 0xFF7A60};
    // tops, bottoms and names run in parallel, one entry per button. The buttons are centred at
    // 128, 162 and 196, so the 34 wide captions meet without overlapping.
    const uint32_t bottoms[3] = {0x1A1E22, 0x2A8A30, 0xB01A14};
    const char* names[3] = {"NONE", "IN VIEW", "SHOOT"};
    for (int i = 0; i < 3; ++i) {
        const double cx = 128 + i * 34, cy = 28;
        cairo_arc(cr, cx, cy, 13, 0, 2 * M_PI);
        cairo_pattern_t* d = cairo_pattern_create_linear(0, cy - 13, 0, cy + 13);
        addStop(d, 0, tops[i]);
        addStop(d, 1, bottoms[i]);
        cairo_set_source(cr, d);
        cairo_fill(cr);
        cairo_pattern_destroy(d);
        iconCamera(cr, cx, cy, 15, i == 0 ? 0x7A848C : 0xFFFFFF);
        caption(cr, names[i], cx - 17, 46, 34);
    }
    emitPicture(out, "photo", p);
}

void coursePicture(ContentSet& out) {
    Painter p(216, 60);
    cairo_t* cr = p.cr();
    // A river map from start to finish with its ten checkpoints.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Stroking consumes the current path, so the same curve is rebuilt for the dark bank, for the
    // water and for collecting points.
    auto path = [&]() {
        cairo_new_path(cr);
        cairo_move_to(cr, 12, 30);
        cairo_curve_to(cr, 50, -4, 80, 64, 108, 30);
        cairo_curve_to(cr, 136, -4, 166, 64, 204, 30);
    };
    path();
    setColour(cr, 0x04121A);
    // The 8 wide water stroke drawn over this 12 wide one leaves a dark bank of 2 on each side.
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    path();
    setColour(cr, 0x3AA6C8);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    // Ten checkpoint flags along the way.
    path();
    // Flattening replaces the curves with short line segments, whose end points serve as places
    // along the river.
    cairo_path_t* flat = cairo_copy_path_flat(cr);
    std::vector<std::pair<double, double>> pts;
    // A path element is a header followed by its points, and length counts both, so this steps
    // from header to header. A close element has no point to read.
    for (int i = 0; i < flat->num_data; i += flat->data[i].header.length)
        if (flat->data[i].header.type != CAIRO_PATH_CLOSE_PATH)
            pts.push_back({flat->data[i + 1].point.x, flat->data[i + 1].point.y});
    cairo_path_destroy(flat);
    // Copying leaves the river path current; without this reset the first flagpole's fill would
    // fill the river shape too.
    cairo_new_path(cr);
    for (int k = 1; k <= 10; ++k) {
        // Dividing by 11 keeps the ten flags off both ends. With 67 points, k = 1 picks index 6
        // and k = 10 picks index 60, out of 0 to 66.
        auto [x, y] = pts[static_cast<size_t>(k) * (pts.size() - 1) / 11];
        cairo_rectangle(cr, x - 0.6, y - 10, 1.2, 10);
        setColour(cr, 0xFFFFFF);
        cairo_fill(cr);
        cairo_move_to(cr, x + 0.6, y - 10);
        cairo_line_to(cr, x + 6, y - 8);
        cairo_line_to(cr, x + 0.6, y - 6);
        cairo_close_path(cr);
        setColour(cr, colours::ORANGE);
        cairo_fill(cr);
    }
    for (int end = 0; end < 2; ++end) {
        double x = end ? 204 : 12;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 2; ++j) {
                // Two columns and four rows of 4 unit squares centre each chequered block on the
                // river's end point: x - 4 to x + 4, and 22 to 38 around y = 30.
                cairo_rectangle(cr, x - 4 + j * 4, 22 + i * 4, 4, 4);
                setColour(cr, ((i + j) % 2) ? 0x101010 : 0xFFFFFF);
                cairo_fill(cr);
            }
    }
    caption(cr, "START", 0, 46, 34);
    caption(cr, "10 CHECKPOINTS", 68, 50, 80);
    caption(cr, "FINISH", 180, 46, 36);
    emitPicture(out, "course", p);
}

RasterImage manualBackdrop() {
    Painter p(240, 320);
    cairo_t* cr = p.cr();
    paintMenuBackdrop(p, 96, 0x061826, 0x1E6A7A);
    // Tab rail and the page.
    cairo_rectangle(cr, 4, 55, 232, 2);
    setColour(cr, colours::ORANGE, 0.9);
    cairo_fill(cr);
    paintPanel(cr, 4, 58, 232, 222, 0.62);
    return p.opaque();
}

} // namespace

void addManualArt(ContentSet& out) {
    // JPEG has no transparency, so the full rectangles go out that way, while the three shaped
    // pictures go through emitPicture as BMP and mask pairs.
    out.addJpeg(DIR + "manual_bkg.jpg", manualBackdrop(), 90);
    out.addJpeg(DIR + "overview.jpg", slideScene(3, 216, 84), 90);
    makeTab(out, DIR + "tab_controls", "CONTROLS", 56, 20);
    makeTab(out, DIR + "tab_photos", "PHOTOS", 56, 20);
    makeTab(out, DIR + "tab_race", "RACE", 56, 20);
    makeTab(out, DIR + "tab_setup", "SETUP", 56, 20);
    makeButton(out, DIR + "btn_manual_back", "BACK", 108, 26, ButtonStyle::Primary, iconBack);
    keysPicture(out);
    photoPicture(out);
    coursePicture(out);
}

} // namespace qn::gui
