// bench/race_track_bench.cpp - river generation with its grid for the 600-section course
#include "engine/canvas/canvas.h"
#include "engine/layout/layout_scale.h"
#include "platform/host/host.h"
#include "platform/system/system.h"
#include "platform/window/window.h"
#include "race/track/river_track.h"
#include "render3d/math/random.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace qn {
namespace {

class BenchCanvas : public Canvas {
public:
    BenchCanvas() : Canvas(L"gameCanvas", true) {}
};

// The whole generation of the shipped "Forest" course (600 sections): template and model
// load, texture and shaping passes, materials and tint, grid, animals, sky and banners, at
// 240 x 320 or 480 x 640 (the sky picture is scaled to the screen) and 16 bits. Needs the
// generated resources beside the build's bin folder.
void BM_TrackGeneration(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = width * 4 / 3;
    HostOptions options;
    options.headless = true;
    options.fixedStepMs = 10;
    options.screenWidth = width;
    options.screenHeight = height;
    options.depth = 16;
    startHost(options);
    setLayoutScale(static_cast<float>(width) * 0.003125f);
    const std::wstring resources = programFolder() + L"..\\resources\\";
    const std::filesystem::path screen =
        std::filesystem::temp_directory_path() / "qn_race_track_bench";
    std::filesystem::create_directories(screen);
    {
        std::ofstream out(screen / "race.properties");
        out << "mainScene=type:Scene3D, width:" << width << ", height:" << height << "\n";
    }
    int sections = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto parent = std::make_unique<Window>(L"racePage", 0, false);
        parent->setSkipInstanceTest(true);
        parent->create(0, 0, width, height);
        auto canvas = std::make_unique<BenchCanvas>();
        parent->addChild(*canvas, 0, 0, width, height);
        canvas->loadTemplate(screen.wstring() + L"/", L"race.properties", true);
        auto track = std::make_unique<RiverTrack>();
        seedRandom(1);
        TrackSetup setup;
        setup.canvas = canvas.get();
        setup.resourcesFolder = resources;
        setup.courseName = L"Forest";
        state.ResumeTiming();
        if (!track->generate(setup)) {
            state.SkipWithError("the Forest course could not be generated (resources built?)");
            break;
        }
        benchmark::DoNotOptimize(track->grid.get());
        sections = track->n;
        state.PauseTiming();
        track.reset();
        canvas.reset();
        parent.reset();
        state.ResumeTiming();
    }
    state.counters["sections"] = sections;
    resetWindowSystem();
    stopHost(0);
    std::filesystem::remove_all(screen);
}
BENCHMARK(BM_TrackGeneration)->Arg(240)->Arg(480)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace qn
