/*
 * Checks sprites first by their own state, then by the pixels they leave in a bitmap, and last
 * through a scene that owns them and paints them. Sprites hold plain pointers to textures and
 * fonts that the tests own, so those objects have to outlive the drawing. Bitmaps here are 16 bits
 * deep, so a colour reads back with its low bits gone: 0xFF0000 as 0xF80000 and 0x00FF00 as
 * 0x00FC00. A scene paints only after a view with a target bitmap is attached to its painter.
 */
#include "engine/font/bitmap_font.h"
#include "engine/scene/scene_sprite.h"
#include "engine/scene/sprite.h"
#include "engine/texture/texture.h"
#include "platform/draw/drawing_context.h"
#include "platform/image/bitmap.h"

#include <gtest/gtest.h>

namespace qn {
namespace {

// Reads back unchanged from a 16-bit bitmap, since 0x80 has none of the low bits that depth drops,
// so untouched pixels can be compared with it directly.
constexpr uint32_t GREY = 0x808080;

// Builds a 16-bit texture by asking the callback for the colour of every pixel. The caller keeps
// ownership and passes sprites only the raw pointer.
std::unique_ptr<Texture> picture(int w, int h, const std::function<uint32_t(int, int)>& colour) {
    auto texture = std::make_unique<Texture>();
    texture->createBlank(w, h, 0, false, 16);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            texture->bitmap()->setPixel(x, y, colour(x, y));
        }
    }
    return texture;
}

// Gives every test a fresh grey target, so a pixel that still reads GREY was not visibly changed
// by the sprite.
class SpriteDraw : public ::testing::Test {
protected:
    void SetUp() override {
        target = createBitmapOfDepth(16, 16, 16);
        drawRect(*target, GREY, -1, -1, -1, -1, true);
    }
    Sprite at(int w, int h) {
        Sprite s;
        s.width = w;
        s.height = h;
        return s;
    }
    std::unique_ptr<Bitmap> target;
};

// Each escape is replaced by as many characters as it took: backslash and n become \n\r, and ^c
// becomes a colon and a space. In the third text the first backslash does not protect the second,
// so three characters stay three. A null pointer leaves the previous text in place.
TEST(SpriteText, EscapesKeepTheLength) {
    Sprite s;
    s.setText(L"a\\nb");
    EXPECT_EQ(s.getText(), std::wstring(L"a\n\rb"));
    s.setText(L"x^cy");
    EXPECT_EQ(s.getText(), L"x: y");
    s.setText(L"\\\\n");
    EXPECT_EQ(s.getText(), L"\\\n\r");
    s.setText(static_cast<const wchar_t*>(nullptr));
    EXPECT_EQ(s.getText(), L"\\\n\r");
}

// The capacity counts the terminator: 8 characters need 9, and the initial 5 hold 4 characters.
// Shorter text keeps the larger buffer unless the second argument forces an exact fit, as with
// "ab" and 3.
TEST(SpriteText, CapacityGrowsOnlyWhenNeededOrForced) {
    Sprite s;
    EXPECT_EQ(s.textCapacity(), 5);
    s.setText(L"abcd");
    EXPECT_EQ(s.textCapacity(), 5);
    s.setText(L"abcdefgh");
    EXPECT_EQ(s.textCapacity(), 9);
    s.setText(L"ab");
    EXPECT_EQ(s.textCapacity(), 9);
    s.setText(L"ab", true);
    EXPECT_EQ(s.textCapacity(), 3);
    std::wstring longText(100000, L'x');
    s.setText(longText);
    EXPECT_EQ(s.getText().size(), longText.size());
}

TEST(SpritePictures, AttachAndClone) {
    auto tex = picture(40, 20, [](int, int) { return 0u; });
    Sprite s;
    // With no normal picture given, the size comes from the bright one. The height of 5 set here
    // is replaced by 20 just as the unset width is replaced by 40.
    s.width = -1;
    s.height = 5;
    s.attachPictures(nullptr, tex.get(), nullptr, -1, 0, 0, 0);
    EXPECT_EQ(s.width, 40);
    EXPECT_EQ(s.height, 20);
    EXPECT_EQ(s.clipW, 40);
    EXPECT_EQ(s.clipX, 0);
    EXPECT_EQ(s.bright, tex.get());
    s.guiParameter = L"grp";
    s.setTextFont(L"Serif");
    s.setText(L"hi");
    s.status = 3;
    s.name = L"n";
    // The clone points to the same texture as the original, so the texture must outlive both. The
    // GUI parameter and the text font are not carried over and come back empty.
    auto copy = s.clone();
    EXPECT_EQ(copy->name, L"n");
    EXPECT_EQ(copy->status, 3);
    EXPECT_EQ(copy->bright, tex.get());
    EXPECT_EQ(copy->getText(), L"hi");
    EXPECT_EQ(copy->guiParameter, L"");
    EXPECT_EQ(copy->getTextFont(), L"");
    // Without any picture there is no size to take over, so even a negative width stays as it was.
    Sprite none;
    none.width = -3;
    none.attachPictures(nullptr, nullptr, nullptr, 1, 1, 1, 1);
    EXPECT_EQ(none.width, -3);
}

