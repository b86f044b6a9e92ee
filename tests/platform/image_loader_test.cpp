// Loading pictures from files: the choice of format by extension, the messages of every
// failure, JPEG through libjpeg (including broken files that must not end the game).
#include "platform/image/image_loader.h"
#include "tests/platform/image_fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace qn {
namespace {

using imagetest::BmpSpec;
using imagetest::Bytes;
using imagetest::GifFrameSpec;
using imagetest::GifSpec;
using imagetest::ImageFolder;

// Cuts each character to one byte, which is enough to compare ASCII paths with the text captured
// from stderr.
std::string narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) {
        out += static_cast<char>(c);
    }
    return out;
}

// Runs f and gives what the headless message boxes printed ("title: text" lines).
template <typename F> std::string messagesOf(F&& f) {
    // Google Test allows one stderr capture at a time, so calls of messagesOf must not be nested.
    // Tests assign their bitmap inside f and look at it after the capture has ended.
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
}

// A JPEG of the given size from a colour function, written with libjpeg.
Bytes makeJpeg(int width, int height, int components, uint32_t (*colour)(int x, int y),
               int quality = 95) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error manager must be in place before the compressor is created, since creation itself
    // can already report an error. The standard manager ends the process on an error, which is
    // acceptable for building a fixture.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer the library allocates the memory itself and may replace it while it
    // grows. buffer and size are therefore valid only after jpeg_finish_compress.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    // The colour space must be set before jpeg_set_defaults, which derives the file's components
    // from it.
    info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // This has to come after jpeg_set_defaults, which would overwrite the sampling factors.
    for (int i = 0; i < components; ++i) {
        info.comp_info[i].h_samp_factor = 1; // no chroma subsampling: sharp 8 x 8 quarters
        info.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(width * components));
    // jpeg_write_scanlines advances next_scanline, so the loop needs no counter of its own.
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < width; ++x) {
            const uint32_t c = colour(x, y);
            if (components == 3) {
                row[static_cast<size_t>(3 * x)] = static_cast<JSAMPLE>(c >> 16);
                row[static_cast<size_t>(3 * x + 1)] = static_cast<JSAMPLE>(c >> 8);
                row[static_cast<size_t>(3 * x + 2)] = static_cast<JSAMPLE>(c);
            } else {
                // A grey picture takes the low byte of the colour and ignores the rest.
                row[static_cast<size_t>(x)] = static_cast<JSAMPLE>(c);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The bytes are copied out before the library's buffer is released; that buffer comes from
    // malloc and belongs to the caller.
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// Four flat colours that meet at x = 8 and y = 8, on the edges of the 8 x 8 JPEG blocks, so no
// block mixes two colours and the loss stays small. For example (9, 3) gives index 1, 0x10D030.
uint32_t quarters(int x, int y) {
    const uint32_t colours[4] = {0xE02010, 0x10D030, 0x2040E0, 0xF0F0F0};
    return colours[(x >= 8 ? 1 : 0) + (y >= 8 ? 2 : 0)];
}

// Compares channel by channel, because a difference of the whole words would weigh red far more
// than blue. 0xE02010 and 0xD02010 differ by 16 in red and pass with a tolerance of 24.
bool near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                     static_cast<int>((b >> shift) & 0xFF)) > tolerance) {
            return false;
        }
    }
    return true;
}

