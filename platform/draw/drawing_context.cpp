// The drawing context over a bitmap's pixels: shapes through Cairo image surfaces (RGB16_565
// and RGB24 over the bitmap memory), text through Pango with fontconfig faces.
#include "platform/draw/drawing_context.h"

#include "platform/core/letter_case.h"
#include "platform/core/utf8.h"
#include "platform/draw/text_lines.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <functional>
#include <pango/pangocairo.h>
#include <utility>

namespace qn {

namespace {

// Faces the handheld's programs name, mapped to the metric-compatible free faces.
std::string hostFamily(const std::wstring& face) {
    static constexpr struct {
        const wchar_t* face;
        const char* family;
    } ALIASES[] = {
        {L"arial", "Liberation Sans"},
        {L"helvetica", "Liberation Sans"},
        {L"times new roman", "Liberation Serif"},
        {L"courier new", "Liberation Mono"},
    };
    const std::wstring lower = asciiLowered(face);
    for (const auto& alias : ALIASES) {
        if (lower == alias.face) {
            return alias.family;
        }
    }
    // An unknown face still gets a sans face when fontconfig has nothing better.
    return toUtf8(face) + ",Liberation Sans";
}

void setSourceColour(cairo_t* cr, uint32_t colour) {
    cairo_set_source_rgb(cr, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                         (colour & 0xFF) / 255.0);
}

} // namespace

// Cairo and Pango objects of one context, made when first drawn with.
struct DrawingContext::Backend {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    PangoLayout* layout = nullptr;
    // What the surface was made over; a bitmap given new pixels gets a new surface.
    const uint8_t* surfacePixels = nullptr;
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    int surfaceBits = 0;
    bool fontReady = false;
    FontMetrics metrics;
    // The line the layout holds now, in UTF-8, and its width: the same text in the same font
    // is not laid out again (a race frame draws the same labels every frame).
    std::string lineText;
    std::string lineScratch;
    int lineWidth = 0;
    bool lineSet = false;
    std::vector<TextLine> lines; // of the text being drawn

    ~Backend() { releaseSurface(); }

