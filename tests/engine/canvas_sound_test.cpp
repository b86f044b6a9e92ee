/*
 * Loads a small sound template into a live canvas and checks how the play mode and app activation
 * change each sound's state. Two more tests draw a stylus pad and a text label into the canvas's
 * back buffer and read the pixels back. The fixture turns the global soundSwitch on and writes its
 * wave files before loading the template that names them, and it turns the switch off again before
 * the base fixture stops the host.
 */
#include "engine/input/stylus_pad.h"
#include "engine/scene/sprite.h"
#include "engine_test_support.h"
#include "platform/draw/drawing_context.h"
#include "platform/sound/wave_sound.h"
#include "tools/writers/wav_writer.h"

#include <gtest/gtest.h>

namespace qn::test {
namespace {

class CanvasSoundTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        makeCanvas();
        soundSwitch = true;
        writeWave("beep.wav");
        writeWave("boom.wav");
        // The adjacent literals join into one three-line template. a and b name the same source
        // file, which the shared-sound check relies on.
        write("s.properties", "a=type:WaveSound, src:beep.wav\n"
                              "b=type:WaveSound, src:beep.wav\n"
                              "c=type:WaveSound, src:boom.wav\n");
        ASSERT_TRUE(canvas().loadTemplate(folder(), L"s.properties", true));
    }
    void TearDown() override {
        soundSwitch = false;
        EngineFixture::TearDown();
    }
    // One second of mono silence at 8000 samples per second.
    void writeWave(const std::string& name) {
        // The PLAYING checks need a sound that outlasts the steps between them, so a full second
        // is written.
        write(name, writers::encodeWav(std::vector<int16_t>(8000, 0), 1, 8000));
    }
    // The name must be one that s.properties defines, because the result is dereferenced
    // unchecked.
    WaveSound& sound(const wchar_t* name) { return *canvas().getSound(name); }
};

TEST_F(CanvasSoundTest, ModesDecideWhetherToPlay) {
    if (!soundDeviceReady()) {
        GTEST_SKIP() << "no wave-output device";
    }
    // Both names resolve to one object, so starting b later shows up as a's state.
    EXPECT_EQ(&sound(L"a"), &sound(L"b"));
    canvas().playSound(&canvas(), L"a", 2);
    EXPECT_EQ(sound(L"a").state(), WaveSound::PLAYING);
    canvas().playSound(&canvas(), L"c", 1); // something plays already: nothing
    EXPECT_EQ(sound(L"c").state(), WaveSound::STOPPED);
    canvas().playSound(&canvas(), L"c", 2); // no check
    EXPECT_EQ(sound(L"c").state(), WaveSound::PLAYING);
    canvas().playSound(&canvas(), L"b", 0); // stops all first, then starts the shared sound
    EXPECT_EQ(sound(L"c").state(), WaveSound::STOPPED);
    EXPECT_EQ(sound(L"a").state(), WaveSound::PLAYING);
    canvas().onActivateApp(false);
    EXPECT_EQ(sound(L"a").state(), WaveSound::PAUSED);
    canvas().onActivateApp(true);
    EXPECT_EQ(sound(L"a").state(), WaveSound::PLAYING);
}

TEST_F(CanvasSoundTest, StylusPadDrawsInvertedSoTwiceRestores) {
    Bitmap& back = *canvas().backBufferBitmap();
    drawRect(back, 0x336699, -1, -1, -1, -1, true);
    StylusPad pad(&canvas(), 1, 8, 2);
    pad.begin(50, 50);
    pad.moveTo(80, 50);
    pad.draw(back);
    // The fill 0x336699 reads back as 0x306498 because 16-bit pixels keep 5, 6 and 5 bits per
    // channel. x 42 is the start point 50 minus the radius 8.
    EXPECT_NE(back.getPixel(42, 50), 0x306498u); // the start circle's left edge changed
    EXPECT_NE(back.getPixel(65, 50), 0x306498u); // the line between the points
    pad.draw(back);
    // The scanned block encloses the start circle and the line to (80, 50), so a pixel left
    // unrestored there fails.
    for (int x = 30; x < 100; ++x) {
        for (int y = 35; y < 65; ++y) {
            ASSERT_EQ(back.getPixel(x, y), 0x306498u) << x << "," << y;
        }
    }
}

TEST_F(CanvasSoundTest, PlatformFontLabelIsDrawnInItsColour) {
    Bitmap& back = *canvas().backBufferBitmap();
    drawRect(back, 0, -1, -1, -1, -1, true);
    Sprite label;
    label.width = 100;
    label.height = 30;
    label.textColor = 0xFFFFFF;
    label.setText(L"Hello");
    label.draw(back, 10, 10, 0.0f, 1);
    int lit = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 130; ++x) {
            if (back.getPixel(x, y) != 0) {
                ++lit;
                // Lit pixels must stay within the label's box, drawn at (10, 10) and 30 high.
                EXPECT_TRUE(x >= 11 && x < 108 && y >= 10 && y < 40) << x << "," << y;
            }
        }
    }
    EXPECT_GT(lit, 20);
    EXPECT_TRUE(fontMatches(back.drawingContext(), 16, 400, false, false, nullptr));
}

} // namespace
} // namespace qn::test
