// The GIF reader and its LZW decoder: colour tables, interlacing, control blocks, disposal,
// and the streams and files it must refuse without reading or writing outside its buffers.
#include "platform/image/image_decoders.h"
#include "platform/image/image_loader.h"
#include "platform/system/message_box.h"
#include "tests/platform/image_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace qn {
namespace {

using imagetest::Bytes;
using imagetest::GifFrameSpec;
using imagetest::GifSpec;
using imagetest::makeGif;

// The text of the box for damaged frames. A file gets it once however many of its frames fail.
const std::wstring CORRUPT = L"Image File Corrupt";
// The text shown when reading ends without a single decoded frame. It follows CORRUPT if a damaged
// frame was met on the way, and does not appear once a frame has been decoded.
const std::wstring PREMATURE = L"Premature End Of Image File";

// What one run of the decoder gave. messages and titles run in parallel: entry i of both comes
// from the same report call.
struct GifResult {
    std::vector<std::unique_ptr<Bitmap>> frames;
    std::vector<std::wstring> messages;
    std::vector<std::wstring> titles;
};

// Decodes a GIF held in memory and records the report calls instead of showing boxes. byteLimit
// defaults to the usual limit; a test lowers it to reach the refusals with small pictures.
GifResult decode(const Bytes& file, bool allFrames, int depth = 32,
                 size_t byteLimit = MAX_IMAGE_BYTES) {
    GifResult result;
    DecodeTarget target;
    target.byteLimit = byteLimit;
    target.bitsPerPixel = depth;
    // No file is opened under this name. It is the text that the "not a valid image" messages must
    // quote.
    target.path = L"\\pics\\anim.gif";
    // The callback holds a reference to the local result, which is sound because target does not
    // outlive this function. The flags are checked here, so a wrong icon fails whichever test
    // caused the message.
    target.report = [&result](const std::wstring& text, const std::wstring& title, unsigned flags) {
        EXPECT_EQ(flags, MB_ICONEXCLAMATION);
        result.messages.push_back(text);
        result.titles.push_back(title);
    };
    MemoryByteSource source(file.data(), file.size());
    result.frames = decodeGif(source, allFrames, target);
    return result;
}

// Lists the colour indices row by row from the top, the order in which a GIF that is not
// interlaced stores them. f is a plain function pointer, so the lambdas passed in cannot capture
// anything, and its result is cut to 8 bits.
std::vector<uint8_t> indicesOf(int width, int height, int (*f)(int x, int y)) {
    std::vector<uint8_t> out;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            out.push_back(static_cast<uint8_t>(f(x, y)));
        }
    }
    return out;
}

// Sets just the place, the size and the pixels. Code size, tables, control block and the rest keep
// their defaults, and tests change them afterwards on the returned frame.
GifFrameSpec frameOf(int left, int top, int width, int height, int (*f)(int, int)) {
    GifFrameSpec frame;
    frame.left = left;
    frame.top = top;
    frame.width = width;
    frame.height = height;
    frame.indices = indicesOf(width, height, f);
    return frame;
}

TEST(GifDecoder, WithoutGlobalTableIndicesAreGreyLevels) {
    GifSpec picture;
    picture.width = 4;
    picture.height = 2;
    GifFrameSpec frame = frameOf(0, 0, 4, 2, [](int x, int y) { return x * 60 + y * 7; });
    // The indices go up to 3 * 60 + 7 = 187, which needs 8 bits. With no colour table, index 187
    // (0xBB) must come out as 0xBBBBBB.
    frame.minimumCodeSize = 8;
    picture.frames = {frame};
    for (int depth : {16, 32}) {
        GifResult r = decode(makeGif(picture), false, depth);
        ASSERT_EQ(r.frames.size(), 1u);
        EXPECT_TRUE(r.messages.empty());
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x) {
                const uint32_t v = static_cast<uint32_t>(x * 60 + y * 7);
                const uint32_t grey = v << 16 | v << 8 | v;
                // A 16-bit bitmap has lost the low bits of the channels, so the expected grey
                // takes the same trip through RGB565 before the comparison.
                EXPECT_EQ(r.frames[0]->getPixel(x, y),
                          depth == 16 ? fromRgb565(toRgb565(grey)) : grey);
            }
        }
    }
}

