// The menu pages: course and kayak choice, the playing menu, settings, scoreboard, quit.
#include "tools/gui_content/art.h"
#include "tools/gui_content/noise.h"
#include "tools/gui_content/painter.h"
#include "tools/gui_content/scenery.h"
#include "tools/gui_content/widgets.h"

#include <cmath>

namespace qn::gui {
namespace {

// The calls that pass align 1 or 2 also pass a width, which gives the box the text is aligned in;
// the others start at x and leave the width at -1.
void label(cairo_t* cr, const std::string& text, double x, double y, double px, uint32_t colour,
           int align = 0, double width = -1) {
    TextStyle s;
    s.bold = true;
    s.px = px;
    s.colour = colour;
    s.shadow = 1;
    s.shadowAlpha = 0.8;
    s.align = align;
    s.width = width;
    drawText(cr, text, x, y, s);
}

// A sunken frame around a picture slot.
void slotFrame(cairo_t* cr, double x, double y, double w, double h) {
    // Callers pass the picture's own rectangle and the frame lies wholly outside it. For the slot
    // at 44, 22 of 152 x 76 the dark plate spans 41, 19 to 199, 101. The line is centred 2.5 units
    // out and 1 wide, so it covers the ring from 2 to 3 and the picture never hides it.
    roundedRect(cr, x - 3, y - 3, w + 6, h + 6, 4);
    setColour(cr, 0x000000, 0.6);
    cairo_fill(cr);
    roundedRect(cr, x - 2.5, y - 2.5, w + 5, h + 5, 4);
    setColour(cr, colours::AQUA, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// A dark inset strip, such as the name plate.
void inset(cairo_t* cr, double x, double y, double w, double h) {
    roundedRect(cr, x, y, w, h, 4);
    setColour(cr, 0x02080C, 0.75);
    // The path is kept for the border stroke below, so fill and border share one outline.
    cairo_fill_preserve(cr);
    setColour(cr, 0xFFFFFF, 0.15);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The three panels span y 2 to 120, 123 to 223 and 226 to 280, with gaps of 3. The slots have the
// sizes of preview_none.jpg (152 x 76) and vehicle_stage.jpg (152 x 58) in addMenuArt, so a slot
// and its picture change together.
RasterImage mainMenuBackdrop() {
    Painter p(240, 320);
    cairo_t* cr = p.cr();
    paintMenuBackdrop(p, 52, 0x061826, 0x1E6A7A);
    paintPanel(cr, 4, 2, 232, 118);
    paintPanel(cr, 4, 123, 232, 100);
    paintPanel(cr, 4, 226, 232, 54);
    slotFrame(cr, 44, 22, 152, 76);
    slotFrame(cr, 44, 142, 152, 58);
    inset(cr, 118, 229, 86, 22);
    return p.opaque();
}

// Stands in a slot that has no picture to show, so addMenuArt calls it with the size of the slot:
// 152 x 76 for a course, 200 x 150 for a score table. The text is placed 8 units above the middle,
// at y 30 in the smaller one.
RasterImage placeholder(int w, int h, const std::string& text, uint32_t seed) {
    Painter p(w, h);
    cairo_t* cr = p.cr();
    RasterImage water = waterField(w, h, seed, 0x04121C, 0x16485A, 0.5);
    p.drawImage(water, 0, 0, w, h);
    label(cr, text, 0, h / 2.0 - 8, 12, 0x9CC8CC, 1, w);
    return p.opaque();
}

RasterImage vehicleStage() {
    const int w = 152, h = 58;
    Painter p(w, h);
    cairo_t* cr = p.cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    addStop(g, 0, 0x0A2030);
    // This stop and the next are only 0.02 apart, about one pixel of the 58, so the gradient steps
    // there and reads as the line between back wall and floor.
    addStop(g, 0.62, 0x2A6A7A);
    addStop(g, 0.64, 0x1A4A58);
    addStop(g, 1, 0x061620);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // A spotlight pool on the floor.
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h * 0.72);
    // Scaling the height to a quarter turns the circle of radius 70 into a flat ellipse 17.5 units
    // high on each side of its centre at y 41.76.
    cairo_scale(cr, 1.0, 0.25);
    cairo_pattern_t* spot = cairo_pattern_create_radial(0, 0, 0, 0, 0, 70);
    addStop(spot, 0, 0xBFF4F0, 0.45);
    addStop(spot, 1, 0xBFF4F0, 0.0);
    // The source is set while the scale is in force, so the gradient is flattened together with
    // the circle and still fades out exactly at the rim.
    cairo_set_source(cr, spot);
    cairo_arc(cr, 0, 0, 70, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(spot);
    cairo_restore(cr);
    return p.opaque();
}

RasterImage playingBackdrop() {
    Painter p(240, 320);
    cairo_t* cr = p.cr();
    paintMenuBackdrop(p, 63, 0x061826, 0x1E6A7A);
    paintPanel(cr, 4, 30, 232, 166);
    // The slot is 200 x 150, the size of st_none.jpg.
    slotFrame(cr, 20, 40, 200, 150);
    paintPanel(cr, 4, 200, 232, 70);
    return p.opaque();
}

// The plate behind each wildlife icon of the playing menu: a mid-tone sky, so that dark
// animals (raven, bear) and white ones (ptarmigan, snow hare) both stand out from it. Its
// corners are key black, as the icons' backgrounds are. Drawn at twice the menu's size so
// that the large screen shows it sharp.
RasterImage wildlifePlate() {
    const int side = 50;
    Painter p(side, side);
    cairo_t* cr = p.cr();
    roundedRect(cr, 1, 1, side - 2, side - 2, 9);
    setColour(cr, 0x0A1A22);
    cairo_fill(cr);
    // The inner rectangle is inset 2 units further than the first, which leaves a dark rim of that
    // width. The gradient below runs over the same span, 3 to 47.
    roundedRect(cr, 3, 3, side - 6, side - 6, 7);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 3, 0, side - 3);
    addStop(g, 0, 0xB4D0D8);
    addStop(g, 1, 0x6E909C);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The second colour is that of the dark rim, the shape that borders on the key black.
    return p.keyed(0x000000, 0x0A1A22);
}

RasterImage settingsBackdrop() {
    Painter p(240, 320);
    cairo_t* cr = p.cr();
    paintMenuBackdrop(p, 74, 0x061826, 0x1E6A7A);
    const char* titles[4] = {"SOUND EFFECTS", "ORIENTATION", "WINDOW SIZE",
                             "FAST DISPLAY & GAME KEYS"};
    for (int i = 0; i < 4; ++i) {
        // The panels start at 34, 88, 142 and 196. Each is 50 high with a gap of 4, so the last
        // ends at 246, just above the ghost switch.
        const double y = 34 + i * 54;
        paintPanel(cr, 4, y, 232, 50);
        label(cr, titles[i], 12, y + 3, 10, colours::GOLD);
    }
    // Under the panels: the ghost switch (y 250), then this line.
    TextStyle s;
    s.px = 8;
    s.colour = 0xA8C8CC;
    s.width = 224;
    s.align = 1;
    drawText(cr, "Saved at once; orientation and size apply in the race.", 8, 275, s);
    return p.opaque();
}

// The column heads of a table of races: paddler (unless a caption stands there), points, time,
// date.
void raceTableHeads(cairo_t* cr, double y, bool paddler) {
    if (paddler) {
        label(cr, "PADDLER", 14, y, 7, 0x9CC8CC);
    }
    // The box for the points ends at 90 + 40 = 130, which leaves 6 units before the time column.
    label(cr, "POINTS", 90, y, 7, 0x9CC8CC, 2, 40);
    label(cr, "TIME", 136, y, 7, 0x9CC8CC);
    label(cr, "DATE", 182, y, 7, 0x9CC8CC);
}

// Five ranked strips from y, pitch apart.
void rankedStrips(cairo_t* cr, double y, double pitch) {
    for (int i = 0; i < 5; ++i) {
        // Each strip is one unit lower than the pitch, so a line of the panel shows between
        // neighbours.
        roundedRect(cr, 10, y + i * pitch, 220, pitch - 1, 3);
        // Strips alternate between a faint white and a darker black, starting with white, so that
        // a row can be followed across the table.
        setColour(cr, i % 2 ? 0x000000 : 0xFFFFFF, i % 2 ? 0.25 : 0.07);
        cairo_fill(cr);
        // The rank sits in a box that ends at x 11, by the left end of the strip.
        label(cr, std::to_string(i + 1), 0, y + 1 + i * pitch, 7, 0x6A9AA0, 2, 11);
    }
}

// Results: the course, the race just run, its pictures and splits, and the best races.
RasterImage scoreboardBackdrop() {
    Painter p(240, 320);
    cairo_t* cr = p.cr();
    paintMenuBackdrop(p, 85, 0x061826, 0x1E6A7A);
    // The panel ends at 284. The ranked strips below start at 226 and take 5 * 11 units, so they
    // end at 281 and still fit.
    paintPanel(cr, 4, 30, 232, 254);
    inset(cr, 12, 34, 216, 16);
    label(cr, "YOUR RACE", 12, 52, 8, colours::GOLD);
    raceTableHeads(cr, 53, false);
    roundedRect(cr, 10, 62, 220, 18, 4);
    setColour(cr, colours::ORANGE, 0.35);
    cairo_fill(cr);
    label(cr, "PICTURES", 12, 83, 8, colours::GOLD);
    label(cr, "ANIMAL  POINTS  QUALITY  SCORE", 80, 84, 6, 0x9CC8CC);
    label(cr, "SPLITS AGAINST YOUR BEST", 12, 150, 8, colours::GOLD);
    label(cr, "BEST RACES", 12, 215, 8, colours::GOLD);
    raceTableHeads(cr, 216, false);
    rankedStrips(cr, 226, 11);
    return p.opaque();
}

// Best races of a course in both modes.
RasterImage scoresBackdrop() {
    Painter p(240, 320);
    cairo_t* cr = p.cr();
    paintMenuBackdrop(p, 85, 0x061826, 0x1E6A7A);
    paintPanel(cr, 4, 30, 232, 246);
    inset(cr, 40, 36, 160, 24);
    const char* modes[2] = {"WHITEWATER", "ARCADE"};
    for (int m = 0; m < 2; ++m) {
        // The two tables start at 66 and 170. Each needs 22 units for its title and heads and 5 *
        // 16 for its strips, 102 in all, so a step of 104 leaves 2 between them. The second ends
        // at 272, inside the panel that ends at 276.
        const double y = 66 + m * 104;
        label(cr, modes[m], 12, y, 9, colours::GOLD);
        raceTableHeads(cr, y + 12, true);
        rankedStrips(cr, y + 22, 16);
    }
    return p.opaque();
}

// The night scene is built from back to front: sky, stars, moon, ridges, pines, river, then the
// shore with kayak and fire. The vignette follows the scene, and the dark plate for the prompt
// comes last, on top of everything.
RasterImage quitBackdrop() {
    const int W = 240, H = 320;
    Painter p(W, H);
    cairo_t* cr = p.cr();
    const double horizon = 150;
    paintSky(cr, W, horizon, 0x040818, 0x14204A, 0x3A3A6A);
    Lcg stars(99);
    for (int i = 0; i < 90; ++i) {
        // Each star takes its numbers from one sequence in a fixed order: x, y, opacity, radius.
        // One more draw in this loop would shift all the stars after it. The y range ends 20 above
        // the horizon.
        double x = stars.range(0, W), y = stars.range(0, horizon - 20);
        setColour(cr, 0xFFFFFF, 0.2 + 0.7 * stars.uniform());
        cairo_arc(cr, x, y, 0.4 + 0.6 * stars.uniform(), 0, 2 * M_PI);
        cairo_fill(cr);
    }
    // The moon with its glow.
    cairo_pattern_t* glow = cairo_pattern_create_radial(176, 58, 8, 176, 58, 60);
    addStop(glow, 0, 0xDDE8FF, 0.5);
    addStop(glow, 1, 0xDDE8FF, 0.0);
    cairo_set_source(cr, glow);
    // cairo_paint covers the whole page, and a radial gradient carries its last stop on beyond the
    // outer circle. That stop therefore has to be fully transparent, or the rest of the page would
    // be tinted.
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    cairo_arc(cr, 176, 58, 14, 0, 2 * M_PI);
    setColour(cr, 0xF4F4E8);
    cairo_fill(cr);
    cairo_arc(cr, 171, 55, 3, 0, 2 * M_PI);
    // cairo_arc joins this circle to the one before with a straight line. In a fill that line
    // encloses nothing, because closing the path runs back along it; a stroke would show it.
    cairo_arc(cr, 181, 63, 2, 0, 2 * M_PI);
    setColour(cr, 0xD8D8CC);
    cairo_fill(cr);
    paintRidge(cr, W, H, horizon + 2, 30, 0.02, 0x1E2448, 5);
    paintRidge(cr, W, H, horizon + 8, 44, 0.014, 0x12162E, 6);
    paintPines(cr, 0, W, horizon + 18, 22, 0x070A14, 8);
    paintRiver(cr, W, H, horizon + 16, 300, 0x050818, 0x3A4A7A, 10);
    // The moon's path on the water.
    for (int i = 0; i < 18; ++i) {
        // The glints run from y 172 to 282.5. On the way down they widen from 6 to 60.4 units and
        // fade from 0.35 to 0.095, and i % 3 shifts them by 0, 2 or 4 so that the edge looks
        // broken.
        double y = horizon + 22 + i * 6.5;
        double half = 3 + i * 1.6;
        setColour(cr, 0xE8ECFF, 0.35 - i * 0.015);
        cairo_rectangle(cr, 150 - half + (i % 3) * 2, y, half * 2, 1.2);
        cairo_fill(cr);
    }
    // The kayak drawn up on the shore by a small fire.
    // A kayak pulled up on the shore, its paddle beside it.
    cairo_save(cr);
    // From here the kayak is drawn around its own origin, the hull reaching from -34 to 36. The
    // negative angle, about 7 degrees, raises its right end.
    cairo_translate(cr, 70, 250);
    cairo_rotate(cr, -0.12);
    cairo_move_to(cr, -34, 0);
    cairo_curve_to(cr, -20, -7, 20, -7, 36, -1);
    cairo_curve_to(cr, 20, 6, -20, 6, -34, 0);
    cairo_close_path(cr);
    cairo_pattern_t* hull = cairo_pattern_create_linear(0, -6, 0, 6);
    addStop(hull, 0, 0xE86A4A);
    addStop(hull, 1, 0x6A1A10);
    cairo_set_source(cr, hull);
    cairo_fill(cr);
    cairo_pattern_destroy(hull);
    cairo_save(cr);
    cairo_scale(cr, 1.0, 0.45);
    cairo_arc(cr, 2, -4, 7, 0, 2 * M_PI);
    // The scale ends before the fill. The path keeps the flattened shape, since its points were
    // transformed as they were added and the path is not part of what save and restore handle.
    cairo_restore(cr);
    setColour(cr, 0x1A0A08);
    cairo_fill(cr);
    setColour(cr, 0xD8B040);
    cairo_set_line_width(cr, 1.4);
    // The paddle is still drawn in the kayak's turned coordinates, so it lies along the hull.
    cairo_move_to(cr, -30, 9);
    cairo_line_to(cr, 28, 6);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_pattern_t* fire = cairo_pattern_create_radial(180, 248, 2, 180, 248, 46);
    addStop(fire, 0, 0xFFB050, 0.7);
    addStop(fire, 1, 0xFF6020, 0.0);
    cairo_set_source(cr, fire);
    // As with the moon's glow, the transparent last stop keeps this paint from colouring the whole
    // page.
    cairo_paint(cr);
    cairo_pattern_destroy(fire);
    for (int i = 0; i < 3; ++i) {
        // Each flame is 10 units wide at its foot and the next starts 6 further right, so they
        // overlap, and a later one covers part of the one before. The tips lie at 178, 232, then
        // 182, 229, then 186, 226.
        cairo_move_to(cr, 174 + i * 6, 254);
        cairo_curve_to(cr, 172 + i * 6, 244, 182 + i * 3, 242, 178 + i * 4, 232 - i * 3);
        cairo_curve_to(cr, 186 + i * 2, 242, 186 + i * 4, 248, 184 + i * 6, 254);
        cairo_close_path(cr);
        setColour(cr, i == 1 ? 0xFFE080 : 0xFF8030, 0.9);
        cairo_fill(cr);
    }
    paintVignette(cr, W, H, 0.5);
    // Where the scrolling prompt runs.
    roundedRect(cr, 14, 100, 212, 112, 8);
    setColour(cr, 0x000000, 0.35);
    cairo_fill(cr);
    return p.opaque();
}

// The prompt texture scrolls upward through its rectangle and wraps, so its lines are laid
// out evenly over the whole height.
RasterImage scrollingPrompt() {
    const int W = 256, H = 128;
    Painter p(W, H);
    cairo_t* cr = p.cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, H);
    addStop(g, 0, 0x0A1A2A);
    addStop(g, 0.5, 0x10283A);
    // The first and last stops have the same colour, so no seam shows where the bottom meets the
    // top.
    addStop(g, 1, 0x0A1A2A);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    const char* lines[8] = {"THANKS FOR PADDLING!",
                            "The river will be here tomorrow.",
                            "Tap PLAY AGAIN for one more run,",
                            "or EXIT to put the paddle down.",
                            "~",
                            "Shoot more animals, score more points.",
                            "Beat your best time on every course.",
                            "See you on the water."};
    for (int i = 0; i < 8; ++i) {
        const double y = i * 16.0 + 1;
        // A line starting with a tilde is a divider: a small wave from x 88 to 168, centred on the
        // 256-wide texture, is drawn in place of text.
        if (lines[i][0] == '~') {
            setColour(cr, colours::AQUA, 0.7);
            cairo_set_line_width(cr, 1.2);
            cairo_move_to(cr, 88, y + 8);
            cairo_curve_to(cr, 108, y + 2, 148, y + 14, 168, y + 8);
            cairo_stroke(cr);
            continue;
        }
        TextStyle s;
        s.bold = i == 0;
        s.px = i == 0 ? 13 : 11;
        s.colour = i == 0 ? colours::GOLD : colours::FOAM;
        s.width = W;
        s.align = 1;
        s.shadow = 1;
        drawText(cr, lines[i], 0, y, s);
    }
    return p.opaque();
}

} // namespace

// Each backdrop is stored next to the buttons and options used on its page. The panels and slots
// are part of the backdrop picture, while these widgets are pictures of their own, so a change of
// widget size has to be checked against the panel it stands on.
void addMenuArt(ContentSet& out) {
    // Main menu.
    out.addJpeg("GUI/menu_bkg.jpg", mainMenuBackdrop(), 90);
    out.addJpeg("GUI/preview_none.jpg", placeholder(152, 76, "NO COURSE", 3), 90);
    out.addJpeg("GUI/vehicle_stage.jpg", vehicleStage(), 90);
    makeArrow(out, "GUI/arrow_left", -1, 26, 40);
    makeArrow(out, "GUI/arrow_right", 1, 26, 40);
    // The label is empty here, so the icon alone tells the two choices apart.
    makeOption(out, "GUI/opt_woman", "", 52, 22, true, iconWoman);
    makeOption(out, "GUI/opt_man", "", 52, 22, true, iconMan);
    makeButton(out, "GUI/btn_edit", "", 26, 22, ButtonStyle::Normal, iconPencil);
    makeButton(out, "GUI/btn_ok", "OK", 26, 22, ButtonStyle::Primary);
    makeOption(out, "GUI/opt_music_on", "ON", 64, 20, true, iconNote);
    makeOption(out, "GUI/opt_music_off", "OFF", 64, 20, true, iconMute);
    makeButton(out, "GUI/btn_back", "BACK", 72, 28, ButtonStyle::Quiet, iconBack);
    makeButton(out, "GUI/btn_next", "NEXT", 72, 28, ButtonStyle::Primary, iconPlay);

    // Playing menu.
    out.addJpeg("GUI/playing_bkg.jpg", playingBackdrop(), 90);
    out.addJpeg("GUI/st_none.jpg", placeholder(200, 150, "NO SCORE TABLE", 4), 90);
    // A BMP keeps the key black of the corners exact; JPEG is lossy and would blur it.
    out.addBmp("GUI/wildlife_plate.bmp", wildlifePlate());
    makeButton(out, "GUI/btn_race", "RACE!", 76, 36, ButtonStyle::Primary, iconPlay);
    makeButton(out, "GUI/btn_practice", "PRACTICE", 80, 32, ButtonStyle::Normal);
    makeButton(out, "GUI/btn_back_small", "BACK", 64, 28, ButtonStyle::Quiet, iconBack);

    // Settings.
    out.addJpeg("GUI/settings_bkg.jpg", settingsBackdrop(), 90);
    makeOption(out, "GUI/opt_sound_on", "ON", 104, 22, true);
    makeOption(out, "GUI/opt_sound_off", "OFF", 104, 22, true);
    // Three choices of 72 take 216 units, which fits the 232-wide panel; the pairs above use 104
    // each, 208 together.
    makeOption(out, "GUI/opt_orient_up", "UPRIGHT", 72, 22, true);
    makeOption(out, "GUI/opt_orient_left", "LEFT", 72, 22, true);
    makeOption(out, "GUI/opt_orient_right", "RIGHT", 72, 22, true);
    makeOption(out, "GUI/opt_size_full", "FULL", 72, 22, true);
    makeOption(out, "GUI/opt_size_large", "LARGE", 72, 22, true);
    makeOption(out, "GUI/opt_size_small", "SMALL", 72, 22, true);
    // The flag is false for the three chk_ switches and true for the opt_ choices, which come in
    // sets of two or three.
    makeOption(out, "GUI/chk_gapi_video", "FAST VIDEO", 108, 22, false);
    makeOption(out, "GUI/chk_gapi_button", "GAME KEYS", 108, 22, false);
    makeOption(out, "GUI/chk_ghost", "GHOST", 108, 22, false);
    makeButton(out, "GUI/btn_done", "DONE", 108, 28, ButtonStyle::Primary);

    // Scoreboard.
    out.addJpeg("GUI/scoreboard_bkg.jpg", scoreboardBackdrop(), 90);
    makeButton(out, "GUI/btn_home", "HOME", 108, 30, ButtonStyle::Quiet, iconBack);
    makeButton(out, "GUI/btn_continue", "RACE AGAIN", 108, 30, ButtonStyle::Primary, iconPlay);

    // Best races of every course.
    out.addJpeg("GUI/scores_bkg.jpg", scoresBackdrop(), 90);
    makeArrow(out, "GUI/arrow_left_small", -1, 26, 24);
    makeArrow(out, "GUI/arrow_right_small", 1, 26, 24);

    // Quit screen.
    out.addJpeg("GUI/back_bkg.jpg", quitBackdrop(), 90);
    // The texture matches the 256 x 128 that scrollingPrompt lays its lines out for.
    out.addJpeg("GUI/prompt_scroll.jpg", scrollingPrompt(), 92);
    makeButton(out, "GUI/btn_again", "PLAY AGAIN", 108, 34, ButtonStyle::Primary);
    makeButton(out, "GUI/btn_exit", "EXIT", 108, 34, ButtonStyle::Quiet);
}

} // namespace qn::gui