    void releaseSurface() {
        if (layout != nullptr) {
            g_object_unref(layout);
            layout = nullptr;
        }
        if (cr != nullptr) {
            cairo_destroy(cr);
            cr = nullptr;
        }
        if (surface != nullptr) {
            cairo_surface_destroy(surface);
            surface = nullptr;
        }
        surfacePixels = nullptr;
        fontReady = false;
        lineSet = false;
    }
};

DrawingContext::DrawingContext(Bitmap& bitmap, const Rect& area)
    : target(bitmap), backend(std::make_unique<Backend>()) {
    setArea(area);
}

DrawingContext::~DrawingContext() = default;

std::unique_ptr<DrawingContext> createDrawingContext(Bitmap& bitmap) {
    return std::make_unique<DrawingContext>(bitmap, Rect{0, 0, bitmap.width, bitmap.height});
}

std::unique_ptr<DrawingContext> createDrawingContext(Bitmap& bitmap, const Rect& area) {
    return std::make_unique<DrawingContext>(bitmap, area);
}

void DrawingContext::setArea(const Rect& area) {
    drawArea = intersect(area, Rect{0, 0, target.width, target.height});
    if (drawArea.isEmpty()) {
        drawArea = Rect{drawArea.left, drawArea.top, drawArea.left, drawArea.top};
    }
}

Pen DrawingContext::selectPen(const Pen& newPen) {
    return std::exchange(pen, newPen);
}
Brush DrawingContext::selectBrush(const Brush& newBrush) {
    return std::exchange(brush, newBrush);
}
Font DrawingContext::selectFont(const Font& newFont) {
    Font previous = std::exchange(font, newFont);
    if (!(previous == font)) {
        backend->fontReady = false;
    }
    return previous;
}
uint32_t DrawingContext::setTextColour(uint32_t colour) {
    return std::exchange(textRgb, colour);
}
uint32_t DrawingContext::setBackgroundColour(uint32_t colour) {
    return std::exchange(backgroundRgb, colour);
}
BackgroundMode DrawingContext::setBackgroundMode(BackgroundMode newMode) {
    return std::exchange(bkMode, newMode);
}
DrawMode DrawingContext::setDrawMode(DrawMode newMode) {
    return std::exchange(mode, newMode);
}

namespace {

// Cairo writes 0xFF into the unused top byte of RGB24 pixels; the system's 32-bit pixels are
// 0x00RRGGBB words, so the byte is cleared again over the part that may have been touched.
void clearUnusedByte(Bitmap& bitmap, const Rect& touched) {
    if (bitmap.bitsPerPixel != 32) {
        return;
    }
    const Rect r = intersect(touched, Rect{0, 0, bitmap.width, bitmap.height});
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* row = bitmap.row32(y);
        for (int x = r.left; x < r.right; ++x) {
            row[x] &= 0x00FFFFFFu;
        }
    }
}

// The Cairo context for drawing, with the area as clip and origin; null when the bitmap
// cannot be drawn on. Pixels may have been changed directly since the last drawing.
cairo_t* beginDrawing(Bitmap& bitmap, const Rect& area, DrawingContext::Backend& b) {
    if (bitmap.pixels == nullptr || area.isEmpty() ||
        (bitmap.bitsPerPixel != 16 && bitmap.bitsPerPixel != 32)) {
        return nullptr;
    }
    if (b.surface != nullptr &&
        (b.surfacePixels != bitmap.pixels || b.surfaceWidth != bitmap.width ||
         b.surfaceHeight != bitmap.height || b.surfaceBits != bitmap.bitsPerPixel)) {
        b.releaseSurface();
    }
    if (b.surface == nullptr) {
        const cairo_format_t format =
            bitmap.bitsPerPixel == 16 ? CAIRO_FORMAT_RGB16_565 : CAIRO_FORMAT_RGB24;
        if (cairo_format_stride_for_width(format, bitmap.width) != bitmap.stride) {
            return nullptr;
        }
        b.surface = cairo_image_surface_create_for_data(bitmap.pixels, format, bitmap.width,
                                                        bitmap.height, bitmap.stride);
        if (cairo_surface_status(b.surface) != CAIRO_STATUS_SUCCESS) {
            b.releaseSurface();
            return nullptr;
        }
        b.cr = cairo_create(b.surface);
        b.surfacePixels = bitmap.pixels;
        b.surfaceWidth = bitmap.width;
        b.surfaceHeight = bitmap.height;
        b.surfaceBits = bitmap.bitsPerPixel;
    }
    cairo_surface_mark_dirty(b.surface);
    cairo_t* cr = b.cr;
    cairo_save(cr);
    cairo_rectangle(cr, area.left, area.top, area.width(), area.height());
    cairo_clip(cr);
    cairo_translate(cr, area.left, area.top);
    return cr;
}

void endDrawing(cairo_t* cr, cairo_surface_t* surface) {
    cairo_restore(cr);
    cairo_surface_flush(surface);
}

// The box a shape may touch, in bitmap coordinates: the shape's box widened by the pen
// (worked out in 64 bits so that far-off coordinates cannot overflow).
Rect touchedBox(const Rect& area, int left, int top, int right, int bottom, int penWidth) {
    const int64_t margin = std::max(0, penWidth) / 2 + 2;
    const auto clampTo = [](int64_t v, int low, int high) {
        return static_cast<int>(std::clamp<int64_t>(v, low, high));
    };
    return Rect{clampTo(int64_t{area.left} + std::min(left, right) - margin, area.left, area.right),
                clampTo(int64_t{area.top} + std::min(top, bottom) - margin, area.top, area.bottom),
                clampTo(int64_t{area.left} + std::max(left, right) + margin, area.left, area.right),
                clampTo(int64_t{area.top} + std::max(top, bottom) + margin, area.top, area.bottom)};
}

} // namespace