TEST(GifDecoder, GlobalAndLocalTablesColourThePixelsInBothDepths) {
    GifSpec picture;
    picture.globalTable = imagetest::fourColours();
    GifFrameSpec frame = frameOf(0, 0, 4, 4, [](int x, int y) { return (x + y) % 4; });
    picture.frames = {frame};
    // The copy keeps the global table, so this file carries both tables and the frame's own must
    // win.
    GifSpec local = picture;
    local.frames[0].localTable = {0x101010, 0x202020, 0x303030, 0x404040};
    for (int depth : {16, 32}) {
        GifResult g = decode(makeGif(picture), false, depth);
        GifResult l = decode(makeGif(local), false, depth);
        ASSERT_EQ(g.frames.size(), 1u);
        ASSERT_EQ(l.frames.size(), 1u);
        EXPECT_EQ(g.frames[0]->bitsPerPixel, depth);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                const size_t i = static_cast<size_t>((x + y) % 4);
                const Bitmap& gb = *g.frames[0];
                const Bitmap& lb = *l.frames[0];
                // At 32 bits the table colour is ORed in. The result equals the table colour as
                // long as the trip through RGB565 sets no bit that the colour lacks, so this form
                // suits pure colours with channels of 0x00 or 0xFF.
                EXPECT_EQ(gb.getPixel(x, y), fromRgb565(toRgb565(picture.globalTable[i])) |
                                                 (depth == 32 ? picture.globalTable[i] : 0));
                // The mask leaves the top five bits of a channel, which both depths preserve, so
                // one check serves 16 and 32 bits. The local colours have no lower bits to lose:
                // 0x10 & 0xF8 is still 0x10.
                EXPECT_EQ(lb.getPixel(x, y) & 0xF8F8F8, local.frames[0].localTable[i] & 0xF8F8F8);
            }
        }
    }
}

TEST(GifDecoder, InterlacedEqualsTheSamePictureStoredRowByRow) {
    GifSpec plain;
    plain.width = 5;
    // 19 rows are no multiple of 8, so the four interlace passes have uneven lengths: 3 rows (0,
    // 8, 16), 2 rows (4, 12), 5 rows (2 to 18) and 9 rows (1 to 17). A wrong start or step in a
    // pass moves rows.
    plain.height = 19;
    plain.globalTable = {0x000000, 0x112233, 0x445566, 0x778899,
                         0xAABBCC, 0xDDEEFF, 0xFF0000, 0x00FF00};
    plain.frames = {frameOf(0, 0, 5, 19, [](int x, int y) { return (x * 3 + y * 5) % 8; })};
    plain.frames[0].minimumCodeSize = 3;
    GifSpec interlaced = plain;
    interlaced.frames[0].interlaced = true;
    GifResult a = decode(makeGif(plain), false);
    GifResult b = decode(makeGif(interlaced), false);
    ASSERT_EQ(a.frames.size(), 1u);
    ASSERT_EQ(b.frames.size(), 1u);
    // This must hold before the memcmp, which reads as many bytes from b as a has.
    ASSERT_EQ(a.frames[0]->imageSize, b.frames[0]->imageSize);
    EXPECT_EQ(0, std::memcmp(a.frames[0]->pixels, b.frames[0]->pixels,
                             static_cast<size_t>(a.frames[0]->imageSize)));
    // The comparison above would also pass if both pictures were wrong in the same way, so one
    // pixel is checked against the table: 12 + 90 = 102, and 102 % 8 = 6 gives 0xFF0000.
    EXPECT_EQ(a.frames[0]->getPixel(4, 18), plain.globalTable[(4 * 3 + 18 * 5) % 8]);
}

