// Drawing on real bitmap pixels: shapes, the inverting mode, text placement and wrapping,
// block copies with raster operations.
#include "platform/draw/drawing_context.h"
#include "platform/draw/text_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace qn {
namespace {

// A bitmap with a deterministic, busy picture, so that inverting and copying errors show.
std::unique_ptr<Bitmap> patterned(int width, int height, int bits) {
    // The colour depends on x, y and nothing else, so two calls with the same size and depth give
    // identical pictures; some tests use the second one as an untouched reference. Pixel (0,0) is
    // black and (1,0) is 37 * 0x010305 = 0x256FB9, so neighbours differ in all three channels.
    auto bitmap = createBitmapOfDepth(width, height, bits);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bitmap->setPixel(x, y, static_cast<uint32_t>((x * 37 + y * 11) * 0x010305) & 0xFFFFFF);
        }
    }
    return bitmap;
}

// Copies the raw image, including any padding at the row ends, so that offsets worked out from the
// stride fit the copy as well as the bitmap.
std::vector<uint8_t> snapshot(const Bitmap& bitmap) {
    return std::vector<uint8_t>(bitmap.pixels, bitmap.pixels + bitmap.imageSize);
}

// Counts pixels, not bytes, and leaves row padding out. The comparison is on stored bytes, so no
// colour conversion can hide a difference. The snapshot must come from a bitmap with the same
// stride, height and depth, since the offsets of this bitmap are used to read it.
int countDiffering(const Bitmap& bitmap, const std::vector<uint8_t>& before) {
    int differing = 0;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const size_t at = static_cast<size_t>(y) * bitmap.stride +
                              static_cast<size_t>(x) * bitmap.bytesPerPixel;
            if (std::memcmp(bitmap.pixels + at, before.data() + at, bitmap.bytesPerPixel) != 0) {
                ++differing;
            }
        }
    }
    return differing;
}

// Columns and rows of pixels that differ from the background colour.
struct InkBox {
    // The start values lie outside any coordinate used here, so the first inked pixel replaces all
    // four. Right and bottom are exclusive: a single pixel at (5,5) gives 5, 5, 6, 6. Any ink
    // makes right at least 1, which is why empty() needs to look at right alone.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};

// The background is given as getPixel returns it, not in the native format of the bitmap. Most
// callers pass 0, the colour of a new or cleared bitmap.
InkBox inkBox(const Bitmap& bitmap, uint32_t background) {
    InkBox box;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            if (bitmap.getPixel(x, y) != background) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x + 1);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
    }
    return box;
}

// The parameter is the number of bits per pixel; every TEST_P of this fixture runs once with 16
// and once with 32.
class DrawDepth : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Depths, DrawDepth, ::testing::Values(16, 32));

TEST_P(DrawDepth, InvertingShapesTwiceRestoresThePicture) {
    auto bitmap = patterned(96, 80, GetParam());
    auto dc = createDrawingContext(*bitmap);
    const auto before = snapshot(*bitmap);
    dc->setDrawMode(DrawMode::Invert);
    // With a hollow brush only outlines are inverted, so the interiors must stay as they were.
    dc->selectBrush(stockBrush(StockObject::HollowBrush));
    dc->selectPen(createPen(PenStyle::Solid, 1, 0xFFFFFF));
    // The same calls are made twice. Where two shapes cross, a pixel is inverted twice within one
    // pass and ends as it began, so a pixel on an outline may well be unchanged after the first
    // pass.
    const auto drawPad = [&] {
        // The stylus pad: two circles and the line between their centres.
        dc->ellipse(10 - 8, 20 - 8, 10 + 8, 20 + 8);
        dc->ellipse(50 - 8, 41 - 8, 50 + 8, 41 + 8);
        dc->drawLine(10, 20, 50, 41);
        dc->roundRect(30, 5, 90, 70, 25, 25);
        const Point points[] = {{0, 79}, {40, 60}, {95, 79}, {60, 0}};
        dc->polyline(points);
    };
    drawPad();
    EXPECT_GT(countDiffering(*bitmap, before), 100);
    // Each pixel is inverted, not painted: every changed pixel is the complement of before.
    for (int y = 0; y < bitmap->height; ++y) {
        for (int x = 0; x < bitmap->width; ++x) {
            // getPixel gives a 24-bit colour, so it is turned back into the native format before
            // being compared with the raw bytes of the snapshot.
            const uint32_t now = bitmap->nativeColour(bitmap->getPixel(x, y));
            // At 16 bits only two bytes are copied in, so the rest must already be 0.
            uint32_t was = 0;
            std::memcpy(&was, before.data() + y * bitmap->stride + x * bitmap->bytesPerPixel,
                        bitmap->bytesPerPixel);
            // The complement also sets the bits above the pixel's own, which the mask removes: at
            // 16 bits 0x1234 becomes 0xFFFFEDCB and then 0xEDCB. At 32 bits the mask leaves out
            // the top byte, which inverting must not touch.
            const uint32_t mask = GetParam() == 16 ? 0xFFFF : 0xFFFFFF;
            ASSERT_TRUE(now == was || now == (~was & mask)) << x << "," << y;
        }
    }
    drawPad();
    EXPECT_EQ(countDiffering(*bitmap, before), 0);
}

