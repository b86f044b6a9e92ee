// tools/gui_content/scenery.h - tools-internal (gui_content)
#pragma once

#include "tools/gui_content/painter.h"

#include <cstdint>
#include <string>

namespace qn::gui {

// The house colours of the menu side.
namespace colours {
inline constexpr uint32_t NAVY = 0x0B2236;
inline constexpr uint32_t DEEP = 0x103A52;
inline constexpr uint32_t TEAL = 0x1D6F7A;
inline constexpr uint32_t AQUA = 0x5FC8C8;
inline constexpr uint32_t FOAM = 0xE8F4F0;
inline constexpr uint32_t CREAM = 0xF2E3C0;
inline constexpr uint32_t ORANGE = 0xE6782F;
inline constexpr uint32_t GOLD = 0xFFC34D;
inline constexpr uint32_t INK = 0x0A1420;
} // namespace colours

// A vertical sky gradient through three colours, the third at the horizon.
void paintSky(cairo_t* cr, double w, double horizonY, uint32_t top, uint32_t middle,
              uint32_t horizon);
// A ridge line of hills from baseY up by at most amplitude, filled down to the bottom.
void paintRidge(cairo_t* cr, double w, double h, double baseY, double amplitude, double detail,
                uint32_t colour, uint32_t seed, double alpha = 1.0);
// Textured ground from topY to the bottom: colour runs from far to near, broken up by noise,
// with a soft upper edge so it blends into the hills behind.
void paintGround(Painter& p, double topY, uint32_t far, uint32_t near, uint32_t seed);
// Pine silhouettes along a line.
void paintPines(cairo_t* cr, double x0, double x1, double baseY, double height, uint32_t colour,
                uint32_t seed);
// A river running from the bottom edge to the horizon with reflections and ripples.
void paintRiver(cairo_t* cr, double w, double h, double horizonY, double nearWidth, uint32_t deep,
                uint32_t shine, uint32_t seed);
// Per-pixel rippled water with caustic lines, as a picture.
RasterImage waterField(int w, int h, uint32_t seed, uint32_t deep, uint32_t light, double caustics);
// A kayak with paddler seen from the side; facing right, centred at (x, y).
void paintKayaker(cairo_t* cr, double x, double y, double scale, uint32_t hull, uint32_t body,
                  double paddleAngle, bool silhouette);
// A deer standing side-on, facing right, body centred at (x, y).
void paintDeer(cairo_t* cr, double x, double y, double s, uint32_t c);
// A bird gliding with spread wings, centred at (x, y).
void paintBird(cairo_t* cr, double x, double y, double s, uint32_t c);
// The translucent rounded panel used on every menu page.
void paintPanel(cairo_t* cr, double x, double y, double w, double h, double alpha = 0.55);
// The game's name set as a logo, centred on cx with its top at y.
void paintLogo(cairo_t* cr, double cx, double y, double px);
// Darkens the edges of the whole surface.
void paintVignette(cairo_t* cr, double w, double h, double strength);
// The standard menu backdrop: water seen from above with light from the top.
void paintMenuBackdrop(Painter& p, uint32_t seed, uint32_t deep, uint32_t light);

} // namespace qn::gui