TEST(GifDecoder, FirstFreeCodeStandsForThePreviousStringPlusItsFirstCharacter) {
    // Minimum code size 2: clear 4, end 5, first free 6; codes of 3 bits.
    // 1 -> "1"; 6 (not yet in the table) -> "1" + "1"; then end.
    GifSpec picture;
    picture.width = 3;
    picture.height = 1;
    picture.globalTable = imagetest::fourColours();
    GifFrameSpec frame;
    frame.width = 3;
    frame.height = 1;
    frame.rawData = imagetest::packCodes({{4, 3}, {1, 3}, {6, 3}, {5, 3}});
    picture.frames = {frame};
    GifResult r = decode(makeGif(picture), false);
    ASSERT_EQ(r.frames.size(), 1u);
    // Code 1 gives one pixel and code 6 gives two, which fills the row of three with index 1. The
    // decoder has to build entry 6 from the previous string while it is reading that very code.
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(r.frames[0]->getPixel(x, 0), 0x00FF00u) << x;
    }
    // A long run of one colour uses such codes throughout and grows the code size.
    GifSpec run;
    run.width = 64;
    run.height = 64;
    run.globalTable = imagetest::fourColours();
    // With greedy matching the strings have 1, 2, 3 and more pixels. As 1 + 2 + ... + 90 = 4095,
    // about 91 codes cover the 4096 pixels, enough new entries to pass from 3-bit to 7-bit codes.
    run.frames = {frameOf(0, 0, 64, 64, [](int, int) { return 2; })};
    GifResult big = decode(makeGif(run), false);
    ASSERT_EQ(big.frames.size(), 1u);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(big.frames[0]->getPixel(x, y), 0x0000FFu);
        }
    }
}

TEST(GifDecoder, LongNoisyStreamsWithClearCodesDecodeExactly) {
    GifSpec picture;
    picture.width = 200;
    picture.height = 150;
    std::vector<uint32_t> table;
    for (uint32_t i = 0; i < 256; ++i) {
        // The factor is odd, so multiplying modulo 2^24 maps the 256 indices to 256 different
        // colours. A wrongly decoded index therefore cannot hide behind an equal colour.
        table.push_back(i * 0x010203u & 0xFFFFFF);
    }
    picture.globalTable = table;
    GifFrameSpec frame;
    frame.width = 200;
    frame.height = 150;
    frame.minimumCodeSize = 8;
    // A fixed seed gives the same picture on each run, so a failure can be repeated.
    uint32_t seed = 12345;
    for (int i = 0; i < 200 * 150; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Stretches of 1000 pixels alternate: pixels 0 to 999 use 7 values and repeat enough for
        // longer strings, pixels 1000 to 1999 use the full 256 and fill the code table quickly.
        frame.indices.push_back(static_cast<uint8_t>((seed >> 16) % ((i / 1000) % 2 ? 256 : 7)));
    }
    picture.frames = {frame};
    GifResult r = decode(makeGif(picture), false);
    ASSERT_EQ(r.frames.size(), 1u);
    EXPECT_TRUE(r.messages.empty());
    for (int i = 0; i < 200 * 150; ++i) {
        ASSERT_EQ(r.frames[0]->getPixel(i % 200, i / 200), table[frame.indices[i]]) << i;
    }
}

TEST(GifDecoder, CorruptStreamsDropTheFrameWithTheirMessages) {
    struct Case {
        const char* name;
        Bytes data;
        int minimumCodeSize;
    };
    // 20000 values, one for each pixel of the 200 x 100 frame below, so the stream is refused for
    // its codes and not for a wrong pixel count.
    std::vector<uint8_t> noise;
    uint32_t seed = 7;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245u + 12345u;
        noise.push_back(static_cast<uint8_t>((seed >> 16) & 0xFF));
    }
    // With minimum code size 2, clear is 4 and the first free code is 6. After 4 and 1 the decoder
    // can accept at most 6, so 7 is damage; right after a clear even 6 has no previous string to
    // extend. Codes have at most 12 bits, but minimum size 12 would make clear 4096, which needs
    // 13. Noise that runs on after the table is full, with no clear code, counts as damage here
    // too.
    const Case cases[] = {
        {"code beyond the table", imagetest::packCodes({{4, 3}, {1, 3}, {7, 3}, {5, 3}}), 2},
        {"first free code right after clear", imagetest::packCodes({{4, 3}, {6, 3}}), 2},
        {"full table without a clear code", imagetest::lzwEncode(noise, 8, false), 8},
        {"minimum code size 12", imagetest::packCodes({{4096, 13}, {1, 13}}), 12},
        {"minimum code size 0", imagetest::packCodes({{1, 1}, {0, 1}}), 0},
    };
    for (const Case& c : cases) {
        GifSpec picture;
        picture.width = 200;
        picture.height = 100;
        picture.globalTable = imagetest::fourColours();
        GifFrameSpec frame;
        frame.width = 200;
        frame.height = 100;
        frame.minimumCodeSize = c.minimumCodeSize;
        frame.rawData = c.data;
        picture.frames = {frame};
        GifResult r = decode(makeGif(picture), false);
        EXPECT_TRUE(r.frames.empty()) << c.name;
        // The damaged frame gives CORRUPT, and reaching the end with no frame gives PREMATURE. The
        // order is part of the check.
        EXPECT_EQ(r.messages, (std::vector<std::wstring>{CORRUPT, PREMATURE})) << c.name;
        EXPECT_EQ(r.titles, (std::vector<std::wstring>{L"Error", L"Error"})) << c.name;
    }
}