TEST_P(DrawDepth, FilledShapesInvertTwiceToo) {
    auto bitmap = patterned(40, 40, GetParam());
    auto dc = createDrawingContext(*bitmap);
    const auto before = snapshot(*bitmap);
    dc->setDrawMode(DrawMode::Invert);
    // No pen or brush is selected, so the shapes use those the context starts with. The shapes
    // overlap and are not undone in reverse order; this still restores the picture, because
    // inversions of a pixel give the same result in any order.
    dc->rectangle(3, 3, 30, 25);
    dc->ellipse(10, 10, 38, 39);
    dc->rectangle(3, 3, 30, 25);
    dc->ellipse(10, 10, 38, 39);
    EXPECT_EQ(countDiffering(*bitmap, before), 0);
}

TEST_P(DrawDepth, RectangleOutlineAndFillLandOnWholePixels) {
    auto bitmap = createBitmapOfDepth(20, 20, GetParam());
    auto dc = createDrawingContext(*bitmap);
    dc->selectPen(createPen(PenStyle::Solid, 1, 0xFF0000));
    dc->selectBrush(createSolidBrush(0x00FF00));
    dc->rectangle(2, 3, 10, 8); // pixels 2..9 x 3..7
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            // Right and bottom of the rectangle are exclusive, so the outline runs through column
            // 9 and row 7, not 10 and 8.
            const bool inBox = x >= 2 && x <= 9 && y >= 3 && y <= 7;
            const bool edge = inBox && (x == 2 || x == 9 || y == 3 || y == 7);
            // These are the 16-bit values: red and blue keep 5 bits and green 6, so 0xFF0000 is
            // expected as 0xF80000 and 0x00FF00 as 0x00FC00. The mask in the check below drops the
            // same low bits from the pixel read back; 32-bit pixels are compared in full.
            const uint32_t expected = edge ? 0xF80000 : inBox ? 0x00FC00 : 0;
            ASSERT_EQ(bitmap->getPixel(x, y) & (GetParam() == 16 ? 0xF8FCF8 : 0xFFFFFFFF),
                      GetParam() == 16 ? expected
                                       : (edge    ? 0xFF0000u
                                          : inBox ? 0x00FF00u
                                                  : 0u))
                << x << "," << y;
        }
    }
}

TEST(DrawContext, ThirtyTwoBitPixelsKeepTheirTopByteClear) {
    auto bitmap = createBitmapOfDepth(64, 32, 32);
    auto dc = createDrawingContext(*bitmap);
    dc->selectBrush(createSolidBrush(0x123456));
    dc->selectPen(createPen(PenStyle::Solid, 3, 0xABCDEF));
    dc->rectangle(0, 0, 64, 32);
    dc->ellipse(5, 5, 40, 30);
    dc->drawLine(0, 0, 63, 31);
    dc->setTextColour(0xFFFFFF);
    dc->drawText(2, 2, L"Wg");
    // Drawn last, over the rectangle, so that each kind of drawing has written some pixels before
    // the top bytes are examined.
    dc->fillRect(Rect{40, 0, 64, 10}, createSolidBrush(0xFFFFFF));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Reads the stored word itself instead of going through getPixel, since the top byte
            // is what matters here.
            ASSERT_EQ(bitmap->row32(y)[x] >> 24, 0u) << x << "," << y;
        }
    }
    // Point (50,5) lies inside the last fill, which covers columns 40 to 63 and rows 0 to 9.
    // Without this check an untouched, all-zero bitmap would pass the loop above.
    EXPECT_EQ(bitmap->getPixel(50, 5), 0xFFFFFFu);
}

TEST(DrawContext, SolidColoursReduceToRgb565LikeSetPixel) {
    auto bitmap = createBitmapOfDepth(8, 8, 16);
    auto dc = createDrawingContext(*bitmap);
    // 0x070707 tells truncating from rounding: 7 is just below the first 5-bit step of 8, so
    // truncating gives 0 for red and blue where rounding would give 1. The fill has to make the
    // same choice as toRgb565.
    for (uint32_t colour : {0xC86432u, 0x070707u, 0xFFFFFFu, 0x808080u, 0xE6782Du}) {
        dc->fillRect(Rect{0, 0, 8, 8}, createSolidBrush(colour));
        EXPECT_EQ(bitmap->row16(4)[4], toRgb565(colour)) << std::hex << colour;
    }
}

TEST(DrawContext, LinesLeaveOutTheirEndPoint) {
    auto bitmap = createBitmapOfDepth(16, 8, 16);
    auto dc = createDrawingContext(*bitmap);
    dc->selectPen(stockPen(StockObject::WhitePen));
    dc->drawLine(2, 3, 9, 3);
    for (int x = 0; x < 16; ++x) {
        // The line from x = 2 to x = 9 covers the seven pixels 2 to 8. Lines drawn end to end
        // therefore do not touch their shared point twice, which matters when inverting.
        EXPECT_EQ(bitmap->getPixel(x, 3) != 0, x >= 2 && x < 9) << x;
    }
    EXPECT_TRUE(inkBox(*bitmap, 0).top == 3 && inkBox(*bitmap, 0).bottom == 4);
}

TEST(DrawContext, AreaMovesTheOriginAndClips) {
    auto screen = createBitmapOfDepth(50, 40, 16);
    auto dc = createDrawingContext(*screen, Rect{10, 20, 30, 30});
    EXPECT_EQ(dc->area(), (Rect{10, 20, 30, 30}));
    // Coordinates count from the corner of the area, so this rectangle would start at (5,15) on
    // the bitmap and end at (110,120). Clipping leaves exactly the area, 10 to 30 across and 20 to
    // 30 down.
    dc->fillRect(Rect{-5, -5, 100, 100}, createSolidBrush(0xFFFFFF));
    const InkBox box = inkBox(*screen, 0);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 20);
    EXPECT_EQ(box.right, 30);
    EXPECT_EQ(box.bottom, 30);
    // An area reaching past the bitmap is cut to it.
    dc->setArea(Rect{40, 35, 90, 90});
    EXPECT_EQ(dc->area(), (Rect{40, 35, 50, 40}));
}

