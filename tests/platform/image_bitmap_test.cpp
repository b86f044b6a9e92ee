// Bitmap layout, pixel formats and the pixel operations in both depths.
#include "platform/host/host.h"
#include "platform/image/bitmap.h"
#include "tests/platform/test_host_options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace qn {
namespace {

// Fills every pixel with a colour that names its position.
void paintPositions(Bitmap& b) {
    // Steps of 8 keep neighbouring positions apart in RGB565, which drops the low three bits of
    // red and two of green. Pixel (5, 1) becomes 0x280840. The constant blue of 0x40 keeps even
    // pixel (0, 0) from being 0, so a copied pixel differs from an untouched one. Coordinates must
    // stay below 32, or x * 8 and y * 8 leave their channels.
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            b.setPixel(x, y, static_cast<uint32_t>((x * 8) << 16 | (y * 8) << 8 | 0x40));
        }
    }
}

// Works out the colour from the position instead of reading the pixel, and converts it to the
// depth of b so it can be compared with raw(). The formula must stay the same as in
// paintPositions.
uint32_t positionColour(const Bitmap& b, int x, int y) {
    return b.nativeColour(static_cast<uint32_t>((x * 8) << 16 | (y * 8) << 8 | 0x40));
}

// Returns the stored word with no conversion to 0xRRGGBB, so a 16-bit result is an RGB565 value.
// It does no range check of its own; callers pass coordinates inside the bitmap.
uint32_t raw(const Bitmap& b, int x, int y) {
    return b.bitsPerPixel == 16 ? b.row16(y)[x] : b.row32(y)[x];
}

TEST(BitmapLayout, StrideAndSizesFollowTheRowRule) {
    struct Case {
        int width, height, bits, stride;
    } cases[] = {{1, 1, 16, 4}, {2, 1, 16, 4}, {3, 2, 16, 8}, {5, 7, 32, 20}, {240, 320, 16, 480}};
    // Rows are padded to a multiple of four bytes: 3 pixels of 16 bits take 6 bytes and get a
    // stride of 8, while 5 pixels of 32 bits fill their 20 exactly.
    for (const Case& c : cases) {
        auto b = createBitmapOfDepth(c.width, c.height, c.bits);
        EXPECT_EQ(b->stride, c.stride) << c.width << "x" << c.height << "@" << c.bits;
        EXPECT_EQ(b->bytesPerPixel, c.bits / 8);
        EXPECT_EQ(b->imageSize, c.stride * c.height);
        // The offset is plain arithmetic with no clipping: for 3 x 2 at 16 bits it is 2 * 2 + 8 =
        // 12 bytes. In the 1 x 1 case the point lies outside, and only its address is compared.
        EXPECT_EQ(b->pixelAddress(2, 1) - b->pixels, 2 * (c.bits / 8) + c.stride);
        for (int i = 0; i < b->imageSize; ++i) {
            ASSERT_EQ(b->pixels[i], 0) << "pixels start as 0";
        }
    }
}

TEST(BitmapLayout, NegativeSizesAreTakenAsAbsoluteValues) {
    auto b = createBitmapOfDepth(-6, -3, 32);
    EXPECT_EQ(b->width, 6);
    EXPECT_EQ(b->height, 3);
    // The lowest int has no positive counterpart in an int, so no absolute width exists and the
    // result is an empty bitmap.
    auto impossible = createBitmapOfDepth(std::numeric_limits<int>::min(), 2, 32);
    EXPECT_TRUE(impossible->empty());
    // A zero size still gives an object that can be asked, not a null pointer.
    auto zero = createBitmapOfDepth(0, 0, 16);
    EXPECT_TRUE(zero->empty());
}

TEST(BitmapLayout, AttachedPixelsAreAViewWithTheirOwnStride) {
    // Three rows of 16 bytes: each holds 3 pixels of 4 bytes and 4 spare bytes, so the stride
    // differs from the 12 the width alone would give.
    std::vector<uint8_t> memory(3 * 16, 0);
    Bitmap view;
    view.attachPixels(memory.data(), 3, 3, 32, 16);
    ASSERT_FALSE(view.empty());
    view.setPixel(2, 1, 0x123456);
    // Pixel (2, 1) starts at 16 + 2 * 4 = byte 24. The word 0x00123456 lies there lowest byte
    // first, so blue comes at +0 and red at +2.
    EXPECT_EQ(memory[16 + 8], 0x56);
    EXPECT_EQ(memory[16 + 10], 0x12);
    // The vector still owns the memory, so release must let go of the view without freeing the
    // pixels.
    view.release();
    EXPECT_TRUE(view.empty());
    Bitmap tooNarrow;
    // A stride of 8 cannot hold the 12 bytes of a row, so the attach is refused and the bitmap
    // stays empty.
    tooNarrow.attachPixels(memory.data(), 3, 3, 32, 8);
    EXPECT_TRUE(tooNarrow.empty());
}

