/*
 * Checks how a canvas builds a frame and gets it to the window: scenes are drawn into a 16-bit
 * back buffer, and present copies that buffer, turned if need be, to the host's screen bitmap.
 * Tests about drawing read the back buffer through pixel(), those about presenting and fades read
 * the screen bitmap. Colours come back cut to 5-6-5, so 0xFF0000 is read as 0xF80000. The other
 * tests cover the idle handler, activation, saving a template and the state left after the canvas
 * is destroyed.
 */
#include "engine/canvas/fade_transition.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_sprite.h"
#include "engine/scene/sprite.h"
#include "engine/texture/texture.h"
#include "engine_test_support.h"
#include "platform/system/system.h"

#include <gtest/gtest.h>

namespace qn::test {
namespace {

class CanvasTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        makeCanvas();
    }
    // A sprite scene with one filled sprite.
    SceneSprite& addFilledScene(const std::wstring& name, uint32_t colour, bool buffered) {
        // The scene covers 10 to 29 on both axes and its 4 x 4 sprite sits in the corner, so
        // canvas pixel (10, 10) shows the sprite while (20, 20) is inside the scene but beside the
        // sprite.
        auto scene = std::make_unique<SceneSprite>();
        scene->x = 10;
        scene->y = 10;
        scene->width = 20;
        scene->height = 20;
        scene->buffered = buffered;
        scene->transparentColor = 0;
        auto sprite = std::make_unique<Sprite>();
        sprite->width = 4;
        sprite->height = 4;
        sprite->color = static_cast<int>(colour);
        scene->addNode(L"s", std::move(sprite));
        // Taken before the move, which leaves the local pointer empty. The canvas owns the scene
        // from then on, so the reference is good only while the scene stays in it.
        SceneSprite& ref = *scene;
        canvas().addScene(name, std::move(scene));
        return ref;
    }
    uint32_t pixel(int x, int y) { return canvas().backBufferBitmap()->getPixel(x, y); }
};

TEST_F(CanvasTest, ConstructionAndBackBuffer) {
    EXPECT_EQ(canvas().className(), L"CANVAS");
    EXPECT_EQ(canvas().style(), WS_CHILD | WS_VISIBLE);
    EXPECT_FALSE(canvas().isRunning());
    ASSERT_NE(canvas().backBufferBitmap(), nullptr);
    EXPECT_EQ(canvas().backBufferBitmap()->width, 240);
    EXPECT_EQ(canvas().backBufferBitmap()->height, 320);
    EXPECT_EQ(canvas().paintTarget(), canvas().backBufferBitmap());
    canvas().setOrientation(2);
    EXPECT_EQ(canvas().backBufferBitmap()->width, 320);
    ASSERT_NE(canvas().physicalBitmap(), nullptr);
    EXPECT_EQ(canvas().physicalBitmap()->width, 240);
}

TEST_F(CanvasTest, FrameRunsTheHooksInOrder) {
    canvas().frameTimer().mode = FrameTimer::MODE_FIXED;
    canvas().frameTimer().targetFrameRate = 10;
    // Three frames 100 ms apart fill the 200 ms period once, so exactly one report is expected,
    // with 100 ms left over.
    canvas().frameTimer().measurementPeriod = 200;
    canvas().setRunning(true);
    EXPECT_EQ(getIdleHandler() != nullptr, true);
    for (int i = 0; i < 3; ++i) {
        sleepFor(100);
        canvas().runFrame();
    }
    ASSERT_EQ(canvas().updates.size(), 3u);
    EXPECT_FLOAT_EQ(canvas().updates[0], 0.1f);
    EXPECT_EQ(canvas().afterDraws, canvas().updates);
    ASSERT_EQ(canvas().frameRates.size(), 1u);
    EXPECT_FLOAT_EQ(canvas().frameRates[0], 0.2f);
    canvas().setRunning(false);
    EXPECT_EQ(getIdleHandler(), nullptr);
}

TEST_F(CanvasTest, IdleHandlerHandOver) {
    struct Other : IdleHandler {
        void idle(const Message&, Window*) override {}
    } other;
    setIdleHandler(&other);
    TestCanvas second;
    // Starting a canvas puts its own handler in place and remembers the one it displaced; stopping
    // puts that one back.
    second.setRunning(true);
    EXPECT_NE(getIdleHandler(), &other);
    second.setRunning(false);
    EXPECT_EQ(getIdleHandler(), &other);
    // other lives only in this test, so the global handler must not point at it after the return.
    setIdleHandler(nullptr);
}

TEST_F(CanvasTest, ScenesAreDrawnInListOrder) {
    addFilledScene(L"under", 0xFF0000, false);
    addFilledScene(L"over", 0x0000FF, false);
    canvas().draw(true);
    EXPECT_EQ(pixel(10, 10), 0x0000F8u);
    EXPECT_FLOAT_EQ(canvas().frameSeconds(), -1.0f);
    EXPECT_EQ(canvas().findScene(L"under")->name, L"under");
    // Both scenes hold a node s; the search gives the first in list order, under, although over is
    // painted on top of it.
    EXPECT_EQ(canvas().findSceneOfNode(L"s"), canvas().findScene(L"under"));
    EXPECT_EQ(canvas().findNode(L"s"), canvas().findScene(L"under")->nodeAt(0));
}