TEST(DrawContext, HollowBrushAndNullPenDrawNothing) {
    auto bitmap = patterned(20, 20, 16);
    auto dc = createDrawingContext(*bitmap);
    const auto before = snapshot(*bitmap);
    dc->selectBrush(stockBrush(StockObject::HollowBrush));
    dc->selectPen(stockPen(StockObject::NullPen));
    dc->rectangle(0, 0, 20, 20);
    dc->ellipse(0, 0, 20, 20);
    dc->drawLine(0, 0, 19, 19);
    // fillRect is given its brush directly and does not use the selected one, so the hollow brush
    // has to be honoured here separately.
    dc->fillRect(Rect{0, 0, 20, 20}, stockBrush(StockObject::HollowBrush));
    EXPECT_EQ(countDiffering(*bitmap, before), 0);
}

TEST(DrawContext, SelectionReturnsThePreviousObject) {
    auto bitmap = createBitmapOfDepth(4, 4, 16);
    auto dc = createDrawingContext(*bitmap);
    const Pen red = createPen(PenStyle::Solid, 4, 0xFF0000);
    // Each setter returns the value it replaces, so a caller can put it back later. The first call
    // of each kind therefore shows what a new context starts with: black pen, black text, opaque
    // background and system font.
    EXPECT_EQ(dc->selectPen(red), stockPen(StockObject::BlackPen));
    EXPECT_EQ(dc->selectPen(stockPen(StockObject::WhitePen)), red);
    EXPECT_EQ(dc->setTextColour(0xFFFFFF), 0x000000u);
    EXPECT_EQ(dc->setBackgroundMode(BackgroundMode::Transparent), BackgroundMode::Opaque);
    const Font arial12 = createFont(12, FONT_WEIGHT_NORMAL, false, false, nullptr);
    EXPECT_EQ(dc->selectFont(arial12), stockFont(StockObject::SystemFont));
    EXPECT_EQ(dc->currentFont(), arial12);
}

// ---- fonts ----

TEST(Fonts, CreateFontDefaultsAndCutsTheFace) {
    EXPECT_EQ(createFont(12, 400, false, false, nullptr).face, L"Arial");
    EXPECT_EQ(createFont(12, 400, false, false, L"").face, L"Arial");
    // The face name is cut to 31 characters, so a longer name is shortened rather than refused: 40
    // letters go in and 31 come out.
    const std::wstring longFace(40, L'x');
    EXPECT_EQ(createFont(12, 400, false, false, longFace.c_str()).face, std::wstring(31, L'x'));
    // A weight no font can have gives the system font.
    EXPECT_EQ(createFont(12, 5000, true, true, L"Arial"), stockFont(StockObject::SystemFont));
}

TEST(Fonts, FontMatchesComparesEveryAttributeAndTheFace) {
    auto bitmap = createBitmapOfDepth(4, 4, 16);
    auto dc = createDrawingContext(*bitmap);
    dc->selectFont(createFont(16, 700, true, false, nullptr));
    Font current;
    // The last argument is optional; when given, it receives the font selected in the context.
    EXPECT_TRUE(fontMatches(*dc, 16, 700, true, false, nullptr, &current));
    EXPECT_EQ(current.height, 16);
    EXPECT_TRUE(fontMatches(*dc, 16, 700, true, false, L"Arial"));
    struct Case {
        int height, weight;
        bool italic, underline;
        const wchar_t* face;
    };
    // Each case differs from the selected font in one attribute only, so a comparison that skipped
    // that attribute would wrongly match. The lower-case "arial" shows that the face is compared
    // with regard to case.
    const Case misses[] = {{15, 700, true, false, nullptr},  {16, 400, true, false, nullptr},
                           {16, 700, false, false, nullptr}, {16, 700, true, true, nullptr},
                           {16, 700, true, false, L"arial"}, {16, 700, true, false, L"Tahoma"}};
    for (const Case& c : misses) {
        EXPECT_FALSE(fontMatches(*dc, c.height, c.weight, c.italic, c.underline, c.face));
    }
}

TEST(Fonts, PositiveHeightIsTheCellHeight) {
    auto bitmap = createBitmapOfDepth(4, 4, 16);
    auto dc = createDrawingContext(*bitmap);
    for (int height : {10, 12, 16, 24, 40}) {
        dc->selectFont(createFont(height, 400, false, false, nullptr));
        const FontMetrics metrics = dc->fontMetrics();
        // The cell may come out one pixel off the height asked for. Layout code must therefore
        // take the line height from fontMetrics, as textExtent does, and not from the number
        // passed to createFont.
        EXPECT_NEAR(metrics.height, height, 1) << height;
        EXPECT_EQ(dc->textExtent(L"Hello").height, metrics.height);
    }
    // Bold text is wider than normal text of the same height.
    dc->selectFont(createFont(20, 400, false, false, nullptr));
    const int normal = dc->textExtent(L"Whitewater").width;
    dc->selectFont(createFont(20, 700, false, false, nullptr));
    EXPECT_GT(dc->textExtent(L"Whitewater").width, normal);
}

// ---- text ----