TEST(BitmapLayout, FollowsScreenTakesTheScreenDepth) {
    const int depth = screenDepth();
    EXPECT_TRUE(depth == 16 || depth == 32);
    EXPECT_EQ(screenDepth(), depth) << "asked once and remembered";
    // Only a bitmap that follows the screen takes its depth; the others are 32 bits whatever the
    // screen has.
    EXPECT_EQ(createBitmap(4, 4, true)->bitsPerPixel, depth);
    EXPECT_TRUE(createBitmap(4, 4, true)->followsScreen);
    EXPECT_EQ(createBitmap(4, 4, false)->bitsPerPixel, 32);
}

// The depth is asked of the host once per process, so each case runs in a fresh process (the
// threadsafe death-test style starts the test binary again) whose first host has that depth.
TEST(BitmapLayoutDeathTest, ScreenDepthIsTheHostScreensDepth) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int depth : {16, 32}) {
        // The host must be started before the first screenDepth() call, because that call fixes
        // the remembered answer. The child reports through its exit code, and std::_Exit ends it
        // at once without running destructors or exit handlers.
        EXPECT_EXIT(
            {
                HostOptions options = testHostOptions();
                options.depth = depth;
                startHost(options);
                const bool ok = screenDepth() == depth &&
                                createBitmap(4, 4, true)->bitsPerPixel == depth &&
                                createBitmap(4, 4, false)->bitsPerPixel == 32;
                std::_Exit(ok ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << "a host screen of " << depth << " bits";
    }
}

TEST(BitmapPixelFormat, Rgb565StoresTopBitsAndReadsBackWithLowBitsZero) {
    EXPECT_EQ(toRgb565(0xFFFFFF), 0xFFFF);
    EXPECT_EQ(toRgb565(0xFF0000), 0xF800);
    EXPECT_EQ(toRgb565(0x00FF00), 0x07E0);
    EXPECT_EQ(toRgb565(0x0000FF), 0x001F);
    // The fields are 2, 13 and 10, which pack to 0x11AA.
    EXPECT_EQ(toRgb565(0x123456), ((0x12 >> 3) << 11) | ((0x34 >> 2) << 5) | (0x56 >> 3));
    EXPECT_EQ(fromRgb565(0xFFFF), 0xF8FCF8u);
    auto b = createBitmapOfDepth(2, 2, 16);
    b->setPixel(1, 1, 0x8F4F2F);
    EXPECT_EQ(b->row16(1)[1], toRgb565(0x8F4F2F));
    // Red 0x8F loses three bits and reads 0x88, green 0x4F loses two and reads 0x4C, blue 0x2F
    // reads 0x28. The 32-bit bitmap below gives the same colour back unchanged.
    EXPECT_EQ(b->getPixel(1, 1), 0x884C28u);
    auto w = createBitmapOfDepth(2, 2, 32);
    w->setPixel(1, 0, 0x8F4F2F);
    EXPECT_EQ(w->row32(0)[1], 0x8F4F2Fu);
    EXPECT_EQ(w->getPixel(1, 0), 0x8F4F2Fu);
}

TEST(BitmapPixelFormat, AccessOutsideTheBitmapIsIgnored) {
    auto b = createBitmapOfDepth(2, 2, 32);
    // Without a range check, x = 2 in a row of two pixels would land on pixel (0, 1); the scan
    // below would find it there.
    b->setPixel(2, 0, 0xFFFFFF);
    b->setPixel(-1, 0, 0xFFFFFF);
    EXPECT_EQ(b->getPixel(0, 2), 0u);
    for (int i = 0; i < b->imageSize; ++i) {
        EXPECT_EQ(b->pixels[i], 0);
    }
}

class BitmapOpsTest : public testing::TestWithParam<int> {};
// Each TEST_P below runs once per depth, and GetParam() gives the bits per pixel.
INSTANTIATE_TEST_SUITE_P(ImageDepths, BitmapOpsTest, testing::Values(16, 32));

TEST_P(BitmapOpsTest, CopyRectWithNegativeDxStartsFurtherRightInTheSource) {
    auto src = createBitmapOfDepth(10, 6, GetParam());
    auto dst = createBitmapOfDepth(8, 8, GetParam());
    paintPositions(*src);
    // Three of the six columns fall left of the target, so the width shrinks to 3 and the source
    // start moves from 2 to 5. Target and source both start at row 1, so row numbers agree.
    copyRect(*dst, *src, -3, 1, 2, 1, 6, 4, NO_KEY);
    // Visible block: 3 columns from source column 5, rows 1..4 into rows 1..4.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x < 3 && y >= 1 && y < 5;
            EXPECT_EQ(raw(*dst, x, y), inside ? positionColour(*src, 5 + x, y) : 0u)
                << x << "," << y;
        }
    }
}