TEST(GifDecoder, FramesWithoutDataOrPixelsCountAsFailed) {
    GifSpec picture;
    picture.globalTable = imagetest::fourColours();
    // A frame without area has nothing to decode and is treated like a damaged one, not as an
    // empty success.
    GifFrameSpec empty;
    empty.width = 0;
    empty.height = 3;
    empty.indices = {};
    GifFrameSpec noData = frameOf(0, 0, 2, 2, [](int, int) { return 1; });
    noData.noData = true;
    picture.frames = {empty, noData};
    // All frames are asked for, so the reader must go on past the first failure and meet the
    // second without another CORRUPT box.
    GifResult r = decode(makeGif(picture), true);
    EXPECT_TRUE(r.frames.empty());
    // Both frames fail; the file gets one box for its damaged frames.
    EXPECT_EQ(r.messages, (std::vector<std::wstring>{CORRUPT, PREMATURE}));
}

TEST(GifDecoder, PixelsOutsideTheScreenAreNotWritten) {
    GifSpec picture;
    picture.width = 4;
    picture.height = 4;
    picture.globalTable = imagetest::fourColours();
    // Placed at (2, 3) on a 4 x 4 screen, this 5 x 5 frame has just its first two pixels inside:
    // index 3 lands on (2, 3) and index 1 on (3, 3). The second frame lies wholly outside, yet it
    // still counts as decoded and comes out blank.
    picture.frames = {frameOf(2, 3, 5, 5, [](int x, int) { return x % 2 == 0 ? 3 : 1; }),
                      frameOf(300, 300, 2, 2, [](int, int) { return 1; })};
    GifResult r = decode(makeGif(picture), true);
    ASSERT_EQ(r.frames.size(), 2u);
    EXPECT_TRUE(r.messages.empty());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            uint32_t want = 0;
            if (y == 3 && x >= 2) {
                want = x == 2 ? 0xFFFFFF : 0x00FF00;
            }
            EXPECT_EQ(r.frames[0]->getPixel(x, y), want) << x << "," << y;
            EXPECT_EQ(r.frames[1]->getPixel(x, y), 0u);
        }
    }
}

TEST(GifDecoder, ZeroSizedScreenGivesAnEmptyBitmapWithoutWriting) {
    GifSpec picture;
    picture.width = 0;
    picture.height = 0;
    picture.globalTable = imagetest::fourColours();
    // The nine pixels are decoded but have no place on the screen. The frame still succeeds, as an
    // empty bitmap in the list, unlike a frame that itself has no area.
    picture.frames = {frameOf(0, 0, 3, 3, [](int, int) { return 1; })};
    GifResult r = decode(makeGif(picture), true);
    ASSERT_EQ(r.frames.size(), 1u);
    EXPECT_TRUE(r.frames[0]->empty());
    EXPECT_EQ(r.frames[0]->width, 0);
}