TEST_P(DrawDepth, TextAtAPointStartsAtThePoint) {
    auto bitmap = createBitmapOfDepth(120, 40, GetParam());
    auto dc = createDrawingContext(*bitmap);
    dc->selectFont(createFont(16, 400, false, false, nullptr));
    dc->setTextColour(0xFFFFFF);
    // Without the transparent mode the background of the cell could count as ink and the box would
    // no longer measure the glyphs alone.
    dc->setBackgroundMode(BackgroundMode::Transparent);
    dc->drawText(20, 10, L"Score:12");
    const InkBox box = inkBox(*bitmap, 0);
    ASSERT_FALSE(box.empty());
    EXPECT_GE(box.left, 20);
    // The first glyph may have a little blank space on its left, so its ink can start up to two
    // pixels after the point.
    EXPECT_LE(box.left, 22);
    EXPECT_GE(box.top, 10);
    EXPECT_LE(box.bottom, 10 + 16);
}

// A line drawn at a point is the line laid out in its own extent at that point: same pixels,
// whatever the font's slant overhangs and wherever the point lies (even partly off the bitmap).
TEST_P(DrawDepth, TextAtAPointMatchesTheTextInItsOwnBox) {
    // The second point puts the start of the text off the bitmap at the left and top; at the
    // third, 15-pixel text starting at row 20 runs over the bottom of a 30-row bitmap.
    for (const Point at : {Point{4, 3}, Point{-6, -4}, Point{70, 20}}) {
        auto atPoint = patterned(90, 30, GetParam());
        auto inBox = patterned(90, 30, GetParam());
        auto pointContext = createDrawingContext(*atPoint);
        auto boxContext = createDrawingContext(*inBox);
        // Both contexts get the same settings and keep the opaque background they start with, so
        // the extent of the filled cell is compared along with the glyphs.
        for (DrawingContext* dc : {pointContext.get(), boxContext.get()}) {
            dc->selectFont(createFont(15, FONT_WEIGHT_BOLD, true, true, nullptr));
            dc->setTextColour(0xFFEE00);
            dc->setBackgroundColour(0x102030);
        }
        pointContext->drawText(at.x, at.y, L"Wave 3/10");
        const Size extent = boxContext->textExtent(L"Wave 3/10");
        // TEXT_NO_CLIP is needed because slanted glyphs can reach past the measured extent;
        // clipping to the box would cut off pixels that drawText puts there.
        boxContext->drawTextInRect(Rect{at.x, at.y, at.x + extent.width, at.y + extent.height},
                                   L"Wave 3/10", TEXT_LEFT | TEXT_SINGLE_LINE | TEXT_NO_CLIP);
        EXPECT_EQ(countDiffering(*atPoint, snapshot(*inBox)), 0) << at.x << "," << at.y;
    }
}

// One context drawing line after line (the HUD's case, which keeps the last line laid out)
// gives the pixels a fresh context gives for each: a repeated text, a changed text of the
// same length, the same text after a font change, line feeds left out, a new surface.
TEST_P(DrawDepth, LinesDrawnOneAfterAnotherMatchFreshContexts) {
    struct Step {
        const wchar_t* text;
        int height;
        int weight;
        bool newPixels; // the bitmap gets new pixels (a new surface) before this step
    };
    // Each step changes one thing from the step before, so that anything kept from the last line
    // is shown to be renewed for that reason. The text with the line feed must look like "0:12.5"
    // again, although its characters and length differ.
    const Step steps[] = {
        {L"0:12.4", 16, FONT_WEIGHT_NORMAL, false},
        {L"0:12.4", 16, FONT_WEIGHT_NORMAL, false},
        {L"0:12.5", 16, FONT_WEIGHT_NORMAL, false},
        {L"0:12.5", 16, FONT_WEIGHT_BOLD, false},
        {L"0:12.5", 20, FONT_WEIGHT_BOLD, false},
        {L"0:1\n2.5", 20, FONT_WEIGHT_BOLD, false},
        {L"km 1.5 \u00e4", 20, FONT_WEIGHT_BOLD, false},
        {L"km 1.5 \u00e4", 20, FONT_WEIGHT_BOLD, true},
    };
    auto kept = createBitmapOfDepth(100, 30, GetParam());
    auto dc = createDrawingContext(*kept);
    dc->setTextColour(0xFFEE00);
    for (const Step& step : steps) {
        if (step.newPixels) { // another size, so never the same memory again
            // The context stays the same while the pixels beneath it are replaced, so it has to
            // notice the new address and the new height of 32 rows.
            kept->allocate(100, 32, GetParam());
        }
        // Clears the ink of the previous step, which the fresh bitmap does not have.
        std::memset(kept->pixels, 0, kept->imageSize);
        dc->selectFont(createFont(step.height, step.weight, false, false, nullptr));
        dc->drawText(3, 2, step.text);
        const int width = dc->textExtent(step.text).width;

        // The size is taken from the kept bitmap because the last step changes it from 30 to 32
        // rows, and countDiffering needs equal layouts.
        auto fresh = createBitmapOfDepth(kept->width, kept->height, GetParam());
        auto freshContext = createDrawingContext(*fresh);
        freshContext->setTextColour(0xFFEE00);
        freshContext->selectFont(createFont(step.height, step.weight, false, false, nullptr));
        freshContext->drawText(3, 2, step.text);
        // The loop variable is a reference into the array, so this difference is the index of the
        // failing step.
        EXPECT_EQ(countDiffering(*kept, snapshot(*fresh)), 0) << &step - steps;
        EXPECT_EQ(width, freshContext->textExtent(step.text).width) << &step - steps;
        // Two blank bitmaps would also be equal, so this makes sure that the text was really
        // drawn.
        EXPECT_FALSE(inkBox(*kept, 0).empty());
    }
}