TEST_P(BitmapOpsTest, CopyRectClipsAtRightAndBottomAndUsesWholeSourceOnNegativeValues) {
    auto src = createBitmapOfDepth(4, 4, GetParam());
    auto dst = createBitmapOfDepth(6, 5, GetParam());
    paintPositions(*src);
    // The negative source x and the oversized 100 x 100 both come down to the 4 x 4 source, of
    // which 3 x 3 pixels fit right of column 3 and below row 2.
    copyRect(*dst, *src, 3, 2, -1, 0, 100, 100, NO_KEY);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 3 && y >= 2;
            EXPECT_EQ(raw(*dst, x, y), inside ? positionColour(*src, x - 3, y - 2) : 0u);
        }
    }
}

TEST_P(BitmapOpsTest, CopyRectDrawsNothingOutsideOrWhenEmpty) {
    auto src = createBitmapOfDepth(4, 4, GetParam());
    auto dst = createBitmapOfDepth(4, 4, GetParam());
    // The source is all white, so one wrongly copied pixel is enough to break the check for zero
    // bytes.
    drawRect(*src, 0xFFFFFF, -1, -1, -1, -1, true);
    struct Case {
        int dx, dy, w, h;
    } cases[] = {{4, 0, 2, 2},  {0, 4, 2, 2},  {-3, 0, 2, 2},
                 {0, -3, 2, 2}, {-2, 0, 2, 2}, {0, 0, 0, 2}};
    // The cases sit on the limits: x = 4 is the first column past the right edge, and x = -2 with
    // width 2 ends at column -1, just before the first visible one.
    for (const Case& c : cases) {
        copyRect(*dst, *src, c.dx, c.dy, 0, 0, c.w, c.h, NO_KEY);
    }
    for (int i = 0; i < dst->imageSize; ++i) {
        ASSERT_EQ(dst->pixels[i], 0);
    }
}

TEST_P(BitmapOpsTest, CopyRectNeverReadsPastTheSource) {
    auto src = createBitmapOfDepth(3, 3, GetParam());
    auto dst = createBitmapOfDepth(8, 8, GetParam());
    paintPositions(*src);
    // Only pixel (2, 2) remains from that start, so the 6 x 6 request shrinks to 1 x 1.
    copyRect(*dst, *src, 0, 0, 2, 2, 6, 6, NO_KEY);
    EXPECT_EQ(raw(*dst, 0, 0), positionColour(*src, 2, 2));
    EXPECT_EQ(raw(*dst, 1, 0), 0u);
    EXPECT_EQ(raw(*dst, 0, 1), 0u);
}

TEST_P(BitmapOpsTest, CopyRectLeavesOutKeyPixels) {
    auto src = createBitmapOfDepth(3, 1, GetParam());
    auto dst = createBitmapOfDepth(3, 1, GetParam());
    drawRect(*dst, 0x0000FF, -1, -1, -1, -1, true);
    src->setPixel(0, 0, 0xFF00FF);
    src->setPixel(1, 0, 0x00FF00);
    src->setPixel(2, 0, 0xFF00FF);
    // The four -1 values select the whole source. Target pixels under key pixels keep their blue.
    copyRect(*dst, *src, 0, 0, -1, -1, -1, -1, 0xFF00FF);
    EXPECT_EQ(dst->getPixel(0, 0), dst->getPixel(2, 0));
    EXPECT_EQ(raw(*dst, 0, 0), dst->nativeColour(0x0000FF));
    EXPECT_EQ(raw(*dst, 1, 0), dst->nativeColour(0x00FF00));
}

