// The cover page: a sunset canyon with the title, and the animated "tap to start" hint.
#include "tools/gui_content/art.h"
#include "tools/gui_content/noise.h"
#include "tools/gui_content/painter.h"
#include "tools/gui_content/scenery.h"
#include "tools/writers/gif_writer.h"
#include "tools/writers/palette_quantizer.h"

#include <cmath>

namespace qn::gui {
namespace {

constexpr uint32_t GIF_KEY = 0xFF00FF;

// Paints from back to front, each layer covering the last: sky, sun, ridges, walls, river, trees,
// paddler, then the lettering. The fixed seeds make every run give the same picture.
RasterImage coverPicture() {
    const int W = 240, H = 320;
    Painter p(W, H);
    cairo_t* cr = p.cr();
    const double horizon = 176;
    paintSky(cr, W, horizon, 0x161842, 0xB4506E, 0xFFB45A);
    // Stars in the upper sky.
    Lcg stars(7);
    for (int i = 0; i < 40; ++i) {
        // Draws from the generator happen in a fixed order, so an extra one here would shift all
        // later stars. Opacity peaks at 0.75 at the top edge and falls to 0.25 at y = 80, where
        // the sky brightens.
        double x = stars.range(0, W), y = stars.range(0, 80);
        setColour(cr, 0xFFFFFF, 0.25 + 0.5 * stars.uniform() * (1 - y / 80));
        cairo_arc(cr, x, y, 0.5 + 0.4 * stars.uniform(), 0, 2 * M_PI);
        cairo_fill(cr);
    }
    // The setting sun with its glow.
    cairo_pattern_t* glow =
        cairo_pattern_create_radial(150, horizon - 58, 4, 150, horizon - 58, 90);
    addStop(glow, 0, 0xFFF2C0, 0.95);
    addStop(glow, 0.25, 0xFFC070, 0.45);
    addStop(glow, 1, 0xFF9050, 0.0);
    // The last stop has opacity 0 and cairo extends it outward, so painting the whole page changes
    // nothing beyond 90 pixels from the sun.
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    cairo_arc(cr, 150, horizon - 58, 14, 0, 2 * M_PI);
    setColour(cr, 0xFFF0C8);
    cairo_fill(cr);
    // Layers of canyon ridges, hazier with distance.
    paintRidge(cr, W, H, horizon + 2, 34, 0.018, 0x9A5A7A, 3, 0.85);
    paintRidge(cr, W, H, horizon + 6, 48, 0.013, 0x6A3A5E, 17, 1.0);
    paintRidge(cr, W, H, horizon + 12, 70, 0.009, 0x3E2446, 29, 1.0);
    paintGround(p, horizon + 14, 0x5A3450, 0x1A0E20, 13);
    // Near canyon walls framing the river.
    cairo_move_to(cr, 0, 120);
    cairo_curve_to(cr, 30, 130, 44, 170, 62, 200);
    cairo_curve_to(cr, 70, 230, 40, 290, 0, 320);
    cairo_close_path(cr);
    // This colour stays the current source, so it also fills the right-hand wall below.
    setColour(cr, 0x24142C);
    cairo_fill(cr);
    cairo_move_to(cr, 240, 96);
    cairo_curve_to(cr, 214, 120, 200, 170, 186, 196);
    cairo_curve_to(cr, 176, 236, 206, 286, 240, 320);
    cairo_close_path(cr);
    cairo_fill(cr);
    paintRiver(cr, W, H, horizon + 10, 250, 0x161C38, 0xFFC88C, 11);
    paintPines(cr, 0, 56, 206, 26, 0x120A18, 5);
    paintPines(cr, 190, 240, 202, 24, 0x120A18, 9);
    // The paddler in silhouette against the bright water.
    paintKayaker(cr, 118, 262, 1.25, 0x0A0610, 0x0A0610, -0.5, true);
    cairo_set_line_width(cr, 1);
    // Three ripples with radii 46, 58 and 70 and opacities 0.30, 0.22 and 0.14. The path is built
    // under the flattening scale but stroked after the restore; otherwise the line would be
    // squashed along with the ellipse.
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 118, 264 + i * 2);
        cairo_scale(cr, 1.0, 0.18);
        cairo_arc(cr, 0, 0, 46 + i * 12, 0, 2 * M_PI);
        cairo_restore(cr);
        setColour(cr, 0xFFE0B0, 0.30 - i * 0.08);
        cairo_stroke(cr);
    }
    paintLogo(cr, W / 2.0, 16, 44);
    TextStyle sub;
    sub.bold = true;
    sub.px = 10.5;
    sub.colour = colours::CREAM;
    sub.width = W;
    sub.align = 1;
    sub.shadow = 1;
    drawText(cr, "W I L D W A T E R   K A Y A K   R A C I N G", 0, 72, sub);
    paintVignette(cr, W, H, 0.45);
    return p.opaque();
}

