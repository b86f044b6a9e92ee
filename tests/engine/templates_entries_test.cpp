// tests/engine/templates_entries_test.cpp - what template entries leave on the canvas, checked
// by what they do: the fonts a sprite draws its text with, the mask's own size, a paint message
// drawing the page, and a destroyed canvas letting its stylus pad go
#include "engine/font/bitmap_font.h"
#include "engine/scene/group2d.h"
#include "engine/scene/sprite.h"
#include "engine/texture/texture.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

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
    writeBmp("lit.bmp", 5, 3, [](int, int) { return 0xFFFF00u; });
    writeBmp("mask.bmp", 5, 3, [](int, int) { return 0x808080u; });
    ASSERT_TRUE(load("s=type:SceneSprite\n"
                     "a=type:Sprite, container:s, texture:pic.bmp, bright:lit.bmp, "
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

// "number:1" makes one node named with its index, as every numbered entry's first copy is.
TEST_F(TemplateEntries, NumberedEntriesNameTheirCopiesFromZero) {
    struct Case {
        const char* number;
        std::vector<const wchar_t*> present, absent;
    } cases[] = {{"", {L"a"}, {L"a0"}},
                 {", number:1", {L"a0"}, {L"a", L"a1"}},
                 {", number:3", {L"a0", L"a1", L"a2"}, {L"a", L"a3"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        ASSERT_TRUE(load(std::string("s=type:SceneSprite\na=type:Sprite, container:s, width:4, "
                                     "height:4") +
                         c.number + "\n"));
        for (const wchar_t* name : c.present)
            EXPECT_NE(sprite(name), nullptr);
        for (const wchar_t* name : c.absent)
            EXPECT_EQ(sprite(name), nullptr);
    }
}

// A quad's picture that is not a power of two is padded, not scaled: its pixels stay exact in
// the top-left corner of the next power of two.
TEST_F(TemplateEntries, QuadPicturesArePaddedToAPowerOfTwo) {
    writeBmp("odd.bmp", 6, 3, [](int x, int y) { return 0x200000u * (x + 1) + 0x40u * (y + 1); });
    ASSERT_TRUE(load("flat=type:Scene2D\n"
                     "q=type:Group2D, container:flat, texture:odd.bmp\n"));
    auto* quad = static_cast<Group2D*>(canvas().findNode(L"q"));
    ASSERT_NE(quad, nullptr);
    Texture* t = quad->materials()[0]->texture;
    ASSERT_NE(t, nullptr);
    const Bitmap& b = *t->bitmap();
    EXPECT_EQ(b.width, 8);
    EXPECT_EQ(b.height, 4);
    auto exact = createBitmapOfDepth(1, 1, b.bitsPerPixel);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) {
            exact->setPixel(0, 0, 0x200000u * (x + 1) + 0x40u * (y + 1));
            EXPECT_EQ(b.getPixel(x, y), exact->getPixel(0, 0)) << x << ", " << y;
        }
}

// Keys left out of a sprite or scene entry draw as their defaults: no frame around a filled
// sprite, label text 16 pixels high, and a scene's background picture at its own size (no
// power-of-two padding) stretched over the scene.
TEST_F(TemplateEntries, UnsetKeysDrawTheirDefaults) {
    writeBmp("cells.bmp", 64, 24, [](int, int) { return 0xFF0000u; }); // 4 x 4 cells, all red
    writeBmp("back.bmp", 3, 2, [](int x, int y) { return 0x400000u * (x + 1) + 0x80u * y; });
    ASSERT_TRUE(load("s=type:SceneSprite\n"
                     "f=type:BitmapFont, bitmap:cells.bmp, columns:16, rows:6\n"
                     "filled=type:Sprite, container:s, x:10, y:10, width:4, height:4, "
                     "color:(0;0;255)\n"
                     "label=type:Sprite, container:s, x:40, y:10, width:40, height:40, text:A, "
                     "BitmapFontNormal:f\n"
                     "pic=type:SceneSprite, x:100, y:200, width:6, height:4, "
                     "bkgTexture:back.bmp\n"));
    canvas().draw(true);
    Bitmap& page = *canvas().backBufferBitmap();
    EXPECT_EQ(page.getPixel(10, 10), 0x0000F8u);
    for (const auto& [x, y] : {std::pair{9, 9}, {14, 14}, {9, 12}, {12, 14}})
        EXPECT_EQ(page.getPixel(x, y), 0u) << x << ", " << y; // no outline
    // The label's cell is drawn 16 x 16 from (41, 10).
    EXPECT_EQ(page.getPixel(41, 10), 0xF80000u);
    EXPECT_EQ(page.getPixel(56, 25), 0xF80000u);
    EXPECT_EQ(page.getPixel(57, 25), 0u);
    EXPECT_EQ(page.getPixel(56, 26), 0u);
    // Scene pixel (x, y) shows picture pixel (x * 3 / 6, y * 2 / 4).
    auto exact = createBitmapOfDepth(1, 1, page.bitsPerPixel);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            exact->setPixel(0, 0, 0x400000u * (x / 2 + 1) + 0x80u * (y / 2));
            EXPECT_EQ(page.getPixel(100 + x, 200 + y), exact->getPixel(0, 0)) << x << ", " << y;
        }
    EXPECT_EQ(page.getPixel(106, 200), 0u);
    EXPECT_EQ(page.getPixel(100, 204), 0u);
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
