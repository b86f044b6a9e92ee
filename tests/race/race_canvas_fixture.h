// tests/race/race_canvas_fixture.h - tests-internal (race canvas tests)
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/properties/properties.h"
#include "race/canvas/game_canvas.h"
#include "race/canvas/race_host.h"
#include "race/kayak/racer.h"
#include "tests/race/track_course_fixture.h"
#include "tools/course_content/course_content.h"
#include "tools/writers/wav_writer.h"

namespace qn::test {

// The race's insides that the tests check (GameCanvas names this its friend).
struct RaceCanvasInside {
    // Each member below is a reference bound here to the canvas field of the same name, so a test
    // reads live values and a write through it changes the canvas itself. A field added below
    // needs an entry in this list too, since a reference cannot be left unbound.
    explicit RaceCanvasInside(GameCanvas& r)
        : width(r.width), height(r.height), mainScene(r.mainScene), sceneGUI2D(r.sceneGUI2D),
          camera(r.camera), grpPitcure(r.grpPitcure), btnCamera(r.btnCamera),
          btnExitRacing(r.btnExitRacing), pictureBitmap(r.pictureBitmap),
          cameraDisabled(r.cameraDisabled), cameraImage(r.cameraImage), cameraBtn(r.cameraBtn),
          hud(r.hud), track(r.track), racer(r.racer), riverMap(r.riverMap), running(r.running),
          timerRunning(r.timerRunning), photo(r.photo), showFps(r.showFps), fpsSum(r.fpsSum),
          fpsCount(r.fpsCount), fpsRate(r.fpsRate), envSound(r.envSound),
          checkpoints(r.checkpoints), ghostRacer(r.ghostRacer) {}
    // The types are taken from the canvas by decltype, so they follow a change of a field's type
    // there without an edit here.
    decltype(GameCanvas::width)& width;
    decltype(GameCanvas::height)& height;
    decltype(GameCanvas::mainScene)& mainScene;
    decltype(GameCanvas::sceneGUI2D)& sceneGUI2D;
    decltype(GameCanvas::camera)& camera;
    decltype(GameCanvas::grpPitcure)& grpPitcure;
    decltype(GameCanvas::btnCamera)& btnCamera;
    decltype(GameCanvas::btnExitRacing)& btnExitRacing;
    decltype(GameCanvas::pictureBitmap)& pictureBitmap;
    decltype(GameCanvas::cameraDisabled)& cameraDisabled;
    decltype(GameCanvas::cameraImage)& cameraImage;
    decltype(GameCanvas::cameraBtn)& cameraBtn;
    decltype(GameCanvas::hud)& hud;
    decltype(GameCanvas::track)& track;
    decltype(GameCanvas::racer)& racer;
    decltype(GameCanvas::riverMap)& riverMap;
    decltype(GameCanvas::running)& running;
    decltype(GameCanvas::timerRunning)& timerRunning;
    decltype(GameCanvas::photo)& photo;
    decltype(GameCanvas::showFps)& showFps;
    decltype(GameCanvas::fpsSum)& fpsSum;
    decltype(GameCanvas::fpsCount)& fpsCount;
    decltype(GameCanvas::fpsRate)& fpsRate;
    decltype(GameCanvas::envSound)& envSound;
    decltype(GameCanvas::checkpoints)& checkpoints;
    decltype(GameCanvas::ghostRacer)& ghostRacer;
};

// Returning by value copies references only, so a temporary such as inside(*race_) is enough to
// reach a field. What it refers to lives in the canvas and ends with it.
inline RaceCanvasInside inside(GameCanvas& r) {
    return RaceCanvasInside(r);
}

// The application window's side of the race, recorded.
class RecordingHost : public RaceHost {
public:
    float raceSeconds() const override { return seconds; }
    // Stored in the same field that raceSeconds() returns, so a test can move the race clock by
    // writing seconds, or read what the canvas last set.
    void setRaceSeconds(float s) override { seconds = s; }
    int raceScore() const override { return score; }
    void setRaceScore(int s) override { score = s; }
    bool exerciseRun() const override { return exercise; }
    int raceMode() const override { return 0; }
    bool playsMusic() const override { return music; }
    // Only notes the kind and leaves the page and the canvas alive, so a test can still look into
    // a race that has ended. A non-empty list also stops the loop in frames().
    void raceEnd(int kind) override { ends.push_back(kind); }
    Rect clientArea() const override { return {0, 0, width, height}; }

    // startRace() creates the page with these too, so a test that wants another screen size sets
    // them before calling it; later the page would no longer match clientArea().
    int width = 240, height = 320;
    float seconds = 0.0f;
    int score = 0;
    bool exercise = false;
    bool music = false;
    // One entry for each call, in order, so an end reported twice shows as two entries.
    std::vector<int> ends;
};

class RaceCanvasTest : public TrackCourseFixture {
protected:
    // The canvas goes before the page it was added to, and both go before the base class resets
    // the window system and stops the host.
    void TearDown() override {
        race_.reset();
        page_.reset();
        TrackCourseFixture::TearDown();
    }