TEST(ImageLoader, FormatIsChosenByTheFirstMatchingExtensionText) {
    ImageFolder folder;
    BmpSpec picture;
    picture.width = 3;
    picture.height = 2;
    const Bytes bmp = imagetest::makeBmp(picture);
    GifSpec gifSpec;
    gifSpec.globalTable = imagetest::fourColours();
    // The fields are set by position, so a change in their order in GifFrameSpec must be followed
    // here. The sixteen pixels of index 1 fill the 4 x 4 frame.
    gifSpec.frames = {GifFrameSpec{
        0, 0, 4, 4, false, {}, false, 0, 0, false, 0, 2, std::vector<uint8_t>(16, 1), {}, false}};
    const Bytes gif = imagetest::makeGif(gifSpec);
    const Bytes jpeg = makeJpeg(16, 16, 3, quarters);
    struct Case {
        std::string name;
        const Bytes* content;
        int width; // 0: refused as not supported
    } cases[] = {
        {"plain.bmp", &bmp, 3},    {"UPPER.BMP", &bmp, 3},       {"both.bmp.gif", &bmp, 3},
        {"both.gif.bmp", &bmp, 3}, {"photo.jpg.bmp", &jpeg, 16}, {"photo.JPEG", &jpeg, 16},
        {"photo.jpeg", &jpeg, 16}, {"anim.GIF", &gif, 4},        {"photo.Jpg", &jpeg, 0},
        {"picture.png", &bmp, 0},
    };
    for (const Case& c : cases) {
        const std::wstring path = folder.write(c.name, *c.content);
        std::unique_ptr<Bitmap> b;
        const std::string shown = messagesOf([&] { b = loadImageOfDepth(path, 32); });
        // A refused file gives an empty bitmap of width 0 and not a null pointer, so b can be used
        // without a check.
        EXPECT_EQ(b->width, c.width) << c.name;
        if (c.width == 0) {
            EXPECT_TRUE(b->empty()) << c.name;
            // The first "Error: " is the title of the box, the second belongs to the message.
            EXPECT_NE(shown.find("Error: Error: " + narrow(path) + " is not a supported image."),
                      std::string::npos)
                << shown;
        } else {
            EXPECT_EQ(shown, "") << c.name;
        }
    }
}

TEST(ImageLoader, MissingFilesShowTheCanNotFindMessages) {
    ImageFolder folder;
    // These paths are made but no file is written under them.
    const std::wstring bmp = folder.system("missing.bmp");
    const std::wstring gif = folder.system("missing.gif");
    const std::wstring jpg = folder.system("missing.jpg");
    std::string shown = messagesOf([&] { EXPECT_TRUE(loadImageOfDepth(bmp, 16)->empty()); });
    // A missing file is titled "Exception", while the other failures in these tests are titled
    // "Error". The line break right after the quote fixes the end of the BMP message.
    EXPECT_NE(shown.find("Exception: Error: can not find the image '" + narrow(bmp) + "'\n"),
              std::string::npos)
        << shown;
    EXPECT_EQ(shown.find("'."), std::string::npos) << "the BMP message has no full stop";
    shown = messagesOf([&] { EXPECT_TRUE(loadImageOfDepth(gif, 16)->empty()); });
    EXPECT_NE(shown.find("Exception: Error: can not find the image '" + narrow(gif) + "'."),
              std::string::npos)
        << shown;
    // After the missing-file box the loader must stop, and not go on to decode an empty source,
    // which would add a second message.
    EXPECT_EQ(shown.find("Premature"), std::string::npos);
    shown = messagesOf([&] { EXPECT_TRUE(loadGifFramesOfDepth(gif, 16).empty()); });
    EXPECT_NE(shown.find("can not find the image '" + narrow(gif) + "'."), std::string::npos);
    shown = messagesOf([&] { EXPECT_TRUE(loadImageOfDepth(jpg, 16)->empty()); });
    EXPECT_NE(shown.find("Exception: Error: can not find the image '" + narrow(jpg) + "'."),
              std::string::npos)
        << shown;
}

TEST(ImageLoader, DotDotSegmentsAreResolvedBeforeOpening) {
    ImageFolder folder;
    const std::wstring path = folder.write("pic.bmp", imagetest::makeBmp(BmpSpec{}));
    const size_t cut = path.rfind(L'\\');
    // Gives "<folder>\nowhere\..\pic.bmp", where nowhere does not exist. A system that walks the
    // path directory by directory would fail on it, so the loader has to shorten the text first.
    const std::wstring detour = path.substr(0, cut) + L"\\nowhere\\..\\pic.bmp";
    EXPECT_EQ(loadImageOfDepth(detour, 32)->width, 4);
}

TEST(ImageLoader, FollowsScreenPicksTheScreenDepthElse32Bits) {
    ImageFolder folder;
    const std::wstring bmp = folder.write("pic.bmp", imagetest::makeBmp(BmpSpec{}));
    auto onScreen = loadImage(bmp, true);
    // The depth is compared with screenDepth() and not with a number, so the test holds for
    // whatever depth the screen has.
    EXPECT_EQ(onScreen->bitsPerPixel, screenDepth());
    EXPECT_TRUE(onScreen->followsScreen);
    auto own = loadImage(bmp, false);
    EXPECT_EQ(own->bitsPerPixel, 32);
    EXPECT_FALSE(own->followsScreen);
}