TEST(BitmapOpsKey, SixteenBitKeyAlsoHidesColoursDifferingOnlyInDroppedBits) {
    auto src = createBitmapOfDepth(2, 1, 16);
    auto dst = createBitmapOfDepth(4, 2, 16);
    src->setPixel(0, 0, 0xFC03FA); // magenta but for the low bits RGB565 drops
    src->setPixel(1, 0, 0x102030);
    // Both 0xFC03FA and the key 0xFF00FF become 0xF81F in RGB565, so the comparison on stored
    // words cannot tell them apart.
    copyRect(*dst, *src, 0, 0, -1, -1, -1, -1, 0xFF00FF);
    // Two source pixels spread over four columns of row 1: the hidden one covers columns 0 and 1,
    // the drawn one starts at column 2.
    copyScaled(*dst, *src, 0, 1, 4, 1, -1, -1, -1, -1, 0xFF00FF);
    EXPECT_EQ(dst->row16(0)[0], 0);
    EXPECT_EQ(dst->row16(0)[1], toRgb565(0x102030));
    EXPECT_EQ(dst->row16(1)[0], 0);
    EXPECT_EQ(dst->row16(1)[1], 0);
    EXPECT_EQ(dst->row16(1)[2], toRgb565(0x102030));
    // In 32 bits the key is the whole word: the near-magenta pixel is drawn.
    auto src32 = createBitmapOfDepth(1, 1, 32);
    auto dst32 = createBitmapOfDepth(1, 1, 32);
    src32->setPixel(0, 0, 0xFC03FA);
    copyRect(*dst32, *src32, 0, 0, -1, -1, -1, -1, 0xFF00FF);
    EXPECT_EQ(dst32->getPixel(0, 0), 0xFC03FAu);
}

TEST_P(BitmapOpsTest, CopyScaledRepeatsEverySourceColumnTwiceAtStep2048) {
    auto src = createBitmapOfDepth(10, 2, GetParam());
    auto dst = createBitmapOfDepth(20, 4, GetParam());
    paintPositions(*src);
    // The step is 10 * 4096 / 20 = 2048, half a source pixel, so target column 3 takes 6144 >> 12
    // = 1.
    copyScaled(*dst, *src, 0, 0, 20, 4, 0, 0, 10, 2, NO_KEY);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 20; ++x) {
            EXPECT_EQ(raw(*dst, x, y), positionColour(*src, x / 2, y / 2)) << x << "," << y;
        }
    }
}

TEST_P(BitmapOpsTest, CopyScaledUsesTruncatingTwelveBitSteps) {
    // 3 source columns onto 7: step = 3 * 4096 / 7 = 1755; column i takes (i * 1755) >> 12.
    auto src = createBitmapOfDepth(3, 1, GetParam());
    auto dst = createBitmapOfDepth(7, 1, GetParam());
    paintPositions(*src);
    // A source x of -1 selects the whole source, even though the width and height passed are 0.
    copyScaled(*dst, *src, 0, 0, 7, 1, -1, 0, 0, 0, NO_KEY);
    // Column 2 gives 3510 >> 12 = 0, column 3 gives 5265 >> 12 = 1 and column 6 gives 10530 >> 12
    // = 2. Rounding the step down keeps the last column inside the source.
    const int expected[7] = {0, 0, 0, 1, 1, 2, 2};
    for (int x = 0; x < 7; ++x) {
        EXPECT_EQ(raw(*dst, x, 0), positionColour(*src, expected[x], 0)) << x;
    }
}

TEST_P(BitmapOpsTest, CopyScaledClipsLeftAndTopBySourceSteps) {
    // 4 columns onto 8 at dx = -3: sx += 3 * 4 / 8 = 1, then (i * 2048) >> 12.
    auto src = createBitmapOfDepth(4, 4, GetParam());
    auto dst = createBitmapOfDepth(6, 6, GetParam());
    paintPositions(*src);
    // Clipping moves the start by whole source pixels and then counts from 0 again. Target column
    // 1 therefore shows source column 1, where the unclipped picture would have 4 * 2048 >> 12 =
    // 2. Rows work alike: 2 * 4 / 8 = 1.
    copyScaled(*dst, *src, -3, -2, 8, 8, 0, 0, 4, 4, NO_KEY);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(raw(*dst, x, y), positionColour(*src, 1 + x / 2, 1 + y / 2)) << x << "," << y;
        }
        EXPECT_EQ(raw(*dst, 5, y), 0u) << "visible width is dw + dx = 5";
    }
}

