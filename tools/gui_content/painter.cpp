/*
 * Draws on a Cairo image surface and converts the result to RasterImage pixels, with helpers for
 * colours, rounded rectangles, Pango text, PNG output and resampling. Drawing goes through a
 * Painter's context into one premultiplied surface; argb reads a pixel back as straight colour,
 * and the functions that produce whole images build on it. Measuring and drawing text share
 * makeLayout, so measured sizes match what is drawn. releaseDrawingCaches tears down library-wide
 * state and belongs after the last drawing.
 */
#include "tools/gui_content/painter.h"

#include <algorithm>
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

namespace qn::gui {

// The context is created from the surface, and members are initialised in declaration order, so
// surface_ has to be declared before cr_. A new ARGB32 surface starts fully transparent, so places
// never painted count as outside the shape.
Painter::Painter(int width, int height)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GRAY);
}

Painter::~Painter() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// Returns one pixel as straight, not premultiplied, ARGB. The coordinates are not checked, so
// callers keep them within the surface. The flush completes pending drawing before the memory is
// read directly.
uint32_t Painter::argb(int x, int y) const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    // Rows are stride bytes apart, which may exceed width * 4. A pixel is a 32-bit word in native
    // byte order, so shifts find alpha in the top byte on any machine.
    uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    uint32_t a = p >> 24;
    // Returning early also keeps the division by alpha below from dividing by zero.
    if (a == 0)
        return 0;
    // Cairo stores premultiplied colour; undo it with rounding.
    auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    // At alpha 128 a stored channel of 64 becomes (64 * 255 + 64) / 128 = 128, its value before
    // premultiplying.
    return (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
}

namespace {
// Blends a straight ARGB colour onto an opaque one and returns RGB with a zero top byte. Adding
// 127 before dividing by 255 rounds to nearest; input still premultiplied would be darkened twice.
uint32_t over(uint32_t argb, uint32_t under) {
    const uint32_t a = argb >> 24;
    auto mix = [a](uint32_t top, uint32_t bottom) {
        return (top * a + bottom * (255 - a) + 127) / 255;
    };
    return (mix((argb >> 16) & 0xFF, (under >> 16) & 0xFF) << 16) |
           (mix((argb >> 8) & 0xFF, (under >> 8) & 0xFF) << 8) | mix(argb & 0xFF, under & 0xFF);
}
} // namespace

RasterImage Painter::opaque(uint32_t under) const {
    RasterImage out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            out.at(x, y) = over(argb(x, y), under);
    return out;
}

// Makes the two images for masked drawing: the mask is ANDed with the background, then the picture
// is XORed in. Inside the shape the black mask clears the background and the picture supplies the
// colour; outside, white leaves it unchanged.
void Painter::spritePair(RasterImage& picture, RasterImage& mask, uint32_t edgeUnder) const {
    picture = RasterImage(width_, height_);
    mask = RasterImage(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            uint32_t p = argb(x, y);
            // The mask has no partial coverage, so alpha 128 is the cut. Solid pixels that are
            // still translucent are blended onto edgeUnder.
            bool solid = (p >> 24) >= 128;
            uint32_t c = solid ? over(p, edgeUnder) : 0;
            // Outside the shape the picture is black, so the XOR leaves the background as is.
            picture.at(x, y) = c;
            mask.at(x, y) = solid ? 0x000000 : 0xFFFFFF;
        }
}

RasterImage Painter::keyed(uint32_t key, uint32_t edgeUnder) const {
    RasterImage out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            uint32_t p = argb(x, y);
            // Uses the same cut at alpha 128 as spritePair, but marks the outside with the key
            // colour instead of a separate mask.
            uint32_t c = (p >> 24) >= 128 ? over(p, edgeUnder) : key;
            // Keep opaque pixels off the key colour, also after 16-bit reduction.
            if (c != key && (c & 0xF8FCF8) == (key & 0xF8FCF8))
                c ^= 0x080000;
            out.at(x, y) = c;
        }
    return out;
}

RasterImage Painter::alphaMap() const {
    RasterImage out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            uint32_t a = argb(x, y) >> 24;
            // Repeating alpha in all three channels gives a grey map: white where opaque, black
            // where empty.
            out.at(x, y) = (a << 16) | (a << 8) | a;
        }
    return out;
}