// Status 0 fills with color, status 1 with brightColor and status 2 not at all. The 4 x 4 sprite
// at (2, 2) covers pixels 2 to 5, so (6, 6) is the first one diagonally outside.
TEST_F(SpriteDraw, FillsOnlyForStatusZeroAndOne) {
    Sprite s = at(4, 4);
    s.color = 0xFF0000;
    s.brightColor = 0x0000FF;
    s.draw(*target, 2, 2, 0.0f, 1);
    EXPECT_EQ(target->getPixel(2, 2), 0xF80000u);
    EXPECT_EQ(target->getPixel(6, 6), GREY);
    s.status = 1;
    s.draw(*target, 8, 8, 0.0f, 1);
    EXPECT_EQ(target->getPixel(8, 8), 0x0000F8u);
    s.status = 2;
    s.draw(*target, 0, 8, 0.0f, 1);
    EXPECT_EQ(target->getPixel(0, 8), GREY);
}

// The unset size must suppress the frame as well as the fill, which is why both colours are set
// here.
TEST_F(SpriteDraw, UnsetSizeFillsNothing) {
    Sprite s = at(-9999, -9999);
    s.color = 0xFF0000;
    s.frame = 0x00FF00;
    s.draw(*target, 2, 2, 0.0f, 1);
    EXPECT_EQ(target->getPixel(8, 8), GREY);
    EXPECT_EQ(target->getPixel(0, 0), GREY);
}

// The sprite covers 5 to 8, so its outline runs one pixel outside, at 4 and 9. With no fill colour
// set, the inside stays grey.
TEST_F(SpriteDraw, FrameOutlineAroundTheSprite) {
    Sprite s = at(4, 4);
    s.frame = 0x00FF00;
    s.draw(*target, 5, 5, 0.0f, 1);
    EXPECT_EQ(target->getPixel(4, 4), 0x00FC00u);
    EXPECT_EQ(target->getPixel(9, 9), 0x00FC00u);
    EXPECT_EQ(target->getPixel(5, 5), GREY);
    EXPECT_EQ(target->getPixel(10, 10), GREY);
}

// Status 2 suppresses only the colour fill, not the picture.
TEST_F(SpriteDraw, StatusTwoStillDrawsItsBrightPicture) {
    auto bright = picture(2, 2, [](int, int) { return 0x0000F8u; });
    Sprite s = at(2, 2);
    s.color = 0xFF0000;
    s.attachPictures(nullptr, bright.get(), nullptr, -1, -1, -1, -1);
    s.status = 2;
    s.draw(*target, 0, 0, 0.0f, 1);
    EXPECT_EQ(target->getPixel(1, 1), 0x0000F8u);
}

TEST_F(SpriteDraw, ClipEqualToSizeCopiesOneWiderStretches) {
    auto tex = picture(4, 1, [](int x, int) { return x % 2 ? 0xF80000u : 0x0000F8u; });
    Sprite s = at(4, 1);
    // The -1 arguments make the clip the whole 4 x 1 picture. Widening the sprite later leaves
    // that clip alone, so the second draw has to stretch: target pixel 5 shows picture pixel 2.
    s.attachPictures(tex.get(), nullptr, nullptr, -1, -1, -1, -1);
    s.draw(*target, 0, 0, 0.0f, 1);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(target->getPixel(x, 0), tex->bitmap()->getPixel(x, 0)) << x;
    }
    s.width = 8; // twice as wide: every pixel doubled
    s.draw(*target, 0, 1, 0.0f, 1);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(target->getPixel(x, 1), tex->bitmap()->getPixel(x / 2, 0)) << x;
    }
}