TEST_P(BitmapOpsTest, CopyScaledDrawsNothingForEmptyOrOutsideTargets) {
    auto src = createBitmapOfDepth(4, 4, GetParam());
    auto dst = createBitmapOfDepth(4, 4, GetParam());
    drawRect(*src, 0xFFFFFF, -1, -1, -1, -1, true);
    // A target width of 0 has to be caught before the step is worked out, since the step divides
    // by it.
    copyScaled(*dst, *src, 0, 0, 0, 4, -1, -1, -1, -1, NO_KEY);
    copyScaled(*dst, *src, 4, 0, 4, 4, -1, -1, -1, -1, NO_KEY);
    copyScaled(*dst, *src, -5, 0, 4, 4, -1, -1, -1, -1, NO_KEY);
    copyScaled(*dst, *src, 0, 0, 4, 4, 4, 0, 2, 2, NO_KEY); // source block outside the source
    for (int i = 0; i < dst->imageSize; ++i) {
        ASSERT_EQ(dst->pixels[i], 0);
    }
}

TEST_P(BitmapOpsTest, DrawRectFillsWholeBitmapAndClippedRectangles) {
    auto b = createBitmapOfDepth(5, 3, GetParam());
    // One negative size is enough to select the whole bitmap; the height of 7 is then of no
    // account.
    drawRect(*b, 0x336699, 0, 0, -1, 7, true);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            ASSERT_EQ(raw(*b, x, y), b->nativeColour(0x336699));
        }
    }
    auto c = createBitmapOfDepth(5, 4, GetParam());
    // Columns 3..12 and rows -1..1 are asked for; columns 3..4 and rows 0..1 are left after
    // clipping.
    drawRect(*c, 0xFFFFFF, 3, -1, 10, 3, true);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(raw(*c, x, y), (x >= 3 && y < 2) ? c->nativeColour(0xFFFFFF) : 0u);
        }
    }
}

TEST_P(BitmapOpsTest, DrawRectOutlineLeavesOutClippedEdges) {
    auto b = createBitmapOfDepth(6, 6, GetParam());
    const uint32_t white = b->nativeColour(0xFFFFFF);
    // Hangs over the left edge: columns -2..2, rows 1..4; no left column is drawn.
    drawRect(*b, 0xFFFFFF, -2, 1, 5, 4, false);
    // Column 0 stays empty in rows 2 and 3: a side that was cut off is not drawn again at the
    // bitmap's border.
    const char* expected[6] = {"......", "###...", "..#...", "..#...", "###...", "......"};
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(raw(*b, x, y), expected[y][x] == '#' ? white : 0u) << x << "," << y;
        }
    }
    auto c = createBitmapOfDepth(4, 4, GetParam());
    drawRect(*c, 0xFFFFFF, 1, 1, 10, 10, false); // right and bottom edges outside
    const char* expectedC[4] = {"....", ".###", ".#..", ".#.."};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(raw(*c, x, y), expectedC[y][x] == '#' ? white : 0u) << x << "," << y;
        }
    }
}

TEST_P(BitmapOpsTest, DrawRectIgnoresEmptyAndOutsideRectangles) {
    auto b = createBitmapOfDepth(4, 4, GetParam());
    drawRect(*b, 0xFFFFFF, 0, 0, 0, 3, true);
    drawRect(*b, 0xFFFFFF, 4, 0, 2, 2, true);
    drawRect(*b, 0xFFFFFF, -2, 0, 2, 2, false);
    // Here y + height does not fit in an int, so the rectangle has to be rejected without relying
    // on that sum.
    drawRect(*b, 0xFFFFFF, 0, std::numeric_limits<int>::max(), 2, 2, false);
    for (int i = 0; i < b->imageSize; ++i) {
        ASSERT_EQ(b->pixels[i], 0);
    }
}

TEST(BitmapColourEffect, ModulateMultipliesChannelsInBothDepths) {
    auto w = createBitmapOfDepth(2, 1, 32);
    w->setPixel(0, 0, 0xFF8040);
    w->setPixel(1, 0, 0x102030);
    // Dividing by 256 means a colour channel of 255 still darkens slightly: 0x80 becomes 0x7F.
    modulate(*w, 0x80FF40);
    // Each channel times the colour's over 256, rounded down: 255 * 128 -> 127, 128 * 255 ->
    // 127, 64 * 64 -> 16; then 16 * 128 -> 8, 32 * 255 -> 31, 48 * 64 -> 12.
    EXPECT_EQ(w->getPixel(0, 0), 0x7F7F10u);
    EXPECT_EQ(w->getPixel(1, 0), 0x081F0Cu);
    auto n = createBitmapOfDepth(1, 1, 16);
    // The word is written directly so that the fields are exactly 20, 40 and 10.
    n->row16(0)[0] = static_cast<uint16_t>((20 << 11) | (40 << 5) | 10);
    modulate(*n, 0x80FF40); // RGB565 16, 63, 8
    // Over the fields' own ranges: 20 * 16 / 32 -> 10, 40 * 63 / 64 -> 39, 10 * 8 / 32 -> 2.
    EXPECT_EQ(n->row16(0)[0], (10 << 11) | (39 << 5) | 2);
}