TEST(DrawText, OpaqueBackgroundFillsTheCell) {
    auto bitmap = createBitmapOfDepth(100, 30, 16);
    auto dc = createDrawingContext(*bitmap);
    dc->selectFont(createFont(14, 400, false, false, nullptr));
    dc->setBackgroundMode(BackgroundMode::Opaque);
    dc->setBackgroundColour(0x0000FF);
    dc->setTextColour(0xFFFFFF);
    dc->drawText(5, 5, L"ab");
    const Size extent = dc->textExtent(L"ab");
    // Background and text colour both differ from black, so the box measures the whole cell and
    // not just the letters.
    const InkBox box = inkBox(*bitmap, 0);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.top, 5);
    EXPECT_EQ(box.right, 5 + extent.width);
    EXPECT_EQ(box.bottom, 5 + extent.height);
    // Blue 0xFF keeps its upper 5 bits at this depth and reads back as 0xF8. The corner of the
    // cell carries no part of the letter, so the background shows there.
    EXPECT_EQ(bitmap->getPixel(5, 5), 0x0000F8u);
}

TEST_P(DrawDepth, CentredTextIsCentred) {
    auto bitmap = createBitmapOfDepth(128, 16, GetParam());
    auto dc = createDrawingContext(*bitmap);
    dc->selectFont(createFont(12, 400, false, false, nullptr));
    dc->setTextColour(0xFFFFFF);
    dc->setBackgroundMode(BackgroundMode::Transparent);
    const std::wstring text = L"It is Yours";
    dc->drawTextInRect(Rect{0, 2, 128, 16}, text, TEXT_CENTRE);
    const InkBox box = inkBox(*bitmap, 0);
    ASSERT_FALSE(box.empty());
    const int leftMargin = box.left;
    const int rightMargin = 128 - box.right;
    // The line is centred by its measured width, while the box measures ink. The blank space
    // beside the first and last glyph can differ, hence the tolerance of 2.
    EXPECT_LE(std::abs(leftMargin - rightMargin), 2) << leftMargin << " " << rightMargin;
    // Text starting at the left edge or filling the whole width would fail here, so equal margins
    // cannot come from a line that is simply too wide.
    EXPECT_GT(leftMargin, 20);
    EXPECT_GE(box.top, 2);
}

TEST(DrawText, AlignmentPlacesTheLine) {
    auto bitmap = createBitmapOfDepth(200, 20, 16);
    auto dc = createDrawingContext(*bitmap);
    dc->selectFont(createFont(14, 400, false, false, nullptr));
    dc->setTextColour(0xFFFFFF);
    dc->setBackgroundMode(BackgroundMode::Opaque);
    dc->setBackgroundColour(0xFF0000); // the cell shows exactly where the line went
    const int width = dc->textExtent(L"Arcade").width;
    struct Case {
        unsigned format;
        int left;
    };
    // The rectangle is 180 pixels wide, from 10 to 190. For a text width of 41 the line would
    // start at 10, 149 or 10 + (139 >> 1) = 79; when the free space is odd, the spare pixel is
    // left on the right.
    const Case cases[] = {
        {TEXT_LEFT, 10}, {TEXT_RIGHT, 190 - width}, {TEXT_CENTRE, 10 + ((180 - width) >> 1)}};
    for (const Case& c : cases) {
        std::memset(bitmap->pixels, 0, bitmap->imageSize);
        dc->drawTextInRect(Rect{10, 0, 190, 20}, L"Arcade", c.format);
        const InkBox box = inkBox(*bitmap, 0);
        EXPECT_EQ(box.left, c.left) << c.format;
        EXPECT_EQ(box.right, c.left + width) << c.format;
    }
}

// The rows of a bitmap that carry ink, grouped into text lines.
std::vector<std::pair<int, int>> inkedRowRuns(const Bitmap& bitmap) {
    // Each run is a first row and an exclusive last row. A run grows while its end equals the
    // current row, so a blank row closes it: ink in rows 3, 4 and 7 gives {3,5} and {7,8}. A
    // letter with a detached part, such as the dot of an i, could count as two runs, so the texts
    // measured this way avoid such letters.
    std::vector<std::pair<int, int>> runs;
    for (int y = 0; y < bitmap.height; ++y) {
        bool ink = false;
        for (int x = 0; x < bitmap.width && !ink; ++x) {
            ink = bitmap.getPixel(x, y) != 0;
        }
        if (ink && (runs.empty() || runs.back().second != y)) {
            runs.push_back({y, y + 1});
        } else if (ink) {
            runs.back().second = y + 1;
        }
    }
    return runs;
}

