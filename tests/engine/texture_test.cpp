// Textures: power-of-two sizing by padding or scaling, animation, copies and the cache.
#include "engine/texture/texture.h"
#include "tests/platform/image_fixtures.h"

#include <gtest/gtest.h>

namespace qn {
namespace {

using imagetest::BmpSpec;
using imagetest::GifFrameSpec;
using imagetest::GifSpec;
using imagetest::ImageFolder;

// Gives neighbouring pixels different colours so that a shifted or wrongly scaled picture is
// noticed. The channels stay within 8 bits for x below 128 and y below 64, which covers the
// pictures compared here.
uint32_t pattern(int x, int y) {
    return static_cast<uint32_t>((x * 2) << 16 | (y * 4) << 8 | ((x + y) & 0xFF));
}

// Returns the full path of the written file, which the tests pass to load or split into folder and
// name for the cache.
std::wstring writeBmp(const ImageFolder& folder, const std::string& name, int w, int h) {
    BmpSpec picture;
    picture.width = w;
    picture.height = h;
    picture.pixel = pattern;
    return folder.write(name, imagetest::makeBmp(picture));
}

// A GIF with one full-screen frame per delay (hundredths); frame i is filled with colour i.
std::wstring writeGif(const ImageFolder& folder, const std::string& name,
                      const std::vector<int>& delays, int w = 4, int h = 4) {
    GifSpec picture;
    picture.width = w;
    picture.height = h;
    // Frame i uses colour index i, so the table's eight entries allow at most eight delays.
    picture.globalTable = {0x100000, 0x200000, 0x300000, 0x400000,
                           0x500000, 0x600000, 0x700000, 0x800000};
    for (size_t i = 0; i < delays.size(); ++i) {
        GifFrameSpec f;
        f.width = w;
        f.height = h;
        // Three bits address exactly the eight table entries; a larger table would need a larger
        // code size.
        f.minimumCodeSize = 3;
        f.control = true;
        f.delay = delays[i];
        f.indices.assign(static_cast<size_t>(w * h), static_cast<uint8_t>(i));
        picture.frames.push_back(f);
    }
    return folder.write(name, imagetest::makeGif(picture));
}

TEST(TextureSizing, ExponentsPadUpOrGoToTheNearestWithTiesDown) {
    // The nearest exponent is decided by distance: 96 lies midway between 64 and 128 and goes down
    // to 6, while 97 goes up to 7. Sizes 0 and 1 both give exponent 0.
    struct Case {
        int size, padded, nearest;
    } cases[] = {{0, 0, 0},  {1, 0, 0},   {2, 1, 1},   {3, 2, 1},      {5, 3, 2},
                 {6, 3, 2},  {7, 3, 3},   {60, 6, 6},  {64, 6, 6},     {96, 7, 6},
                 {97, 7, 7}, {100, 7, 7}, {200, 8, 8}, {16384, 14, 14}};
    for (const Case& c : cases) {
        EXPECT_EQ(Texture::paddedExponent(c.size), c.padded) << c.size;
        EXPECT_EQ(Texture::nearestExponent(c.size), c.nearest) << c.size;
    }
}

TEST(TextureSizing, PaddingKeepsThePictureInTheTopLeftCorner) {
    ImageFolder folder;
    Texture t;
    // The first flag asks for power-of-two sides and the second chooses padding instead of
    // scaling; the last argument is the bit depth.
    ASSERT_TRUE(t.load(writeBmp(folder, "pic.bmp", 100, 60), true, true, 32));
    // width and height describe the stored bitmap, while sourceWidth and sourceHeight keep the
    // size of the picture in the file.
    EXPECT_EQ(t.width, 128);
    EXPECT_EQ(t.height, 64);
    EXPECT_EQ(t.sourceWidth, 100);
    EXPECT_EQ(t.sourceHeight, 60);
    EXPECT_EQ(t.widthExponent, 7);
    EXPECT_EQ(t.heightExponent, 6);
    const Bitmap& b = *t.currentBitmap();
    ASSERT_EQ(b.width, 128);
    ASSERT_EQ(b.height, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) {
            // Pixels right of column 99 or below row 59 must be black, and those inside must be
            // unscaled.
            ASSERT_EQ(b.getPixel(x, y), x < 100 && y < 60 ? pattern(x, y) : 0u) << x << "," << y;
        }
    }
}

TEST(TextureSizing, ScalingFillsTheNearestPowersOfTwo) {
    ImageFolder folder;
    Texture t;
    ASSERT_TRUE(t.load(writeBmp(folder, "pic.bmp", 100, 60), true, false, 32));
    EXPECT_EQ(t.width, 128);
    EXPECT_EQ(t.height, 64);
    const Bitmap& b = *t.currentBitmap();
    // Steps are in 1/4096 of a source pixel: 100 * 4096 / 128 = 3200. The last column, 127, reads
    // (127 * 3200) >> 12 = 99, so sampling ends on the last source pixel.
    const int stepX = 100 * 4096 / 128;
    const int stepY = 60 * 4096 / 64;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) {
            ASSERT_EQ(b.getPixel(x, y), pattern((x * stepX) >> 12, (y * stepY) >> 12));
        }
    }
}

