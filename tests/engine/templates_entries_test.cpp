// tests/engine/templates_entries_test.cpp - what template entries leave on the canvas, checked
// by what they do: the fonts a sprite draws its text with, the mask's own size, a paint message
// drawing the page, and a destroyed canvas letting its stylus pad go
#include "engine/font/bitmap_font.h"
#include "engine/scene/sprite.h"
#include "engine/texture/texture.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>

namespace qn::test {
namespace {

class TemplateEntries : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        makeCanvas();
    }
    bool load(const std::string& text) {
        write("page.properties", text);
        return canvas().loadTemplate(folder(), L"page.properties", true);
    }
    Sprite* sprite(const wchar_t* name) {
        Node* node = canvas().findNode(name);
        return node && node->kind == NODE_SPRITE ? static_cast<Sprite*>(node) : nullptr;
    }
};

// A status 0 sprite writes with its normal font, status 1 with its bright one.
TEST_F(TemplateEntries, SpriteTextUsesTheNamedBitmapFonts) {
    writeBmp("red.bmp", 32, 24, [](int, int) { return 0xFF0000u; });
    writeBmp("blue.bmp", 32, 24, [](int, int) { return 0x0000FFu; });
    ASSERT_TRUE(load("s=type:SceneSprite\n"
                     "dim=type:BitmapFont, bitmap:red.bmp, columns:16, rows:6\n"
                     "lit=type:BitmapFont, bitmap:blue.bmp, columns:16, rows:6\n"
                     "a=type:Sprite, container:s, x:10, y:10, width:60, height:20, text:AB, "
                     "textSize:4, status:0, BitmapFontNormal:dim, BitmapFontBright:lit\n"
                     "b=type:Sprite, container:s, x:10, y:40, width:60, height:20, text:AB, "
                     "textSize:4, status:1, BitmapFontNormal:dim, BitmapFontBright:lit\n"));
    EXPECT_EQ(sprite(L"a")->bitmapFontNormal, canvas().getBitmapFont(L"dim"));
    EXPECT_EQ(sprite(L"a")->bitmapFontBright, canvas().getBitmapFont(L"lit"));
    canvas().draw(true);
    Bitmap& page = *canvas().backBufferBitmap();
    auto count = [&](int top, std::uint32_t colour) {
        int n = 0;
        for (int y = top; y < top + 20; ++y)
            for (int x = 10; x < 70; ++x)
                n += page.getPixel(x, y) == colour ? 1 : 0;
        return n;
    };
    EXPECT_GT(count(10, 0xF80000u), 0);
    EXPECT_EQ(count(10, 0x0000F8u), 0);
    EXPECT_GT(count(40, 0x0000F8u), 0);
    EXPECT_EQ(count(40, 0xF80000u), 0);
}

// A sprite's mask keeps the picture's own size (no power-of-two resizing), as its texture does.
TEST_F(TemplateEntries, SpritePicturesKeepTheirOwnSizes) {
    writeBmp("pic.bmp", 5, 3, [](int, int) { return 0xFFFFFFu; });
    writeBmp("mask.bmp", 5, 3, [](int, int) { return 0x808080u; });
    ASSERT_TRUE(load("s=type:SceneSprite\n"
                     "a=type:Sprite, container:s, texture:pic.bmp, bright:pic.bmp, "
                     "mask:mask.bmp\n"));
    Sprite* a = sprite(L"a");
    ASSERT_NE(a, nullptr);
    for (Texture* t : {a->texture, a->bright, a->mask}) {
        ASSERT_NE(t, nullptr);
        ASSERT_NE(t->bitmap(), nullptr);
        EXPECT_EQ(t->bitmap()->width, 5);
        EXPECT_EQ(t->bitmap()->height, 3);
    }
    EXPECT_EQ(a->width, 5);
    EXPECT_EQ(a->height, 3);
}

// A paint message from the window system draws the page again, as a forced draw does.
TEST_F(TemplateEntries, APaintMessageDrawsThePage) {
    writeBmp("pic.bmp", 8, 8, [](int x, int) { return x < 4 ? 0x00FF00u : 0x0000FFu; });
    ASSERT_TRUE(load("s=type:SceneSprite\n"
                     "a=type:Sprite, container:s, x:100, y:150, texture:pic.bmp\n"));
    Bitmap& page = *canvas().backBufferBitmap();
    drawRect(page, 0xFF0000, -1, -1, -1, -1, true);
    canvas().onPaint(nullptr);
    const std::uint32_t painted[2] = {page.getPixel(101, 151), page.getPixel(106, 151)};
    EXPECT_EQ(painted[0], 0x00FC00u);
    EXPECT_EQ(painted[1], 0x0000F8u);
}

// A destroyed canvas lets its stylus pad go with the rest of its content.
TEST_F(TemplateEntries, DestroyingTheCanvasDropsItsStylusPad) {
    canvas().enableStylusPad(1, 10, 1);
    ASSERT_NE(canvas().stylusPad(), nullptr);
    canvas().onDestroyed();
    EXPECT_EQ(canvas().stylusPad(), nullptr);
}

} // namespace
} // namespace qn::test