TEST(BitmapColourEffect, AddSaturatesPerChannel) {
    auto w = createBitmapOfDepth(3, 1, 32);
    w->setPixel(0, 0, 0xF0F0F0);
    w->setPixel(1, 0, 0x101010);
    w->setPixel(2, 0, 0x0101FF);
    // The dropped low bits leave room for the carry from the channel below. In the third pixel
    // blue 0xFF + 0x10 carries into green's lowest bit, giving 0x81.
    addColour(*w, 0x208010);
    // Lowest bits of red and green are dropped before the sum; overflowing channels give 255.
    EXPECT_EQ(w->getPixel(0, 0), 0xFFFFFFu) << "every channel overflows";
    EXPECT_EQ(w->getPixel(1, 0), 0x309020u);
    // Blue overflows into green's dropped low bit: blue 255, green 0x80 with that bit set.
    EXPECT_EQ(w->getPixel(2, 0), 0x2081FFu) << "blue overflow";
    for (int x = 0; x < 3; ++x) {
        // Red has no channel above it: in the first pixel 0xF0 + 0x20 carries into bit 24, which
        // must be cleared again.
        EXPECT_EQ(w->getPixel(x, 0) >> 24, 0u) << "the word stays 0x00RRGGBB";
    }
    auto n = createBitmapOfDepth(1, 1, 16);
    n->row16(0)[0] = static_cast<uint16_t>((30 << 11) | (10 << 5) | 31);
    addColour(*n, 0x208010); // RGB565 4, 32, 2
    // Red 30 + 4 and blue 31 + 2 exceed five bits and stop at 31; green 10 + 32 = 42 fits its six
    // bits.
    EXPECT_EQ(n->row16(0)[0], (31 << 11) | (42 << 5) | 31);
}

TEST(BitmapColourEffect, OtherModesChangeNothing) {
    auto w = createBitmapOfDepth(1, 1, 32);
    w->setPixel(0, 0, 0x123456);
    // The colours would show a wrong mode at once: multiplying by black gives black, and adding
    // white to this pixel gives white.
    colourEffect(*w, 3, 0x000000);
    colourEffect(*w, 0, 0xFFFFFF);
    EXPECT_EQ(w->getPixel(0, 0), 0x123456u);
}

TEST_P(BitmapOpsTest, RotateIntoTurnsTheTopRowIntoTheRightOrLeftColumn) {
    auto src = createBitmapOfDepth(3, 2, GetParam());
    paintPositions(*src);
    // The target must already have the source's sizes swapped, here 2 x 3 for 3 x 2, because
    // rotateInto does not resize it.
    auto cw = createBitmapOfDepth(2, 3, GetParam());
    auto ccw = createBitmapOfDepth(2, 3, GetParam());
    rotateInto(*cw, *src, true);
    rotateInto(*ccw, *src, false);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 2; ++x) {
            // Clockwise, target (1, 2) reads source (2, 0): the right column runs down along the
            // top row. Counter-clockwise, target (0, 2) reads source (0, 0), so the left column
            // runs up along it.
            EXPECT_EQ(raw(*cw, x, y), raw(*src, y, 2 - 1 - x));
            EXPECT_EQ(raw(*ccw, x, y), raw(*src, 3 - 1 - y, x));
        }
    }
    // Source top row (y = 0) is the clockwise right column and the counter-clockwise left one.
    EXPECT_EQ(raw(*cw, 1, 0), raw(*src, 0, 0));
    EXPECT_EQ(raw(*ccw, 0, 2), raw(*src, 0, 0));
    auto wrong = createBitmapOfDepth(3, 2, GetParam());
    rotateInto(*wrong, *src, true);
    // Each painted source pixel has a blue part and is not 0, so a 0 here shows that nothing was
    // copied.
    EXPECT_EQ(raw(*wrong, 0, 0), 0u) << "sizes that do not match are left alone";
}

} // namespace
} // namespace qn
