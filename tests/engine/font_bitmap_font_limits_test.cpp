// tests/engine/font_bitmap_font_limits_test.cpp - a bitmap font's limits: at most 256 characters
// of a text, characters beyond one byte, one-row pictures
#include "engine/font/bitmap_font.h"
#include "platform/image/bitmap.h"

#include <gtest/gtest.h>

#include <string>

namespace qn {
namespace {

constexpr int CELL = 2;
constexpr uint32_t BACKGROUND = 0x00FC00;

// Cell i of the 16 x 6 picture is filled with a colour naming i (no transparent pixel).
std::unique_ptr<Bitmap> fontPicture() {
    auto picture = createBitmapOfDepth(16 * CELL, 6 * CELL, 16);
    for (int i = 0; i < 96; ++i)
        drawRect(*picture, static_cast<uint32_t>(((i & 31) << 19) | ((i >> 5) << 13) | 0x80),
                 (i % 16) * CELL, (i / 16) * CELL, CELL, CELL, true);
    return picture;
}

int cellAt(const Bitmap& target, int x, int y) {
    const uint32_t c = target.getPixel(x, y);
    return c == BACKGROUND ? -1 : static_cast<int>(((c >> 19) & 31) | (((c >> 13) & 7) << 5));
}

// The text's character i: a run through the printable characters, so that a shifted or
// repeated character shows.
wchar_t textChar(int i) {
    return static_cast<wchar_t>('!' + i % 60);
}

class FontTextCut : public ::testing::Test {
protected:
    BitmapFont font{fontPicture(), 16, 6, 1, 32, 0x123456};
    std::wstring text = [] {
        std::wstring t;
        for (int i = 0; i < 300; ++i)
            t += textChar(i);
        return t;
    }();
};

TEST_F(FontTextCut, OneLineShowsTheFirst256Characters) {
    auto target = createBitmapOfDepth(300 * CELL, CELL, 16);
    drawRect(*target, BACKGROUND, -1, -1, -1, -1, true);
    font.drawLine(*target, 0, 0, text, CELL);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(cellAt(*target, i * CELL, 0), i < 256 ? textChar(i) - 32 : -1) << i;
}

TEST_F(FontTextCut, ARectangleShowsTheFirst256CharactersOverItsLines) {
    // 10 cells a line, room for 40 lines: 25 full lines and 6 characters of the 26th.
    auto target = createBitmapOfDepth(10 * CELL, 40 * CELL, 16);
    drawRect(*target, BACKGROUND, -1, -1, -1, -1, true);
    font.drawInRect(*target, 0, 0, 10 * CELL, 40 * CELL, text, CELL, 0);
    for (int i = 0; i < 400; ++i)
        ASSERT_EQ(cellAt(*target, (i % 10) * CELL, (i / 10) * CELL),
                  i < 256 ? textChar(i) - 32 : -1)
            << i;
}

// Characters up to 255 are drawn as their byte (255 is a negative signed byte: cell 0); beyond
// one byte a character becomes '?'.
TEST_F(FontTextCut, CharactersBeyondOneByteBecomeQuestionMarks) {
    auto target = createBitmapOfDepth(4 * CELL, CELL, 16);
    drawRect(*target, BACKGROUND, -1, -1, -1, -1, true);
    font.drawLine(*target, 0, 0, L"\u00FE\u00FF\u0100Z", CELL);
    EXPECT_EQ(cellAt(*target, 0, 0), 0);
    EXPECT_EQ(cellAt(*target, CELL, 0), 0);
    EXPECT_EQ(cellAt(*target, 2 * CELL, 0), '?' - 32);
    EXPECT_EQ(cellAt(*target, 3 * CELL, 0), 'Z' - 32);
}

// A picture of one row of cells: every cell is the picture's full height.
TEST(FontCells, OneRowPictureHasCellsOfItsFullHeight) {
    BitmapFont oneRow(createBitmapOfDepth(16 * 3, 5, 16), 16, 1, 1, 32, 0);
    EXPECT_EQ(oneRow.cellWidth(), 3);
    EXPECT_EQ(oneRow.cellHeight(), 5);
    EXPECT_EQ(oneRow.cellCount(), 16);
}

} // namespace
} // namespace qn