// Stretches the image over the w by h rectangle at (x, y). The image must not be empty, since its
// width and height are divisors in the scale.
void Painter::drawImage(const RasterImage& image, double x, double y, double w, double h,
                        double alpha) {
    cairo_surface_t* src =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
    unsigned char* data = cairo_image_surface_get_data(src);
    const int stride = cairo_image_surface_get_stride(src);
    for (int yy = 0; yy < image.height; ++yy)
        for (int xx = 0; xx < image.width; ++xx)
            *reinterpret_cast<uint32_t*>(data + yy * stride + xx * 4) = image.at(xx, yy);
    // Cairo has to be told that the pixels were written behind its back, or it may use stale
    // contents.
    cairo_surface_mark_dirty(src);
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    // After scaling, one unit is one image pixel: a 76 wide image drawn at w = 152 is scaled by 2.
    // The clip below then limits the paint to the image, and the restore removes clip and scale
    // together.
    cairo_scale(cr_, w / image.width, h / image.height);
    cairo_set_source_surface(cr_, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_BILINEAR);
    cairo_rectangle(cr_, 0, 0, image.width, image.height);
    cairo_clip(cr_);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
    cairo_surface_destroy(src);
}

void setColour(cairo_t* cr, uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                          (rgb & 0xFF) / 255.0, alpha);
}

void addStop(cairo_pattern_t* p, double offset, uint32_t rgb, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, offset, ((rgb >> 16) & 0xFF) / 255.0,
                                      ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
}