// The hint: a stylus tapping, with rings, above "TAP TO START".
std::vector<uint8_t> stylusHint(RasterImage& preview) {
    const int W = 128, H = 40;
    const int frames = 8;
    std::vector<RasterImage> pictures;
    for (int f = 0; f < frames; ++f) {
        Painter p(W, H);
        cairo_t* cr = p.cr();
        // The phase stops at 7/8, one step short of 1, because frame 0 already shows that state
        // and a repeat would make the loop stutter. The lift is 0 at frame 0 and 5 pixels at frame
        // 4, which makes one tap per loop.
        const double phase = f / static_cast<double>(frames);
        const double lift = std::fabs(std::sin(phase * M_PI)) * 5; // pen rises and taps
        // Rings spreading from the tap point.
        for (int r = 0; r < 2; ++r) {
            // The second ring runs half a loop behind the first: at frame 6 they stand at 0.75 and
            // 0.25, with radii 12 and 6. Each fades as it grows, so its jump back to the centre
            // hardly shows.
            double t = std::fmod(phase + r * 0.5, 1.0);
            cairo_save(cr);
            cairo_translate(cr, 18, 31);
            cairo_scale(cr, 1.0, 0.4);
            cairo_arc(cr, 0, 0, 3 + t * 12, 0, 2 * M_PI);
            cairo_restore(cr);
            setColour(cr, colours::AQUA, 1.0 - t);
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
        }
        // The stylus.
        cairo_save(cr);
        // The tip is the origin, so the pen leans to the right around the point that touches, and
        // the lift moves it as a whole.
        cairo_translate(cr, 18, 30 - lift);
        cairo_rotate(cr, 0.5);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, -2.5, -7);
        cairo_line_to(cr, 2.5, -7);
        cairo_close_path(cr);
        setColour(cr, 0xD8D8D8);
        cairo_fill(cr);
        // The barrel ends at y = -6 and overlaps the tip by one pixel, which leaves no gap between
        // them.
        roundedRect(cr, -3, -27, 6, 21, 2);
        cairo_pattern_t* g = cairo_pattern_create_linear(-3, 0, 3, 0);
        addStop(g, 0, 0x404858);
        addStop(g, 0.5, 0xB8C4D4);
        addStop(g, 1, 0x303844);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        // The context holds its own reference to the gradient, so it may be released while still
        // the current source.
        cairo_pattern_destroy(g);
        setColour(cr, colours::INK);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_restore(cr);
        // The words pulse between cream and white.
        TextStyle s;
        s.bold = true;
        s.px = 13;
        s.outline = 1.6;
        s.outlineColour = colours::INK;
        // A full cosine period, 1 at frame 0 and 0 at frame 4, so the last frame leads smoothly
        // back into the first.
        const double pulse = 0.5 + 0.5 * std::cos(phase * 2 * M_PI);
        s.colour = mixColour(colours::GOLD, 0xFFFFFF, pulse);
        drawText(cr, "TAP TO START", 36, 12, s);
        pictures.push_back(p.keyed(GIF_KEY, colours::INK));
    }
    // These pointers refer into pictures, which must not grow or move while the palette is built.
    // One palette from all eight frames keeps a colour the same from frame to frame.
    std::vector<const RasterImage*> all;
    for (const RasterImage& r : pictures)
        all.push_back(&r);
    writers::Palette palette = writers::buildPalette(all, 64, GIF_KEY);
    std::vector<writers::GifFrame> gifFrames;
    for (const RasterImage& r : pictures) {
        writers::GifFrame frame;
        frame.image = writers::mapToPalette(r, palette, GIF_KEY);
        frame.delayCentiseconds = 12;
        // Relies on buildPalette giving the key colour entry 0.
        frame.transparentIndex = 0;
        frame.disposal = 1;
        gifFrames.push_back(std::move(frame));
    }
    preview = pictures[0];
    return writers::encodeGif(W, H, palette, gifFrames, true);
}

} // namespace

void addCoverArt(ContentSet& out) {
    out.addJpeg("GUI/cover.jpg", coverPicture(), 90);
    RasterImage preview;
    // The GIF comes back already encoded, so stylusHint also hands out its first frame for the PNG
    // preview.
    std::vector<uint8_t> gif = stylusHint(preview);
    out.addGif("GUI/smartstylus.gif", std::move(gif), preview);
}

} // namespace qn::gui