TEST(GifDecoder, ControlBlockGivesDelayAndTransparencyToTheNextImageOnly) {
    GifSpec picture;
    picture.globalTable = imagetest::fourColours();
    GifFrameSpec first = frameOf(0, 0, 4, 4, [](int, int) { return 0; });
    first.control = true;
    first.delay = 25;
    first.transparent = true;
    first.transparentIndex = 2;
    // This image has no control block, so the delay and key of the first must not carry over to
    // it.
    GifFrameSpec second = frameOf(0, 0, 4, 4, [](int, int) { return 1; });
    GifFrameSpec third = frameOf(0, 0, 4, 4, [](int, int) { return 1; });
    third.control = true;
    third.delay = 7;
    third.localTable = {0x010101, 0x020202};
    third.transparent = true;
    third.transparentIndex = 1;
    picture.frames = {first, second, third};
    GifResult r = decode(makeGif(picture), true);
    ASSERT_EQ(r.frames.size(), 3u);
    // Delays are stored in hundredths of a second and frameTime is in seconds: 25 becomes 0.25.
    EXPECT_FLOAT_EQ(r.frames[0]->frameTime, 0.25f);
    EXPECT_TRUE(r.frames[0]->transparent);
    EXPECT_EQ(r.frames[0]->keyColour, 0x0000FFu);
    EXPECT_FLOAT_EQ(r.frames[1]->frameTime, 0.0f);
    EXPECT_FALSE(r.frames[1]->transparent);
    EXPECT_FLOAT_EQ(r.frames[2]->frameTime, 0.07f);
    EXPECT_EQ(r.frames[2]->keyColour, 0x020202u) << "the frame's own table gives the key";
}

TEST(GifDecoder, DisposalOneKeepsThePreviousFrameUnderTheNext) {
    GifSpec picture;
    picture.width = 4;
    picture.height = 2;
    picture.globalTable = imagetest::fourColours();
    GifFrameSpec left = frameOf(0, 0, 2, 2, [](int, int) { return 1; });
    left.control = true;
    // Disposal 1 leaves the picture in place, so the next bitmap starts as a copy of this one.
    left.disposal = 1;
    GifFrameSpec right = frameOf(2, 0, 2, 2, [](int, int) { return 2; });
    picture.frames = {left, right};
    GifResult r = decode(makeGif(picture), true);
    ASSERT_EQ(r.frames.size(), 2u);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Checked after both frames are decoded: the right half of frame 0 must still be
            // blank, so the second frame was drawn into a bitmap of its own.
            EXPECT_EQ(r.frames[0]->getPixel(x, y), x < 2 ? 0x00FF00u : 0u);
            EXPECT_EQ(r.frames[1]->getPixel(x, y), x < 2 ? 0x00FF00u : 0x0000FFu);
        }
    }
}

TEST(GifDecoder, DisposalTwoAndOthersStartTheNextFrameFilledOrBlank) {
    struct Case {
        const char* name;
        int disposal;
        bool nextTransparent;
        uint32_t fill;
    } cases[] = {
        {"background index", 2, false, 0xFFFFFF},
        {"transparent index of the next frame", 2, true, 0x00FF00},
        {"none", 0, false, 0},
        {"previous (3)", 3, false, 0},
    };
    for (const Case& c : cases) {
        GifSpec picture;
        picture.width = 3;
        picture.height = 1;
        picture.background = 3;
        picture.globalTable = imagetest::fourColours();
        GifFrameSpec first = frameOf(0, 0, 3, 1, [](int, int) { return 0; });
        first.control = true;
        first.disposal = c.disposal;
        GifFrameSpec second = frameOf(0, 0, 1, 1, [](int, int) { return 2; });
        second.control = c.nextTransparent;
        second.transparent = c.nextTransparent;
        second.transparentIndex = 1;
        picture.frames = {first, second};
        GifResult r = decode(makeGif(picture), true);
        ASSERT_EQ(r.frames.size(), 2u) << c.name;
        EXPECT_EQ(r.frames[1]->getPixel(0, 0), 0x0000FFu) << c.name;
        EXPECT_EQ(r.frames[1]->getPixel(1, 0), c.fill) << c.name;
        EXPECT_EQ(r.frames[1]->getPixel(2, 0), c.fill) << c.name;
    }
}