// Blends channel by channel, from a at t = 0 to b at t = 1. Clamping t keeps each result within 0
// to 255, so none spills into its neighbour; halfway between 0 and 255 rounds to 128.
uint32_t mixColour(uint32_t a, uint32_t b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        double ca = (a >> shift) & 0xFF;
        double cb = (b >> shift) & 0xFF;
        out |= static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Radii above half the shorter side would make the corner arcs overlap.
    r = std::min({r, w / 2, h / 2});
    // Starting a new sub-path avoids a line from the previous point to the first corner. The
    // function only adds to the path, and cairo_arc itself draws the straight sides between the
    // corners.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

namespace {

// Builds the layout used for both measuring and drawing. The caller owns the result and releases
// it with g_object_unref.
PangoLayout* makeLayout(cairo_t* cr, const std::string& text, const TextStyle& style) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    cairo_font_options_destroy(options);
    // The font options were changed on the context after the layout was created, so the layout
    // must be told to drop what it has computed.
    pango_layout_context_changed(layout);

    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, style.family.c_str());
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font, style.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // An absolute size is in device units rather than points, so px means pixels; Pango counts in
    // 1/1024 units, so 11 is passed as 11264.
    pango_font_description_set_absolute_size(font, style.px * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    if (style.width > 0) {
        pango_layout_set_width(layout, static_cast<int>(style.width * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
        pango_layout_set_alignment(layout, style.align == 1   ? PANGO_ALIGN_CENTER
                                           : style.align == 2 ? PANGO_ALIGN_RIGHT
                                                              : PANGO_ALIGN_LEFT);
    }
    if (style.lineSpacing != 1.0)
        pango_layout_set_line_spacing(layout, static_cast<float>(style.lineSpacing));
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

void layoutPath(cairo_t* cr, PangoLayout* layout, double x, double y) {
    cairo_move_to(cr, x, y);
    // Adds the glyphs as outlines instead of painting them, so the same text can be stroked,
    // filled or given a gradient.
    pango_cairo_layout_path(cr, layout);
}

} // namespace

void measureText(cairo_t* cr, const std::string& text, const TextStyle& style, double& w,
                 double& h) {
    PangoLayout* layout = makeLayout(cr, text, style);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    // The logical rectangle covers the full line height, not just the inked part, so texts with
    // and without descenders measure equally high.
    w = logical.width / static_cast<double>(PANGO_SCALE);
    h = logical.height / static_cast<double>(PANGO_SCALE);
    g_object_unref(layout);
}

// Paints shadow, outline and face in that order, each over the one before. A non-null fill
// replaces the style's colour and alpha for the face only. The returned logical height lets a
// caller place something below the text.
static double drawTextWith(cairo_t* cr, const std::string& text, double x, double y,
                           const TextStyle& style, cairo_pattern_t* fill) {
    PangoLayout* layout = makeLayout(cr, text, style);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    cairo_save(cr);
    cairo_new_path(cr);
    if (style.shadow > 0) {
        layoutPath(cr, layout, x + style.shadow, y + style.shadow);
        setColour(cr, style.shadowColour, style.shadowAlpha);
        if (style.outline > 0) {
            // A stroke lies half inside the glyph, so it is twice the outline: for an outline of
            // 1, a stroke of 2 shows 1 outside. Stroking here lets the shadow match the outlined
            // text.
            cairo_set_line_width(cr, style.outline * 2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    if (style.outline > 0) {
        layoutPath(cr, layout, x, y);
        setColour(cr, style.outlineColour, style.alpha);
        cairo_set_line_width(cr, style.outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    // The earlier strokes and fills consumed the path, so the face needs it again.
    layoutPath(cr, layout, x, y);
    if (fill)
        cairo_set_source(cr, fill);
    else
        setColour(cr, style.colour, style.alpha);
    cairo_fill(cr);
    cairo_restore(cr);
    g_object_unref(layout);
    return logical.height / static_cast<double>(PANGO_SCALE);
}

double drawText(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style) {
    return drawTextWith(cr, text, x, y, style, nullptr);
}

void drawGradientText(cairo_t* cr, const std::string& text, double x, double y,
                      const TextStyle& style, uint32_t top, uint32_t bottom) {
    double w = 0, h = 0;
    measureText(cr, text, style, w, h);
    // The gradient covers 20 to 85 percent of the line height, so the change falls on the letters
    // rather than the blank space around them. For a height of 20 it runs from y + 4 to y + 17;
    // beyond that the end colours continue.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y + h * 0.2, 0, y + h * 0.85);
    addStop(p, 0, top);
    addStop(p, 1, bottom);
    drawTextWith(cr, text, x, y, style, p);
    cairo_pattern_destroy(p);
}

bool savePng(const std::string& path, const RasterImage& image) {
    if (image.width <= 0 || image.height <= 0)
        return false;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            *reinterpret_cast<uint32_t*>(data + y * stride + x * 4) = image.at(x, y);
    cairo_surface_mark_dirty(s);
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

void releaseDrawingCaches() {
    // The order matters: the default font map holds Cairo and Fontconfig objects, so it goes
    // first, and Fontconfig is shut down last. No Painter, layout or pattern may still be alive
    // here.
    pango_cairo_font_map_set_default(nullptr);
    cairo_debug_reset_static_data();
    FcFini();
}

RasterImage resample(const RasterImage& image, int width, int height) {
    RasterImage out(width, height);
    for (int y = 0; y < height; ++y) {
        // Maps pixel centres onto pixel centres. Halving 4 rows to 2 gives 0.5 for the first row,
        // an equal mix of source rows 0 and 1.
        double sy = (y + 0.5) * image.height / height - 0.5;
        int y0 = std::clamp(static_cast<int>(std::floor(sy)), 0, image.height - 1);
        int y1 = std::min(y0 + 1, image.height - 1);
        // When enlarging, the outer positions fall outside the source: going from 2 rows to 4, the
        // first is -0.25. Clamping index and fraction repeats the edge row there. The source must
        // have at least one pixel, as the upper limit would otherwise be negative.
        double fy = std::clamp(sy - y0, 0.0, 1.0);
        for (int x = 0; x < width; ++x) {
            double sx = (x + 0.5) * image.width / width - 0.5;
            int x0 = std::clamp(static_cast<int>(std::floor(sx)), 0, image.width - 1);
            int x1 = std::min(x0 + 1, image.width - 1);
            double fx = std::clamp(sx - x0, 0.0, 1.0);
            uint32_t top = mixColour(image.at(x0, y0), image.at(x1, y0), fx);
            uint32_t bottom = mixColour(image.at(x0, y1), image.at(x1, y1), fx);
            out.at(x, y) = mixColour(top, bottom, fy);
        }
    }
    return out;
}

} // namespace qn::gui
