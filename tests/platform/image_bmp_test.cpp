// The BMP reader: every stored format into both depths, and files it must refuse.
#include "platform/image/image_decoders.h"
#include "platform/system/message_box.h"
#include "tests/platform/image_fixtures.h"

#include <gtest/gtest.h>

#include <limits>

namespace qn {
namespace {

using imagetest::BmpSpec;
using imagetest::Bytes;
using imagetest::makeBmp;

// One call of the target's report callback, kept so that a test can check both how many messages
// came and what they said.
struct Message {
    std::wstring text, title;
    unsigned flags;
};

// The bitmap exists from the start and is empty, so the decoder has an object to fill and a test
// can ask for empty() after a failure too.
struct Decoded {
    bool ok = false;
    std::unique_ptr<Bitmap> bitmap = std::make_unique<Bitmap>();
    std::vector<Message> messages;
};

// Runs the decoder over a file held in memory. The callback keeps a reference to the local result,
// so it may only be called while this function runs; the target that holds it is local as well.
Decoded decode(const Bytes& file, int depth) {
    Decoded result;
    DecodeTarget target;
    target.bitsPerPixel = depth;
    target.path = L"\\pics\\test.bmp";
    target.report = [&result](const std::wstring& text, const std::wstring& title, unsigned flags) {
        result.messages.push_back({text, title, flags});
    };
    MemoryByteSource source(file.data(), file.size());
    result.ok = decodeBmp(source, *result.bitmap, target);
    return result;
}

// Widens 5 bits to 8 by repeating the top bits at the bottom, so that 31 becomes 248 | 7 = 255 and
// 0 stays 0. The argument must be below 32.
uint32_t expand5(uint32_t v) {
    return (v << 3) | (v >> 2);
}
// The same for the 6 bits of green: 63 becomes 252 | 3 = 255, and 32 becomes 130.
uint32_t expand6(uint32_t v) {
    return (v << 2) | (v >> 4);
}

// One stored format: how the file is made and which 0x00RRGGBB each pixel must show.
struct FormatCase {
    const char* name;
    // The pixel function in here gives the stored value, which for palette and 16-bit pictures is
    // not yet a colour.
    BmpSpec picture;
    // The colour expected after decoding, with y counted from the top whichever way the rows are
    // stored.
    std::function<uint32_t(int x, int y)> colour;
};

// For the first 256 entries green is 255 - i, so no two of them are equal and a wrong index always
// gives a wrong colour. Entry 1, for instance, is 0x61FE0D.
std::vector<uint32_t> paletteOf(int count) {
    std::vector<uint32_t> p;
    for (int i = 0; i < count; ++i) {
        p.push_back(static_cast<uint32_t>((i * 97 % 256) << 16 | (255 - i) << 8 | (i * 13 % 256)));
    }
    return p;
}

std::vector<FormatCase> formatCases() {
    std::vector<FormatCase> cases;
    for (int bits : {1, 4, 8}) {
        const int count = 1 << bits;
        BmpSpec picture;
        picture.width = 11; // odd widths exercise the row padding and the packed bits
        picture.height = 5;
        picture.bitCount = bits;
        picture.palette = paletteOf(count);
        picture.pixel = [count](int x, int y) {
            // Neighbouring pixels differ along a row and from one row to the next, and the
            // remainder keeps the index inside the table.
            return static_cast<uint32_t>((x + 3 * y) % count);
        };
        // The lambda below needs a copy of its own, since picture ends with this turn of the loop
        // while the case lives on in the list.
        const auto palette = picture.palette;
        cases.push_back({bits == 1   ? "1-bit"
                         : bits == 4 ? "4-bit"
                                     : "8-bit",
                         picture, [palette, count](int x, int y) {
                             return palette[static_cast<size_t>((x + 3 * y) % count)];
                         }});
    }
    const auto rgb = [](int x, int y) {
        return static_cast<uint32_t>((x * 37 % 256) << 16 | (y * 53 % 256) << 8 |
                                     (x * y * 7 % 256));
    };
    {
        BmpSpec picture;
        // Seven pixels take 21 bytes and the stored row 24, so a reader that skips no padding goes
        // wrong from the second row on.
        picture.width = 7;
        picture.height = 4;
        picture.bitCount = 24;
        picture.pixel = rgb;
        cases.push_back({"24-bit", picture, rgb});
    }
    {
        BmpSpec picture;
        picture.width = 5;
        picture.height = 3;
        picture.bitCount = 32;
        picture.pixel = rgb;
        cases.push_back({"32-bit", picture, rgb});
    }
    {
        // 16 bits without masks: x1R5G5B5.
        BmpSpec picture;
        picture.width = 5;
        picture.height = 3;
        picture.bitCount = 16;
        picture.pixel = [](int x, int y) {
            // With x up to 4 and y up to 2 the fields reach 24, 18 and 31, so none spills into the
            // next one.
            return static_cast<uint32_t>((x * 6) << 10 | (y * 9) << 5 | (31 - x));
        };
        cases.push_back({"16-bit 555", picture, [](int x, int y) {
                             return expand5(x * 6) << 16 | expand5(y * 9) << 8 | expand5(31 - x);
                         }});
    }
    {
        BmpSpec picture;
        picture.width = 5;
        picture.height = 3;
        picture.bitCount = 16;
        picture.compression = 3;
        picture.masks = {0xF800, 0x07E0, 0x001F};
        picture.pixel = [](int x, int y) {
            // Green reaches 43 and needs its sixth bit, and the + 3 sets the low bits, so reading
            // green as five bits would show.
            return static_cast<uint32_t>((x * 6) << 11 | (y * 20 + 3) << 5 | (31 - x));
        };
        cases.push_back({"16-bit 565 masks", picture, [](int x, int y) {
                             return expand5(x * 6) << 16 | expand6(y * 20 + 3) << 8 |
                                    expand5(31 - x);
                         }});
    }
    {
        // Masks in an unusual order: red in the low byte.
        BmpSpec picture;
        picture.width = 3;
        picture.height = 2;
        picture.bitCount = 32;
        picture.compression = 3;
        picture.masks = {0x0000FF, 0x00FF00, 0xFF0000};
        picture.pixel = [](int x, int y) {
            return static_cast<uint32_t>(0x102030 + x * 0x010101 + y);
        };
        cases.push_back({"32-bit swapped masks", picture, [](int x, int y) {
                             const uint32_t v = static_cast<uint32_t>(0x102030 + x * 0x010101 + y);
                             // Swaps the outer bytes: the stored 0x102030 must come out as
                             // 0x302010.
                             return (v & 0xFF) << 16 | (v & 0xFF00) | (v >> 16);
                         }});
    }
    return cases;
}

TEST(BmpDecoder, EveryFormatAndRowOrderLoadsTopDownInBothDepths) {
    for (const FormatCase& c : formatCases()) {
        for (bool topDown : {false, true}) {
            for (int depth : {16, 32}) {
                BmpSpec picture = c.picture;
                if (topDown) {
                    // A negative height stores the top row first. The picture is the same, so the
                    // expected colours do not change.
                    picture.height = -picture.height;
                }
                Decoded d = decode(makeBmp(picture), depth);
                SCOPED_TRACE(testing::Message() << c.name << (topDown ? " top-down" : " bottom-up")
                                                << " into " << depth);
                ASSERT_TRUE(d.ok);
                EXPECT_TRUE(d.messages.empty());
                const Bitmap& b = *d.bitmap;
                ASSERT_EQ(b.width, c.picture.width);
                // The bitmap's height is positive for both row orders, although the header of the
                // top-down file holds a negative one.
                ASSERT_EQ(b.height, std::abs(c.picture.height));
                ASSERT_EQ(b.bitsPerPixel, depth);
                for (int y = 0; y < b.height; ++y) {
                    for (int x = 0; x < b.width; ++x) {
                        const uint32_t want = c.colour(x, y);
                        if (depth == 16) {
                            // A 565 file loses nothing on this way: widening repeats the top bits
                            // and toRgb565 keeps just those, so the stored fields come back.
                            ASSERT_EQ(b.row16(y)[x], toRgb565(want)) << x << "," << y;
                        } else {
                            ASSERT_EQ(b.row32(y)[x], want) << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

TEST(BmpDecoder, TwentyFourBitsBecomeRgb565WithTheSamePicture) {
    BmpSpec picture;
    picture.width = 2;
    picture.height = 2;
    picture.pixel = [](int x, int y) {
        // The first index is the row, so red is at the top left. The words expected below are
        // written out, so a fault in toRgb565 itself cannot hide here.
        const uint32_t colours[2][2] = {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}};
        return colours[y][x];
    };
    Decoded d = decode(makeBmp(picture), 16);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.bitmap->row16(0)[0], 0xF800);
    EXPECT_EQ(d.bitmap->row16(0)[1], 0x07E0);
    EXPECT_EQ(d.bitmap->row16(1)[0], 0x001F);
    EXPECT_EQ(d.bitmap->row16(1)[1], 0xFFFF);
}

TEST(BmpDecoder, ColourTableFollowsTheColoursUsedField) {
    // 300 entries: read in full, the first 256 are the palette.
    BmpSpec big;
    big.width = 4;
    big.height = 1;
    big.bitCount = 8;
    big.coloursUsed = 300;
    big.palette = paletteOf(300);
    big.pixel = [](int x, int) { return static_cast<uint32_t>(x * 80); };
    // The rows start at 54 + 300 * 4 = 1254, after the whole table and not after its 256th entry.
    // The indices used are 0, 80, 160 and 240.
    Decoded d = decode(makeBmp(big), 32);
    ASSERT_TRUE(d.ok);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(d.bitmap->getPixel(x, 0), big.palette[static_cast<size_t>(x * 80)]);
    }
    // Only the low 16 bits count: 0x10002 is a table of 2; an index past it shows black.
    BmpSpec small;
    small.width = 3;
    small.height = 1;
    small.bitCount = 8;
    small.coloursUsed = 0x10002;
    small.palette = {0x112233, 0x445566};
    small.pixel = [](int x, int) { return static_cast<uint32_t>(x == 2 ? 7 : x); };
    Decoded s = decode(makeBmp(small), 32);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.bitmap->getPixel(0, 0), 0x112233u);
    EXPECT_EQ(s.bitmap->getPixel(1, 0), 0x445566u);
    EXPECT_EQ(s.bitmap->getPixel(2, 0), 0u);
}

TEST(BmpDecoder, DataOffsetZeroReadsTheRowsAfterTheTable) {
    BmpSpec picture;
    picture.width = 3;
    picture.height = 2;
    picture.zeroOffset = true;
    Decoded d = decode(makeBmp(picture), 32);
    ASSERT_TRUE(d.ok);
    // The rows are stored bottom up, so y = 1 is the first one after the table. Its pixel 2 holds
    // 2 * 40 + 70 = 150, which a start shifted by one byte would not give.
    EXPECT_EQ(d.bitmap->getPixel(2, 1), picture.pixel(2, 1));
}

TEST(BmpDecoder, TruncationAtAnyByteFailsSilently) {
    BmpSpec picture;
    picture.width = 9;
    picture.height = 3;
    picture.bitCount = 8;
    picture.palette = paletteOf(256);
    const Bytes whole = makeBmp(picture);
    // Starts with an empty file and ends one byte short. Nine 8-bit pixels are padded to 12 bytes,
    // so the last cuts lack only padding, and they must fail too.
    for (size_t size = 0; size < whole.size(); ++size) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        Decoded d = decode(cut, 16);
        ASSERT_FALSE(d.ok) << size;
        ASSERT_TRUE(d.bitmap->empty());
        ASSERT_TRUE(d.messages.empty()) << size;
    }
    EXPECT_TRUE(decode(whole, 16).ok);
}

TEST(BmpDecoder, BadHeadersFailSilently) {
    const Bytes good = makeBmp(BmpSpec{});
    struct Case {
        const char* name;
        // Position of the one byte that is replaced: 0 is in the signature, 6 and 9 are in the two
        // reserved words, and 14 is the low byte of the header size, which is 40 in a good file.
        size_t at;
        uint8_t value;
    } cases[] = {{"magic", 0, 'X'},
                 {"reserved 1", 6, 1},
                 {"reserved 2", 9, 1},
                 {"header size 108", 14, 108},
                 {"header size 12", 14, 12}};
    for (const Case& c : cases) {
        Bytes file = good;
        file[c.at] = c.value;
        Decoded d = decode(file, 32);
        EXPECT_FALSE(d.ok) << c.name;
        EXPECT_TRUE(d.messages.empty()) << c.name;
    }
    Bytes offsetPastEnd = good;
    // The data offset is stored in bytes 10 to 13; this file has only 54 + 3 * 12 = 90 bytes.
    imagetest::set32(offsetPastEnd, 10, 100000);
    Decoded d = decode(offsetPastEnd, 32);
    EXPECT_FALSE(d.ok);
    EXPECT_TRUE(d.messages.empty());
}

TEST(BmpDecoder, PicturesThePlatformWouldNotMakeShowTheInvalidMessage) {
    struct Case {
        const char* name;
        int width, height, bitCount;
        uint32_t compression;
    } cases[] = {
        {"zero width", 0, 4, 24, 0},
        {"negative width", -4, 4, 24, 0},
        {"zero height", 4, 0, 24, 0},
        {"height -2^31", 4, std::numeric_limits<int>::min(), 24, 0},
        {"wider than 16384", 20000, 1, 24, 0},
        {"above 64 MiB", 16384, 16384, 24, 0},
        {"bit count 7", 4, 2, 7, 0},
        {"bit count 0", 4, 2, 0, 0},
        {"run-length 8", 4, 2, 8, 1},
        {"24-bit with masks", 4, 2, 24, 3},
    };
    // Unlike the broken files above, these have a readable header that describes a picture which
    // cannot be made, and that must be reported. The 16384x16384 case has an accepted width and
    // fails by its total size.
    for (const Case& c : cases) {
        BmpSpec picture;
        picture.width = c.width;
        picture.height = c.height;
        picture.bitCount = c.bitCount;
        picture.compression = c.compression;
        if (c.compression == 3) {
            picture.masks = {0xFF0000, 0xFF00, 0xFF};
        }
        // Gives these two the table their bit count calls for, so that the picture is refused for
        // its format and not because the file ends early.
        if (c.bitCount == 8 || c.bitCount == 7) {
            picture.palette = paletteOf(1 << c.bitCount);
        }
        // For a width of 0 or less, or more than 4096 rows, makeBmp writes no pixel rows, so here
        // the decoder has to judge by the header before it reads any.
        Decoded d = decode(makeBmp(picture), 16);
        EXPECT_FALSE(d.ok) << c.name;
        EXPECT_TRUE(d.bitmap->empty()) << c.name;
        // ASSERT, because the lines below read messages[0], which does not exist when nothing was
        // reported.
        ASSERT_EQ(d.messages.size(), 1u) << c.name;
        EXPECT_EQ(d.messages[0].text, L"Error: \\pics\\test.bmp is not a valid BMP image.");
        EXPECT_EQ(d.messages[0].title, L"Error");
        EXPECT_EQ(d.messages[0].flags, MB_ICONEXCLAMATION);
    }
}

} // namespace
} // namespace qn