TEST_F(SpriteDraw, MaskAndPictureCombine) {
    // Mask black where opaque (left half), white elsewhere; picture black where transparent.
    auto mask = picture(4, 1, [](int x, int) { return x < 2 ? 0u : 0xFFFFFFu; });
    // The expected result equals the target ANDed with the mask, then ORed with the picture. Pixel
    // 0 gives grey & 0 | red = red, and pixel 2 gives grey & white | black = grey.
    auto pic = picture(4, 1, [](int x, int) { return x < 2 ? 0xF80000u : 0u; });
    Sprite s = at(4, 1);
    s.attachPictures(pic.get(), nullptr, mask.get(), -1, -1, -1, -1);
    s.draw(*target, 0, 0, 0.0f, 1);
    EXPECT_EQ(target->getPixel(0, 0), 0xF80000u);
    EXPECT_EQ(target->getPixel(1, 0), 0xF80000u);
    EXPECT_EQ(target->getPixel(2, 0), GREY);
    EXPECT_EQ(target->getPixel(3, 0), GREY);
}

TEST_F(SpriteDraw, TransparentPictureLeavesItsKeyOut) {
    auto pic = picture(4, 1, [](int x, int) { return x == 1 ? 0xF800F8u : 0x00FC00u; });
    pic->bitmap()->transparent = true;
    // The key differs from the stored pixel 0xF800F8 in the low bits only, so it has to match
    // after reduction to 16 bits.
    pic->bitmap()->keyColour = 0xFF00FF;
    Sprite s = at(4, 1);
    s.attachPictures(pic.get(), nullptr, nullptr, -1, -1, -1, -1);
    s.draw(*target, 0, 0, 0.0f, 1);
    EXPECT_EQ(target->getPixel(0, 0), 0x00FC00u);
    EXPECT_EQ(target->getPixel(1, 0), GREY);
}

TEST_F(SpriteDraw, BitmapFontTextAtSixteenWhenSizeIsZero) {
    auto cells = createBitmapOfDepth(4 * 16, 4 * 6, 16);
    // All cells are solid red, so the test does not depend on which cell the letter selects. Each
    // cell is 4 x 4 and is enlarged to 16 x 16, covering (1, 0) to (16, 15).
    drawRect(*cells, 0xF80000, -1, -1, -1, -1, true);
    BitmapFont font(std::move(cells), 16, 6, 1, 32, 0);
    auto big = createBitmapOfDepth(40, 40, 16);
    Sprite s = at(30, 30);
    s.textSize = 0;
    s.textFormatted = false;
    s.bitmapFontNormal = &font;
    s.setText(L"A");
    s.draw(*big, 0, 0, 0.0f, 1);
    EXPECT_EQ(big->getPixel(1, 0), 0xF80000u); // drawn at (x + 1, y)
    EXPECT_EQ(big->getPixel(16, 15), 0xF80000u);
    EXPECT_EQ(big->getPixel(17, 16), 0u);
    EXPECT_EQ(big->getPixel(0, 0), 0u);
}

// Without a bitmap font the label is the platform's text: one line from (x + offset + 1, y +
// offset) when not formatted, else wrapped and aligned in the rectangle from x + offset + 1 to
// x + offset + width - 2. Each case is compared with the same text drawn there directly.
TEST(SpriteLabel, PlatformTextLandsWhereTheSpriteSays) {
    struct Case {
        bool formatted;
        int alignment;
        unsigned format;
    };
    const Case cases[] = {{false, ALIGN_LEFT, 0},
                          {true, ALIGN_LEFT, TEXT_WORD_WRAP},
                          {true, ALIGN_CENTER, TEXT_WORD_WRAP | TEXT_CENTRE},
                          {true, ALIGN_RIGHT, TEXT_WORD_WRAP | TEXT_RIGHT}};
    for (const Case& c : cases) {
        // Adding 10 for formatted text keeps the two left-aligned cases apart in a failure
        // message.
        SCOPED_TRACE(c.alignment + (c.formatted ? 10 : 0));
        auto drawn = createBitmapOfDepth(80, 40, 16);
        auto expected = createBitmapOfDepth(80, 40, 16);
        for (Bitmap* b : {drawn.get(), expected.get()}) {
            drawRect(*b, GREY, -1, -1, -1, -1, true);
        }
        Sprite s;
        s.width = 60;
        s.height = 30;
        s.textOffsetX = 3;
        s.textOffsetY = 2;
        s.textColor = 0xFFFFFF;
        s.textFormatted = c.formatted;
        s.textAlignment = c.alignment;
        s.setText(L"Hj");
        s.draw(*drawn, 4, 5, 0.0f, 1);

        DrawingContext& dc = expected->drawingContext();
        // The sprite is given no font or size, so this must match its defaults for the pixels to
        // agree.
        dc.selectFont(createFont(16, 400, false, false, nullptr));
        dc.setTextColour(0xFFFFFF);
        // An opaque background would paint over the grey around the letters.
        dc.setBackgroundMode(BackgroundMode::Transparent);
        const int tx = 4 + 3, ty = 5 + 2;
        // With x = 4, offset 3 and width 60, tx is 7 and the rectangle runs from 8 to 65.
        if (c.formatted) {
            dc.drawTextInRect(Rect{tx + 1, ty, tx + 60 - 2, ty + 30}, L"Hj", c.format);
        } else {
            dc.drawText(tx + 1, ty, L"Hj");
        }
        // Two blank bitmaps would also compare equal, so the inked pixels are counted.
        int inked = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 80; ++x) {
                inked += expected->getPixel(x, y) != GREY ? 1 : 0;
                ASSERT_EQ(drawn->getPixel(x, y), expected->getPixel(x, y)) << x << ", " << y;
            }
        }
        EXPECT_GT(inked, 10); // the text was really drawn
    }
}