    // The content tools' test course and the shipped kayaks. Painting them is most of a race's
    // set-up (under the sanitizers some seconds), and every test runs in a process of its own,
    // so the first one paints them into the build's test cache, named after this test program
    // (a rebuilt program, whose tools may paint differently, gets a folder of its own), and
    // every race copies them from there.
    static std::filesystem::path paintedContent() {
        namespace fs = std::filesystem;
        // The cache lies in the build folder and not under root_, which TearDown removes after
        // each test.
        const fs::path cache = fs::path(QN_BUILD_DIR) / "test-cache";
        // This link names the running program's own file. It exists on Linux; elsewhere
        // read_symlink throws and the test fails.
        const fs::path self = fs::read_symlink("/proc/self/exe");
        const auto stamp = fs::last_write_time(self).time_since_epoch().count();
        // File size and write time form the name: a size of 1000 and a stamp of 5 give
        // race-content-1000-5. A rebuild to the same size still differs by its time.
        const fs::path folder = cache / ("race-content-" + std::to_string(fs::file_size(self)) +
                                         "-" + std::to_string(static_cast<long long>(stamp)));
        // The marker is written after all the content, so a folder that has it is complete.
        if (fs::exists(folder / "done")) {
            return folder;
        }
        // Painted aside and renamed into place: races running side by side see all or nothing.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name keep apart the folders of different tests that paint at the same
        // time.
        const fs::path aside =
            cache / ("painting-" + std::string(info->test_suite_name()) + "-" + info->name());
        // Clears what a run stopped halfway may have left under this name.
        fs::remove_all(aside);
        fs::create_directories(aside);
        std::vector<std::string> written;
        // If the course fails, the vehicles are not tried. The empty path then tells
        // writeContent() that there is nothing to copy.
        if (!course::buildTestCourse((aside / "scenes").string(), "Testriver", 300) ||
            !course::writeVehicles((aside / "vehicle").string(), written)) {
            fs::remove_all(aside);
            return {};
        }
        // The stream is a temporary, closed at the end of this statement, so the marker is on disk
        // before the rename.
        std::ofstream(aside / "done") << "painted\n";
        std::error_code taken;
        // A folder cannot be renamed onto one that already has files in it. The error code turns
        // that case into a result to test, where the plain overload would throw.
        fs::rename(aside, folder, taken);
        if (taken) { // another race was quicker
            fs::remove_all(aside);
            return folder;
        }
        // The programs built before this one are not run again.
        for (const fs::directory_entry& e : fs::directory_iterator(cache)) {
            const std::string name = e.path().filename().string();
            // rfind with position 0 matches at the start of the name only. The painting- folders,
            // which other tests may be filling right now, are therefore left alone.
            if (name.rfind("race-content-", 0) == 0 && e.path() != folder) {
                fs::remove_all(e.path());
            }
        }
        return folder;
    }