TEST_F(CanvasTest, StaticRedrawWhileRunningSkipsLiveScenes) {
    SceneSprite& live = addFilledScene(L"live", 0xFF0000, false);
    canvas().setRunning(true);
    // Scenes without a buffer are left to the running frames, so this static redraw paints nothing
    // and the pixel stays black.
    canvas().draw(true);
    EXPECT_EQ(pixel(10, 10), 0u);
    canvas().draw(false); // a running canvas draws a whole frame
    EXPECT_EQ(pixel(10, 10), 0xF80000u);
    EXPECT_EQ(canvas().updates.size(), 1u);
    static_cast<Sprite*>(live.nodeAt(0))->color = 0x00FF00;
    canvas().setRunning(false);
    canvas().draw(true);
    EXPECT_EQ(pixel(10, 10), 0x00FC00u);
}

TEST_F(CanvasTest, BufferedScenesAreCopiedLeavingTheirTransparentColour) {
    // Grey 0x80 survives 5-6-5 unchanged (16 << 3 and 32 << 2 are both 128), so a pixel the scene
    // leaves alone can be compared exactly.
    drawRect(*canvas().backBufferBitmap(), 0x808080, -1, -1, -1, -1, true);
    SceneSprite& buffered = addFilledScene(L"buf", 0xFF0000, true);
    canvas().runFrame();
    EXPECT_EQ(pixel(10, 10), 0xF80000u);
    EXPECT_EQ(pixel(20, 20), 0x808080u); // the buffer's colour 0 was left out
    // Frames copy the buffer as it is; only a static redraw renders it again.
    static_cast<Sprite*>(buffered.nodeAt(0))->color = 0x0000FF;
    canvas().runFrame();
    EXPECT_EQ(pixel(10, 10), 0xF80000u);
    canvas().draw(true);
    EXPECT_EQ(pixel(10, 10), 0x0000F8u);
}

TEST_F(CanvasTest, PresentCopiesToTheWindow) {
    addFilledScene(L"a", 0xFF0000, false);
    canvas().redrawNow();
    Bitmap& screen = host().screenBitmap();
    EXPECT_EQ(screen.getPixel(10, 10), 0xF80000u);
    EXPECT_EQ(screen.getPixel(9, 9), 0u);
}

TEST_F(CanvasTest, PresentTurnsARotatedPicture) {
    canvas().setOrientation(1);
    drawRect(*canvas().backBufferBitmap(), 0xFF0000, 0, 0, 1, 1, true);
    canvas().present(nullptr);
    Bitmap& screen = host().screenBitmap();
    // Counter-clockwise: the logical top-left corner lands at the window's bottom-left.
    EXPECT_EQ(screen.getPixel(0, 319), 0xF80000u);
    EXPECT_EQ(screen.getPixel(0, 0), 0u);
    // Logical (x, 0) goes to window (0, 319 - x), so the top right corner at x 319 is the window's
    // top left pixel.
    drawRect(*canvas().backBufferBitmap(), 0x0000FF, 319, 0, 1, 1, true);
    Rect corner{300, 0, 400, 1}; // clamped to the logical bitmap
    canvas().present(&corner);
    EXPECT_EQ(screen.getPixel(0, 0), 0x0000F8u);
}

TEST_F(CanvasTest, FadeOverlayBlendsTowardItsColour) {
    auto b16 = createBitmapOfDepth(2, 1, 16);
    b16->setPixel(0, 0, 0xF8FCF8);
    // A level of 256 would reach the colour. Each 5- or 6-bit part is mixed on its own and rounded
    // down: half of 31 is 15.5, kept as 15, which reads back as 15 << 3 = 0x78.
    FadeOverlay::blend(*b16, 0x000000, 128);
    EXPECT_EQ(b16->getPixel(0, 0), 0x787C78u); // 31 -> 15, 63 -> 31
    FadeOverlay::blend(*b16, 0x000000, 0);
    EXPECT_EQ(b16->getPixel(0, 0), 0x787C78u);
    FadeOverlay::blend(*b16, 0x000000, 320); // past the colour: held at it
    EXPECT_EQ(b16->getPixel(0, 0), 0u);
    FadeOverlay::blend(*b16, 0xFF8040, 128); // the colour reduced to 5-6-5 first: 31, 32, 8
    EXPECT_EQ(b16->getPixel(0, 0), 0x784020u);
    auto b32 = createBitmapOfDepth(1, 1, 32);
    b32->setPixel(0, 0, 0x102030);
    // At 32 bits full bytes are mixed: 0x10 becomes 16 + (239 * 64 >> 8) = 16 + 59 = 75, or 0x4B.
    FadeOverlay::blend(*b32, 0xFFFFFF, 64);
    EXPECT_EQ(b32->getPixel(0, 0), 0x4B5763u); // c + (255 - c) * 64 >> 8
}