TEST(DrawText, WrappedTextBreaksAtBlanks) {
    auto bitmap = createBitmapOfDepth(100, 80, 16);
    auto dc = createDrawingContext(*bitmap);
    dc->selectFont(createFont(14, 400, false, false, nullptr));
    dc->setTextColour(0xFFFFFF);
    dc->setBackgroundMode(BackgroundMode::Transparent);
    const std::wstring text = L"aaaa bbbb cccc dddd";
    // A rectangle that holds two words but not three.
    const int pair = dc->textExtent(L"aaaa bbbb").width;
    const int triple = dc->textExtent(L"aaaa bbbb cccc").width;
    // Halfway between the two widths, "aaaa bbbb" fits and "aaaa bbbb cccc" does not, whatever the
    // exact glyph widths are. The assertions make sure that the font leaves such a gap and that
    // the rectangle fits the bitmap.
    const int width = (pair + triple) / 2;
    ASSERT_LT(pair, width);
    ASSERT_GT(triple, width);
    ASSERT_LT(width, 100);
    // The return value is the height of the text laid out, here two lines, and not the 80 rows of
    // the rectangle.
    const int height = dc->drawTextInRect(Rect{0, 0, width, 80}, text, TEXT_WORD_WRAP);
    EXPECT_EQ(height, 2 * dc->fontMetrics().height);
    // Two lines of ink; the first is exactly "aaaa bbbb" drawn alone.
    EXPECT_EQ(inkedRowRuns(*bitmap).size(), 2u);
    auto reference = createBitmapOfDepth(100, 80, 16);
    auto rdc = createDrawingContext(*reference);
    rdc->selectFont(createFont(14, 400, false, false, nullptr));
    rdc->setTextColour(0xFFFFFF);
    rdc->setBackgroundMode(BackgroundMode::Transparent);
    rdc->drawText(0, 0, L"aaaa bbbb");
    // The second line starts directly with "cccc": the blank at the break belongs to neither line,
    // and a blank kept there would shift the glyphs to the right.
    rdc->drawText(0, dc->fontMetrics().height, L"cccc dddd");
    EXPECT_EQ(std::memcmp(bitmap->pixels, reference->pixels, bitmap->imageSize), 0);
}

// Draws text with the given font into a fresh bitmap.
std::unique_ptr<Bitmap> rendered(const Font& font, const wchar_t* text, unsigned format = 0,
                                 Rect rect = Rect{0, 0, 160, 60}) {
    // The size and depth are fixed, so results for different fonts can be handed to samePixels and
    // differ only in what was drawn.
    auto bitmap = createBitmapOfDepth(160, 60, 16);
    auto dc = createDrawingContext(*bitmap);
    dc->selectFont(font);
    dc->setTextColour(0xFFFFFF);
    dc->setBackgroundMode(BackgroundMode::Transparent);
    dc->drawTextInRect(rect, text, format);
    return bitmap;
}

// The sizes are compared first so that memcmp cannot read past the shorter image.
bool samePixels(const Bitmap& a, const Bitmap& b) {
    return a.imageSize == b.imageSize && std::memcmp(a.pixels, b.pixels, a.imageSize) == 0;
}

TEST(DrawText, ArialIsLiberationSansAndStylesChangeTheGlyphs) {
    const wchar_t* text = L"Quarnet 123";
    // The three spellings, "Arial", "Liberation Sans" and no name at all, must give the same
    // pixels; the other fonts each change one property and must give different ones.
    const auto arial = rendered(createFont(18, 400, false, false, L"Arial"), text);
    EXPECT_TRUE(samePixels(*arial, *rendered(createFont(18, 400, false, false, nullptr), text)));
    EXPECT_TRUE(
        samePixels(*arial, *rendered(createFont(18, 400, false, false, L"Liberation Sans"), text)));
    EXPECT_FALSE(
        samePixels(*arial, *rendered(createFont(18, 400, false, false, L"Liberation Mono"), text)));
    EXPECT_FALSE(samePixels(*arial, *rendered(createFont(18, 700, false, false, nullptr), text)));
    EXPECT_FALSE(samePixels(*arial, *rendered(createFont(18, 400, true, false, nullptr), text)));
    const auto underlined = rendered(createFont(18, 400, false, true, nullptr), text);
    EXPECT_FALSE(samePixels(*arial, *underlined));
    // The underline adds ink below the text without moving the glyphs above it.
    EXPECT_GE(inkBox(*underlined, 0).bottom, inkBox(*arial, 0).bottom);
}

