// The desktop icon, drawn like the cover: a sunset over a canyon river and a paddler in
// silhouette on the bright water, framed for a square tile.
#include "tools/desktop_icons/icon_art.h"

#include "tools/gui_content/painter.h"
#include "tools/gui_content/scenery.h"

#include <cairo.h>
#include <cmath>

namespace qn::icons {

namespace {

using gui::addStop;
using gui::setColour;

// Everything is laid out on a 240-unit square and scaled to the icon's size.
constexpr double FRAME = 240;

void paintScene(cairo_t* cr) {
    const double horizon = 128;
    gui::paintSky(cr, FRAME, horizon, 0x161842, 0xB4506E, 0xFFB45A);
    cairo_pattern_t* glow = cairo_pattern_create_radial(150, 84, 6, 150, 84, 110);
    addStop(glow, 0, 0xFFF2C0, 0.95);
    addStop(glow, 0.25, 0xFFC070, 0.45);
    addStop(glow, 1, 0xFF9050, 0.0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    cairo_arc(cr, 150, 84, 22, 0, 2 * M_PI);
    setColour(cr, 0xFFF0C8);
    cairo_fill(cr);
    gui::paintRidge(cr, FRAME, FRAME, horizon + 2, 30, 0.018, 0x9A5A7A, 3, 0.85);
    gui::paintRidge(cr, FRAME, FRAME, horizon + 8, 40, 0.013, 0x6A3A5E, 17, 1.0);
    gui::paintRidge(cr, FRAME, FRAME, horizon + 14, 52, 0.009, 0x3E2446, 29, 1.0);
    cairo_rectangle(cr, 0, horizon + 14, FRAME, FRAME);
    setColour(cr, 0x2A1830);
    cairo_fill(cr);
    gui::paintRiver(cr, FRAME, FRAME, horizon + 10, 300, 0x161C38, 0xFFC88C, 11);
    // The paddler, large enough to read at 48 pixels, with rings on the water.
    gui::paintKayaker(cr, 120, 186, 2.4, 0x0A0610, 0x0A0610, -0.5, true);
    cairo_set_line_width(cr, 2.2);
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 120, 190 + i * 4);
        cairo_scale(cr, 1.0, 0.18);
        cairo_arc(cr, 0, 0, 80 + i * 20, 0, 2 * M_PI);
        cairo_restore(cr);
        setColour(cr, 0xFFE0B0, 0.35 - i * 0.09);
        cairo_stroke(cr);
    }
    gui::paintVignette(cr, FRAME, FRAME, 0.35);
}

} // namespace

std::vector<std::uint32_t> iconPicture(int size) {
    // The scene, opaque, at the icon's size.
    gui::Painter scene(size, size);
    cairo_t* cr = scene.cr();
    cairo_scale(cr, size / FRAME, size / FRAME);
    paintScene(cr);
    const gui::RasterImage picture = scene.opaque();
    // Cut out as a tile with rounded corners: the tile's coverage becomes the alpha.
    gui::Painter tile(size, size);
    cairo_t* tc = tile.cr();
    cairo_scale(tc, size / FRAME, size / FRAME);
    gui::roundedRect(tc, 6, 6, FRAME - 12, FRAME - 12, 30);
    setColour(tc, 0xFFFFFF);
    cairo_fill(tc);
    std::vector<std::uint32_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const std::uint32_t alpha = tile.argb(x, y) >> 24;
            pixels[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)] =
                alpha == 0 ? 0u : (alpha << 24) | (picture.at(x, y) & 0xFFFFFFu);
        }
    }
    return pixels;
}

bool writeIconPng(const std::string& path, int size) {
    const std::vector<std::uint32_t> pixels = iconPicture(size);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < size; ++x) {
            // Cairo keeps premultiplied alpha.
            const std::uint32_t p =
                pixels[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)];
            const std::uint32_t a = p >> 24;
            const auto channel = [&](int shift) { return ((p >> shift) & 0xFFu) * a / 255u; };
            row[x] = (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
        }
    }
    cairo_surface_mark_dirty(surface);
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

} // namespace qn::icons
