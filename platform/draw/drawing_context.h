// platform/draw/drawing_context.h - public: any layer
#pragma once

#include "platform/draw/geometry.h"
#include "platform/image/bitmap.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace qn {

// Raster operations of the bit-block and stretched copies (ROP_SRCCOPY lives in bitmap.h):
// destination = source, destination AND source, destination XOR source.
constexpr uint32_t ROP_SRCAND = 0x008800C6u;
constexpr uint32_t ROP_SRCINVERT = 0x00660046u;

// How lines, outlines and fills combine with the picture: painted in the pen or brush colour,
// or every covered pixel inverted (drawing the same shape twice restores the picture).
enum class DrawMode { CopyPen, Invert };

// Whether text cells are filled with the background colour before the glyphs are drawn.
enum class BackgroundMode { Transparent = 1, Opaque = 2 };

enum class PenStyle { Solid, Null };
// A pen is a plain description; a drawing context keeps a copy of the one selected into it.
struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1;       // pixels; 0 draws one pixel wide
    uint32_t colour = 0; // 0x00RRGGBB
    friend bool operator==(const Pen&, const Pen&) = default;
};
inline Pen createPen(PenStyle style, int width, uint32_t colour) {
    return Pen{style, width, colour};
}

enum class BrushStyle { Solid, Hollow };
// A brush is a plain description too: a solid colour, or hollow (shapes are not filled).
struct Brush {
    BrushStyle style = BrushStyle::Solid;
    uint32_t colour = 0xFFFFFF;
    friend bool operator==(const Brush&, const Brush&) = default;
};
inline Brush createSolidBrush(uint32_t colour) {
    return Brush{BrushStyle::Solid, colour};
}

// Font weights as the templates give them (100 thin ... 400 normal, 700 bold ... 900 heavy).
constexpr int FONT_WEIGHT_NORMAL = 400;
constexpr int FONT_WEIGHT_BOLD = 700;
// Longest face name a font keeps, in characters.
constexpr int FONT_FACE_MAX = 31;
// Cell height of the system font (the controls' font), in pixels.
constexpr int SYSTEM_FONT_HEIGHT = 14;

// A font description. A positive height is the character cell height in pixels (ascent plus
// descent); a negative height is the em height; 0 means SYSTEM_FONT_HEIGHT.
// The default value is the system font.
struct Font {
    int height = SYSTEM_FONT_HEIGHT;
    int weight = FONT_WEIGHT_NORMAL;
    bool italic = false;
    bool underline = false;
    std::wstring face = L"Arial";
    friend bool operator==(const Font&, const Font&) = default;
};

enum class StockObject {
    WhiteBrush,
    LightGrayBrush,
    GrayBrush,
    DarkGrayBrush,
    BlackBrush,
    HollowBrush,
    WhitePen,
    BlackPen,
    NullPen,
    SystemFont,
};
// The stock brush, pen or font named; asking a brush of a pen name (or the like) gives the
// white brush, the black pen or the system font.
Brush stockBrush(StockObject object);
Pen stockPen(StockObject object);
Font stockFont(StockObject object);

// A font of that height, weight, italic and underline in the face given (at most FONT_FACE_MAX
// characters; "Arial" when none or empty). When no font can be made of it (a weight outside
// 0..1000) the system font is given instead.
Font createFont(int height, int weight, bool italic, bool underline, const wchar_t* face);
// True when the drawing context's current font has exactly these attributes and this face
// ("Arial" when none); the current font is stored in *current when asked for.
class DrawingContext;
bool fontMatches(const DrawingContext& context, int height, int weight, bool italic, bool underline,
                 const wchar_t* face, Font* current = nullptr);

// Text layout flags of drawTextInRect. The horizontal alignment values are those the templates
// store (0 left, 1 centre, 2 right).
constexpr unsigned TEXT_LEFT = 0x0;
constexpr unsigned TEXT_CENTRE = 0x1;
constexpr unsigned TEXT_RIGHT = 0x2;
constexpr unsigned TEXT_VCENTRE = 0x4; // single-line text only
constexpr unsigned TEXT_BOTTOM = 0x8;  // single-line text only
constexpr unsigned TEXT_WORD_WRAP = 0x10;
constexpr unsigned TEXT_SINGLE_LINE = 0x20;
constexpr unsigned TEXT_NO_CLIP = 0x100;

struct FontMetrics {
    int height = 0; // ascent + descent: the line step
    int ascent = 0;
    int descent = 0;
    int averageCharWidth = 0;
};

