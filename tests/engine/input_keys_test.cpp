#include "engine/input/key_bits.h"
#include "engine/input/stylus_pad.h"

#include <gtest/gtest.h>

namespace qn {
namespace {

const HardwareButtonCodes BUTTONS{0xC1, 0xC2, 0xC3, 0xC4};

TEST(KeyBits, TableMapsEveryListedKey) {
    struct Case {
        int code;
        uint32_t bit;
    } cases[] = {{0x26, KEY_UP},
                 {0x28, KEY_DOWN},
                 {0x25, KEY_LEFT},
                 {0x27, KEY_RIGHT},
                 {0x2E, KEY_DELETE},
                 {0x23, KEY_END},
                 {0x20, KEY_SPACE},
                 {0x0D, KEY_ACTION},
                 {0x86, KEY_ACTION},
                 {0x21, KEY_PAGEUP},
                 {0x22, KEY_PAGEDOWN},
                 {0x24, KEY_HOME},
                 {0x2D, KEY_INSERT},
                 {0x41, 0},
                 {0x09, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(keyBitOf(c.code), c.bit) << c.code;
    }
}

TEST(KeyBits, HardwareButtonsOnlyWithKnownCodes) {
    EXPECT_EQ(applyKey(0, 0xC1, true, BUTTONS), KEY_HW_A);
    EXPECT_EQ(applyKey(0, 0xC4, true, BUTTONS), KEY_HW_START);
    // A release clears the bit of that one button: KEY_HW_B goes and KEY_UP stays.
    EXPECT_EQ(applyKey(KEY_HW_B | KEY_UP, 0xC2, false, BUTTONS), KEY_UP);
    // Game input closed: no codes, so the button keys set nothing.
    EXPECT_EQ(applyKey(0, 0xC1, true, HardwareButtonCodes{}), 0u);
    // Code 0 must not count as a match for a button whose code was never set.
    EXPECT_EQ(hardwareBitOf(0, HardwareButtonCodes{}), 0u);
}

// Orientation 1 steps each arrow code up by one and wraps 0x28 to 0x25; orientation 2 steps down
// and wraps 0x25 to 0x28. Orientation 2 also reverses the button row, so the first and last swap
// and the middle two swap.
TEST(KeyBits, RemappingForBothTurns) {
    struct Case {
        int orientation, in, out;
    } cases[] = {
        {0, 0x25, 0x25}, {1, 0x25, 0x26}, {1, 0x26, 0x27}, {1, 0x27, 0x28}, {1, 0x28, 0x25},
        {1, 0xC1, 0xC1}, {2, 0x25, 0x28}, {2, 0x26, 0x25}, {2, 0x27, 0x26}, {2, 0x28, 0x27},
        {2, 0xC1, 0xC4}, {2, 0xC4, 0xC1}, {2, 0xC2, 0xC3}, {2, 0xC3, 0xC2}, {2, 0x0D, 0x0D},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(remapKey(c.in, c.orientation, BUTTONS), c.out) << c.orientation << " " << c.in;
    }
}

// Screen y grows downwards, so a negative dy is a drag up. The direction is not worked out here;
// callers do that.
StylusPad dragged(int mode, int dx, int dy, int radius = 8) {
    StylusPad pad(nullptr, 1, radius, mode);
    pad.begin(100, 100);
    pad.moveTo(100 + dx, 100 + dy);
    return pad;
}

TEST(StylusPad, DirectionsAndTies) {
    struct Case {
        int mode, dx, dy, direction;
    } cases[] = {
        {2, 7, -7, -1}, // inside the radius on both axes
        {2, 8, 0, 0},
        {2, 0, -8, 1},
        {2, -8, 0, 2},
        {2, 0, 8, 3},
        {2, 20, -20, 4},
        {2, -20, -20, 5},
        {2, -20, 20, 6},
        {2, 20, 20, 7},
        {2, 20, -5, 0}, // closer to the axis than to the diagonal
        // Four directions: an exact diagonal takes the lower-numbered axis.
        {1, 20, -20, 0},
        {1, -20, -20, 1},
        {1, -20, 20, 2},
        {1, 20, 20, 0},
        {1, 0, 20, 3},
        {1, -3, -20, 1},
        // Mode 0 has no directions at all.
        {0, 30, 3, -1},
        {0, 0, -20, -1},
        {0, -20, 20, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dragged(c.mode, c.dx, c.dy).computeDirection(), c.direction)
            << c.mode << " " << c.dx << "," << c.dy;
    }
}

TEST(StylusPad, SnapsTheCurrentPointOntoTheDirection) {
    StylusPad right = dragged(2, 30, 3);
    right.snap();
    EXPECT_EQ(right.direction, 0);
    EXPECT_EQ(right.currentY, 100);
    EXPECT_EQ(right.currentX, 130);

    StylusPad upRight = dragged(2, 20, -14);
    upRight.snap();
    EXPECT_EQ(upRight.direction, 4);
    EXPECT_EQ(upRight.currentX, 120);
    EXPECT_EQ(upRight.currentY, 80);

    StylusPad downLeft = dragged(2, -18, 20);
    downLeft.snap();
    EXPECT_EQ(downLeft.direction, 6);
    EXPECT_EQ(downLeft.currentX, 80);
    EXPECT_EQ(downLeft.currentY, 120);

    StylusPad downRight = dragged(2, 18, 20);
    downRight.snap();
    EXPECT_EQ(downRight.direction, 7);
    EXPECT_EQ(downRight.currentX, 120);
    EXPECT_EQ(downRight.currentY, 120);

    StylusPad none = dragged(0, 30, 3);
    none.snap();
    EXPECT_EQ(none.direction, -1);
    EXPECT_EQ(none.currentY, 103);
}

TEST(StylusPad, ArrowBits) {
    StylusPad pad = dragged(2, -20, -20);
    pad.direction = pad.computeDirection();
    // Pressing replaces the old arrows, so KEY_RIGHT is dropped, while bits that are not arrows
    // survive.
    EXPECT_EQ(pad.arrowBits(KEY_RIGHT | KEY_ACTION, true), KEY_UP | KEY_LEFT | KEY_ACTION);
    EXPECT_EQ(pad.arrowBits(KEY_UP | KEY_LEFT | KEY_ACTION, false), KEY_ACTION);
    StylusPad still = dragged(2, 2, 2);
    still.direction = still.computeDirection();
    EXPECT_EQ(still.arrowBits(KEY_DOWN, true), KEY_DOWN); // no direction: bits untouched
}

} // namespace
} // namespace qn
