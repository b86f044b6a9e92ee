// bench/race_frame_bench.cpp - whole race frames (update, draw, afterDraw, present) over one
// fixed stretch of the shipped "Forest" course, at 240 x 320 and 480 x 640, 16 and 32 bits
// (one depth per process: --benchmark_filter=bpp:16, then bpp:32)
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/layout/layout_scale.h"
#include "engine/scene/scene3d.h"
#include "platform/host/host.h"
#include "platform/image/bitmap.h"
#include "platform/window/window.h"
#include "race/canvas/game_canvas.h"
#include "race/canvas/race_host.h"
#include "race/kayak/racer.h"
#include "render3d/math/random.h"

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

// The application's side of the race: a clock and a score, no ending.
class BenchHost : public RaceHost {
public:
    float raceSeconds() const override { return seconds; }
    void setRaceSeconds(float s) override { seconds = s; }
    int raceScore() const override { return score; }
    void setRaceScore(int s) override { score = s; }
    bool exerciseRun() const override { return true; }
    int raceMode() const override { return 0; }
    void raceEnd(int) override { ended = true; }
    float seconds = 0.0f;
    int score = 0;
    bool ended = false;
};

// The stretch: after WARM_UP frames (under way, decorations and animals placed) the next
// STRETCH frames are timed. Every stretch starts from a new race with the same seed on the
// same virtual clock steps, so every run draws the same frames whatever its iteration count.
constexpr int WARM_UP = 40;
constexpr int STRETCH = 120;
constexpr int STRETCHES = 3;
constexpr int FRAME_MS = 40;

// One race from set-up to the start of its timed stretch.
struct RaceRun {
    explicit RaceRun(int width, int height) : page(L"benchPage", 0, false), race(raceHost) {
        page.setSkipInstanceTest(true);
        page.create(0, 0, width, height);
        page.addChild(race, 0, 0, 16, 16);
        seedRandom(1);
        ready = race.setUp({L"kayak_ocean"}, {L"Forest"}, 0, 0, true) ==
                    RaceSetUpResult::Ready &&
                race.playerKayak() && race.raceScene();
        for (int i = 0; ready && i < WARM_UP; ++i)
            frame();
    }
    void frame() {
        host().sleep(FRAME_MS);
        race.runFrame();
        race.present(nullptr);
    }
    std::uint64_t pixels() const {
        Scene3DRenderer* renderer = race.raceScene()->renderer();
        return renderer ? renderer->pixelsWritten() : 0;
    }
    BenchHost raceHost;
    Window page;
    GameCanvas race;
    bool ready = false;
};

void raceFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = width * 4 / 3;
    HostOptions options;
    options.headless = true;
    options.fixedStepMs = FRAME_MS;
    options.screenWidth = width;
    options.screenHeight = height;
    options.depth = static_cast<int>(state.range(1));
    options.dataDir = QN_BUILD_RESOURCES;
    startHost(options);
    setLayoutScale(static_cast<float>(width) / 240.0f);
    // The bitmaps' depth is asked of the screen once per process.
    if (screenDepth() != options.depth) {
        state.SkipWithError("one depth per process: run 16 and 32 bits with separate filters");
        stopHost(0);
        return;
    }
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
                run = std::make_unique<RaceRun>(width, height);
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
    resetWindowSystem();
    stopHost(0);
}

BENCHMARK(raceFrame)
    ->ArgNames({"width", "bpp"})
    ->ArgsProduct({{240, 480}, {16, 32}})
    ->Iterations(STRETCH* STRETCHES)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qn