// Shapes are drawn without antialiasing so they land on whole pixels like the handheld's
// own drawing, and so that the inverting mode covers each pixel exactly once per shape.
namespace {

struct ShapeStyle {
    bool fill = false;
    uint32_t fillColour = 0;
    bool stroke = false;
    uint32_t strokeColour = 0;
    int penWidth = 1;
    bool invert = false;
};

void paintShape(cairo_t* cr, const ShapeStyle& style, const std::function<void()>& fillPath,
                const std::function<void()>& strokePath) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(cr, style.invert ? CAIRO_OPERATOR_DIFFERENCE : CAIRO_OPERATOR_SOURCE);
    if (style.fill) {
        cairo_new_path(cr);
        fillPath();
        if (style.invert) {
            cairo_set_source_rgb(cr, 1, 1, 1);
        } else {
            setSourceColour(cr, style.fillColour);
        }
        cairo_fill(cr);
    }
    if (style.stroke) {
        cairo_new_path(cr);
        strokePath();
        if (style.invert) {
            cairo_set_source_rgb(cr, 1, 1, 1);
        } else {
            setSourceColour(cr, style.strokeColour);
        }
        cairo_set_line_width(cr, std::max(1, style.penWidth));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
}

// An axis-aligned ellipse path in the box (x, y, w, h).
void ellipsePath(cairo_t* cr, double x, double y, double w, double h) {
    if (w <= 0 || h <= 0) {
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_scale(cr, w / 2, h / 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// A rectangle with elliptic corners of size (cw, ch) in the box (x, y, w, h).
void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double cw, double ch) {
    if (w <= 0 || h <= 0) {
        return;
    }
    const double rx = std::min(cw, w) / 2;
    const double ry = std::min(ch, h) / 2;
    if (rx <= 0 || ry <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    const auto corner = [cr](double cx, double cy, double ax, double ay, double from) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, ax, ay);
        cairo_arc(cr, 0, 0, 1, from, from + M_PI / 2);
        cairo_restore(cr);
    };
    cairo_new_sub_path(cr);
    corner(x + w - rx, y + ry, rx, ry, -M_PI / 2);
    corner(x + w - rx, y + h - ry, rx, ry, 0);
    corner(x + rx, y + h - ry, rx, ry, M_PI / 2);
    corner(x + rx, y + ry, rx, ry, M_PI);
    cairo_close_path(cr);
}

} // namespace

void DrawingContext::drawLine(int x0, int y0, int x1, int y1) {
    const Point points[] = {{x0, y0}, {x1, y1}};
    polyline(points);
}

void DrawingContext::polyline(std::span<const Point> points) {
    if (points.size() < 2 || pen.style == PenStyle::Null) {
        return;
    }
    cairo_t* cr = beginDrawing(target, drawArea, *backend);
    if (cr == nullptr) {
        return;
    }
    ShapeStyle style;
    style.stroke = true;
    style.strokeColour = pen.colour;
    style.penWidth = pen.width;
    style.invert = mode == DrawMode::Invert;
    // Through pixel centres; butt caps end each line half a pixel before its end point's
    // centre, so the end point itself is left out.
    const auto path = [&] {
        cairo_move_to(cr, points[0].x + 0.5, points[0].y + 0.5);
        for (size_t i = 1; i < points.size(); ++i) {
            cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
        }
    };
    paintShape(cr, style, path, path);
    endDrawing(cr, backend->surface);
    int left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
    for (const Point& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    clearUnusedByte(target, touchedBox(drawArea, left, top, right, bottom, pen.width));
}

namespace {

enum class ShapeKind { Rectangle, RoundRect, Ellipse };

void drawBoxShape(Bitmap& bitmap, const Rect& area, DrawingContext::Backend& b, const Pen& pen,
                  const Brush& brush, DrawMode mode, ShapeKind kind, int left, int top, int right,
                  int bottom, int cw, int ch);

} // namespace

void DrawingContext::rectangle(int left, int top, int right, int bottom) {
    drawBoxShape(target, drawArea, *backend, pen, brush, mode, ShapeKind::Rectangle, left, top,
                 right, bottom, 0, 0);
}

void DrawingContext::roundRect(int left, int top, int right, int bottom, int cornerWidth,
                               int cornerHeight) {
    drawBoxShape(target, drawArea, *backend, pen, brush, mode, ShapeKind::RoundRect, left, top,
                 right, bottom, cornerWidth, cornerHeight);
}

void DrawingContext::ellipse(int left, int top, int right, int bottom) {
    drawBoxShape(target, drawArea, *backend, pen, brush, mode, ShapeKind::Ellipse, left, top, right,
                 bottom, 0, 0);
}

void DrawingContext::fillRect(const Rect& rect, const Brush& fill) {
    if (fill.style == BrushStyle::Hollow) {
        return;
    }
    drawBoxShape(target, drawArea, *backend, stockPen(StockObject::NullPen), fill,
                 DrawMode::CopyPen, ShapeKind::Rectangle, rect.left, rect.top, rect.right,
                 rect.bottom, 0, 0);
}

namespace {

void drawBoxShape(Bitmap& bitmap, const Rect& area, DrawingContext::Backend& b, const Pen& pen,
                  const Brush& brush, DrawMode mode, ShapeKind kind, int left, int top, int right,
                  int bottom, int cw, int ch) {
    if (right < left) {
        std::swap(left, right);
    }
    if (bottom < top) {
        std::swap(top, bottom);
    }
    if (right - left < 1 || bottom - top < 1) {
        return;
    }
    ShapeStyle style;
    style.fill = brush.style == BrushStyle::Solid;
    style.fillColour = brush.colour;
    style.stroke = pen.style == PenStyle::Solid;
    style.strokeColour = pen.colour;
    style.penWidth = pen.width;
    style.invert = mode == DrawMode::Invert;
    if (!style.fill && !style.stroke) {
        return;
    }
    cairo_t* cr = beginDrawing(bitmap, area, b);
    if (cr == nullptr) {
        return;
    }
    const double w = right - left;
    const double h = bottom - top;
    // The outline runs through the centres of the box's outer pixels. Without an outline the
    // fill covers the whole box; with one, a rectangle's fill stops inside the outline and a
    // curved shape's fill reaches the outline's centre line (the outline is drawn over it).
    const auto fillPath = [&] {
        const bool inside = style.stroke;
        switch (kind) {
        case ShapeKind::Rectangle:
            if (inside) {
                cairo_rectangle(cr, left + 1, top + 1, w - 2, h - 2);
            } else {
                cairo_rectangle(cr, left, top, w, h);
            }
            break;
        case ShapeKind::RoundRect:
            if (inside) {
                roundRectPath(cr, left + 0.5, top + 0.5, w - 1, h - 1, cw - 1, ch - 1);
            } else {
                roundRectPath(cr, left, top, w, h, cw, ch);
            }
            break;
        case ShapeKind::Ellipse:
            if (inside) {
                ellipsePath(cr, left + 0.5, top + 0.5, w - 1, h - 1);
            } else {
                ellipsePath(cr, left, top, w, h);
            }
            break;
        }
    };
    const auto strokePath = [&] {
        const double x = left + 0.5, y = top + 0.5, sw = w - 1, sh = h - 1;
        switch (kind) {
        case ShapeKind::Rectangle:
            if (sw <= 0 || sh <= 0) {
                // A box one pixel wide or high: its outline is a line over all its pixels.
                cairo_move_to(cr, left + (sw <= 0 ? 0.5 : 0.0), top + (sh <= 0 ? 0.5 : 0.0));
                cairo_line_to(cr, sw <= 0 ? left + 0.5 : right, sh <= 0 ? top + 0.5 : bottom);
            } else {
                cairo_rectangle(cr, x, y, sw, sh);
            }
            break;
        case ShapeKind::RoundRect:
            roundRectPath(cr, x, y, sw, sh, cw - 1, ch - 1);
            break;
        case ShapeKind::Ellipse:
            ellipsePath(cr, x, y, sw, sh);
            break;
        }
    };
    paintShape(cr, style, fillPath, strokePath);
    endDrawing(cr, b.surface);
    clearUnusedByte(bitmap, touchedBox(area, left, top, right, bottom, pen.width));
}

} // namespace

// ---- Text ----

namespace {

PangoFontDescription* describeFont(const Font& font, double pixelSize) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, hostFamily(font.face).c_str());
    pango_font_description_set_absolute_size(description, pixelSize * PANGO_SCALE);
    const int weight = font.weight == 0 ? FONT_WEIGHT_NORMAL : std::clamp(font.weight, 100, 1000);
    pango_font_description_set_weight(description, static_cast<PangoWeight>(weight));
    pango_font_description_set_style(description,
                                     font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return description;
}

// Fixed rendering options, so text looks the same whatever the desktop's settings.
void setTextOptions(PangoContext* context) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(context, 96.0);
}

// Makes the layout and applies the current font: a positive height is the cell height, so
// the em size is scaled until ascent + descent equal it.
PangoLayout* textLayout(const Font& requested, DrawingContext::Backend& b, cairo_t* cr) {
    if (b.layout == nullptr) {
        b.layout = pango_cairo_create_layout(cr);
        // Lines are laid out here: the layout always holds one line.
        pango_layout_set_single_paragraph_mode(b.layout, TRUE);
        setTextOptions(pango_layout_get_context(b.layout));
        pango_layout_context_changed(b.layout);
        b.fontReady = false;
    }
    if (b.fontReady) {
        return b.layout;
    }
    const int height = requested.height == 0 ? SYSTEM_FONT_HEIGHT : requested.height;
    const double wanted = std::abs(static_cast<double>(height));
    PangoContext* context = pango_layout_get_context(b.layout);
    double size = wanted;
    PangoFontDescription* description = describeFont(requested, size);
    if (height > 0) {
        PangoFontMetrics* probe = pango_context_get_metrics(context, description, nullptr);
        const double cell =
            (pango_font_metrics_get_ascent(probe) + pango_font_metrics_get_descent(probe)) /
            static_cast<double>(PANGO_SCALE);
        pango_font_metrics_unref(probe);
        if (cell > 0) {
            size = wanted * wanted / cell;
            pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
        }
    }
    pango_layout_set_font_description(b.layout, description);
    PangoFontMetrics* metrics = pango_context_get_metrics(context, description, nullptr);
    b.metrics.ascent =
        static_cast<int>(std::lround(pango_font_metrics_get_ascent(metrics) / double(PANGO_SCALE)));
    b.metrics.descent = static_cast<int>(
        std::lround(pango_font_metrics_get_descent(metrics) / double(PANGO_SCALE)));
    b.metrics.height = b.metrics.ascent + b.metrics.descent;
    b.metrics.averageCharWidth = static_cast<int>(
        std::lround(pango_font_metrics_get_approximate_char_width(metrics) / double(PANGO_SCALE)));
    pango_font_metrics_unref(metrics);
    pango_font_description_free(description);

    PangoAttrList* attributes = pango_attr_list_new();
    if (requested.underline) {
        pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    }
    pango_layout_set_attributes(b.layout, attributes);
    pango_attr_list_unref(attributes);
    b.fontReady = true;
    b.lineSet = false;
    return b.layout;
}

// Sets the layout's text to one line; returns its logical width in pixels. The text's UTF-8
// form is built in buffers the context keeps, so a line that fits them allocates nothing.
int setLine(DrawingContext::Backend& b, std::wstring_view text) {
    std::string& utf8 = b.lineScratch;
    utf8.clear();
    for (wchar_t c : text) {
        // Line feeds inside one line draw nothing (the layout would show them as symbols).
        if (c != L'\r' && c != L'\n') {
            appendUtf8(utf8, c);
        }
    }
    if (b.lineSet && utf8 == b.lineText) {
        return b.lineWidth;
    }
    b.lineText.swap(utf8);
    pango_layout_set_text(b.layout, b.lineText.data(), static_cast<int>(b.lineText.size()));
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(b.layout, &width, &height);
    b.lineWidth = width;
    b.lineSet = true;
    return width;
}

} // namespace

