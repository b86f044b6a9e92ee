// Copies from a bitmap into a drawing context, and the bitmap's own lazily made context.
#include "platform/draw/drawing_context.h"
#include "platform/image/bitmap.h"

#include <gtest/gtest.h>

namespace qn {
namespace {

// The four colours stay distinct at both depths, so each pixel tells where it came from. In 16
// bits white reads back as 0xF8FCF8, so tests compare with the source's getPixel and not with
// these constants.
std::unique_ptr<Bitmap> twoByTwo(int depth) {
    auto b = createBitmapOfDepth(2, 2, depth);
    b->setPixel(0, 0, 0xFF0000);
    b->setPixel(1, 0, 0x00FF00);
    b->setPixel(0, 1, 0x0000FF);
    b->setPixel(1, 1, 0xFFFFFF);
    return b;
}

TEST(BitmapDevice, DrawingContextIsMadeWhenFirstAskedAndKept) {
    auto b = createBitmapOfDepth(4, 4, 16);
    // Asking whether there is a context must not create one.
    EXPECT_FALSE(b->hasDrawingContext());
    DrawingContext& context = b->drawingContext();
    EXPECT_TRUE(b->hasDrawingContext());
    EXPECT_EQ(&b->drawingContext(), &context);
    EXPECT_EQ(&context.bitmap(), b.get());
}

TEST(BitmapDevice, BlitCopiesTheWholeBitmapSizeFromTheSourceCorner) {
    for (int depth : {16, 32}) {
        auto src = twoByTwo(depth);
        auto dst = createBitmapOfDepth(4, 4, depth);
        blitToDevice(*src, dst->drawingContext(), 1, 2, ROP_SRCCOPY, 1, 0);
        // Source from (1, 0): only its right column exists there.
        EXPECT_EQ(dst->getPixel(1, 2), src->getPixel(1, 0)) << depth;
        EXPECT_EQ(dst->getPixel(1, 3), src->getPixel(1, 1)) << depth;
        // The pixels to the left of and above the target corner stay untouched.
        EXPECT_EQ(dst->getPixel(0, 2), 0u);
        EXPECT_EQ(dst->getPixel(1, 1), 0u);
    }
}

TEST(BitmapDevice, StretchWithANegativeSourceValueUsesTheWholeBitmap) {
    for (int depth : {16, 32}) {
        auto src = twoByTwo(depth);
        auto dst = createBitmapOfDepth(4, 4, depth);
        // The -1 as source width makes the whole bitmap the source, and the 5 beside it is
        // ignored. Two columns stretched onto four give x / 2.
        stretchToDevice(*src, dst->drawingContext(), 0, 0, 4, 4, ROP_SRCCOPY, 0, 0, -1, 5);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                EXPECT_EQ(dst->getPixel(x, y), src->getPixel(x / 2, y / 2)) << depth;
            }
        }
    }
}

TEST(BitmapDevice, EmptyBitmapsCopyNothing) {
    Bitmap empty;
    auto dst = createBitmapOfDepth(2, 2, 32);
    blitToDevice(empty, dst->drawingContext(), 0, 0, ROP_SRCCOPY, 0, 0);
    stretchToDevice(empty, dst->drawingContext(), 0, 0, 2, 2, ROP_SRCCOPY, -1, -1, -1, -1);
    EXPECT_EQ(dst->getPixel(0, 0), 0u);
    // Copying from an empty bitmap must return before it asks that bitmap for a context, as there
    // are no pixels to attach one to.
    EXPECT_FALSE(empty.hasDrawingContext());
}

} // namespace
} // namespace qn
