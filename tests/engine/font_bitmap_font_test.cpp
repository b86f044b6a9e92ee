#include "engine/font/bitmap_font.h"
#include "platform/image/bitmap.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace qn {
namespace {

constexpr int CELL = 4;
constexpr uint32_t BACKGROUND = 0x00FC00;

// Every cell is filled with a colour that names its index; its bottom-right pixel is black
// (the default transparent colour).
uint32_t cellColour(int index) {
    return (static_cast<uint32_t>((index & 31) << 3) << 16) |
           (static_cast<uint32_t>((index >> 5) << 5) << 8) | 0x80;
}

std::unique_ptr<Bitmap> fontPicture(int columns, int rows) {
    auto picture = createBitmapOfDepth(columns * CELL, rows * CELL, 16);
    for (int i = 0; i < columns * rows; ++i) {
        int cx = (i % columns) * CELL, cy = (i / columns) * CELL;
        for (int y = 0; y < CELL; ++y) {
            for (int x = 0; x < CELL; ++x) {
                bool hole = x == CELL - 1 && y == CELL - 1;
                picture->setPixel(cx + x, cy + y, hole ? 0 : cellColour(i));
            }
        }
    }
    return picture;
}

// The cell index a pixel shows, -1 for the background.
int cellAt(const Bitmap& target, int x, int y) {
    uint32_t c = target.getPixel(x, y);
    if (c == BACKGROUND) {
        return -1;
    }
    return static_cast<int>(((c >> 19) & 31) | (((c >> 13) & 7) << 5));
}

class BitmapFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = createBitmapOfDepth(40, 24, 16);
        drawRect(*target, BACKGROUND, -1, -1, -1, -1, true);
    }
    BitmapFont font{fontPicture(16, 6), 16, 6, 1, 32, 0};
    std::unique_ptr<Bitmap> target;
};

TEST_F(BitmapFontTest, CellsComeFromThePicture) {
    EXPECT_EQ(font.cellWidth(), CELL);
    EXPECT_EQ(font.cellHeight(), CELL);
    EXPECT_EQ(font.cellCount(), 96);
    EXPECT_EQ(font.cellIndex('A'), 33);
    EXPECT_EQ(font.cellIndex('\t'), 0);                   // below the start code
    EXPECT_EQ(font.cellIndex('\x7F'), 95);                // last cell
    EXPECT_EQ(font.cellIndex(static_cast<char>(200)), 0); // a negative signed byte
}

TEST_F(BitmapFontTest, LowerCaseIsDrawnAsCapitals) {
    font.drawLine(*target, 0, 0, L"abc", CELL);
    EXPECT_EQ(cellAt(*target, 0, 0), 33);
    EXPECT_EQ(cellAt(*target, 4, 0), 34);
    EXPECT_EQ(cellAt(*target, 8, 0), 35);
    EXPECT_EQ(cellAt(*target, 12, 0), -1);
    EXPECT_EQ(cellAt(*target, 3, 3), -1); // the cell's transparent pixel
}

TEST_F(BitmapFontTest, CaseConversionModes) {
    BitmapFont lower(fontPicture(16, 6), 16, 6, 2, 32, 0);
    lower.drawLine(*target, 0, 0, L"A", CELL);
    EXPECT_EQ(cellAt(*target, 0, 0), 'a' - 32);
    BitmapFont none(fontPicture(16, 6), 16, 6, 0, 32, 0);
    none.drawLine(*target, 0, 4, L"aB", CELL);
    EXPECT_EQ(cellAt(*target, 0, 4), 'a' - 32);
    EXPECT_EQ(cellAt(*target, 4, 4), 'B' - 32);
}

TEST_F(BitmapFontTest, SpaceMovesTheCursorWithoutDrawing) {
    font.drawLine(*target, 0, 0, L"A B\t", CELL);
    EXPECT_EQ(cellAt(*target, 0, 0), 33);
    EXPECT_EQ(cellAt(*target, 5, 1), -1);
    EXPECT_EQ(cellAt(*target, 8, 0), 34);
    EXPECT_EQ(cellAt(*target, 12, 0), 0); // a code below the start code draws cell 0
}

TEST_F(BitmapFontTest, DoubleHeightDoublesTheWidth) {
    font.drawLine(*target, 0, 0, L"AB", 2 * CELL);
    EXPECT_EQ(cellAt(*target, 0, 0), 33);
    EXPECT_EQ(cellAt(*target, 5, 5), 33);
    EXPECT_EQ(cellAt(*target, 7, 7), -1); // the hole, stretched to 2 x 2
    EXPECT_EQ(cellAt(*target, 8, 0), 34);
}

