// The content writers against the game's own decoders: what is written reads back.
#include "platform/image/bitmap.h"
#include "platform/image/image_loader.h"
#include "platform/resource/resource_file.h"
#include "platform/sound/wave_sound.h"
#include "tests/tools/tools_test_support.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/file_output.h"
#include "tools/writers/gif_writer.h"
#include "tools/writers/jpeg_writer.h"
#include "tools/writers/palette_quantizer.h"
#include "tools/writers/wav_writer.h"
#include "tools/writers/zip_writer.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace qn {
namespace {

using testing::ScratchFolder;
using testing::widen;
using writers::RasterImage;

// Each channel depends on the position differently, so swapped channels, mirrored rows or shifted
// columns change the result. For example x = 2, y = 1 gives red 74, green 53 and blue 13, that is
// 0x4A350D.
RasterImage patterned(int w, int h) {
    RasterImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.at(x, y) = (static_cast<uint32_t>(x * 37) & 0xFF) << 16 |
                             (static_cast<uint32_t>(y * 53) & 0xFF) << 8 |
                             (static_cast<uint32_t>(x * y + 11) & 0xFF);
    return image;
}

TEST(BmpWriter, OddWidthsReadBackPixelForPixel) {
    ScratchFolder scratch("bmp");
    // These widths cover different paddings: 1 pixel is 3 bytes padded to 4, 3 pixels are 9 padded
    // to 12, 7 are 21 padded to 24, and 8 fill 24 with no padding.
    for (int w : {1, 3, 7, 8}) {
        RasterImage image = patterned(w, 5);
        std::vector<uint8_t> bytes = writers::encodeBmp(image);
        // 24-bit rows padded to four bytes, stored bottom row first.
        const size_t stride = (static_cast<size_t>(w) * 3 + 3) / 4 * 4;
        // The 54 bytes ahead of the pixels are the 14-byte file header and the 40-byte info
        // header; byte 28 holds the low half of the bits per pixel.
        ASSERT_EQ(bytes.size(), 54 + stride * 5) << w;
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[28], 24);
        // Appended piecewise: gcc 12 at -O3 warns falsely (-Wrestrict) on "p" + string + ".bmp".
        std::string name = "p";
        name += std::to_string(w);
        name += ".bmp";
        std::string path = scratch.file(name);
        ASSERT_TRUE(writers::writeFileIfChanged(path, bytes));
        auto bitmap = loadImageOfDepth(widen(path), 32);
        ASSERT_FALSE(bitmap->empty());
        ASSERT_EQ(bitmap->width, w);
        ASSERT_EQ(bitmap->height, 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(bitmap->getPixel(x, y), image.at(x, y)) << w << " " << x << "," << y;
    }
}

writers::GifFrame frameOf(const RasterImage& image, const writers::Palette& palette) {
    writers::GifFrame frame;
    frame.image = writers::mapToPalette(image, palette);
    return frame;
}

// A failed ASSERT returns from this helper alone, which is why it must be void; the calling test
// carries on. The size checks come first so that the loops stay inside both pictures.
void expectFrameEquals(const Bitmap& bitmap, const writers::IndexedImage& indices,
                       const writers::Palette& palette) {
    ASSERT_EQ(bitmap.width, indices.width);
    ASSERT_EQ(bitmap.height, indices.height);
    for (int y = 0; y < indices.height; ++y)
        for (int x = 0; x < indices.width; ++x)
            ASSERT_EQ(bitmap.getPixel(x, y),
                      palette[indices.indices[static_cast<size_t>(y * indices.width + x)]])
                << x << "," << y;
}

// Cases that stress the LZW coder: a code used the moment it is defined (long runs), a full
// code table that needs clear codes (noise over 256 colours), and tiny palettes (2-bit codes).
TEST(GifWriter, StreamsDecodeToTheSameIndices) {
    ScratchFolder scratch("gif");
    struct Case {
        const char* name;
        int w, h, colours;
        bool noise;
    };
    const Case cases[] = {{"run", 64, 16, 2, false},
                          {"tiny", 5, 3, 3, true},
                          {"full-table", 160, 120, 256, true},
                          {"gradient", 90, 40, 64, false}};
    for (const Case& c : cases) {
        writers::Palette palette;
        // Comparing colours proves the indices only if no two entries are equal. That holds even
        // where the mask cuts the product: entry 254 becomes 0x00FEF6, which no other entry has.
        for (int i = 0; i < c.colours; ++i)
            palette.push_back(static_cast<uint32_t>(i * 0x010305) & 0xFFFFFF);
        writers::IndexedImage indices{c.w, c.h, {}};
        uint32_t state = 12345;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                // A fixed seed and unsigned wraparound give the same noise on every run. The index
                // is taken from the upper half of the state, since the low bits of such a
                // generator repeat quickly.
                state = state * 1103515245u + 12345u;
                int index = c.noise ? static_cast<int>((state >> 16) % c.colours)
                                    : (c.colours == 2 ? 1 : (x + y) % c.colours);
                indices.indices.push_back(static_cast<uint8_t>(index));
            }
        writers::GifFrame frame;
        frame.image = indices;
        std::vector<uint8_t> bytes = writers::encodeGif(c.w, c.h, palette, {frame}, false);
        std::string path = scratch.file(std::string(c.name) + ".gif");
        ASSERT_TRUE(writers::writeFileIfChanged(path, bytes));
        auto bitmap = loadImageOfDepth(widen(path), 32);
        ASSERT_FALSE(bitmap->empty()) << c.name;
        expectFrameEquals(*bitmap, indices, palette);
    }
}