// Drawing on a bitmap's own pixels (16-bit RGB565 or 32-bit 0x00RRGGBB), optionally limited to
// an area of it: coordinates are then relative to the area's top-left corner and nothing is
// drawn outside the area. Defaults: black solid pen of width 1, white solid brush, black text,
// opaque white text background, the system font, CopyPen mode.
class DrawingContext {
public:
    // Prefer createDrawingContext; the area is cut to the bitmap.
    DrawingContext(Bitmap& target, const Rect& area);
    ~DrawingContext();
    DrawingContext(const DrawingContext&) = delete;
    DrawingContext& operator=(const DrawingContext&) = delete;

    Bitmap& bitmap() const { return target; }
    // The area of the bitmap this context draws into (the whole bitmap unless set).
    Rect area() const { return drawArea; }
    // Moves or resizes the area (cut to the bitmap); coordinates follow its new corner.
    void setArea(const Rect& area);

    // Selection returns what was selected before.
    Pen selectPen(const Pen& pen);
    Brush selectBrush(const Brush& brush);
    Font selectFont(const Font& font);
    const Pen& currentPen() const { return pen; }
    const Brush& currentBrush() const { return brush; }
    const Font& currentFont() const { return font; }

    uint32_t setTextColour(uint32_t colour);
    uint32_t textColour() const { return textRgb; }
    uint32_t setBackgroundColour(uint32_t colour);
    uint32_t backgroundColour() const { return backgroundRgb; }
    BackgroundMode setBackgroundMode(BackgroundMode mode);
    BackgroundMode backgroundMode() const { return bkMode; }
    DrawMode setDrawMode(DrawMode mode);
    DrawMode drawMode() const { return mode; }

    // One line of text with the top-left corner of its cell at (x, y); not clipped except by
    // the area. Line feeds in it draw nothing.
    void drawText(int x, int y, std::wstring_view text);
    // Text laid out in the rectangle: lines break at line feeds (CR, LF, CR LF, LF CR) and, with
    // TEXT_WORD_WRAP, at blanks before a word that would pass the right edge (a word longer
    // than the line stands alone on its line). TEXT_SINGLE_LINE keeps the text on one line.
    // Clipped to the rectangle unless TEXT_NO_CLIP. Returns the height of the text drawn.
    int drawTextInRect(const Rect& rect, std::wstring_view text, unsigned format);
    // Width and height of one line of text in the current font.
    Size textExtent(std::wstring_view text) const;
    FontMetrics fontMetrics() const;

    // A line from (x0, y0) to (x1, y1), the end point left out, with the current pen.
    void drawLine(int x0, int y0, int x1, int y1);
    // Lines through the points in order (each end point but the last drawn once).
    void polyline(std::span<const Point> points);
    // Shapes in the box (left, top) - (right, bottom), right and bottom exclusive: outlined
    // with the current pen, filled with the current brush.
    void rectangle(int left, int top, int right, int bottom);
    void roundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
    void ellipse(int left, int top, int right, int bottom);
    // Fills the rectangle with the brush (no outline); a hollow brush fills nothing.
    void fillRect(const Rect& rect, const Brush& brush);

    // Copies w x h pixels from the source context at (sx, sy) to (x, y) with ROP_SRCCOPY,
    // ROP_SRCAND or ROP_SRCINVERT, converting between 16 and 32 bits. Pixels outside either
    // area are left alone. Any other raster operation copies nothing.
    void bitBlt(int x, int y, int w, int h, const DrawingContext& source, int sx, int sy,
                uint32_t rop);
    // Nearest-neighbour stretch of the source block (sx, sy, sw, sh) onto (x, y, w, h) with the
    // same raster operations. Non-positive sizes copy nothing.
    void stretchBlt(int x, int y, int w, int h, const DrawingContext& source, int sx, int sy,
                    int sw, int sh, uint32_t rop);

    // The drawing library's objects behind shapes and text (defined by the implementation).
    struct Backend;

private:
    Bitmap& target;
    Rect drawArea;
    Pen pen;
    Brush brush;
    Font font;
    uint32_t textRgb = 0x000000;
    uint32_t backgroundRgb = 0xFFFFFF;
    BackgroundMode bkMode = BackgroundMode::Opaque;
    DrawMode mode = DrawMode::CopyPen;
    std::unique_ptr<Backend> backend;
};

// The drawing context over the whole bitmap (what Bitmap::drawingContext makes).
std::unique_ptr<DrawingContext> createDrawingContext(Bitmap& bitmap);
// A drawing context over an area of the bitmap (a window's rectangle of the screen).
std::unique_ptr<DrawingContext> createDrawingContext(Bitmap& bitmap, const Rect& area);

} // namespace qn
