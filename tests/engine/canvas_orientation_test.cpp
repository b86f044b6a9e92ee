// tests/engine/canvas_orientation_test.cpp - a turned canvas: taps reach the logical picture
// where they were made, and the presented picture lands turned on the window
#include "engine/input/key_bits.h"
#include "engine/input/stylus_pad.h"
#include "engine_test_support.h"
#include "platform/display/game_display.h"

#include <gtest/gtest.h>

namespace qn::test {
namespace {

class TurnedCanvas : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        makeCanvas();
    }
};

// The logical back buffer is 320 x 240 when turned; window (x, y) becomes logical
// orientation 1: (320 - y, x), orientation 2: (y, 240 - x).
TEST_F(TurnedCanvas, StylusPointsBecomeLogicalPoints) {
    struct Case {
        int orientation;
        int wx, wy;
        int lx, ly;
    } cases[] = {
        {1, 25, 5, 315, 25}, {1, 0, 0, 320, 0},     {1, 239, 319, 1, 239}, {2, 25, 5, 5, 215},
        {2, 0, 0, 0, 240},   {2, 239, 319, 319, 1}, {2, 100, 40, 40, 140}, {0, 25, 5, 25, 5},
    };
    canvas().enableStylusPad(1, 10, 1);
    ASSERT_NE(canvas().stylusPad(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << " window (" << c.wx
                                        << ", " << c.wy << ")");
        canvas().setOrientation(c.orientation);
        canvas().onMouse(WM_LBUTTONDOWN, MK_LBUTTON, c.wx, c.wy, 0);
        EXPECT_EQ(canvas().stylusPad()->startX, c.lx);
        EXPECT_EQ(canvas().stylusPad()->startY, c.ly);
        canvas().onMouse(WM_MOUSEMOVE, MK_LBUTTON, c.wx + 3, c.wy + 7, 0);
        const int dx = c.orientation == 1 ? -7 : c.orientation == 2 ? 7 : 3;
        const int dy = c.orientation == 1 ? 3 : c.orientation == 2 ? -3 : 7;
        EXPECT_EQ(canvas().stylusPad()->currentX, c.lx + dx);
        EXPECT_EQ(canvas().stylusPad()->currentY, c.ly + dy);
        canvas().onMouse(WM_LBUTTONUP, 0, c.wx, c.wy, 0);
    }
}

// Keys turn with the picture when rotation of keys is on; orientation 2 also swaps the
// hardware buttons A with Start and B with C.
TEST_F(TurnedCanvas, KeysFollowTheQuarterTurn) {
    canvas().setRotateKeys(true);
    gameDisplay().openGameDevices(&canvas(), false, true); // the hardware buttons' codes
    ASSERT_EQ(gameDisplay().buttonCode(GameButton::A), VK_HW_A);
    struct Case {
        int orientation;
        int key;
        int becomes;
    } cases[] = {
        {1, VK_LEFT, VK_UP},       {1, VK_UP, VK_RIGHT},   {1, VK_RIGHT, VK_DOWN},
        {1, VK_DOWN, VK_LEFT},     {2, VK_LEFT, VK_DOWN},  {2, VK_UP, VK_LEFT},
        {2, VK_RIGHT, VK_UP},      {2, VK_DOWN, VK_RIGHT}, {2, VK_HW_A, VK_HW_START},
        {2, VK_HW_START, VK_HW_A}, {2, VK_HW_B, VK_HW_C},  {2, VK_HW_C, VK_HW_B},
        {1, VK_HW_A, VK_HW_A},     {0, VK_LEFT, VK_LEFT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << " key " << c.key);
        canvas().setOrientation(c.orientation);
        canvas().onKey(WM_KEYDOWN, c.key);
        canvas().onKey(WM_KEYUP, c.key);
        EXPECT_EQ(canvas().takeLastKeyUp(), c.becomes);
    }
    gameDisplay().closeGameDevices();
}

// Orientation 2 turns the logical picture a quarter clockwise onto the window: logical (x, y)
// lands at window (239 - y, x).
TEST_F(TurnedCanvas, OrientationTwoPresentsAQuarterTurnClockwise) {
    canvas().setOrientation(2);
    Bitmap& logical = *canvas().backBufferBitmap();
    ASSERT_EQ(logical.width, 320);
    ASSERT_EQ(logical.height, 240);
    struct Mark {
        int x, y;
        std::uint32_t colour;
    } marks[] = {{0, 0, 0xF80000},
                 {319, 0, 0x00FC00},
                 {0, 239, 0x0000F8},
                 {319, 239, 0xF8FC00},
                 {40, 100, 0xF800F8}};
    for (const Mark& m : marks)
        drawRect(logical, m.colour, m.x, m.y, 1, 1, true);
    canvas().present(nullptr);
    Bitmap& screen = host().screenBitmap();
    for (const Mark& m : marks)
        EXPECT_EQ(screen.getPixel(239 - m.y, m.x), m.colour) << m.x << ", " << m.y;
    EXPECT_EQ(screen.getPixel(0, 0), 0x0000F8u);
    EXPECT_EQ(screen.getPixel(239, 0), 0xF80000u);
    // A rectangle of the logical picture reaches only its own part of the window.
    drawRect(logical, 0xFFFFFF, 0, 0, 320, 240, true);
    Rect part{10, 20, 30, 25}; // logical x 10..29, y 20..24
    canvas().present(&part);
    int changed = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 240; ++x) {
            const bool inside = x >= 239 - 24 && x <= 239 - 20 && y >= 10 && y < 30;
            if (inside) {
                EXPECT_EQ(screen.getPixel(x, y), 0xF8FCF8u) << x << ", " << y;
            }
            changed += screen.getPixel(x, y) == 0xF8FCF8u ? 1 : 0;
        }
    EXPECT_EQ(changed, 20 * 5);
}

} // namespace
} // namespace qn::test