TEST(GifDecoder, FirstFrameModeStopsAtTheFirstDecodedFrame) {
    GifSpec picture;
    picture.globalTable = imagetest::fourColours();
    GifFrameSpec bad;
    bad.width = 4;
    bad.height = 4;
    // Clear, then 7 while the table ends at 5: the first frame is damaged. First-frame mode means
    // the first frame that decodes, so the reader must move on to the second image.
    bad.rawData = imagetest::packCodes({{4, 3}, {7, 3}});
    picture.frames = {bad, frameOf(0, 0, 4, 4, [](int, int) { return 1; }),
                      frameOf(0, 0, 4, 4, [](int, int) { return 2; })};
    picture.commentBefore = true;
    GifResult first = decode(makeGif(picture), false);
    ASSERT_EQ(first.frames.size(), 1u);
    EXPECT_EQ(first.frames[0]->getPixel(3, 3), 0x00FF00u);
    // No PREMATURE here, because a frame was found in the end.
    EXPECT_EQ(first.messages, (std::vector<std::wstring>{CORRUPT}));
    GifResult all = decode(makeGif(picture), true);
    EXPECT_EQ(all.frames.size(), 2u);
}

TEST(GifDecoder, WrongSignatureAndOversizedScreensAreNotValidImages) {
    Bytes notGif = makeGif(GifSpec{});
    notGif[0] = 'J';
    GifResult r = decode(notGif, false);
    EXPECT_TRUE(r.frames.empty());
    EXPECT_EQ(r.messages,
              (std::vector<std::wstring>{L"Error: \\pics\\anim.gif is not a valid image."}));
    // Two bytes are too short for a signature, and the answer is the same message, not PREMATURE.
    EXPECT_EQ(decode(Bytes{'G', 'I'}, false).messages.front(),
              L"Error: \\pics\\anim.gif is not a valid image.");

    // The first two sizes need little memory and fail on the length of one side. 9000 x 9000 has
    // shorter sides but needs 324,000,000 bytes at 32 bits, far over 64 MiB.
    for (auto [w, h] : {std::pair{20000, 2}, std::pair{2, 16385}, std::pair{9000, 9000}}) {
        GifSpec huge;
        huge.width = w;
        huge.height = h;
        huge.frames = {frameOf(0, 0, 1, 1, [](int, int) { return 1; })};
        GifResult big = decode(makeGif(huge), true);
        EXPECT_TRUE(big.frames.empty());
        EXPECT_EQ(big.messages,
                  (std::vector<std::wstring>{L"Error: \\pics\\anim.gif is not a valid image."}));
    }
}

TEST(GifDecoder, EndlessExtensionsAtTheEndOfTheFileStopReading) {
    Bytes file = makeGif(GifSpec{});
    file.pop_back(); // no trailer
    for (int i = 0; i < 1000; ++i) {
        // The added bytes contain no zero, so a chain of sub-blocks finds no terminator and can
        // end only with the data. A reader that ignored the end of the source could loop here.
        file.insert(file.end(), {0x21, 0xFF, 2, 'a', 'b'});
    }
    file.insert(file.end(), {0x21, 0xF9, 4, 1});
    GifResult r = decode(file, true);
    EXPECT_TRUE(r.frames.empty());
    // No image was begun, so there is no CORRUPT before it.
    EXPECT_EQ(r.messages, (std::vector<std::wstring>{PREMATURE}));
}

TEST(GifDecoder, TruncationAtAnyByteNeverCrashesAndKeepsTheWholeFrames) {
    GifSpec picture;
    picture.width = 6;
    picture.height = 5;
    picture.globalTable = imagetest::fourColours();
    GifFrameSpec a = frameOf(0, 0, 6, 5, [](int x, int y) { return (x * y) % 4; });
    a.control = true;
    a.disposal = 1;
    a.delay = 10;
    GifFrameSpec b = frameOf(1, 1, 3, 3, [](int x, int) { return x % 4; });
    b.localTable = {0x111111, 0x222222, 0x333333, 0x444444};
    b.interlaced = true;
    picture.frames = {a, b};
    picture.commentBefore = true;
    const Bytes whole = makeGif(picture);
    const GifResult full = decode(whole, true);
    ASSERT_EQ(full.frames.size(), 2u);
    // The cuts fall in the header, tables, control blocks, sub-blocks and codes in turn. Odd sizes
    // decode to 16 bits and even ones to 32, so both pixel writers meet broken input.
    for (size_t size = 0; size < whole.size(); ++size) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        GifResult r = decode(cut, true, size % 2 ? 16 : 32);
        ASSERT_LE(r.frames.size(), 2u) << size;
        for (const std::wstring& m : r.messages) {
            ASSERT_TRUE(m == CORRUPT || m == PREMATURE ||
                        m == L"Error: \\pics\\anim.gif is not a valid image.")
                << size;
        }
        const bool premature =
            std::find(r.messages.begin(), r.messages.end(), PREMATURE) != r.messages.end();
        // The rule for callers: either there are frames and no PREMATURE, or there are none and at
        // least one message says why.
        if (r.frames.empty()) {
            ASSERT_FALSE(r.messages.empty()) << size;
        } else {
            ASSERT_FALSE(premature) << size;
        }
        // CORRUPT cannot be the last word on a file that gave nothing. back() is reached only
        // without frames, and the check above has then shown that messages is not empty.
        ASSERT_TRUE(premature || !r.frames.empty() || r.messages.back() != CORRUPT) << size;
    }
}