TEST(ImageLoader, GifFramesComeFromTheFile) {
    ImageFolder folder;
    GifSpec picture;
    picture.globalTable = imagetest::fourColours();
    // Disposal 1 and a delay of 50: the frame stays under the next one and lasts 0.5 seconds.
    GifFrameSpec a{0,  0,    4, 4, false, {}, true, 1, 50, false, 0, 2, std::vector<uint8_t>(16, 1),
                   {}, false};
    GifFrameSpec b{0,  0,    2, 2, false, {}, true, 0, 20, false, 0, 2, std::vector<uint8_t>(4, 2),
                   {}, false};
    picture.frames = {a, b};
    const std::wstring path = folder.write("two.gif", imagetest::makeGif(picture));
    auto frames = loadGifFramesOfDepth(path, 16);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_FLOAT_EQ(frames[0]->frameTime, 0.5f);
    EXPECT_EQ(frames[1]->getPixel(0, 0), fromRgb565(toRgb565(0x0000FF)));
    // The second image is 2 x 2, so (3, 3) still shows index 1 of the first frame, while (0, 0)
    // has turned to index 2.
    EXPECT_EQ(frames[1]->getPixel(3, 3), fromRgb565(toRgb565(0x00FF00)));
    auto first = loadImageOfDepth(path, 32);
    EXPECT_EQ(first->getPixel(0, 0), 0x00FF00u);
}

TEST(ImageLoader, GifMessagesNameThePath) {
    ImageFolder folder;
    const std::wstring notGif = folder.write("fake.gif", Bytes{'P', 'N', 'G', 0, 0, 0});
    std::string shown = messagesOf([&] { EXPECT_TRUE(loadImageOfDepth(notGif, 32)->empty()); });
    EXPECT_EQ(shown, "Error: Error: " + narrow(notGif) + " is not a valid image.\n");
    GifSpec picture;
    // A well-formed GIF with no images passes the signature check and fails only for the lack of a
    // frame.
    picture.frames = {};
    const std::wstring empty = folder.write("empty.gif", imagetest::makeGif(picture));
    shown = messagesOf([&] { EXPECT_TRUE(loadGifFramesOfDepth(empty, 32).empty()); });
    // The whole output is compared, so a second box would fail the test as well.
    EXPECT_EQ(shown, "Error: Premature End Of Image File\n");
}