TEST(DrawText, EveryLineFeedPairEndsOneLine) {
    auto bitmap = createBitmapOfDepth(100, 100, 16);
    auto dc = createDrawingContext(*bitmap);
    dc->selectFont(createFont(12, 400, false, false, nullptr));
    const int line = dc->fontMetrics().height;
    struct Case {
        const wchar_t* text;
        int lines;
    };
    // A line feed and a carriage return next to each other end one line in either order, while two
    // equal ones end two and leave an empty line between them. A lone carriage return breaks as
    // well, so "a\rb\nc" has three lines.
    const Case cases[] = {{L"a\n\rb", 2}, {L"a\r\nb", 2}, {L"a\n\nb", 3}, {L"a\rb\nc", 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(dc->drawTextInRect(Rect{0, 0, 100, 100}, c.text, TEXT_LEFT), c.lines * line);
    }
    // A single-line layout keeps the whole text on one line.
    std::memset(bitmap->pixels, 0, bitmap->imageSize);
    dc->setTextColour(0xFFFFFF);
    dc->setBackgroundMode(BackgroundMode::Transparent);
    EXPECT_EQ(dc->drawTextInRect(Rect{0, 0, 100, 100}, L"a\nb", TEXT_SINGLE_LINE), line);
    dc->drawText(0, 50, L"c\nd");
    // One run comes from the text at the top and one from the text at row 50. If either line feed
    // had started a new line, there would be more runs.
    EXPECT_EQ(inkedRowRuns(*bitmap).size(), 2u);
    EXPECT_LE(inkBox(*bitmap, 0).bottom, 50 + line);
}

TEST(DrawText, SingleLineTextCanBeCentredOrPutAtTheBottom) {
    const Font font = createFont(12, 400, false, false, nullptr);
    const Rect rect{0, 0, 160, 60};
    const InkBox top = inkBox(*rendered(font, L"Menu", TEXT_SINGLE_LINE, rect), 0);
    const InkBox middle =
        inkBox(*rendered(font, L"Menu", TEXT_SINGLE_LINE | TEXT_VCENTRE, rect), 0);
    const InkBox bottom = inkBox(*rendered(font, L"Menu", TEXT_SINGLE_LINE | TEXT_BOTTOM, rect), 0);
    EXPECT_LT(top.bottom, 14);
    // The cell is centred, not the ink, and "Menu" has nothing below the baseline, so the middle
    // of the ink may lie a little away from row 30.
    EXPECT_NEAR((middle.top + middle.bottom) / 2, 30, 3);
    EXPECT_GT(bottom.top, 45);
    EXPECT_LE(bottom.bottom, 60);
}

TEST(DrawText, TextInARectangleIsClippedUnlessAskedNot) {
    auto bitmap = createBitmapOfDepth(100, 30, 16);
    auto dc = createDrawingContext(*bitmap);
    dc->selectFont(createFont(16, 400, false, false, nullptr));
    dc->setTextColour(0xFFFFFF);
    dc->setBackgroundMode(BackgroundMode::Transparent);
    // Eight wide letters need far more than the 20 pixels between columns 10 and 30, and without
    // TEXT_WORD_WRAP they stay on one line, so clipping alone limits the ink.
    dc->drawTextInRect(Rect{10, 5, 30, 25}, L"WWWWWWWW", TEXT_LEFT);
    InkBox box = inkBox(*bitmap, 0);
    EXPECT_GE(box.left, 10);
    EXPECT_LE(box.right, 30);
    std::memset(bitmap->pixels, 0, bitmap->imageSize);
    dc->drawTextInRect(Rect{10, 5, 30, 25}, L"WWWWWWWW", TEXT_LEFT | TEXT_NO_CLIP);
    box = inkBox(*bitmap, 0);
    EXPECT_GT(box.right, 60);
}

TEST(TextLines, BreakAtLineFeedsAndBlanks) {
    // Every character is 10 pixels wide.
    const auto measure = [](std::wstring_view piece) {
        return static_cast<int>(piece.size()) * 10;
    };
    struct Case {
        const wchar_t* text;
        bool wrap;
        int width;
        std::vector<std::wstring> lines;
    };
    // At 10 pixels a character "one two" is exactly 70 wide and still fits, so the limit is
    // inclusive. All blanks at a break are dropped, while blanks at the start of the text stay. A
    // word wider than the limit, such as the 120 pixels of "enormousword", keeps a line of its own
    // unsplit. Empty text gives one empty line, not none.
    const Case cases[] = {
        {L"one two three", true, 70, {L"one two", L"three"}},
        {L"one two three", false, 70, {L"one two three"}},
        {L"one  two", true, 40, {L"one", L"two"}},
        {L"a\nb\r\nc\n\rd\re", false, 100, {L"a", L"b", L"c", L"d", L"e"}},
        {L"a\n\nb", false, 100, {L"a", L"", L"b"}},
        {L"enormousword x", true, 50, {L"enormousword", L"x"}},
        {L"x enormousword", true, 50, {L"x", L"enormousword"}},
        {L"", true, 50, {L""}},
        {L"  lead", true, 100, {L"  lead"}},
    };
    for (const Case& c : cases) {
        // The lines are positions and lengths within this string, so it has to live as long as
        // they are used.
        const std::wstring text = c.text;
        std::vector<std::wstring> got;
        for (const TextLine& line : breakTextLines(text, c.wrap, c.width, measure)) {
            got.push_back(text.substr(line.start, line.length));
        }
        EXPECT_EQ(got, c.lines) << std::string(text.begin(), text.end());
    }
}

// ---- block copies ----

TEST_P(DrawDepth, BlockCopyWithAndAndXorMakesTheSpriteMaskPath) {
    const int bits = GetParam();
    auto target = patterned(16, 16, bits);
    auto mask = createBitmapOfDepth(8, 8, bits);
    auto picture = createBitmapOfDepth(8, 8, bits);
    // Mask black where the sprite is opaque (a 4 x 4 centre), white elsewhere; the picture is
    // black where it is transparent.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool opaque = x >= 2 && x < 6 && y >= 2 && y < 6;
            mask->setPixel(x, y, opaque ? 0x000000 : 0xFFFFFF);
            picture->setPixel(x, y, opaque ? 0x3366CC : 0x000000);
        }
    }
    const auto before = snapshot(*target);
    auto dc = createDrawingContext(*target);
    // The order matters. ANDing with white keeps the target and with black clears it to 0; XORing
    // the picture then adds its colour to the cleared centre and leaves the rest, where the
    // picture is black. With the two calls swapped, the mask would wipe out the picture just
    // drawn.
    dc->bitBlt(4, 4, 8, 8, mask->drawingContext(), 0, 0, ROP_SRCAND);
    dc->bitBlt(4, 4, 8, 8, picture->drawingContext(), 0, 0, ROP_SRCINVERT);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The opaque centre, 2 to 5 in the sprite, lands at 6 to 9 because the sprite is
            // placed at (4,4).
            const bool opaque = x >= 6 && x < 10 && y >= 6 && y < 10;
            uint32_t was = 0;
            std::memcpy(&was, before.data() + y * target->stride + x * target->bytesPerPixel,
                        target->bytesPerPixel);
            const uint32_t expected = opaque ? target->nativeColour(0x3366CC) : was;
            ASSERT_EQ(target->nativeColour(target->getPixel(x, y)), expected) << x << "," << y;
        }
    }
}