TEST(TextureSizing, TieOf96GoesDownAndPowersOfTwoStayUntouched) {
    ImageFolder folder;
    Texture tie;
    ASSERT_TRUE(tie.load(writeBmp(folder, "tie.bmp", 96, 96), true, false, 16));
    EXPECT_EQ(tie.width, 64);
    EXPECT_EQ(tie.height, 64);
    EXPECT_EQ(tie.currentBitmap()->bitsPerPixel, 16);
    Texture padded;
    // The same 96 by 96 picture goes up to 128 when padded, because padding may not lose pixels,
    // whereas scaling took it down to 64.
    ASSERT_TRUE(padded.load(writeBmp(folder, "tie.bmp", 96, 96), true, true, 16));
    EXPECT_EQ(padded.width, 128);

    Texture exact;
    const std::wstring path = writeBmp(folder, "exact.bmp", 64, 64);
    ASSERT_TRUE(exact.load(path, true, false, 32));
    EXPECT_EQ(exact.width, 64);
    EXPECT_EQ(exact.widthExponent, 6);
    EXPECT_EQ(exact.heightExponent, 6);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(exact.currentBitmap()->getPixel(x, y), pattern(x, y));
        }
    }
    Texture plain;
    ASSERT_TRUE(plain.load(writeBmp(folder, "odd.bmp", 100, 60), false, false, 32));
    EXPECT_EQ(plain.width, 100);
    // Exponents are set only when power-of-two sizing was asked for; otherwise they stay 0 and say
    // nothing about the width.
    EXPECT_EQ(plain.widthExponent, 0);
}

TEST(TextureLoad, NameIsTheTextAfterTheLastSeparator) {
    ImageFolder folder;
    Texture t;
    t.load(writeBmp(folder, "name.bmp", 2, 2), false, false, 32);
    EXPECT_EQ(t.name, L"name.bmp");
    Texture missing;
    EXPECT_FALSE(missing.load(L"a/b\\c/d.bmp", false, false, 32));
    EXPECT_EQ(missing.name, L"c/d.bmp") << "the last '\\' is taken before any '/'";
    // A failed load still leaves the name, one frame and an empty bitmap, so callers can ask for
    // the current bitmap without getting null.
    EXPECT_EQ(missing.frameCount, 1);
    ASSERT_NE(missing.currentBitmap(), nullptr);
    EXPECT_TRUE(missing.currentBitmap()->empty());
}

TEST(TextureAnimation, GifFramesAdvanceByTheirDisplayTimes) {
    ImageFolder folder;
    Texture t;
    // Delays are hundredths of a second, so the display times are 0.10, 0.20 and 0 seconds.
    ASSERT_TRUE(t.load(writeGif(folder, "anim.gif", {10, 20, 0}), false, false, 32));
    EXPECT_EQ(t.frameCount, 3);
    EXPECT_TRUE(t.animationEnabled);
    EXPECT_TRUE(t.loop);
    EXPECT_EQ(t.currentFrame, 0);
    EXPECT_EQ(t.currentBitmap()->getPixel(0, 0), 0x100000u);
    t.animate(0.05f);
    EXPECT_EQ(t.currentFrame, 0);
    t.animate(0.06f); // 0.11 s exceeds 0.10 s
    EXPECT_EQ(t.currentFrame, 1);
    // The timer restarts at zero on a frame change; the 0.01 seconds left over are not carried
    // into the next frame.
    EXPECT_FLOAT_EQ(t.timeInFrame, 0.0f);
    EXPECT_EQ(t.currentBitmap()->getPixel(0, 0), 0x200000u);
    t.animate(0.15f);
    EXPECT_EQ(t.currentFrame, 1);
    // 0.15 + 0.06 = 0.21 exceeds the second frame's 0.20. The elapsed time has to be greater than
    // the display time, not merely equal.
    t.animate(0.06f);
    EXPECT_EQ(t.currentFrame, 2);
    t.animate(0.0f); // a zero step does not pass a zero display time
    EXPECT_EQ(t.currentFrame, 2);
    t.animate(0.001f);
    EXPECT_EQ(t.currentFrame, 0) << "loops to the first frame";
    t.animate(-1.0f);
    EXPECT_EQ(t.currentFrame, 1) << "a negative step advances at once";
}

