#include "engine/scene/group2d.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/texture/texture.h"
#include "engine_test_support.h"
#include "tools/writers/gif_writer.h"

#include <gtest/gtest.h>

namespace qn::test {
namespace {

// A looping two-frame 2 x 2 GIF: red, then blue, 0.1 s each.
std::vector<uint8_t> twoFrameGif() {
    std::vector<writers::GifFrame> frames(2);
    for (uint8_t i = 0; i < 2; ++i) {
        frames[i].image = {2, 2, std::vector<uint8_t>(4, i)};
        frames[i].delayCentiseconds = 10;
    }
    return writers::encodeGif(2, 2, {0xFF0000, 0x0000FF}, frames, true);
}

class AnimationTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        makeCanvas();
        write("anim.gif", twoFrameGif());
        write("a.properties", "gui=type:SceneSprite\n"
                              "one=type:Sprite, container:gui, texture:anim.gif\n"
                              "two=type:Sprite, container:gui, texture:anim.gif, x:4\n"
                              "still=type:Sprite, container:gui, texture:anim.gif, x:8, "
                              "animationEnabled:0\n");
    }
    uint32_t pixel(int x) { return canvas().backBufferBitmap()->getPixel(x, 0); }
    // The picture shows its second frame after 0.2 s and loops back after 0.2 s more, however
    // many of the scene's nodes draw it (drawn at `first` and `second`).
    void advancesOncePerPainterFrame(Scene& scene, int first, int second) {
        scene.paint(0.2f);
        EXPECT_EQ(pixel(first), 0x0000F8u);
        EXPECT_EQ(pixel(second), 0x0000F8u); // drawn by a second node, not advanced again
        scene.paint(0.0f);                   // no time passes: the frame counter stays
        EXPECT_EQ(pixel(second), 0x0000F8u);
        scene.paint(0.2f);
        EXPECT_EQ(pixel(first), 0xF80000u); // looped back to the first frame
        EXPECT_EQ(pixel(second), 0xF80000u);
    }
};

TEST_F(AnimationTest, SharedPictureAdvancesOncePerPainterFrame) {
    ASSERT_TRUE(canvas().loadTemplate(folder(), L"a.properties", true));
    Texture* texture = static_cast<Sprite*>(canvas().findNode(L"one"))->texture;
    ASSERT_NE(texture, nullptr);
    // Both frames must decode: a decoder that lost one would otherwise pass this test unseen.
    ASSERT_EQ(texture->frameCount, 2);
    // The last entry switched animation off for the shared picture.
    EXPECT_FALSE(texture->animationEnabled);
    texture->animationEnabled = true;
    advancesOncePerPainterFrame(*canvas().findScene(L"gui"), 0, 4);
}

TEST_F(AnimationTest, QuadGroupsAdvanceTheirSharedPictureOncePerFrame) {
    // Two 2 x 2 rectangles of one picture in an 8 x 2 view: centred at x 3..4, the second
    // moved 2 units right to x 5..6.
    write("q.properties", "flat=type:Scene2D, width:8, height:2\n"
                          "one=type:Group2D, container:flat, texture:anim.gif\n"
                          "two=type:Group2D, container:flat, texture:anim.gif\n");
    ASSERT_TRUE(canvas().loadTemplate(folder(), L"q.properties", true));
    static_cast<Group2D*>(canvas().findNode(L"two"))->matrix.setTranslation(2.0f, 0.0f);
    Scene& flat = *canvas().findScene(L"flat");
    flat.paint(0.0f);
    EXPECT_EQ(pixel(3), 0xF80000u);
    EXPECT_EQ(pixel(6), 0xF80000u);
    advancesOncePerPainterFrame(flat, 3, 6);
}

} // namespace
} // namespace qn::test