    void writeContent() {
        namespace fs = std::filesystem;
        const fs::path painted = paintedContent();
        // A failed ASSERT leaves only this function, so callers have to ask HasFatalFailure()
        // before they go on.
        ASSERT_TRUE(fs::exists(painted / "done")) << "the test course could not be painted";
        for (const char* folder : {"scenes", "vehicle"}) {
            // SetUp has already made scenes and its subfolders, and the recursive copy merges into
            // them. The test gets its own copy, so changing a file under root_ does not touch the
            // cache.
            fs::copy(painted / folder, root_ / folder,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
    }

    void writeRaceFiles(int windowSize, int orientation = -1) {
        writeContent();
        if (HasFatalFailure()) {
            return;
        }
        const char* pictures[] = {"camera_disabled.bmp", "camera.bmp",         "camera_mask.bmp",
                                  "camerabtn.bmp",       "camerabtn_mask.bmp", "wrongway.bmp",
                                  "picture.bmp",         "exit.bmp",           "fps.bmp"};
        // Each picture gets a flat colour of its own, from 0x102030 for the first to 0x90A0B0 for
        // the ninth, so no channel overflows into the next.
        uint32_t colour = 0x102030;
        for (const char* name : pictures) {
            writeBytes(std::string("GUI/") + name, writers::encodeBmp(picture(32, 32, colour)));
            colour += 0x101010;
        }
        for (int i = 0; i < 3; ++i) {
            writeBytes("GUI/frame" + std::to_string(i) + ".jpg",
                       writers::encodeJpeg(picture(64, 64, 0x404040), 90));
        }
        // 800 zero samples at 8000 a second make a tenth of a second of silence.
        const std::vector<int16_t> samples(800, 0);
        for (const char* sound : {"click", "bonus", "camera", "filmwind", "bell", "race_music"}) {
            writeBytes(std::string("GUI/") + sound + ".wav", writers::encodeWav(samples, 1, 8000));
        }
        // Each container stands before the items placed in it, and the textures and sounds named
        // here are among the files written above. A renamed file has to change in both places.
        writeText("GUI/QNCanvas.properties",
                  "mainScene=type:Scene3D, frontClip:1.0, backClip:1000\n"
                  "sceneGUI2D=type:Scene2D\n"
                  "txtWrongway=type:Group2D, container:sceneGUI2D, texture:wrongway.bmp, "
                  "visible:0\n"
                  "grpPitcure=type:Group2D, container:sceneGUI2D, texture:picture.bmp, "
                  "visible:0\n"
                  "sceneGUI=type:SceneSprite\n"
                  "btnCamera=type:Sprite, container:sceneGUI, x:0, y:371, "
                  "texture:camera_disabled.bmp, mask:camera_mask.bmp, GUIType:button\n"
                  "btnExitRacing=type:Sprite, container:sceneGUI, x:280, y:0, texture:exit.bmp, "
                  "GUIType:button\n"
                  "fpsButton=type:Sprite, container:sceneGUI, x:62, y:405, texture:fps.bmp, "
                  "GUIType:button\n"
                  "sceneMessage=type:SceneSprite, visible:0\n"
                  "sptMessage=type:Sprite, container:sceneMessage, x:0, y:250, width:320, "
                  "height:24\n"
                  "click=type:WaveSound, src:click.wav\n"
                  "bonus=type:WaveSound, src:bonus.wav\n"
                  "camera=type:WaveSound, src:camera.wav\n"
                  "filmwind=type:WaveSound, src:filmwind.wav\n"
                  "bell=type:WaveSound, src:bell.wav\n"
                  "raceMusic=type:WaveSound, src:race_music.wav\n");
        std::string settings = "windowSize=selected:" + std::to_string(windowSize) + "\n";
        // A negative orientation leaves the key out, which lets a test cover settings without it.
        if (orientation >= 0) {
            settings += "orientation=selected:" + std::to_string(orientation) + "\n";
        }
        writeText("GUI/gsetting.properties", settings);
    }

    RaceSetUpResult startRace(int windowSize = 0, int vehicle = 0, int course = 0,
                              int orientation = -1) {
        writeRaceFiles(windowSize, orientation);
        if (afterFiles_) {
            afterFiles_();
        }
        // Catches a fatal failure from writing the files as well as one raised in the hook.
        // BadCourse is then returned with race_ still null, so a test must not go on to frames().
        if (HasFatalFailure()) {
            return RaceSetUpResult::BadCourse;
        }
        page_ = std::make_unique<Window>(L"appPage", 0, false);
        page_->setSkipInstanceTest(true);
        EXPECT_TRUE(page_->create(0, 0, host_.width, host_.height));
        race_ = std::make_unique<GameCanvas>(host_);
        race_->setResourcesFolder(resources());
        EXPECT_TRUE(page_->addChild(*race_, 0, 0, 16, 16));
        // Both are handed over before setUp(), so a test fills them before startRace(). Left alone
        // they are empty.
        race_->setBestRun(bestGhost_, bestSplits_);
        // The random seed and the bob phase are shared by the whole process. Setting them right
        // before setUp() gives each race the same start, whatever ran earlier.
        seedRandom(7);
        Racer::resetBobPhase();
        return race_->setUp({paint()}, {L"Testriver"}, vehicle, course, true);
    }

    // Frames of `ms` virtual milliseconds each.
    void frames(int count, int ms = 125) {
        // The count is an upper limit, as the loop stops once the host has noted an end. Eight
        // frames of the default 125 ms make one second.
        for (int i = 0; i < count && host_.ends.empty(); ++i) {
            // Time moves before the frame runs, so even the first frame sees its full step.
            host().sleep(static_cast<uint32_t>(ms));
            race_->runFrame();
        }
    }

    static std::wstring paint() {
        // Needs at least one paint name, since front() of an empty list is undefined. The widening
        // below goes character by character, which is right for ASCII names.
        const std::string name = "kayak_" + course::paintNames().front();
        return std::wstring(name.begin(), name.end());
    }

    // The canvas is built with a reference to this host, which is declared first and so destroyed
    // after it.
    RecordingHost host_;
    std::unique_ptr<Window> page_;
    std::unique_ptr<GameCanvas> race_;
    GhostPath bestGhost_; // the best run raced against
    std::vector<float> bestSplits_;
    std::function<void()> afterFiles_; // changes the written files before the race is set up
};

} // namespace qn::test