TEST_F(CanvasTest, FadeTransitionSteps) {
    addFilledScene(L"a", 0xFFFFFF, false);
    uint32_t start = getTickCount();
    // 0.05 s at 10 steps a second is half a step, which is cut to zero.
    FadeTransition none(0.05f, 10);
    canvas().playTransition(none, false, true); // zero steps: nothing
    EXPECT_EQ(getTickCount(), start);
    FadeTransition half(0.5f, 10);
    canvas().playTransition(half, false, true);
    // Six steps of 100 ms each, ending at full black.
    EXPECT_GE(getTickCount() - start, 600u);
    EXPECT_EQ(host().screenBitmap().getPixel(10, 10), 0u);
    // The last argument is false here and the scene is still redrawn: white comes back to a screen
    // left black.
    canvas().playTransition(half, true, false); // reverse always redraws, ending clear
    EXPECT_EQ(host().screenBitmap().getPixel(10, 10), 0xF8FCF8u);
}

TEST_F(CanvasTest, ActivationPausesAndResumes) {
    canvas().setRunning(true);
    // Losing activation stops the canvas and notes that it was running; regaining it restarts only
    // a canvas stopped in this way, so the one stopped by hand below stays stopped.
    canvas().onActivateApp(false);
    EXPECT_FALSE(canvas().isRunning());
    canvas().onActivateApp(true);
    EXPECT_TRUE(canvas().isRunning());
    canvas().setRunning(false);
    canvas().onActivateApp(false);
    canvas().onActivateApp(true);
    EXPECT_FALSE(canvas().isRunning());
}

TEST_F(CanvasTest, SaveTemplateWarnsWhenItCannotWrite) {
    write("t.properties", "a=type:Nothing, status:0\n");
    ASSERT_TRUE(canvas().loadTemplate(folder(), L"t.properties", true));
    std::filesystem::remove_all(hostFolder());
    std::filesystem::create_directories(hostFolder() / "t.properties"); // a folder: not writable
    bool saved = true;
    std::string messages = capturedMessages([&] { saved = canvas().saveTemplate(); });
    EXPECT_FALSE(saved);
    EXPECT_NE(messages.find("Warning: Can not update the template file: "), std::string::npos);
    EXPECT_NE(messages.find("All changes will be ignored."), std::string::npos);
}

TEST_F(CanvasTest, SaveTemplateWarnsRatherThanLoseAnOverlongLine) {
    const std::string content =
        "s=type:SceneSprite\nt=type:Sprite, container:s, text:" + std::string(2100, 'x') + "\n";
    write("t.properties", content);
    // The overlong text still loads; the limit shows at saving, which must then leave the file on
    // disk byte for byte as it was.
    ASSERT_TRUE(canvas().loadTemplate(folder(), L"t.properties", true));
    bool saved = true;
    std::string messages = capturedMessages([&] { saved = canvas().saveTemplate(); });
    EXPECT_FALSE(saved);
    EXPECT_NE(messages.find("Warning: Can not update the template file: "), std::string::npos);
    EXPECT_NE(messages.find("too long"), std::string::npos);
    EXPECT_EQ(read("t.properties"), content);
}

TEST_F(CanvasTest, TearDownEmptiesEverything) {
    writeBmp("pic.bmp", 4, 4, [](int, int) { return 0xFF0000u; });
    write("t.properties", "g=type:SceneSprite\nb=type:Sprite, container:g, GUIType:button, "
                          "width:5, height:5, texture:pic.bmp\n"
                          "s=type:WaveSound, src:none.wav\n"
                          "f=type:BitmapFont, bitmap:pic.bmp, columns:2, rows:2\n");
    capturedMessages([&] { ASSERT_TRUE(canvas().loadTemplate(folder(), L"t.properties", true)); });
    ASSERT_EQ(canvas().getTextureCache().size(), 1);
    ASSERT_EQ(canvas().getSoundBank().size(), 1);
    ASSERT_NE(canvas().getSound(L"s"), nullptr);
    ASSERT_NE(canvas().getBitmapFont(L"f"), nullptr);
    canvas().setRunning(true);
    // The button is held down while the canvas goes away: the pressed component is a plain pointer
    // to a sprite whose scene teardown removes, so it has to be cleared as well.
    canvas().onMouse(WM_LBUTTONDOWN, MK_LBUTTON, 1, 1, 0);
    ASSERT_NE(canvas().getPressedComponent(), nullptr);
    canvas().onDestroyed();
    EXPECT_FALSE(canvas().isRunning());
    EXPECT_TRUE(canvas().scenes().empty());
    EXPECT_EQ(canvas().getPressedComponent(), nullptr);
    EXPECT_TRUE(canvas().loadedEntries().empty());
    EXPECT_EQ(canvas().getProperties().size(), 0);
    EXPECT_EQ(canvas().getTextureCache().size(), 0);
    EXPECT_EQ(canvas().getSoundBank().size(), 0);
    EXPECT_EQ(canvas().getSound(L"s"), nullptr);
    EXPECT_EQ(canvas().getBitmapFont(L"f"), nullptr);
}

} // namespace
} // namespace qn::test
