// The generator's output: the same bytes on every run, and the shapes the game relies on.
#include "platform/image/bitmap.h"
#include "platform/image/image_loader.h"
#include "platform/sound/wave_sound.h"
#include "tests/tools/tools_test_support.h"
#include "tools/gui_content/content_set.h"
#include "tools/gui_content/gui_content.h"
#include "tools/writers/file_output.h"

#include <gtest/gtest.h>

namespace qn {
namespace {

using testing::builtGuiFolder;
using testing::widen;

// A fresh run in this process must reproduce the files the build wrote with its own run.
TEST(GuiContent, AFreshRunReproducesTheBuiltFilesByteForByte) {
    gui::ContentSet fresh;
    ASSERT_TRUE(gui::generateGuiContent(fresh, QN_MANUAL_PAGES_DIR));
    ASSERT_GT(fresh.files().size(), 50u);
    testing::ScratchFolder scratch("content");
    ASSERT_TRUE(fresh.write(scratch.str(), ""));
    std::vector<std::string> paths;
    for (const auto& [path, bytes] : fresh.files())
        paths.push_back(path);
    paths.push_back("GUI/manual.zip");
    const std::string built = std::string(QN_BUILD_DIR) + "/resources/";
    for (const std::string& path : paths) {
        std::vector<uint8_t> now = writers::readFile(scratch.str() + "/" + path);
        ASSERT_FALSE(now.empty()) << path;
        EXPECT_EQ(now, writers::readFile(built + path)) << path;
    }
}

// The hub's slide sheet: five pictures stacked, each 0.1953125 of the padded texture height.
TEST(GuiContent, SlideSheetHoldsFivePicturesOfTheStepTheHubUses) {
    auto sheet = loadImageOfDepth(widen(builtGuiFolder() + "/slide.jpg"), 32);
    ASSERT_EQ(sheet->width, 256);
    ASSERT_EQ(sheet->height, 500);
    int padded = 1;
    while (padded < sheet->height)
        padded *= 2;
    EXPECT_DOUBLE_EQ(static_cast<double>(sheet->height / 5) / padded, 0.1953125);
}

// Each effect ends within the mute the race gives it, so the ambience comes back after it.
TEST(GuiContent, EffectsFitTheirMutesAndShareOneFormat) {
    const struct {
        const char* file;
        double muteSeconds;
    } effects[] = {{"click.wav", 0.14},
                   {"camera.wav", 0.4},
                   {"filmwind.wav", 0.76},
                   {"bell.wav", 1.1},
                   {"bonus.wav", 2.2}};
    for (const auto& e : effects) {
        WaveSound sound;
        ASSERT_TRUE(sound.loadWave(widen(builtGuiFolder() + "/" + e.file))) << e.file;
        EXPECT_EQ(sound.format().channels, 1) << e.file;
        EXPECT_EQ(sound.format().samplesPerSecond, 22050u) << e.file;
        EXPECT_EQ(sound.format().bitsPerSample, 16) << e.file;
        const double seconds = sound.dataSize() / 44100.0;
        EXPECT_GT(seconds, e.muteSeconds * 0.5) << e.file;
        EXPECT_LE(seconds, e.muteSeconds) << e.file;
        // Not silent, and not clipped flat: the loudest sample stays below full scale.
        int peak = 0;
        for (uint32_t i = 0; i + 1 < sound.dataSize(); i += 2) {
            int v = static_cast<int16_t>(sound.data()[i] | (sound.data()[i + 1] << 8));
            peak = std::max(peak, std::abs(v));
        }
        EXPECT_GT(peak, 8000) << e.file;
        EXPECT_LT(peak, 32767) << e.file;
    }
}

// The sounds that play over the river and the menu's click: short, audible, not clipped.
TEST(GuiContent, RaceAndMenuEffectsAreShortAndAudible) {
    const struct {
        const char* file;
        double longest;
    } effects[] = {{"menu_click.wav", 0.1},
                   {"paddle.wav", 0.4},
                   {"bump.wav", 0.3},
                   {"chime.wav", 1.0},
                   {"fanfare.wav", 2.0}};
    for (const auto& e : effects) {
        WaveSound sound;
        ASSERT_TRUE(sound.loadWave(widen(builtGuiFolder() + "/" + e.file))) << e.file;
        EXPECT_EQ(sound.format().samplesPerSecond, 22050u) << e.file;
        const double seconds = sound.dataSize() / 44100.0;
        EXPECT_GT(seconds, e.longest * 0.4) << e.file;
        EXPECT_LE(seconds, e.longest) << e.file;
        int peak = 0;
        for (uint32_t i = 0; i + 1 < sound.dataSize(); i += 2) {
            int v = static_cast<int16_t>(sound.data()[i] | (sound.data()[i + 1] << 8));
            peak = std::max(peak, std::abs(v));
        }
        EXPECT_GT(peak, 8000) << e.file;
        EXPECT_LT(peak, 32767) << e.file;
    }
}

// The music loops: the menu's, the race's and the scoreboard's, each several bars long.
TEST(GuiContent, MusicLoopsShareTheEffectsFormat) {
    for (const char* file : {"intro_music.wav", "race_music.wav", "scoreboard.wav"}) {
        WaveSound sound;
        ASSERT_TRUE(sound.loadWave(widen(builtGuiFolder() + "/" + file))) << file;
        EXPECT_EQ(sound.format().channels, 1) << file;
        EXPECT_EQ(sound.format().samplesPerSecond, 22050u) << file;
        EXPECT_EQ(sound.format().bitsPerSample, 16) << file;
        EXPECT_GT(sound.dataSize() / 44100.0, 8.0) << file;
    }
}

// Font pictures are grids of 16 x 6 cells; the space cell is all key colour.
TEST(GuiContent, FontPicturesAreKeyedCharacterGrids) {
    for (const char* file : {"fnt_title.bmp", "fnt_title_hi.bmp", "fnt_label.bmp"}) {
        auto font = loadImageOfDepth(widen(builtGuiFolder() + "/" + file), 32);
        ASSERT_FALSE(font->empty()) << file;
        ASSERT_EQ(font->width % 16, 0) << file;
        ASSERT_EQ(font->height % 6, 0) << file;
        const int cw = font->width / 16, ch = font->height / 6;
        bool letterA = false;
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x) {
                ASSERT_EQ(font->getPixel(x, y), 0xFF00FFu) << file; // code 32
                // 'A' (code 65) is cell 33: row 2, column 1.
                if (font->getPixel(cw + x, 2 * ch + y) != 0xFF00FFu)
                    letterA = true;
            }
        EXPECT_TRUE(letterA) << file;
    }
}

// The taken photograph is copied into the picture of "grpPitcure"; a power-of-two picture
// keeps the whole copy inside the part the rectangle shows.
TEST(GuiContent, PhotoPictureIsPowerOfTwo) {
    auto picture = loadImageOfDepth(widen(builtGuiFolder() + "/picture.bmp"), 32);
    ASSERT_FALSE(picture->empty());
    EXPECT_EQ(picture->width & (picture->width - 1), 0);
    EXPECT_EQ(picture->height & (picture->height - 1), 0);
}

} // namespace
} // namespace qn
