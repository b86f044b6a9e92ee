// tools/gui_content/painter.h - tools-internal (gui_content)
#pragma once

#include "tools/writers/raster_image.h"

#include <cairo.h>
#include <cstdint>
#include <string>

namespace qn::gui {

using writers::RasterImage;

// A Cairo drawing surface (premultiplied ARGB) with the conversions the game's picture
// forms need: opaque pictures, sprite picture and mask pairs, key-colour pictures and the
// grey opacity maps of 2D groups.
class Painter {
public:
    Painter(int width, int height);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    cairo_t* cr() const { return cr_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Reads pixel (x, y) as straight alpha: (a << 24) | rgb.
    uint32_t argb(int x, int y) const;

    // The picture composited over a solid colour.
    RasterImage opaque(uint32_t under = 0) const;
    // Sprite pair for the AND/XOR draw: where alpha is at least half the picture keeps its
    // colour (composited over edgeUnder) and the mask is black; elsewhere the picture is
    // black and the mask white.
    void spritePair(RasterImage& picture, RasterImage& mask, uint32_t edgeUnder) const;
    // Key-colour picture: pixels with alpha below half become the key.
    RasterImage keyed(uint32_t key, uint32_t edgeUnder) const;
    // Grey opacity map (white opaque, black clear) from the alpha channel.
    RasterImage alphaMap() const;

    // Draws a picture into this surface at (x, y), scaled to (w, h) with bilinear filtering.
    void drawImage(const RasterImage& image, double x, double y, double w, double h,
                   double alpha = 1.0);

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Colour helpers for packed 0x00RRGGBB values.
void setColour(cairo_t* cr, uint32_t rgb, double alpha = 1.0);
void addStop(cairo_pattern_t* p, double offset, uint32_t rgb, double alpha = 1.0);
uint32_t mixColour(uint32_t a, uint32_t b, double t);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

// Text through Pango with fixed font options (grey antialiasing, no hinting), so the same
// font files give the same pixels on every build.
struct TextStyle {
    std::string family = "Liberation Sans";
    bool bold = false;
    bool italic = false;
    double px = 12.0;
    uint32_t colour = 0xFFFFFF;
    double alpha = 1.0;
    int align = 0;        // 0 left, 1 centre, 2 right within width
    double width = -1.0;  // wrap and align width; -1: one line, no alignment box
    double outline = 0.0; // outline stroke width drawn under the fill
    uint32_t outlineColour = 0x000000;
    double shadow = 0.0; // drop shadow offset (down-right) in pixels
    uint32_t shadowColour = 0x000000;
    double shadowAlpha = 0.6;
    double lineSpacing = 1.0;
};

// Draws the UTF-8 text with its layout box's top-left at (x, y); returns the layout height.
double drawText(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style);
// Width and height of the text's logical extents.
void measureText(cairo_t* cr, const std::string& text, const TextStyle& style, double& w,
                 double& h);
// Draws the text with a vertical gradient fill between top and bottom colours.
void drawGradientText(cairo_t* cr, const std::string& text, double x, double y,
                      const TextStyle& style, uint32_t top, uint32_t bottom);

// Frees what Cairo, Pango and fontconfig keep for the whole process (font maps, pattern
// pools), so leak checkers see only real leaks. Drawing may start again afterwards.
void releaseDrawingCaches();

// Writes the picture as a PNG file; false when it cannot be written.
bool savePng(const std::string& path, const RasterImage& image);

// Bilinear resample of a picture to a new size.
RasterImage resample(const RasterImage& image, int width, int height);

} // namespace qn::gui