TEST(GifWriter, AnimationKeepsDelaysAndTransparency) {
    ScratchFolder scratch("gif_anim");
    const uint32_t key = 0xFF00FF;
    // Both frames start filled with the key colour, then each gets a bar in its own place: a on
    // the left of row 2, b on the right of row 3.
    RasterImage a(12, 6, key), b(12, 6, key);
    for (int x = 0; x < 6; ++x)
        a.at(x, 2) = 0x2080C0;
    for (int x = 6; x < 12; ++x)
        b.at(x, 3) = 0xE0A040;
    // One palette is built from both frames, as encodeGif takes a single palette for all of them.
    // The key must land at index 0, because transparentIndex is set to 0 below.
    writers::Palette palette = writers::buildPalette({&a, &b}, 16, key);
    ASSERT_EQ(palette[0], key);
    std::vector<writers::GifFrame> frames{frameOf(a, palette), frameOf(b, palette)};
    for (auto& f : frames) {
        f.transparentIndex = 0;
        f.delayCentiseconds = 12;
    }
    std::string path = scratch.file("anim.gif");
    ASSERT_TRUE(
        writers::writeFileIfChanged(path, writers::encodeGif(12, 6, palette, frames, true)));
    auto decoded = loadGifFramesOfDepth(widen(path), 32);
    ASSERT_EQ(decoded.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(decoded[i]->transparent);
        EXPECT_EQ(decoded[i]->keyColour, key);
        EXPECT_NEAR(decoded[i]->frameTime, 0.12f, 1e-6);
        // Transparent pixels are expected as the key colour, and the second frame must not show
        // the first one's bar: its pixel (0, 2) has to be the key.
        expectFrameEquals(*decoded[i], frames[i].image, palette);
    }
}

TEST(PaletteQuantizer, FewColoursMapExactlyAndTheReservedColourTakesIndexZero) {
    RasterImage image(4, 2);
    const uint32_t colours[4] = {0x102030, 0xFFFFFF, 0x00FF00, 0xFF00FF};
    for (int x = 0; x < 4; ++x) {
        image.at(x, 0) = colours[x];
        image.at(x, 1) = colours[3 - x];
    }
    // Eight entries are allowed but the picture has four distinct colours, the second row being
    // the first reversed. The palette must therefore hold four, without duplicates or filler.
    writers::Palette palette = writers::buildPalette({&image}, 8, 0xFF00FF);
    ASSERT_EQ(palette.size(), 4u);
    EXPECT_EQ(palette[0], 0xFF00FFu);
    writers::IndexedImage mapped = writers::mapToPalette(image, palette, 0xFF00FF);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(palette[mapped.indices[static_cast<size_t>(y * 4 + x)]], image.at(x, y));
    EXPECT_EQ(mapped.indices[3], 0); // the reserved colour itself
}

