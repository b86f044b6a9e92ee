// bench/race_frame_bench.cpp - one whole race frame (update, draw, afterDraw) on the shipped
// 600-section course, 16-bit, at 240 x 320 and 480 x 640
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/layout/layout_scale.h"
#include "platform/host/host.h"
#include "platform/window/window.h"
#include "race/canvas/game_canvas.h"
#include "race/canvas/race_host.h"
#include "race/kayak/racer.h"
#include "render3d/math/random.h"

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
    void raceEnd(const std::wstring&, int) override { ended = true; }
    float seconds = 0.0f;
    int score = 0;
    bool ended = false;
};

void raceFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = width * 4 / 3;
    HostOptions options;
    options.headless = true;
    options.fixedStepMs = 10;
    options.screenWidth = width;
    options.screenHeight = height;
    options.depth = 16;
    startHost(options);
    setLayoutScale(static_cast<float>(width) / 240.0f);
    {
        BenchHost raceHost;
        Window page(L"benchPage", 0, false);
        page.setSkipInstanceTest(true);
        page.create(0, 0, width, height);
        GameCanvas race(raceHost);
        page.addChild(race, 0, 0, 16, 16);
        seedRandom(1);
        // The shipped "Forest" course has 600 sections; the autopilot paddles.
        if (race.setUp({L"kayak_ocean"}, {L"Forest"}, 0, 0, L"Bench", true) !=
                RaceSetUpResult::Ready ||
            !race.racer) {
            state.SkipWithError("the shipped course or kayak could not be loaded");
        } else {
            for (int i = 0; i < 40; ++i) { // under way, decorations and animals placed
                host().sleep(125);
                race.runFrame();
            }
            for (auto _ : state) {
                host().sleep(125);
                race.runFrame();
            }
            state.counters["section"] = static_cast<double>(race.racer->section);
        }
    }
    resetWindowSystem();
    stopHost(0);
}

BENCHMARK(raceFrame)->Arg(240)->Arg(480)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qn
