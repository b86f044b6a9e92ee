// JPEG decoding of a 480 x 640 picture into 16 and 32 bits, beside the library's own RGB888 and
// RGB565 output of the same file read the same way.
#include "platform/image/image_decoders.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

using namespace qn;

namespace {

constexpr int WIDTH = 480;
constexpr int HEIGHT = 640;

// A photograph-like picture (smooth shading with fine detail), compressed at quality 85.
const std::vector<unsigned char>& pictureFile() {
    // The first call makes the picture and compresses it, and later calls from either benchmark
    // return the same bytes.
    static const std::vector<unsigned char> file = [] {
        std::vector<unsigned char> rgb(static_cast<size_t>(WIDTH) * HEIGHT * 3);
        std::uint32_t seed = 7;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) {
                // The seed is fixed and unsigned arithmetic wraps modulo 2^32, so each run builds
                // the same noise. Bits 16 to 20 give a value from 0 to 31.
                seed = seed * 1103515245u + 12345u;
                const int noise = static_cast<int>((seed >> 16) & 31);
                unsigned char* p = &rgb[(static_cast<size_t>(y) * WIDTH + x) * 3];
                // At x = 479 the ramp is 254, and with noise 31 the sum 285 wraps to 29. The mask
                // does the same for green, while blue peaks at 127 + 31 = 158 and needs none.
                p[0] = static_cast<unsigned char>((x * 255 / WIDTH + noise) & 255);
                p[1] = static_cast<unsigned char>((y * 255 / HEIGHT + noise / 2) & 255);
                p[2] = static_cast<unsigned char>(((x + y) * 128 / (WIDTH + HEIGHT)) + noise);
            }
        jpeg_compress_struct info;
        jpeg_error_mgr errors;
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        // A null buffer of size 0 makes jpeg_mem_dest allocate one itself and grow it as needed,
        // and it then belongs to the caller.
        unsigned char* out = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&info, &out, &size);
        info.image_width = WIDTH;
        info.image_height = HEIGHT;
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 85, TRUE);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            // jpeg_write_scanlines advances next_scanline, which both picks the row and ends the
            // loop.
            JSAMPROW row = &rgb[static_cast<size_t>(info.next_scanline) * WIDTH * 3];
            jpeg_write_scanlines(&info, &row, 1);
        }
        // Finishing flushes the last bytes and sets out and size, so the copy below has to come
        // after it.
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        std::vector<unsigned char> bytes(out, out + size);
        std::free(out);
        return bytes;
    }();
    return file;
}

std::FILE* openPicture() {
    const auto& file = pictureFile();
    // The stream reads straight from the static vector, which outlives it. The caller closes the
    // stream.
    return fmemopen(const_cast<unsigned char*>(file.data()), file.size(), "rb");
}

void BM_JpegDecode(benchmark::State& state) {
    DecodeTarget target;
    target.bitsPerPixel = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::FILE* stream = openPicture();
        // A new Bitmap for each iteration, so that no decode starts from the result of the one
        // before.
        Bitmap bitmap;
        decodeJpeg(stream, bitmap, target);
        benchmark::DoNotOptimize(bitmap.pixels);
        std::fclose(stream);
    }
}
BENCHMARK(BM_JpegDecode)->ArgName("bpp")->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

// The library alone, into one row buffer: the floor the picture loader is measured against.
void BM_JpegLibrary(benchmark::State& state) {
    const bool rgb565 = state.range(0) == 565;
    // Four bytes a pixel hold a row of either format: RGB888 needs 1440 of the 1920 bytes and
    // RGB565 needs 960.
    std::vector<unsigned char> row(WIDTH * 4);
    for (auto _ : state) {
        std::FILE* stream = openPicture();
        jpeg_decompress_struct info;
        jpeg_error_mgr errors;
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_stdio_src(&info, stream);
        jpeg_read_header(&info, TRUE);
        // Set between reading the header, which fills in the defaults, and starting the
        // decompression, which fixes the output format.
        info.out_color_space = rgb565 ? JCS_RGB565 : JCS_RGB;
        info.dither_mode = JDITHER_NONE;
        jpeg_start_decompress(&info);
        // Each scanline overwrites the one before, so no whole picture is stored.
        JSAMPROW rows[1] = {row.data()};
        // All rows have to be read, as jpeg_finish_decompress treats an early stop as an error.
        while (info.output_scanline < info.output_height)
            jpeg_read_scanlines(&info, rows, 1);
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(row.data());
        std::fclose(stream);
    }
}
BENCHMARK(BM_JpegLibrary)->ArgName("format")->Arg(888)->Arg(565)->Unit(benchmark::kMillisecond);

} // namespace
