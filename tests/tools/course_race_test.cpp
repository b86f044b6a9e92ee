// The shipped courses built by the race's own river generation and paddled down by the
// kayak's autopilot: what the content must give the race to be raceable.
#include "engine/canvas/canvas.h"
#include "engine/layout/layout_scale.h"
#include "engine/scene/node.h"
#include "platform/host/host.h"
#include "platform/window/window.h"
#include "race/kayak/racer.h"
#include "race/track/river_track.h"
#include "render3d/grid/triangle_grid.h"
#include "render3d/math/random.h"
#include "render3d/model/max3ds_loader.h"
#include "tests/platform/test_host_options.h"
#include "tools/course_content/course_content.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace qn;

class RaceCanvas : public Canvas {
public:
    RaceCanvas() : Canvas(L"gameCanvas", true) {}
};

// Gives each test a started host, a 240 x 320 window and a canvas holding one 3D scene. The river
// itself is not built here: a test calls generate() first and only then may use track_.
class CourseRace : public ::testing::TestWithParam<std::string> {
protected:
    // Layout scale and the water and bob phases are static state, so they are set again before
    // each test rather than inherited from the previous course. A failed ASSERT here skips the
    // test body but still runs TearDown.
    void SetUp() override {
        HostOptions options = testHostOptions();
        startHost(options);
        setLayoutScale(1.0f);
        RiverTrack::resetWaterPhases();
        Racer::resetBobPhase();
        gui_ = std::filesystem::temp_directory_path() /
               ("qn_tools_race_" + GetParam() + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(gui_);
        // The stream is a temporary, so the file is closed and flushed at the end of this
        // statement, before loadTemplate reads it below.
        std::ofstream(gui_ / "race.properties")
            << "mainScene=type:Scene3D, width:240, height:320\n";
        parent_ = std::make_unique<Window>(L"racePage", 0, false);
        parent_->setSkipInstanceTest(true);
        ASSERT_TRUE(parent_->create(0, 0, 240, 320));
        canvas_ = std::make_unique<RaceCanvas>();
        ASSERT_TRUE(parent_->addChild(*canvas_, 0, 0, 240, 320));
        ASSERT_TRUE(canvas_->loadTemplate(gui_.wstring(), L"race.properties", true));
    }
    void TearDown() override {
        // The track goes first because its setup was handed the raw canvas pointer, then the
        // canvas before the window it is a child of. The window system and the host are shut down
        // only after their users are gone.
        track_.reset();
        canvas_.reset();
        parent_.reset();
        resetWindowSystem();
        stopHost(0);
        setLayoutScale(1.0f);
        std::filesystem::remove_all(gui_);
    }
    // Each byte becomes one wide character, so the build path has to be plain ASCII.
    static std::wstring resources() {
        const std::string r = std::string(QN_BUILD_DIR) + "/resources/";
        return std::wstring(r.begin(), r.end());
    }
    bool generate() {
        track_ = std::make_unique<RiverTrack>();
        // A fixed seed right before generation gives both tests the same river for a given course.
        seedRandom(11);
        TrackSetup setup;
        setup.canvas = canvas_.get();
        setup.resourcesFolder = resources();
        setup.courseName = std::wstring(GetParam().begin(), GetParam().end());
        return track_->generate(setup);
    }

    std::filesystem::path gui_;
    std::unique_ptr<Window> parent_;
    std::unique_ptr<RaceCanvas> canvas_;
    std::unique_ptr<RiverTrack> track_;
};

TEST_P(CourseRace, GeneratedRiverHasOrderedMarkersAndWaterUnderEveryCentrePoint) {
    ASSERT_TRUE(generate());
    RiverTrack& t = *track_;
    ASSERT_GT(t.n, 2 * t.viewDepth + 2);
    for (int k = 1; k < MARKER_COUNT; ++k)
        EXPECT_GT(t.markers[static_cast<size_t>(k)], t.markers[static_cast<size_t>(k - 1)]);
    int misses = 0;
    for (int i = t.markers[0]; i < t.n; ++i) {
        Vector3D p = t.centreLine[static_cast<size_t>(i)];
        // Keeps the starting point for the message, which reports p.y after the call as the height
        // of the hit.
        const Vector3D c = p;
        Vector3D normal;
        Object3D* hit = t.groundBelow(p, normal);
        if (hit == nullptr || hit->name != L"flow") {
            // Details are printed for the first eleven misses; the count goes on, and the check
            // after the loop uses the total.
            if (++misses < 12)
                ADD_FAILURE() << "section " << i << " at (" << c.x << ", " << c.y << ", " << c.z
                              << "): "
                              << (hit ? std::string(hit->name.begin(), hit->name.end()) : "nothing")
                              << " at " << p.y;
        }
    }
    EXPECT_EQ(misses, 0);
    // Every animal kind and decoration picture loaded: the race placed its eighteen animals.
    EXPECT_EQ(t.furniture.animals.size(), 18u);
    EXPECT_EQ(t.furniture.banners.size(), static_cast<size_t>(MARKER_COUNT));
}

TEST_P(CourseRace, AutopilotReachesTheFinishInTwoToFourMinutes) {
    ASSERT_TRUE(generate());
    RiverTrack& t = *track_;
    auto kayak =
        loadMax3ds(resources() + L"vehicle", L"kayak_man.3ds", 2.2f, nullptr, nullptr, nullptr);
    ASSERT_NE(kayak, nullptr);
    kayak->prepare(true);
    Node node{NODE_GROUP3D};
    bool wrongWay = false;
    // These are borrowed pointers into the track and to the local flag, so both have to outlive
    // the racer. animateWater is passed the flag's current value on each step.
    KayakRiver links;
    links.n = t.n;
    links.centreLine = t.centreLine.data();
    links.grid = t.grid.get();
    links.flowSpeed = &t.flowSpeed;
    links.wrongWay = &wrongWay;
    Racer racer(links, true, true);
    racer.autopilot = true;
    racer.attachModel(kayak.get(), &node);
    racer.place(t.markers[0] + 1, 0.0f);
    racer.seat();
    const float dt = 1.0f / 30.0f;
    float seconds = 0.0f;
    int furthest = racer.section;
    // At 30 steps a second the cap allows about 9000 updates. It lies above the 240 second limit,
    // so a slow kayak can still finish and report its time, while a stuck one ends the loop.
    while (seconds < 300.0f && racer.section < t.markers[MARKER_COUNT - 1]) {
        WindowViewer v;
        v.section = racer.section;
        v.currentPoint = racer.currentPoint;
        v.nextPoint = racer.nextPoint;
        v.eye = racer.body.position - racer.body.direction * 6.0f;
        v.target = racer.body.position;
        t.updateWindow(v);
        // The racer moves between animateWater and restoreWater, so it meets the animated surface,
        // and the water is restored before the next step.
        t.animateWater(dt, wrongWay, seconds);
        racer.update(dt);
        t.restoreWater();
        seconds += dt;
        // Kept apart from the current section because the kayak may lose ground; the failure
        // message shows both.
        furthest = std::max(furthest, racer.section);
    }
    EXPECT_GE(racer.section, t.markers[MARKER_COUNT - 1])
        << "stuck at section " << racer.section << " (furthest " << furthest << ") after "
        << seconds << " s";
    RecordProperty("raceSeconds", std::to_string(seconds));
    EXPECT_GT(seconds, 120.0f);
    EXPECT_LT(seconds, 240.0f);
}

// No name generator is given, so the tests are numbered by the position of the course in the list.
INSTANTIATE_TEST_SUITE_P(Courses, CourseRace, ::testing::ValuesIn(course::shippedCourseNames()));

} // namespace