TEST(JpegWriter, ColourPictureDecodesCloseAndRepeatsExactly) {
    ScratchFolder scratch("jpeg");
    // The largest values are 63 * 4 = 252 and 47 * 5 = 235, so each channel fits its byte without
    // a mask.
    RasterImage image(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            image.at(x, y) = static_cast<uint32_t>(x * 4) << 16 |
                             static_cast<uint32_t>(y * 5) << 8 | static_cast<uint32_t>(128);
    std::vector<uint8_t> bytes = writers::encodeJpeg(image, 90);
    ASSERT_GT(bytes.size(), 100u);
    EXPECT_EQ(bytes, writers::encodeJpeg(image, 90));
    // The frame header (SOF0) declares three components: the game reads colour JPEGs only.
    bool sawFrame = false;
    // From the marker at i, two bytes each go to the marker and the segment length, one to the
    // precision, and two each to height and width, which puts the component count at i + 9. The
    // loop bound keeps that read inside the data.
    for (size_t i = 0; i + 9 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            EXPECT_EQ(bytes[i + 9], 3);
            sawFrame = true;
            break;
        }
    EXPECT_TRUE(sawFrame);
    std::string path = scratch.file("g.jpg");
    ASSERT_TRUE(writers::writeFileIfChanged(path, bytes));
    auto bitmap = loadImageOfDepth(widen(path), 32);
    ASSERT_EQ(bitmap->width, 64);
    ASSERT_EQ(bitmap->height, 48);
    // JPEG is lossy, so the mean difference per channel is checked instead of equality. Over 64 *
    // 48 * 3 = 9216 values, the integer division passes while the sum stays below 36864.
    long error = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            for (int shift : {0, 8, 16})
                error += std::abs(static_cast<int>((bitmap->getPixel(x, y) >> shift) & 0xFF) -
                                  static_cast<int>((image.at(x, y) >> shift) & 0xFF));
    EXPECT_LT(error / (64 * 48 * 3), 4);
}

TEST(WavWriter, CanonicalHeaderLoadsAsTheGameReadsIt) {
    ScratchFolder scratch("wav");
    // Includes both ends of the 16-bit range and negative values, so a lost sign or swapped bytes
    // would show.
    std::vector<int16_t> samples{0, 1000, -1000, 32767, -32768, 7};
    std::vector<uint8_t> bytes = writers::encodeWav(samples, 1, 22050);
    ASSERT_EQ(bytes.size(), 44 + samples.size() * 2);
    std::string path = scratch.file("s.wav");
    ASSERT_TRUE(writers::writeFileIfChanged(path, bytes));
    WaveSound sound;
    ASSERT_TRUE(sound.loadWave(widen(path)));
    EXPECT_EQ(sound.format().formatTag, 1);
    EXPECT_EQ(sound.format().channels, 1);
    EXPECT_EQ(sound.format().samplesPerSecond, 22050u);
    // The derived fields follow from the format: one channel of 2 bytes is a block of 2, and 22050
    // blocks per second make 44100 bytes.
    EXPECT_EQ(sound.format().averageBytesPerSecond, 44100u);
    EXPECT_EQ(sound.format().blockAlignment, 2);
    EXPECT_EQ(sound.format().bitsPerSample, 16);
    ASSERT_EQ(sound.dataSize(), samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Samples are stored low byte first. For example -1000 is the bytes 0x18, 0xFC, which join
        // to 64536 and become -1000 again in the cast to int16_t.
        int16_t v = static_cast<int16_t>(sound.data()[i * 2] | (sound.data()[i * 2 + 1] << 8));
        EXPECT_EQ(v, samples[i]);
    }
}

TEST(ZipWriter, ArchiveServesItsEntriesAndRepeatsByteForByte) {
    ScratchFolder scratch("zip");
    std::vector<writers::ZipEntry> entries{
        {"manual/index.properties", {'a', '=', '1', '\n'}},
        {"manual/pic.bmp", std::vector<uint8_t>(5000, 0x5A)},
    };
    std::string first = scratch.file("one.zip"), second = scratch.file("two.zip");
    ASSERT_TRUE(writers::writeZip(first, entries));
    ASSERT_TRUE(writers::writeZip(second, entries));
    std::vector<uint8_t> bytes = writers::readFile(first);
    // Holds only while nothing that varies between runs, such as the current time, gets into the
    // archive.
    EXPECT_EQ(bytes, writers::readFile(second));
    // Local header: fixed time 00:00 and date 1980-01-01 (0x0021).
    ASSERT_GT(bytes.size(), 30u);
    EXPECT_EQ(bytes[10] | bytes[11] << 8, 0);
    // The date packs years since 1980, month and day into 7, 4 and 5 bits, so year 0, month 1, day
    // 1 is (1 << 5) | 1 = 0x21.
    EXPECT_EQ(bytes[12] | bytes[13] << 8, 0x21);

    // The game's archive reader finds the entries under the folder the archive stands for.
    std::wstring folder = widen(scratch.str()) + L"\\";
    ASSERT_TRUE(addArchive(L"one.zip", folder));
    for (const auto& entry : entries) {
        std::wstring name = widen(entry.name);
        // Entries are stored with forward slashes but looked up here with backslashes, so
        // "manual/pic.bmp" is asked for as "manual\pic.bmp" under the folder.
        for (wchar_t& c : name)
            if (c == L'/')
                c = L'\\';
        std::FILE* f = openResource(folder + name, "rb");
        ASSERT_NE(f, nullptr) << entry.name;
        std::vector<uint8_t> read;
        // An int rather than a char, so that a data byte of 0xFF is not mistaken for EOF.
        int c;
        while ((c = std::fgetc(f)) != EOF)
            read.push_back(static_cast<uint8_t>(c));
        closeResource(f);
        EXPECT_EQ(read, entry.data) << entry.name;
    }
    // Runs before the scratch folder, which holds the archive, is removed by its destructor at the
    // end of the test.
    closeArchives();
}

} // namespace
} // namespace qn