TEST(GifDecoder, AllFramesTogetherStayWithinTheImageMemoryLimit) {
    // 1024 x 1024 at 32 bits is 4 MiB a frame: 16 frames fit in 64 MiB, the rest are not read.
    GifSpec picture;
    picture.width = 1024;
    picture.height = 1024;
    picture.globalTable = imagetest::fourColours();
    for (int i = 0; i < 20; ++i) {
        picture.frames.push_back(frameOf(i, 0, 1, 1, [](int, int) { return 1; }));
    }
    GifResult r = decode(makeGif(picture), true);
    EXPECT_EQ(r.frames.size(), MAX_IMAGE_BYTES / (size_t{1024} * 1024 * 4));
    // The four frames beyond the limit are dropped silently: what was read is a success.
    EXPECT_TRUE(r.messages.empty());
}

Bytes testFile(const char* name) {
    std::ifstream in(std::string(QN_TEST_DATA) + "/platform/" + name, std::ios::binary);
    // A file that cannot be opened gives an empty result and no error here, so callers check the
    // size.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(GifDecoder, ManyDamagedFramesGiveOneBoxAndAreNotAllDecoded) {
    // 5140 x 5140 screen, 64 image blocks, none decodable: 52 MB a frame in 16 bits.
    const Bytes file = testFile("slow_frames.gif");
    ASSERT_EQ(file.size(), 4468u);
    for (bool allFrames : {false, true}) {
        // One 16-bit frame of this size fits in the usual 64 MiB but two do not, which lets the
        // reader stop early instead of filling a large bitmap for each of the 64 blocks.
        GifResult r = decode(file, allFrames, 16);
        EXPECT_TRUE(r.frames.empty());
        EXPECT_EQ(std::count(r.messages.begin(), r.messages.end(), CORRUPT), 1) << allFrames;
        EXPECT_EQ(r.messages.back(), PREMATURE);
        EXPECT_EQ(r.messages.size(), 2u);
    }
}

TEST(GifDecoder, FrameThatWouldPassTheLimitAfterADroppedOneIsRefusedBeforeDecoding) {
    // 1024 x 1024 at 32 bits is 4 MiB a frame; the limit holds one frame and a half. The first
    // frame is damaged, the second good: it would be the second frame bitmap of the file.
    GifSpec picture;
    picture.width = 1024;
    picture.height = 1024;
    picture.globalTable = imagetest::fourColours();
    picture.frames = {frameOf(0, 0, 2, 1, [](int, int) { return 1; }),
                      frameOf(0, 0, 2, 1, [](int, int) { return 2; })};
    // The first image's codes: clear, 0, then 7, beyond the table.
    picture.frames[0].rawData = Bytes{0xC4, 0x01};
    const Bytes damaged = makeGif(picture);
    for (bool allFrames : {false, true}) {
        GifResult full = decode(damaged, allFrames, 32);
        ASSERT_EQ(full.frames.size(), 1u) << allFrames; // within the usual limit it is read
        // 6 MiB. The dropped frame's 4 MiB still count, so the second frame would bring the sum to
        // 8 MiB and is refused, even in first-frame mode.
        GifResult tight = decode(damaged, allFrames, 32, size_t{6} << 20);
        EXPECT_TRUE(tight.frames.empty()) << allFrames;
        EXPECT_EQ(tight.messages, (std::vector<std::wstring>{CORRUPT, PREMATURE})) << allFrames;
    }
}

} // namespace
} // namespace qn
