// bench/race_run.h - bench only: a headless race on the shipped course for the frame benchmarks
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine/layout/layout_scale.h"
#include "engine/scene/scene3d.h"
#include "platform/host/host.h"
#include "platform/image/bitmap.h"
#include "platform/window/window.h"
#include "race/canvas/game_canvas.h"
#include "race/canvas/race_host.h"
#include "render3d/math/random.h"

namespace qn {

// The virtual clock's step between frames.
constexpr int FRAME_MS = 40;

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

// Starts the headless host on the fixed clock with a width x (width 4 / 3) screen of `depth`
// bits; false (the benchmark skipped) when the depth is not the process's first.
inline bool startRaceHost(benchmark::State& state, int width, int depth) {
    HostOptions options;
    options.headless = true;
    options.fixedStepMs = FRAME_MS;
    options.screenWidth = width;
    options.screenHeight = width * 4 / 3;
    options.depth = depth;
    options.dataDir = QN_BUILD_RESOURCES;
    startHost(options);
    setLayoutScale(static_cast<float>(width) / 240.0f);
    // The bitmaps' depth is asked of the screen once per process.
    if (screenDepth() != options.depth) {
        state.SkipWithError("one depth per process: run 16 and 32 bits with separate filters");
        stopHost(0);
        return false;
    }
    return true;
}

inline void stopRaceHost() {
    resetWindowSystem();
    stopHost(0);
}

// One race of the "Forest" course with seed 1, `warmUp` frames after its set-up (under way,
// decorations and animals placed): the same frames on every run.
struct RaceRun {
    RaceRun(int width, int height, int warmUp) : page(L"benchPage", 0, false), race(raceHost) {
        page.setSkipInstanceTest(true);
        page.create(0, 0, width, height);
        page.addChild(race, 0, 0, 16, 16);
        seedRandom(1);
        ready = race.setUp({L"kayak_ocean"}, {L"Forest"}, 0, 0, true) == RaceSetUpResult::Ready &&
                race.playerKayak() && race.raceScene();
        for (int i = 0; ready && i < warmUp; ++i)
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

} // namespace qn
