// bench/race_frame_bench.cpp - whole race frames (update, draw, afterDraw, present) over one
// fixed stretch of the shipped "Forest" course, at 240 x 320 and 480 x 640, 16 and 32 bits
// (one depth per process: --benchmark_filter=bpp:16, then bpp:32)
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "bench/race_run.h"
#include "race/kayak/racer.h"

// Every allocation through operator new is counted, so that a frame shows what it allocates.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<std::uint64_t> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace qn {
namespace {

// The stretch: after WARM_UP frames the next STRETCH frames are timed. Every stretch starts
// from a new race with the same seed on the same virtual clock steps, so every run draws the
// same frames whatever its iteration count.
constexpr int WARM_UP = 40;
constexpr int STRETCH = 120;
constexpr int STRETCHES = 3;

void raceFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = width * 4 / 3;
    if (!startRaceHost(state, width, static_cast<int>(state.range(1))))
        return;
    std::uint64_t pixels = 0;
    std::uint64_t allocated = 0;
    double section = 0;
    {
        std::unique_ptr<RaceRun> run;
        int frameInStretch = STRETCH;
        for (auto _ : state) {
            if (frameInStretch == STRETCH) {
                state.PauseTiming();
                run.reset();
                run = std::make_unique<RaceRun>(width, height, WARM_UP);
                frameInStretch = 0;
                state.ResumeTiming();
                if (!run->ready) {
                    state.SkipWithError("the shipped course or kayak could not be loaded");
                    break;
                }
            }
            const std::uint64_t before = allocations.load(std::memory_order_relaxed);
            run->frame();
            allocated += allocations.load(std::memory_order_relaxed) - before;
            pixels += run->pixels();
            ++frameInStretch;
        }
        if (run && run->ready)
            section = run->race.playerKayak()->section;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["section"] = section;
    state.counters["new/frame"] = frames > 0 ? static_cast<double>(allocated) / frames : 0;
    state.counters["pixels/frame"] = frames > 0 ? static_cast<double>(pixels) / frames : 0;
    // ns per written pixel of the whole frame (not only the rasteriser's share).
    state.counters["time/pixel"] = benchmark::Counter(
        static_cast<double>(pixels), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    stopRaceHost();
}

BENCHMARK(raceFrame)
    ->ArgNames({"width", "bpp"})
    ->ArgsProduct({{240, 480}, {16, 32}})
    ->Iterations(STRETCH* STRETCHES)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qn