TEST(BlockCopy, ConvertsBetweenDepthsAndClipsToBothBitmaps) {
    auto source = createBitmapOfDepth(10, 10, 32);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // Red grows with x and green with y, so a shifted or transposed copy shows. The
            // largest value is 9 * 25 = 225, which still fits a byte.
            source->setPixel(x, y, (x * 25u) << 16 | (y * 25u) << 8 | 0x80);
        }
    }
    auto target = createBitmapOfDepth(12, 12, 16);
    auto dc = createDrawingContext(*target);
    // Starts left of and above the target; reaches past the source's right edge.
    dc->bitBlt(-2, -3, 20, 20, source->drawingContext(), 1, 0, ROP_SRCCOPY);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            // Target pixel (0,0) lies 2 columns and 3 rows inside the copied block, and the source
            // starts at column 1, so it receives source pixel (3,3). The source ends at 10, so
            // only target columns and rows 0 to 6 are written and the rest stays black.
            const int sx = x + 2 + 1;
            const int sy = y + 3;
            const uint32_t expected =
                (sx < 10 && sy < 10) ? fromRgb565(toRgb565(source->getPixel(sx, sy))) : 0;
            ASSERT_EQ(target->getPixel(x, y), expected) << x << "," << y;
        }
    }
    // Back from 16 to 32 bits: the low bits dropped by RGB565 stay 0.
    auto back = createBitmapOfDepth(12, 12, 32);
    createDrawingContext(*back)->bitBlt(0, 0, 12, 12, *dc, 0, 0, ROP_SRCCOPY);
    EXPECT_EQ(back->getPixel(3, 4), target->getPixel(3, 4));
    EXPECT_EQ(back->row32(3)[4] >> 24, 0u);
}

TEST(BlockCopy, UnknownRasterOperationCopiesNothing) {
    auto source = patterned(8, 8, 16);
    auto target = createBitmapOfDepth(8, 8, 16);
    // The target stays black, so an operation that is not known is ignored and not treated as a
    // plain copy, which would leave the pattern there.
    createDrawingContext(*target)->bitBlt(0, 0, 8, 8, source->drawingContext(), 0, 0, 0x00EE0086);
    EXPECT_TRUE(inkBox(*target, 0).empty());
}

TEST(BlockCopy, OverlappingCopyWithinOneBitmapReadsTheOldPicture) {
    auto bitmap = patterned(20, 20, 16);
    auto original = patterned(20, 20, 16);
    DrawingContext& dc = bitmap->drawingContext();
    // Source and target overlap, shifted 3 right and 2 down. A plain copy from top to bottom would
    // read row 2 after row 0 had been written over it, and the picture would repeat itself.
    dc.bitBlt(3, 2, 15, 15, dc, 0, 0, ROP_SRCCOPY);
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 15; ++x) {
            ASSERT_EQ(bitmap->getPixel(x + 3, y + 2), original->getPixel(x, y)) << x << "," << y;
        }
    }
}

TEST(StretchCopy, DoublesEveryPixelAndSamplesOnShrinking) {
    auto source = patterned(10, 6, 16);
    auto target = createBitmapOfDepth(20, 12, 16);
    auto dc = createDrawingContext(*target);
    dc->stretchBlt(0, 0, 20, 12, source->drawingContext(), 0, 0, 10, 6, ROP_SRCCOPY);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 20; ++x) {
            ASSERT_EQ(target->getPixel(x, y), source->getPixel(x / 2, y / 2)) << x << "," << y;
        }
    }
    auto small = createBitmapOfDepth(5, 3, 16);
    // The doubled picture is now the source, and each target pixel stands for 4 x 4 of its pixels.
    // The first of these is taken and nothing is averaged, so (1,1) receives (4,4).
    createDrawingContext(*small)->stretchBlt(0, 0, 5, 3, *dc, 0, 0, 20, 12, ROP_SRCCOPY);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(small->getPixel(x, y), target->getPixel(x * 4, y * 4));
        }
    }
    // Clipped on the left: visible columns keep their place in the stretch.
    auto clipped = createBitmapOfDepth(20, 12, 16);
    createDrawingContext(*clipped)->stretchBlt(-5, 0, 20, 12, source->drawingContext(), 0, 0, 10, 6,
                                               ROP_SRCCOPY);
    // The stretch starts at -5, so visible column 0 is its column 5 and shows source column 5 / 2
    // = 2. Column 14 is its last, 19 / 2 = 9, and column 15 lies beyond it and stays black.
    // Restarting the stretch at the clipped edge would show source column 0 here.
    EXPECT_EQ(clipped->getPixel(0, 0), source->getPixel(2, 0));
    EXPECT_EQ(clipped->getPixel(14, 0), source->getPixel(9, 0));
    EXPECT_EQ(clipped->getPixel(15, 0), 0u);
}

TEST(DrawContext, EmptyBitmapDrawsNothingAndDoesNotCrash) {
    // A bitmap that was never allocated must be usable as a target, for measuring text and as the
    // source of a copy; heights and widths come back as 0.
    Bitmap empty;
    auto dc = createDrawingContext(empty);
    dc->rectangle(0, 0, 10, 10);
    dc->drawText(0, 0, L"x");
    EXPECT_EQ(dc->drawTextInRect(Rect{0, 0, 10, 10}, L"x", TEXT_LEFT), 0);
    EXPECT_EQ(dc->textExtent(L"x").width, 0);
    auto target = createBitmapOfDepth(4, 4, 16);
    createDrawingContext(*target)->bitBlt(0, 0, 4, 4, *dc, 0, 0, ROP_SRCCOPY);
    EXPECT_TRUE(inkBox(*target, 0).empty());
}

} // namespace
} // namespace qn