void DrawingContext::drawText(int x, int y, std::wstring_view text) {
    if (text.empty()) {
        return;
    }
    // Left-aligned, top-aligned and unclipped, the line needs only its corner: measuring it
    // first would lay the text out twice.
    drawTextInRect(Rect{x, y, x, y}, text, TEXT_LEFT | TEXT_SINGLE_LINE | TEXT_NO_CLIP);
}

int DrawingContext::drawTextInRect(const Rect& rect, std::wstring_view text, unsigned format) {
    cairo_t* cr = beginDrawing(target, drawArea, *backend);
    if (cr == nullptr) {
        return 0;
    }
    PangoLayout* layout = textLayout(font, *backend, cr);
    const int lineHeight = backend->metrics.height;
    const bool wrap = (format & TEXT_WORD_WRAP) != 0 && (format & TEXT_SINGLE_LINE) == 0;
    std::vector<TextLine>& lines = backend->lines;
    lines.clear();
    if ((format & TEXT_SINGLE_LINE) != 0) {
        // One line: line feeds are drawn as the font draws them.
        lines.push_back({0, text.size()});
    } else {
        lines = breakTextLines(text, wrap, rect.width(), [this](std::wstring_view piece) {
            return setLine(*backend, piece);
        });
    }
    int top = rect.top;
    if ((format & TEXT_SINGLE_LINE) != 0) {
        if ((format & TEXT_BOTTOM) != 0) {
            top = rect.bottom - lineHeight;
        } else if ((format & TEXT_VCENTRE) != 0) {
            top = rect.top + (rect.height() - lineHeight) / 2;
        }
    }
    if ((format & TEXT_NO_CLIP) == 0) {
        cairo_rectangle(cr, rect.left, rect.top, rect.width(), rect.height());
        cairo_clip(cr);
    }
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // The columns the glyphs may reach (italic and overhanging glyphs included).
    int64_t touchedLeft = rect.left;
    int64_t touchedRight = rect.right;
    int y = top;
    for (const TextLine& line : lines) {
        const int width = setLine(*backend, text.substr(line.start, line.length));
        int x = rect.left;
        if ((format & TEXT_RIGHT) != 0) {
            x = rect.right - width;
        } else if ((format & TEXT_CENTRE) != 0) {
            x = rect.left + ((rect.width() - width) >> 1);
        }
        if (bkMode == BackgroundMode::Opaque && width > 0) {
            setSourceColour(cr, backgroundRgb);
            cairo_rectangle(cr, x, y, width, lineHeight);
            cairo_fill(cr);
        }
        setSourceColour(cr, textRgb);
        cairo_move_to(cr, x, y);
        pango_cairo_show_layout(cr, layout);
        cairo_new_path(cr);
        touchedLeft = std::min<int64_t>(touchedLeft, int64_t{x} - 2);
        touchedRight = std::max<int64_t>(touchedRight, int64_t{x} + width + lineHeight + 2);
        y += lineHeight;
    }
    endDrawing(cr, backend->surface);
    const auto inInts = [](int64_t v) {
        return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
    };
    clearUnusedByte(target, touchedBox(drawArea, inInts(touchedLeft), inInts(int64_t{top} - 2),
                                       inInts(touchedRight), inInts(int64_t{y} + lineHeight), 0));
    return y - top;
}

Size DrawingContext::textExtent(std::wstring_view text) const {
    cairo_t* cr = beginDrawing(target, drawArea, *backend);
    if (cr == nullptr) {
        return {};
    }
    textLayout(font, *backend, cr);
    const int width = text.empty() ? 0 : setLine(*backend, text);
    const Size size{width, backend->metrics.height};
    cairo_restore(cr);
    return size;
}

FontMetrics DrawingContext::fontMetrics() const {
    cairo_t* cr = beginDrawing(target, drawArea, *backend);
    if (cr == nullptr) {
        return {};
    }
    textLayout(font, *backend, cr);
    cairo_restore(cr);
    return backend->metrics;
}

} // namespace qn
