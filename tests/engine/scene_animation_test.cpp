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
    Scene* gui = canvas().findScene(L"gui");
    gui->paint(0.2f);
    EXPECT_EQ(pixel(0), 0x0000F8u);
    EXPECT_EQ(pixel(4), 0x0000F8u); // drawn by a second sprite, not advanced again
    gui->paint(0.0f);               // no time passes: the frame counter stays
    EXPECT_EQ(pixel(4), 0x0000F8u);
    gui->paint(0.2f);
    EXPECT_EQ(pixel(0), 0xF80000u); // looped back to the first frame
    EXPECT_EQ(pixel(4), 0xF80000u);
}

} // namespace
} // namespace qn::test
