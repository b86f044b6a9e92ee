// The race screen's pictures, on the race's 320-unit-wide layout: camera buttons, the exit
// and frame-rate buttons, the wrong-way sign, the photo frames and the loading picture.
#include "tools/gui_content/art.h"
#include "tools/gui_content/noise.h"
#include "tools/gui_content/painter.h"
#include "tools/gui_content/scenery.h"
#include "tools/gui_content/widgets.h"

#include <cmath>

namespace qn::gui {
namespace {

// The canvas size of the three photo frames and the loading picture. The frames place their
// openings from these values and the photo constants below, so changing one moves the layouts
// together.
constexpr int RACE_W = 320;
constexpr int RACE_H = 427;
// Where the taken picture shows: the 128 x 256 picture through a 1.5 rectangle scaled by
// (0.95, 0.71), centred on the screen.
constexpr double PHOTO_W = 128 * 1.5 * 0.95;
// The photo comes to 182.4 x 272.64 units, which centring puts at (68.8, 77.18). The edges fall
// between pixels, so the frames draw a dark rectangle slightly larger than the photo behind it.
constexpr double PHOTO_H = 256 * 1.5 * 0.71;
constexpr double PHOTO_X = (RACE_W - PHOTO_W) / 2;
constexpr double PHOTO_Y = (RACE_H - PHOTO_H) / 2;

void disc(cairo_t* cr, double size, uint32_t top, uint32_t bottom, uint32_t rim) {
    const double c = size / 2.0, r = size / 2.0 - 1;
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    setColour(cr, rim);
    cairo_fill(cr);
    cairo_arc(cr, c, c, r - 1.5, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, size);
    addStop(g, 0, top);
    addStop(g, 1, bottom);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The highlight is a circle squashed to half height. Cairo keeps the finished path when the
    // transform is restored, so the fill gets the ellipse while later drawing stays unscaled. At
    // size 56 it is 19.44 by 9.72 in radius, centred at y 16.66.
    cairo_save(cr);
    cairo_translate(cr, c, c - r * 0.42);
    cairo_scale(cr, 1.0, 0.5);
    cairo_arc(cr, 0, 0, r * 0.72, 0, 2 * M_PI);
    cairo_restore(cr);
    setColour(cr, 0xFFFFFF, 0.22);
    cairo_fill(cr);
}

// Adds the three camera button states, reusing pic and mask for each. The normal button writes no
// mask: its disc has the same outline as the disabled one, so camera_mask.bmp fits both as long as
// the size stays equal and the icons stay inside the disc.
void addCameraButtons(ContentSet& out) {
    const int S = 56;
    RasterImage pic, mask;
    {
        Painter p(S, S);
        disc(p.cr(), S, 0x4A525A, 0x1A1E22, 0x0A0C0E);
        iconCamera(p.cr(), S / 2.0, S / 2.0, 32, 0x9AA4AC);
        // The blend colour is the rim colour. Soft edge pixels that the mask keeps therefore turn
        // into plain rim, with no fringe of a foreign colour.
        p.spritePair(pic, mask, 0x0A0C0E);
        out.addBmp("GUI/camera_disabled.bmp", pic);
        out.addBmp("GUI/camera_mask.bmp", mask);
    }
    {
        Painter p(S, S);
        disc(p.cr(), S, 0x9AF070, 0x2A8A30, 0x0A2A0C);
        // The dark copy, one pixel right and down, goes first and becomes the icon's shadow.
        iconCamera(p.cr(), S / 2.0 + 1, S / 2.0 + 1, 32, 0x103010);
        iconCamera(p.cr(), S / 2.0, S / 2.0, 32, 0xFFFFFF);
        p.spritePair(pic, mask, 0x0A2A0C);
        out.addBmp("GUI/camera.bmp", pic);
    }
    {
        // In photo mode the button is the shutter release.
        Painter p(S, S);
        cairo_t* cr = p.cr();
        disc(cr, S, 0xFF7A60, 0xB01A14, 0x3A0604);
        const double c = S / 2.0;
        cairo_arc(cr, c, c, 15, 0, 2 * M_PI);
        setColour(cr, 0xFFFFFF);
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
        // Aperture blades.
        for (int i = 0; i < 6; ++i) {
            // Six lines sit 60 degrees apart. Each runs from radius 5 to radius 13 but ends 0.6
            // radians further round, which gives the twist of an iris. The ring stroke covers
            // radii 13.8 to 16.2, so the blades stop just inside it. They share one path and one
            // stroke.
            double a = i * M_PI / 3;
            cairo_move_to(cr, c + 5 * std::cos(a), c + 5 * std::sin(a));
            cairo_line_to(cr, c + 13 * std::cos(a + 0.6), c + 13 * std::sin(a + 0.6));
        }
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        p.spritePair(pic, mask, 0x3A0604);
        out.addBmp("GUI/camerabtn.bmp", pic);
        out.addBmp("GUI/camerabtn_mask.bmp", mask);
    }
}

// Draws the exit button dim, then bright, and writes one mask for both.
void addSmallButtons(ContentSet& out) {
    RasterImage pic, mask;
    for (int bright = 0; bright < 2; ++bright) {
        const int S = 40;
        Painter p(S, S);
        cairo_t* cr = p.cr();
        if (bright)
            disc(cr, S, 0xFFB070, 0xD0501A, 0x3A1204);
        else
            disc(cr, S, 0x5A6A74, 0x1E262C, 0x080A0C);
        // The cross spans 13 to 27 on both axes, centred on the 40-pixel disc. The round caps add
        // 1.6 beyond those ends.
        cairo_set_line_width(cr, 3.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColour(cr, 0xFFFFFF);
        cairo_move_to(cr, 13, 13);
        cairo_line_to(cr, 27, 27);
        cairo_move_to(cr, 27, 13);
        cairo_line_to(cr, 13, 27);
        cairo_stroke(cr);
        p.spritePair(pic, mask, 0x080A0C);
        out.addBmp(bright ? "GUI/exit_hi.bmp" : "GUI/exit.bmp", pic);
    }
    // This is the mask left by the last pass. It fits both pictures because the two passes differ
    // in colour but not in shape.
    out.addBmp("GUI/exit_mask.bmp", mask);
    makeButton(out, "GUI/fps", "FPS", 32, 18, ButtonStyle::Quiet);
}

// The wrong-way sign is drawn by the 2D quad filler, whose mask is an opacity map.
void addWrongWay(ContentSet& out) {
    // The plate is built from nested rounded rectangles: a dark one inset by 1, the red gradient
    // inset by 2.5, which leaves a 1.5-pixel border, and a thin white line inset by 4.5.
    const int W = 128, H = 32;
    Painter p(W, H);
    cairo_t* cr = p.cr();
    roundedRect(cr, 1, 1, W - 2, H - 2, 7);
    setColour(cr, 0x2A0000);
    cairo_fill(cr);
    roundedRect(cr, 2.5, 2.5, W - 5, H - 5, 6);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, H);
    addStop(g, 0, 0xFF5040);
    addStop(g, 1, 0xB00C08);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    roundedRect(cr, 4.5, 4.5, W - 9, H - 9, 4);
    setColour(cr, 0xFFFFFF, 0.85);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // U-turn arrows at both ends.
    for (int side = 0; side < 2; ++side) {
        // The arrows are centred at x 13 and 115 and are the same shape, not mirrored.
        const double x = side ? W - 13 : 13;
        cairo_set_line_width(cr, 2.4);
        setColour(cr, 0xFFFFFF);
        // With y growing downward, the angles from pi to 2 pi run over the top, from left to
        // right. The tail then drops on the right, and the filled head points down on the left.
        cairo_arc(cr, x, 15, 3.5, M_PI, 2 * M_PI);
        cairo_stroke(cr);
        cairo_move_to(cr, x + 3.5, 15);
        cairo_line_to(cr, x + 3.5, 21);
        cairo_stroke(cr);
        cairo_move_to(cr, x - 6.5, 15);
        cairo_line_to(cr, x - 3.5, 21);
        cairo_line_to(cr, x - 0.5, 15);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    TextStyle s;
    s.bold = true;
    s.px = 14;
    s.colour = 0xFFFFFF;
    s.width = W;
    s.align = 1;
    s.shadow = 1;
    s.shadowColour = 0x400000;
    drawText(cr, "WRONG WAY", 0, 7.5, s);
    // Picture and map come from one surface, so their edges line up. The map keeps partial alpha
    // at the rounded corners, where a sprite pair would cut it at one half.
    out.addBmp("GUI/wrongway.bmp", p.opaque());
    out.addBmp("GUI/wrongway_mask.bmp", p.alphaMap());
}

// Has the 128 x 256 size of the taken picture, so it goes through the same stretch. The gradient
// is painted over the whole surface, which leaves no clear pixels.
RasterImage photoPlaceholder() {
    Painter p(128, 256);
    cairo_t* cr = p.cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 256);
    addStop(g, 0, 0x30404A);
    addStop(g, 1, 0x101820);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    iconCamera(cr, 64, 120, 40, 0x5A6A74);
    return p.opaque();
}

// Makes a plank texture one pixel at a time; the same seed gives the same table.
RasterImage woodTable(uint32_t seed) {
    RasterImage wood(RACE_W, RACE_H);
    for (int y = 0; y < RACE_H; ++y)
        for (int x = 0; x < RACE_W; ++x) {
            // Noise changes twelve times faster down the picture than across it, so the grain runs
            // sideways. The sine folds that noise into repeated light and dark bands.
            double grain = fbm(x * 0.01, y * 0.12, seed, 4);
            double rings = 0.5 + 0.5 * std::sin(grain * 28.0 + x * 0.02);
            // Two dark rows start each 85-row plank. Since 5 * 85 + 2 = 427, there are five planks
            // with a seam at the top and bottom edges too.
            double plank = (y % 85 < 2) ? 0.45 : 1.0;
            // The weights 0.35, 0.4 and 0.25 add up to 1, so t stays within the two colours while
            // the noise stays within 0 to 1.
            double t = (0.35 + 0.4 * rings + 0.25 * fbm(x * 0.08, y * 0.3, seed + 5, 2)) * plank;
            wood.at(x, y) = mixColour(0x3A2010, 0xA8703C, t);
        }
    return wood;
}

// Fakes a blur with six stacked shapes, from 6 units larger down to 1. Where they overlap the
// black adds up to 1 - 0.94^6, about 31 percent, and it thins out toward the rim. The stack is
// shifted 3 right and 5 down. Call it before drawing the card that casts the shadow.
void photoShadow(cairo_t* cr, double x, double y, double w, double h) {
    for (int i = 6; i >= 1; --i) {
        roundedRect(cr, x + 3 - i, y + 5 - i, w + 2 * i, h + 2 * i, 4 + i);
        setColour(cr, 0x000000, 0.06);
        cairo_fill(cr);
    }
}

RasterImage polaroidFrame() {
    Painter p(RACE_W, RACE_H);
    cairo_t* cr = p.cr();
    p.drawImage(woodTable(71), 0, 0, RACE_W, RACE_H);
    // The card has a 12-unit margin at the top and sides and 52 - 12 = 40 below, where the caption
    // goes.
    const double bx = PHOTO_X - 12, by = PHOTO_Y - 12;
    const double bw = PHOTO_W + 24, bh = PHOTO_H + 52;
    photoShadow(cr, bx, by, bw, bh);
    cairo_rectangle(cr, bx, by, bw, bh);
    cairo_pattern_t* g = cairo_pattern_create_linear(bx, by, bx + bw, by + bh);
    addStop(g, 0, 0xFCFCF6);
    addStop(g, 1, 0xE4E2D8);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_rectangle(cr, PHOTO_X - 1, PHOTO_Y - 1, PHOTO_W + 2, PHOTO_H + 2);
    setColour(cr, 0x202020);
    cairo_fill(cr);
    TextStyle s;
    s.family = "Liberation Serif";
    s.italic = true;
    s.px = 15;
    s.colour = 0x34346A;
    s.width = bw;
    s.align = 1;
    drawText(cr, "out on the river...", bx, PHOTO_Y + PHOTO_H + 12, s);
    return p.opaque();
}

RasterImage filmFrame() {
    Painter p(RACE_W, RACE_H);
    cairo_t* cr = p.cr();
    RasterImage base = waterField(RACE_W, RACE_H, 72, 0x050608, 0x1A1C22, 0.2);
    p.drawImage(base, 0, 0, RACE_W, RACE_H);
    // A strip of film running down the screen with the picture on it.
    const double fx = PHOTO_X - 30, fw = PHOTO_W + 60;
    cairo_rectangle(cr, fx, 0, fw, RACE_H);
    setColour(cr, 0x2A2016);
    cairo_fill(cr);
    cairo_rectangle(cr, fx + 2, 0, fw - 4, RACE_H);
    setColour(cr, 0x0E0A06);
    cairo_fill(cr);
    // Holes are 8 high and repeat every 16, from y 4 to y 420; the last row runs off the bottom
    // edge. Both columns sit 8 units in from the strip's edges.
    for (double y = 4; y < RACE_H; y += 16) {
        for (double x : {fx + 8.0, fx + fw - 18.0}) {
            roundedRect(cr, x, y, 10, 8, 2);
            setColour(cr, 0xD8D0C0);
            cairo_fill(cr);
        }
    }
    TextStyle s;
    s.bold = true;
    s.px = 9;
    s.colour = 0xE8A030;
    drawText(cr, "QN 400", PHOTO_X, PHOTO_Y - 18, s);
    drawText(cr, "12", PHOTO_X + PHOTO_W - 12, PHOTO_Y + PHOTO_H + 8, s);
    drawText(cr, "13 >", PHOTO_X + PHOTO_W - 20, RACE_H - 18, s);
    cairo_rectangle(cr, PHOTO_X - 3, PHOTO_Y - 3, PHOTO_W + 6, PHOTO_H + 6);
    setColour(cr, 0x000000);
    cairo_fill(cr);
    return p.opaque();
}

RasterImage scrapbookFrame() {
    Painter p(RACE_W, RACE_H);
    cairo_t* cr = p.cr();
    RasterImage paper(RACE_W, RACE_H);
    for (int y = 0; y < RACE_H; ++y)
        for (int x = 0; x < RACE_W; ++x) {
            double n = fbm(x * 0.05, y * 0.05, 73, 4);
            // Noise that changes twenty times faster across than down gives upright fibres. The
            // weights 0.3, 0.5 and 0.2 again add up to 1.
            double fibre = fbm(x * 0.4, y * 0.02, 74, 2);
            paper.at(x, y) = mixColour(0x9A7448, 0xD4B07C, 0.3 + 0.5 * n + 0.2 * fibre);
        }
    p.drawImage(paper, 0, 0, RACE_W, RACE_H);
    cairo_save(cr);
    photoShadow(cr, PHOTO_X - 8, PHOTO_Y - 8, PHOTO_W + 16, PHOTO_H + 16);
    cairo_rectangle(cr, PHOTO_X - 8, PHOTO_Y - 8, PHOTO_W + 16, PHOTO_H + 16);
    setColour(cr, 0xF8F6EE);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_rectangle(cr, PHOTO_X - 1, PHOTO_Y - 1, PHOTO_W + 2, PHOTO_H + 2);
    setColour(cr, 0x202020);
    cairo_fill(cr);
    // Tape over two corners.
    for (int corner = 0; corner < 2; ++corner) {
        cairo_save(cr);
        double x = corner ? PHOTO_X + PHOTO_W : PHOTO_X;
        double y = corner ? PHOTO_Y + PHOTO_H : PHOTO_Y;
        // The origin moves to the photo's corner before the turn, so the tape, drawn around (0,
        // 0), stays centred on it. The corners are opposite ones, so the same slant cuts across
        // both.
        cairo_translate(cr, x, y);
        cairo_rotate(cr, corner ? -0.75 : -0.75);
        cairo_rectangle(cr, -26, -9, 52, 18);
        setColour(cr, 0xF0E8B0, 0.75);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // A round stamp in the corner.
    cairo_save(cr);
    // Moving first and turning second tilts the stamp about its own centre, at (266, 52). The text
    // box starts at -30 and is 60 wide, so its lines are centred there too.
    cairo_translate(cr, RACE_W - 54, 52);
    cairo_rotate(cr, 0.25);
    cairo_arc(cr, 0, 0, 30, 0, 2 * M_PI);
    setColour(cr, 0xB02818, 0.8);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_arc(cr, 0, 0, 25, 0, 2 * M_PI);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    TextStyle s;
    s.bold = true;
    s.px = 12;
    s.colour = 0xB02818;
    s.alpha = 0.85;
    s.width = 60;
    s.align = 1;
    drawText(cr, "WILD\nSHOT!", -30, -14, s);
    cairo_restore(cr);
    return p.opaque();
}

RasterImage loadingPicture() {
    Painter p(RACE_W, RACE_H);
    cairo_t* cr = p.cr();
    // The scene is painted from back to front, and the layers start at growing offsets below this
    // line: ridges at 2 and 8, ground at 16, river at 18, pines at 26. Changing the call order
    // would let far layers cover near ones.
    const double horizon = 250;
    paintSky(cr, RACE_W, horizon, 0x0C2448, 0x4A7AB0, 0xF0C890);
    paintRidge(cr, RACE_W, RACE_H, horizon + 2, 40, 0.012, 0x5A7090, 21, 0.9);
    paintRidge(cr, RACE_W, RACE_H, horizon + 8, 60, 0.009, 0x2E4460, 22);
    paintGround(p, horizon + 16, 0x3A5A48, 0x0C1A10, 31);
    // The two groups of trees leave x 110 to 220 open for the river and the kayaker.
    paintPines(cr, 0, 110, horizon + 26, 34, 0x0E1C24, 23);
    paintPines(cr, 220, RACE_W, horizon + 26, 34, 0x0E1C24, 24);
    paintRiver(cr, RACE_W, RACE_H, horizon + 18, 340, 0x0A2A40, 0xA8D0E8, 25);
    paintKayaker(cr, 170, 372, 1.5, 0xE8402A, 0x1A2430, -0.45, false);
    paintLogo(cr, RACE_W / 2.0, 26, 50);
    // The progress bar runs across the middle of the screen: give it a calm band.
    cairo_pattern_t* band = cairo_pattern_create_linear(0, 180, 0, 246);
    // The band fades in from y 180 to about 200, holds to about 226 and fades out by 246, so it
    // shows no hard edge.
    addStop(band, 0, 0x000000, 0.0);
    addStop(band, 0.3, 0x000000, 0.45);
    addStop(band, 0.7, 0x000000, 0.45);
    addStop(band, 1, 0x000000, 0.0);
    cairo_set_source(cr, band);
    cairo_rectangle(cr, 0, 180, RACE_W, 66);
    cairo_fill(cr);
    cairo_pattern_destroy(band);
    TextStyle s;
    s.bold = true;
    s.px = 16;
    s.colour = colours::CREAM;
    s.width = RACE_W;
    s.align = 1;
    s.shadow = 1.5;
    drawText(cr, "GETTING THE RIVER READY", 0, 180, s);
    TextStyle tip;
    tip.px = 14;
    tip.bold = true;
    tip.colour = 0xFFFFFF;
    tip.width = RACE_W - 40;
    tip.align = 1;
    tip.shadow = 1;
    tip.shadowAlpha = 0.9;
    drawText(cr, "Keep the animal centred in the viewfinder: quality counts!", 20, RACE_H - 50,
             tip);
    // Comes last, so it darkens the text near the edges along with the scene.
    paintVignette(cr, RACE_W, RACE_H, 0.4);
    return p.opaque();
}

} // namespace

// Builds the race pictures and hands them to the content set. The sprite pairs go out as BMP,
// which keeps the exact black and white that the AND/XOR draw depends on; the full-screen pictures
// have no mask and go out as JPEG.
void addRaceArt(ContentSet& out) {
    addCameraButtons(out);
    addSmallButtons(out);
    addWrongWay(out);
    out.addBmp("GUI/picture.bmp", photoPlaceholder());
    out.addJpeg("GUI/frame0.jpg", polaroidFrame(), 88);
    out.addJpeg("GUI/frame1.jpg", filmFrame(), 88);
    out.addJpeg("GUI/frame2.jpg", scrapbookFrame(), 88);
    out.addJpeg("GUI/loading.jpg", loadingPicture(), 88);
}

} // namespace qn::gui