TEST(SceneNodes, RemoveNodeHandsItBackAlive) {
    SceneSprite scene;
    // The scene takes ownership of the node. The 100-character name below is cut to NODE_NAME_MAX.
    scene.addNode(L"a", std::make_unique<Sprite>());
    scene.addNode(std::wstring(100, L'n'), std::make_unique<Sprite>());
    EXPECT_EQ(scene.nodeAt(1)->name.size(), NODE_NAME_MAX);
    // Ownership returns to the caller here, so the node stays valid after the scene has forgotten
    // it. Removing the same name again gives null.
    std::unique_ptr<Node> taken = scene.removeNode(L"a");
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->name, L"a");
    EXPECT_EQ(scene.findNode(L"a"), nullptr);
    EXPECT_EQ(scene.nodeCount(), 1);
    EXPECT_EQ(scene.removeNode(L"a"), nullptr);
}

TEST(SceneNodes, PainterDrawsBackgroundAndVisibleSpritesInOrder) {
    auto back = createBitmapOfDepth(10, 10, 16);
    SceneSprite scene;
    scene.x = 2;
    scene.y = 2;
    scene.width = 6;
    scene.height = 6;
    scene.bkgColor = 0x0000FF;
    auto first = std::make_unique<Sprite>();
    first->width = first->height = 2;
    first->color = 0xFF0000;
    auto second = std::make_unique<Sprite>();
    // Sprite positions are relative to the scene, so this one covers back-buffer columns 3 and 4
    // and overlaps the first sprite in column 3.
    second->x = 1;
    second->width = second->height = 2;
    second->color = 0x00FF00;
    auto hidden = std::make_unique<Sprite>();
    // Large enough to cover the whole scene in white, so the blue read at (5, 5) proves it was
    // skipped.
    hidden->width = hidden->height = 6;
    hidden->color = 0xFFFFFF;
    hidden->visible = false;
    scene.addNode(L"first", std::move(first));
    scene.addNode(L"second", std::move(second));
    scene.addNode(L"hidden", std::move(hidden));
    scene.paint(0.1f); // no view yet: nothing
    EXPECT_EQ(back->getPixel(2, 2), 0u);
    SceneView view{2, 2, 6, 6, back.get()};
    scene.painter()->attachView(view);
    scene.paint(0.1f);
    EXPECT_EQ(scene.painter()->frameCounter(), 1u);
    // The counter stays at 1 after a paint with zero elapsed time, and the earlier paint without a
    // view did not count either.
    scene.paint(0.0f);
    EXPECT_EQ(scene.painter()->frameCounter(), 1u);
    EXPECT_EQ(back->getPixel(1, 1), 0u);
    EXPECT_EQ(back->getPixel(7, 7), 0x0000F8u);
    EXPECT_EQ(back->getPixel(2, 2), 0xF80000u);
    EXPECT_EQ(back->getPixel(3, 2), 0x00FC00u); // the later sprite is on top
    EXPECT_EQ(back->getPixel(5, 5), 0x0000F8u);
}

} // namespace
} // namespace qn