TEST(TextureAnimation, WithoutLoopTheLastFrameStays) {
    ImageFolder folder;
    Texture t;
    ASSERT_TRUE(t.load(writeGif(folder, "anim.gif", {0, 0, 0}), false, false, 32));
    t.loop = false;
    // Ten steps would end on frame 1 if the three frames looped, so frame 2 shows that the
    // animation stopped at its end.
    for (int i = 0; i < 10; ++i) {
        t.animate(-1.0f);
    }
    EXPECT_EQ(t.currentFrame, 2);
}

TEST(TextureAnimation, AnimateOnceStepsOncePerPainterFrameAndOnlyWhenEnabled) {
    ImageFolder folder;
    Texture t;
    ASSERT_TRUE(t.load(writeGif(folder, "anim.gif", {0, 0, 0}), false, false, 32));
    // The second argument is the painter's frame number. A repeated number is ignored, so a
    // texture used by several sprites in one frame does not run faster.
    t.animateOnce(0.1f, 1);
    t.animateOnce(0.1f, 1); // drawn again in the same painter frame
    EXPECT_EQ(t.currentFrame, 1);
    t.animateOnce(0.1f, 2);
    EXPECT_EQ(t.currentFrame, 2);
    t.animationEnabled = false;
    t.animateOnce(0.1f, 3);
    EXPECT_EQ(t.currentFrame, 2);
}

TEST(TextureAnimation, SetFrameClampsAndStillPicturesStayOnFrameZero) {
    ImageFolder folder;
    Texture t;
    ASSERT_TRUE(t.load(writeGif(folder, "five.gif", {1, 1, 1, 1, 1}), false, false, 16));
    ASSERT_EQ(t.frameCount, 5);
    t.setFrame(-3);
    EXPECT_EQ(t.currentFrame, 0);
    // Out-of-range frames go to the nearest valid one: -3 to 0 and 9 to 4.
    t.setFrame(9);
    EXPECT_EQ(t.currentFrame, 4);
    EXPECT_EQ(t.currentBitmap(), t.frame(4));
    t.setFrame(2);
    EXPECT_EQ(t.currentFrame, 2);

    Texture still;
    // A GIF with a single frame counts as a still picture although it has a delay, so animation
    // and looping are both off.
    ASSERT_TRUE(still.load(writeGif(folder, "one.gif", {5}), false, false, 16));
    EXPECT_EQ(still.frameCount, 1);
    EXPECT_FALSE(still.animationEnabled);
    EXPECT_FALSE(still.loop);
    still.setFrame(3);
    EXPECT_EQ(still.currentFrame, 0);
    // A negative step would move an animation on at once, which makes it the strictest check for a
    // still picture.
    still.animate(-1.0f);
    EXPECT_EQ(still.currentFrame, 0);
}

TEST(TextureAnimation, ResizingAnAnimationResizesEveryFrameAndKeepsTheirTimes) {
    ImageFolder folder;
    Texture t;
    // 6 by 5 pads to 8 by 8 with the picture in columns 0 to 5 and rows 0 to 4, so (5, 4) is its
    // last pixel and (6, 4) is padding.
    ASSERT_TRUE(t.load(writeGif(folder, "anim.gif", {10, 30}, 6, 5), true, true, 32));
    EXPECT_EQ(t.width, 8);
    EXPECT_EQ(t.height, 8);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(t.frame(i)->width, 8);
        EXPECT_EQ(t.frame(i)->getPixel(5, 4), 0x100000u * static_cast<uint32_t>(i + 1));
        EXPECT_EQ(t.frame(i)->getPixel(6, 4), 0u);
    }
    // Resizing builds new bitmaps, so the display time has to be carried over to them: 30
    // hundredths are 0.3 seconds.
    EXPECT_FLOAT_EQ(t.frame(1)->frameTime, 0.3f);
}