TEST_F(BitmapFontTest, TallCellsStretchByTheHeightAsked) {
    // The same picture read as 16 x 3 cells of 4 x 8 pixels: 'A' (index 33) is the square cells
    // 65 over 81, with holes at (3, 3) and (3, 7).
    BitmapFont tall(fontPicture(16, 6), 16, 3, 1, 32, 0);
    struct Case {
        int height;
        std::vector<std::pair<std::pair<int, int>, int>> samples; // (x, y) -> cell shown
    };
    const Case cases[] = {
        // The cell's own size: copied as it is.
        {8, {{{0, 0}, 65}, {{0, 7}, 81}, {{0, 8}, -1}, {{3, 7}, -1}, {{4, 0}, -1}}},
        // One row more: 4 * 9 / 8 keeps the width, but the cell is still stretched to 9 rows.
        {9, {{{0, 0}, 65}, {{0, 8}, 81}, {{0, 9}, -1}, {{4, 0}, -1}}},
        // Twice the height: twice the width.
        {16, {{{0, 0}, 65}, {{7, 0}, 65}, {{0, 15}, 81}, {{0, 16}, -1}, {{8, 0}, -1}}},
    };
    for (const Case& c : cases) {
        SetUp();
        tall.drawLine(*target, 0, 0, L"a", c.height);
        for (const auto& [at, cell] : c.samples) {
            EXPECT_EQ(cellAt(*target, at.first, at.second), cell)
                << "height " << c.height << " at " << at.first << ", " << at.second;
        }
    }
}

struct WrapCase {
    const wchar_t* text;
    int right;
    int alignment;
    // Expected cells per line (row of 4 pixels): the character drawn at each column of 4.
    std::vector<std::string> lines;
    std::vector<int> lineStarts; // x of each line's first character
};

TEST_F(BitmapFontTest, WrappingAndAlignment) {
    const WrapCase cases[] = {
        // Break after the last blank that fits.
        {L"AB CD", 12, 0, {"AB", "CD"}, {0, 0}},
        // A word longer than the line breaks at the overflow; the last character stays.
        {L"ABCDEFG", 12, 0, {"ABC", "DEFG"}, {0, 0}},
        // ... even when it is wider than the whole rectangle.
        {L"A", 3, 0, {"A"}, {0}},
        // A line feed with carriage return breaks and is skipped.
        {L"AB\n\rCD", 40, 0, {"AB", "CD"}, {0, 0}},
        // ... but when the line feed itself overflows, the line breaks after it as after a
        // blank, and both control bytes are drawn as cell 0 (' ' in these strings).
        {L"AB\n\rCD", 11, 0, {"AB ", " CD"}, {0, 0}},
        // Centre: 5 free pixels put 2 left and 3 right.
        {L"AB", 13, 1, {"AB"}, {2}},
        {L"AB", 13, 2, {"AB"}, {5}},
    };
    for (const WrapCase& c : cases) {
        SetUp();
        font.drawInRect(*target, 0, 0, c.right, 24, c.text, CELL, c.alignment);
        for (size_t line = 0; line < c.lines.size(); ++line) {
            int y = static_cast<int>(line) * CELL;
            for (size_t k = 0; k < c.lines[line].size(); ++k) {
                int x = c.lineStarts[line] + static_cast<int>(k) * CELL;
                EXPECT_EQ(cellAt(*target, x, y), c.lines[line][k] - 32)
                    << std::string(c.text, c.text + wcslen(c.text)).size() << " line " << line
                    << " char " << k;
            }
        }
        EXPECT_EQ(cellAt(*target, 0, static_cast<int>(c.lines.size()) * CELL), -1);
        if (c.lineStarts[0] > 0) {
            EXPECT_EQ(cellAt(*target, c.lineStarts[0] - 1, 0), -1);
        }
    }
}

TEST_F(BitmapFontTest, LinesStartingAtTheBottomAreNotDrawn) {
    // Bottom 5: the line at y 4 starts above it and is drawn whole, the one at y 8 is not.
    font.drawInRect(*target, 0, 0, 12, 5, L"ABCDEFGHI", CELL, 0);
    EXPECT_EQ(cellAt(*target, 0, 0), 'A' - 32);
    EXPECT_EQ(cellAt(*target, 0, 7), 'D' - 32);
    EXPECT_EQ(cellAt(*target, 0, 8), -1);
}

TEST_F(BitmapFontTest, DegenerateInputsDrawNothingAndEnd) {
    font.drawInRect(*target, 0, 0, 2, 1 << 30, L"AB", CELL, 0); // not one character fits
    font.drawInRect(*target, 0, 0, 40, 24, L"AB", 0, 0);        // zero height
    std::wstring huge(5000, L'A');
    font.drawInRect(*target, 0, 0, 40, 24, huge, CELL, 0); // cut at 256 characters
    font.drawLine(*target, 0, 0, L"", CELL);
    EXPECT_EQ(cellAt(*target, 36, 20), 'A' - 32); // the long text filled the rectangle
    SetUp();
    BitmapFont missing(std::make_unique<Bitmap>(), 16, 6, 1, 32, 0);
    missing.drawLine(*target, 0, 20, L"A", CELL);
    EXPECT_EQ(cellAt(*target, 0, 20), -1);
}

TEST(BitmapFontKey, ThePicturesOwnKeyWins) {
    auto picture = fontPicture(16, 6);
    picture->transparent = true;
    picture->keyColour = cellColour(33);
    BitmapFont font(std::move(picture), 16, 6, 1, 32, 0x123456);
    EXPECT_EQ(font.transparentColor(), cellColour(33));
}

} // namespace
} // namespace qn
