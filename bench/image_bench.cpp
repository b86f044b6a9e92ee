// Decoding and pixel-operation speed of the picture layer.
#include "platform/image/image_decoders.h"
#include "platform/image/image_loader.h"
#include "tests/platform/image_fixtures.h"

#include <benchmark/benchmark.h>

using namespace qn;
using namespace qn::imagetest;

namespace {

void BM_Bmp256x256x8(benchmark::State& s) {
    BmpSpec picture;
    picture.width = 256;
    picture.height = 256;
    picture.bitCount = 8;
    // Grey ramp: the factor repeats i in all three bytes, so entry 128 is 0x808080.
    for (int i = 0; i < 256; ++i)
        picture.palette.push_back(i * 0x010101);
    // Diagonal ramp that wraps at 256, so all palette entries occur in each row.
    picture.pixel = [](int x, int y) { return uint32_t((x + y) & 0xFF); };
    Bytes file = makeBmp(picture);
    DecodeTarget t;
    t.bitsPerPixel = 16;
    for (auto _ : s) {
        // A new source and bitmap for each pass, so that decoding begins at the first byte and
        // without earlier pixels; setting them up is part of the measured time.
        MemoryByteSource src(file.data(), file.size());
        Bitmap b;
        decodeBmp(src, b, t);
        benchmark::DoNotOptimize(b.pixels);
    }
}
BENCHMARK(BM_Bmp256x256x8);

void BM_Gif64x64x8Frames(benchmark::State& s) {
    GifSpec picture;
    picture.width = 64;
    picture.height = 64;
    for (int i = 0; i < 256; ++i)
        picture.globalTable.push_back(i * 0x010203 & 0xFFFFFF);
    uint32_t seed = 1;
    for (int f = 0; f < 8; ++f) {
        GifFrameSpec fr;
        fr.width = 64;
        fr.height = 64;
        fr.minimumCodeSize = 8;
        fr.control = true;
        fr.disposal = 1;
        fr.delay = 10;
        for (int i = 0; i < 4096; ++i) {
            // The seed starts at a fixed value, so the noise, and with it the file, is the same in
            // each run.
            seed = seed * 1103515245u + 12345u;
            // Bands eight pixels wide, moved on by 3 per frame, with noise of 0 to 3 on top. The
            // highest index is 7 + 21 + 3 = 31.
            fr.indices.push_back(((i % 64) / 8 + f * 3 + ((seed >> 20) & 3)) & 0xFF);
        }
        picture.frames.push_back(fr);
    }
    Bytes file = makeGif(picture);
    DecodeTarget t;
    t.bitsPerPixel = 16;
    for (auto _ : s) {
        MemoryByteSource src(file.data(), file.size());
        auto frames = decodeGif(src, true, t);
        benchmark::DoNotOptimize(frames.data());
    }
    s.counters["bytes"] = file.size();
}
BENCHMARK(BM_Gif64x64x8Frames);

void BM_CopyScaled(benchmark::State& s) {
    int depth = s.range(0);
    auto src = createBitmapOfDepth(240, 320, depth);
    auto dst = createBitmapOfDepth(480, 640, depth);
    for (auto _ : s) {
        copyScaled(*dst, *src, 0, 0, 480, 640, -1, -1, -1, -1, NO_KEY);
        benchmark::DoNotOptimize(dst->pixels);
    }
}
BENCHMARK(BM_CopyScaled)->Arg(16)->Arg(32);

void BM_Modulate(benchmark::State& s) {
    int depth = s.range(0);
    auto b = createBitmapOfDepth(256, 256, depth);
    for (auto _ : s) {
        // The bitmap is not refilled between passes: each call works on what the one before left.
        modulate(*b, 0x80C0FF);
        benchmark::DoNotOptimize(b->pixels);
    }
}
BENCHMARK(BM_Modulate)->Arg(16)->Arg(32);
BENCHMARK_MAIN();

} // namespace