TEST(TextureCopy, DeepCopyHasItsOwnPixelsAndTheSameAttributes) {
    ImageFolder folder;
    Texture t;
    ASSERT_TRUE(t.load(writeGif(folder, "anim.gif", {10, 30}), true, false, 16));
    // The key is set on the second frame only, so the copy must take these attributes frame by
    // frame.
    t.frame(1)->transparent = true;
    t.frame(1)->keyColour = 0xFF00FF;
    t.setFrame(1);
    auto c = t.copy();
    EXPECT_EQ(c->frameCount, 2);
    EXPECT_EQ(c->name, L"anim.gif");
    EXPECT_EQ(c->width, t.width);
    EXPECT_EQ(c->widthExponent, t.widthExponent);
    EXPECT_EQ(c->currentFrame, 1);
    EXPECT_TRUE(c->frame(1)->transparent);
    EXPECT_EQ(c->frame(1)->keyColour, 0xFF00FFu);
    EXPECT_FLOAT_EQ(c->frame(1)->frameTime, 0.3f);
    EXPECT_EQ(c->frame(1)->bitsPerPixel, 16);
    EXPECT_NE(c->frame(0), t.frame(0));
    // The original is changed after the copy was made; if the two shared pixels, the copy would
    // now show white.
    t.frame(0)->setPixel(0, 0, 0xFFFFFF);
    EXPECT_EQ(c->frame(0)->getPixel(0, 0), fromRgb565(toRgb565(0x100000)));
}

TEST(TextureBlank, BlankTexturesAreFilledAndScaledToPowersOfTwo) {
    Texture t;
    t.createBlank(100, 60, 0x336699, true, 32);
    EXPECT_EQ(t.width, 128);
    EXPECT_EQ(t.height, 64);
    EXPECT_EQ(t.sourceWidth, 100);
    EXPECT_EQ(t.frameCount, 1);
    // The far corner lies outside the requested 100 by 60, so this shows that the fill reaches the
    // enlarged area too.
    EXPECT_EQ(t.currentBitmap()->getPixel(127, 63), 0x336699u);
    Texture plain;
    plain.createBlank(10, 6, 0x336699, false, 16);
    EXPECT_EQ(plain.width, 10);
    // Reads the stored 16-bit value directly instead of converting it back as getPixel does.
    EXPECT_EQ(plain.currentBitmap()->row16(5)[9], toRgb565(0x336699));
}

TEST(TextureCache, SecondLoadOfANameReturnsTheFirstTextureWhateverTheFlags) {
    ImageFolder folder;
    const std::wstring path = writeGif(folder, "a.gif", {10, 10}, 6, 6);
    // The folder is taken without its trailing separator here and passed with one in the second
    // load, so both forms must lead to the same entry.
    const std::wstring dir = path.substr(0, path.rfind(L'\\'));
    TextureCache cache;
    cache.bitsPerPixel = 32;
    Texture* first = cache.load(dir, L"a.gif", true, false);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(cache.wasPresent());
    EXPECT_EQ(first->width, 4) << "6 is as near 4 as 8: the tie goes down";
    // The cache looks textures up by name alone. This call asks for no resizing but gets the
    // texture already scaled to 4, so the flags of the first load decide for later users.
    Texture* second = cache.load(dir + L"\\", L"a.gif", false, false);
    EXPECT_EQ(second, first);
    EXPECT_TRUE(cache.wasPresent());
    EXPECT_EQ(second->width, 4);
    EXPECT_EQ(cache.size(), 1);
    EXPECT_EQ(cache.find(L"a.gif"), first);
}

TEST(TextureCache, NoneNamesReleaseAndClear) {
    ImageFolder folder;
    const std::wstring path = writeBmp(folder, "b.bmp", 4, 4);
    const std::wstring dir = path.substr(0, path.rfind(L'\\') + 1);
    writeBmp(folder, "c.bmp", 2, 2);
    TextureCache cache;
    // nullptr selects the pointer overload and means no picture: the result is null and nothing is
    // stored.
    EXPECT_EQ(cache.load(dir, nullptr, false, false), nullptr);
    EXPECT_EQ(cache.size(), 0);
    Texture* b = cache.load(dir, L"b.bmp", false, false);
    Texture* c = cache.load(dir, std::wstring(L"c.bmp"), false, false);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(b->width, 4);
    EXPECT_EQ(c->width, 2);
    Texture outsider;
    // Only textures held by the cache can be released; an unknown one, or one already released,
    // gives false and leaves the rest in place.
    EXPECT_FALSE(cache.release(&outsider));
    EXPECT_TRUE(cache.release(b));
    EXPECT_FALSE(cache.release(b));
    EXPECT_EQ(cache.size(), 1);
    EXPECT_EQ(cache.find(L"b.bmp"), nullptr);
    // Releasing b must not move or replace c, because callers keep the raw pointer that load
    // returned.
    EXPECT_EQ(cache.find(L"c.bmp"), c);
    cache.clear();
    EXPECT_EQ(cache.size(), 0);
    EXPECT_EQ(cache.find(L"c.bmp"), nullptr);
}

} // namespace
} // namespace qn