TEST(ImageLoader, JpegDecodesIntoBothDepthsWithTheSpecifiedPacking) {
    ImageFolder folder;
    const std::wstring path = folder.write("quarters.jpg", makeJpeg(16, 16, 3, quarters));
    auto wide = loadImageOfDepth(path, 32);
    auto narrowBitmap = loadImageOfDepth(path, 16);
    ASSERT_EQ(wide->width, 16);
    ASSERT_EQ(wide->height, 16);
    ASSERT_EQ(narrowBitmap->bitsPerPixel, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const uint32_t p = wide->getPixel(x, y);
            // JPEG is lossy, so the 32-bit pixels are compared with a tolerance.
            EXPECT_TRUE(near(p, quarters(x, y), 24)) << x << "," << y << " " << std::hex << p;
            const uint32_t r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // The 16-bit bitmap must match the decoded 32-bit pixel exactly, with the low bits cut
            // off and not rounded. 0xE02010 gives 0xE000 | 0x0100 | 0x0002 = 0xE102.
            EXPECT_EQ(narrowBitmap->row16(y)[x], ((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
        }
    }
}

// The library's own RGB output of a JPEG file, one 0x00RRGGBB word per pixel.
std::vector<uint32_t> libraryRgb(const Bytes& file, int& width, int& height) {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    // Three samples a pixel is the library's default output for a colour JPEG. A grey file would
    // give one sample, so this helper is meant for colour files.
    std::vector<JSAMPLE> row(static_cast<size_t>(width) * 3);
    std::vector<uint32_t> out;
    // jpeg_read_scanlines advances output_scanline. All rows must be read before
    // jpeg_finish_decompress, which treats missing rows as an error.
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        for (int x = 0; x < width; ++x) {
            const JSAMPLE* s = &row[static_cast<size_t>(3 * x)];
            out.push_back((uint32_t{s[0]} << 16) | (uint32_t{s[1]} << 8) | s[2]);
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return out;
}

// With the usual chroma subsampling and an odd size, both depths hold exactly the library's
// RGB samples in the specified packing.
TEST(ImageLoader, SubsampledJpegMatchesTheLibrarysRgbInBothDepths) {
    // Hashed colours make neighbouring pixels unrelated, so a different way of spreading the
    // chroma samples shows up. Both sides are odd, 37 = 2 * 18 + 1 and 29 = 2 * 14 + 1, so the
    // last column and row have no partner to share chroma with.
    Bytes file = makeJpeg(37, 29, 3, [](int x, int y) {
        const uint32_t h =
            static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
        return ((h * 2654435761u) >> 8) & 0xFFFFFF;
    });
    // Default sampling: undo makeJpeg's 1 x 1 by re-encoding with the library's defaults.
    {
        jpeg_compress_struct info;
        jpeg_error_mgr errors;
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&info, &buffer, &size);
        int w = 0, h = 0;
        // The pixels are taken out as a copy first, because file is overwritten with the new
        // encoding at the end of this block.
        std::vector<uint32_t> rgb = libraryRgb(file, w, h);
        info.image_width = static_cast<JDIMENSION>(w);
        info.image_height = static_cast<JDIMENSION>(h);
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        // For RGB input the defaults store chroma at half the width and height; leaving the
        // factors alone here is the point of the second encoding.
        jpeg_set_defaults(&info);
        jpeg_start_compress(&info, TRUE);
        std::vector<JSAMPLE> row(static_cast<size_t>(w) * 3);
        while (info.next_scanline < info.image_height) {
            for (int x = 0; x < w; ++x) {
                const uint32_t c = rgb[static_cast<size_t>(info.next_scanline) * w + x];
                row[static_cast<size_t>(3 * x)] = static_cast<JSAMPLE>(c >> 16);
                row[static_cast<size_t>(3 * x + 1)] = static_cast<JSAMPLE>(c >> 8);
                row[static_cast<size_t>(3 * x + 2)] = static_cast<JSAMPLE>(c);
            }
            JSAMPROW rows[1] = {row.data()};
            jpeg_write_scanlines(&info, rows, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        file.assign(buffer, buffer + size);
        std::free(buffer);
    }
    int width = 0, height = 0;
    // The reference comes from the final bytes, so the loss of the two encodings plays no part and
    // the comparison can be exact.
    const std::vector<uint32_t> expected = libraryRgb(file, width, height);
    ImageFolder folder;
    const std::wstring path = folder.write("noise.jpg", file);
    auto wide = loadImageOfDepth(path, 32);
    auto narrowBitmap = loadImageOfDepth(path, 16);
    ASSERT_EQ(wide->width, width);
    ASSERT_EQ(narrowBitmap->height, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = expected[static_cast<size_t>(y) * width + x];
            // The raw word is compared, so the unused top byte must be zero too.
            ASSERT_EQ(wide->row32(y)[x], p) << x << "," << y;
            const uint32_t r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
            ASSERT_EQ(narrowBitmap->row16(y)[x], ((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3))
                << x << "," << y;
        }
    }
}

TEST(ImageLoader, GreyJpegGivesGreyPixels) {
    ImageFolder folder;
    const std::wstring path = folder.write(
        "grey.jpg", makeJpeg(8, 8, 1, [](int x, int) { return static_cast<uint32_t>(x * 30); }));
    auto b = loadImageOfDepth(path, 32);
    ASSERT_EQ(b->width, 8);
    for (int x = 0; x < 8; ++x) {
        // Grey means three equal channels. The level itself is not checked, as compression may
        // shift it a little.
        const uint32_t p = b->getPixel(x, 3);
        EXPECT_EQ(p >> 16, p & 0xFF);
        EXPECT_EQ((p >> 8) & 0xFF, p & 0xFF);
    }
}

// The library's standard error exit ends the process, so that this test runs on past the broken
// file already shows that the loader handles the error itself.
TEST(ImageLoader, CorruptJpegShowsItsMessageAndTheGameGoesOn) {
    ImageFolder folder;
    Bytes broken = makeJpeg(16, 16, 3, quarters);
    broken.resize(20); // inside the headers: the library's error exit
    const std::wstring path = folder.write("broken.jpg", broken);
    std::unique_ptr<Bitmap> b;
    const std::string shown = messagesOf([&] { b = loadImageOfDepth(path, 16); });
    EXPECT_TRUE(b->empty());
    EXPECT_EQ(b->width, 0);
    // The end of the data is first a warning (shown), then the missing frame an error.
    const std::string box = "Error: Error happened when loading image:\n" + narrow(path) + "\n\n";
    EXPECT_EQ(shown, box + box);
    const std::wstring notJpeg = folder.write("text.jpg", Bytes{'h', 'e', 'l', 'l', 'o'});
    // Without the JPEG start marker the library fails at once, with no warning before it, so there
    // is one box.
    const std::string once = messagesOf([&] { b = loadImageOfDepth(notJpeg, 32); });
    EXPECT_TRUE(b->empty());
    EXPECT_EQ(once, "Error: Error happened when loading image:\n" + narrow(notJpeg) + "\n\n");
    // The loader still works afterwards.
    const std::wstring good = folder.write("good.jpg", makeJpeg(16, 16, 3, quarters));
    // A failed load must leave nothing behind that spoils the next one.
    EXPECT_EQ(loadImageOfDepth(good, 32)->width, 16);
}

TEST(ImageLoader, JpegCutInTheMiddleWarnsOnceAndKeepsItsSize) {
    ImageFolder folder;
    Bytes whole = makeJpeg(64, 64, 3, [](int x, int y) {
        return static_cast<uint32_t>((x * 4) << 16 | (y * 4) << 8 | ((x ^ y) * 4));
    });
    // Two thirds of the file keep the headers and part of the picture data. The size is then
    // known, and the library can warn and fill in the missing rows instead of failing.
    whole.resize(whole.size() * 2 / 3);
    const std::wstring path = folder.write("cut.jpg", whole);
    std::unique_ptr<Bitmap> b;
    const std::string shown = messagesOf([&] { b = loadImageOfDepth(path, 32); });
    EXPECT_EQ(b->width, 64);
    EXPECT_EQ(b->height, 64);
    // The exact comparison proves that the warning is shown once, not once for each row after the
    // cut.
    EXPECT_EQ(shown, "Error: Error happened when loading image:\n" + narrow(path) + "\n\n");
}

TEST(ImageLoader, OversizedJpegIsRefusedBeforeDecoding) {
    ImageFolder folder;
    // One row of 16400 pixels takes 65,600 bytes at 32 bits, so the refusal is due to the length
    // of the side and not to memory. The box has the "not a valid image" text, unlike the one for
    // errors from the library.
    const std::wstring path =
        folder.write("wide.jpg", makeJpeg(
                                     16400, 1, 1, [](int, int) { return 0x80u; }, 10));
    std::unique_ptr<Bitmap> b;
    const std::string shown = messagesOf([&] { b = loadImageOfDepth(path, 32); });
    EXPECT_TRUE(b->empty());
    EXPECT_EQ(shown, "Error: Error: " + narrow(path) + " is not a valid image.\n");
}

TEST(ImageLoader, BmpPlatformRefusalShowsTheBmpMessage) {
    ImageFolder folder;
    BmpSpec picture;
    picture.bitCount = 8;
    // Compression 1 is run-length coding for 8-bit pictures, which the BMP reader does not accept.
    // The palette has its full 256 entries, so the compression is what gets the file refused.
    picture.compression = 1;
    picture.palette.assign(256, 0);
    const std::wstring path = folder.write("rle.bmp", imagetest::makeBmp(picture));
    std::unique_ptr<Bitmap> b;
    const std::string shown = messagesOf([&] { b = loadImageOfDepth(path, 32); });
    EXPECT_TRUE(b->empty());
    EXPECT_EQ(shown, "Error: Error: " + narrow(path) + " is not a valid BMP image.\n");
}

} // namespace
} // namespace qn
