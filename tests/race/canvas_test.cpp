// tests/race/canvas_test.cpp - race settings, window size, loading bar and whole races on a
// small course (set-up, finish, exercise run, key commands, buttons, photo mode)
#include "race/canvas/game_canvas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/scene/camera.h"
#include "engine/scene/group2d.h"
#include "engine/scene/model_node.h"
#include "engine/scene/scene3d.h"
#include "engine/scene/sprite.h"
#include "engine/texture/texture.h"
#include "platform/image/bitmap.h"
#include "platform/properties/properties.h"
#include "platform/resource/resource_file.h"
#include "race/canvas/progress_display.h"
#include "race/canvas/race_host.h"
#include "race/hud/console_line.h"
#include "race/hud/river_map.h"
#include "race/kayak/racer.h"
#include "render3d/model/material3d.h"
#include "tests/platform/resource_test_support.h"
#include "tests/race/race_canvas_fixture.h"
#include "tools/course_content/course_content.h"
#include "tools/writers/wav_writer.h"

namespace qn {
namespace {

using test::inside;
using test::RaceCanvasTest;
using test::RecordingHost;

// One row of the settings table: the property text to parse and the settings it must give. In the
// expected values the two flags come first, display then input, followed by the orientation and
// the window size.
struct SettingsCase {
    const wchar_t* text;
    RaceSettings expected;
};

// Both groups accept the indexes 0 to 2; the rows with -1 and 3 step just outside either end and
// must fall back to 0. The empty text shows the defaults when no property is there, and status:2
// shows that a box need not hold exactly 1 to count as ticked.
TEST(RaceSettings, OrientationIsTheGroupIndexAndBadValuesCountAsZero) {
    const SettingsCase cases[] = {
        {L"", {false, false, 0, 0}},
        {L"orientation=selected:0\nwindowSize=selected:1\n", {false, false, 0, 1}},
        {L"orientation=selected:1\nwindowSize=selected:2\n", {false, false, 1, 2}},
        {L"orientation=selected:2\n", {false, false, 2, 0}},
        {L"orientation=selected:-1\nwindowSize=selected:-1\n", {false, false, 0, 0}},
        {L"orientation=selected:3\nwindowSize=selected:3\n", {false, false, 0, 0}},
        {L"chkGAPIVideo=status:1\nchkGAPIButton=status:0\n", {true, false, 0, 0}},
        {L"chkGAPIVideo=status:0\nchkGAPIButton=status:2\n", {false, true, 0, 0}},
    };
    // Every row gets a fresh Properties, so that a key set by one row can't reach the next one,
    // which may leave that key out and expect its default.
    for (const auto& c : cases) {
        Properties p;
        std::wstring text = c.text;
        size_t start = 0;
        // Cuts the text into key=value lines. Each line must end with a newline: without one, find
        // gives npos, end + 1 wraps round to 0 and the loop starts over for ever. Empty text skips
        // the loop altogether.
        while (start < text.size()) {
            const size_t end = text.find(L'\n', start);
            const std::wstring line = text.substr(start, end - start);
            const size_t eq = line.find(L'=');
            p.setProperty(line.substr(0, eq), line.substr(eq + 1));
            start = end + 1;
        }
        // Compared field by field, with the row's text as the message, so that a failure names
        // both the setting and the row.
        const RaceSettings s = readRaceSettings(p);
        EXPECT_EQ(s.gameDisplay, c.expected.gameDisplay) << c.text;
        EXPECT_EQ(s.gameInput, c.expected.gameInput) << c.text;
        EXPECT_EQ(s.orientation, c.expected.orientation) << c.text;
        EXPECT_EQ(s.windowSize, c.expected.windowSize) << c.text;
    }
}

// Every side moves in by size eighths of the screen's width or height. For size 1 on 240 x 320
// that is 30 and 40, for size 2 it is 60 and 80.
TEST(RaceWindow, InsetsByEighths) {
    EXPECT_EQ(raceWindowRect(0, 0, 240, 320, 0), (Rect{0, 0, 240, 320}));
    const Rect one = raceWindowRect(0, 0, 240, 320, 1);
    EXPECT_EQ(one, (Rect{30, 40, 210, 280}));
    EXPECT_EQ(one.width(), 180);
    EXPECT_EQ(one.height(), 240);
    EXPECT_EQ(raceWindowRect(0, 0, 240, 320, 2), (Rect{60, 80, 180, 240}));
    // An origin other than 0 and a width that eight doesn't divide: 180 / 8 is cut to 22, so left
    // is 30 + 22 = 52 and right is 30 + 180 - 22 = 188. The height gives 240 / 8 = 30 at top and
    // bottom.
    EXPECT_EQ(raceWindowRect(30, 0, 180, 240, 1), (Rect{52, 30, 188, 210}));
}

// The filled part grows in whole bands, so a small percentage can show nothing at all, and a value
// above 100 must not run past the bar's own width.
TEST(ProgressBar, BandsOfEightPixels) {
    ProgressBarBox box = progressBarBox(240, 320, 50);
    EXPECT_EQ(box.width, 200);
    EXPECT_EQ(box.left, 20);
    EXPECT_EQ(box.top, 152);
    EXPECT_EQ(box.filled, 96); // 100 rounded down to a multiple of 8
    // 150 % would be 300 pixels; the fill is held at the full 200.
    EXPECT_EQ(progressBarBox(240, 320, 150).filled, 200);
    EXPECT_EQ(progressBarBox(250, 320, 100).width, 208);
    // The bar is centred: (250 - 208) / 2 = 21.
    EXPECT_EQ(progressBarBox(250, 320, 100).left, 21);
    // 3 % of 200 is 6 pixels, less than one band, so nothing is filled.
    EXPECT_EQ(progressBarBox(240, 320, 3).filled, 0);
}

// The arguments of startRace are window size, vehicle, course and orientation, in that order. A
// refused index must leave the race not running and must not report an end to the host, since no
// race began.
TEST_F(RaceCanvasTest, IndexOutsideTheListsStopsSetUp) {
    EXPECT_EQ(startRace(0, 3, 0), RaceSetUpResult::BadVehicleIndex);
    EXPECT_FALSE(inside(*race_).running);
    // The first race and its page are dropped before the second startRace, so that the bad course
    // index is tried on a new canvas and not on what the bad vehicle index left.
    race_.reset();
    page_.reset();
    EXPECT_EQ(startRace(0, 0, 99), RaceSetUpResult::BadCourseIndex);
    EXPECT_FALSE(inside(*race_).running);
    EXPECT_TRUE(host_.ends.empty());
    EXPECT_EQ(race_->findScene(L"mainScene"), nullptr); // nothing was loaded
}

// Checks the state between set-up and the first frame: no call to frames() is made here, so
// whatever is expected below has to be in place when startRace returns.
TEST_F(RaceCanvasTest, SetUpBuildsTheRace) {
    ASSERT_EQ(startRace(), RaceSetUpResult::Ready);
    GameCanvas& r = *race_;
    EXPECT_TRUE(inside(r).running);
    EXPECT_TRUE(inside(r).timerRunning);
    EXPECT_EQ(inside(r).width, 240);
    EXPECT_EQ(inside(r).height, 320);
    ASSERT_TRUE(inside(r).racer);
    ASSERT_TRUE(inside(r).track);
    // The kayak starts one section past the first marker, so the start line already lies behind
    // it.
    EXPECT_EQ(inside(r).racer->section, inside(r).track->markers[0] + 1);
    EXPECT_FALSE(inside(r).racer->autopilot);
    ASSERT_TRUE(inside(r).camera);
    EXPECT_FLOAT_EQ(inside(r).camera->fieldOfView(), 40.0f);
    EXPECT_EQ(inside(r).camera->followMode(), FOLLOW_LOOK_AT);
    ASSERT_TRUE(inside(r).hud.prompt());
    EXPECT_TRUE(inside(r).hud.prompt()->visible);
    EXPECT_FALSE(r.findScene(L"sceneMessage")->visible);
    ASSERT_TRUE(inside(r).btnExitRacing);
    // The exit button ends flush with the right edge and the camera button with the bottom edge;
    // both sums are position plus size.
    EXPECT_EQ(inside(r).btnExitRacing->x + inside(r).btnExitRacing->width, 240);
    ASSERT_TRUE(inside(r).btnCamera);
    EXPECT_EQ(inside(r).btnCamera->y + inside(r).btnCamera->height, 320);
    // Fixed mode at 8 frames a second gives steps of 1000 / 8 = 125 ms, the length that frames()
    // uses in these tests when none is given.
    EXPECT_EQ(r.frameTimer().mode, FrameTimer::MODE_FIXED);
    EXPECT_EQ(r.frameTimer().targetFrameRate, 8);
    EXPECT_EQ(host_.score, 0);
    // The camera eye sits behind and above the kayak.
    EXPECT_GT(inside(r).camera->eye().y, inside(r).racer->body.position.y);
}

// The damaged screen must be noticed, reported and set aside, and the set-up must still end in
// Ready with the nodes of the archived copy.
TEST_F(RaceCanvasTest, ARaceScreenCutShortGivesWayToItsShippedCopy) {
    // The race screen on disk lost 70 % of its text; the shipped copy stands in an archive.
    const std::filesystem::path screen = root_ / "GUI" / "QNCanvas.properties";
    // Declared outside the lambda because the test needs the cut text again at the end, to compare
    // it with the file that was set aside. The lambda holds it by reference and is called within
    // this test's lifetime.
    std::string shortened;
    afterFiles_ = [&] {
        std::ifstream in(screen, std::ios::binary);
        const std::string whole{std::istreambuf_iterator<char>(in), {}};
        // The whole text goes into the archive before the file on disk is cut; the other way round
        // the archive would hold the damaged text as well.
        test::writeZip(root_ / "GUI" / "defaults.zip", {{"QNCanvas.properties", whole}});
        shortened = whole.substr(0, whole.size() * 3 / 10);
        std::ofstream(screen, std::ios::binary | std::ios::trunc) << shortened;
        ASSERT_TRUE(addArchive(L"defaults.zip", resources() + L"GUI/"));
    };
    ::testing::internal::CaptureStderr();
    // The result is kept and checked only after the capture is ended and the archives are closed.
    // An ASSERT returns at once, so checking it here would leave both open for the tests that
    // follow.
    const RaceSetUpResult result = startRace();
    const std::string shown = ::testing::internal::GetCapturedStderr();
    closeArchives();
    ASSERT_EQ(result, RaceSetUpResult::Ready);
    // The two buttons and the GUI scene are looked up by name, to show that the race runs on the
    // full screen and not on the part left in the cut file.
    EXPECT_NE(race_->findNode(L"btnExitRacing"), nullptr);
    EXPECT_NE(race_->findNode(L"btnCamera"), nullptr);
    EXPECT_NE(race_->findScene(L"sceneGUI"), nullptr);
    EXPECT_NE(shown.find("Warning: The template file"), std::string::npos) << shown;
    // The damaged file is kept beside the original under the added ending .bad, byte for byte,
    // which is why it is read in binary mode.
    std::ifstream kept(root_ / "GUI" / "QNCanvas.properties.bad", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), shortened);
}

// Size 1 takes an eighth off each side of the 240 x 320 screen: 240 - 2 * 30 = 180 and 320 - 2 *
// 40 = 240. The canvas and its client area have to agree on the width.
TEST_F(RaceCanvasTest, WindowSizeOneOnTheSmallScreen) {
    ASSERT_EQ(startRace(1), RaceSetUpResult::Ready);
    EXPECT_EQ(inside(*race_).width, 180);
    EXPECT_EQ(inside(*race_).height, 240);
    EXPECT_EQ(race_->clientWidth(), 180);
}

// The fourth argument is the orientation index. The keys turn together with the picture, so both
// are checked for index 0 and index 1.
TEST_F(RaceCanvasTest, UprightUnlessTheGroupPicksAQuarterTurn) {
    ASSERT_EQ(startRace(0, 0, 0, 0), RaceSetUpResult::Ready);
    EXPECT_FALSE(race_->rotateKeys());
    EXPECT_EQ(race_->getOrientation(), 0);
    race_.reset();
    page_.reset();
    ASSERT_EQ(startRace(0, 0, 0, 1), RaceSetUpResult::Ready);
    EXPECT_TRUE(race_->rotateKeys());
    EXPECT_EQ(race_->getOrientation(), 1);
}

// Goes through all three orientations on a new canvas each time. The HUD is measured against the
// back buffer and not against the screen, since the two differ once the picture is turned.
TEST_F(RaceCanvasTest, EveryOrientationShowsTheWholeHud) {
    for (int orientation : {0, 1, 2}) {
        race_.reset();
        page_.reset();
        ASSERT_EQ(startRace(0, 0, 0, orientation), RaceSetUpResult::Ready);
        GameCanvas& r = *race_;
        const Bitmap* back = r.backBufferBitmap();
        ASSERT_NE(back, nullptr);
        // Turned a quarter, the picture is 320 x 240 and the HUD is laid out on it.
        EXPECT_EQ(back->width, orientation == 0 ? 240 : 320) << orientation;
        EXPECT_EQ(inside(r).width, back->width) << orientation;
        EXPECT_EQ(inside(r).height, back->height) << orientation;
        ASSERT_TRUE(inside(r).btnExitRacing && inside(r).btnCamera && inside(r).hud.console() &&
                    inside(r).riverMap);
        EXPECT_EQ(inside(r).btnExitRacing->x + inside(r).btnExitRacing->width, back->width)
            << orientation;
        EXPECT_EQ(inside(r).btnCamera->y + inside(r).btnCamera->height, back->height)
            << orientation;
        // The river map belongs in the bottom right corner: its centre must lie less than 50
        // pixels from both edges and inside the picture.
        const Point map = inside(r).riverMap->centre();
        EXPECT_TRUE(map.x > back->width - 50 && map.x < back->width) << orientation;
        EXPECT_TRUE(map.y > back->height - 50 && map.y < back->height) << orientation;
        EXPECT_TRUE(inside(r).hud.console()->visible);
    }
}

// Counts the pixels in the top 16 rows, left of the exit button, by colour. The main scene is
// hidden so that a plain green fill can stand in for the view.
TEST_F(RaceCanvasTest, ConsoleLineIsTextOverTheViewWithItsShadow) {
    ASSERT_EQ(startRace(), RaceSetUpResult::Ready);
    GameCanvas& r = *race_;
    ASSERT_TRUE(inside(r).hud.console() && inside(r).btnExitRacing);
    // A green view under the HUD, then the console's text drawn over it.
    inside(r).mainScene->visible = false;
    // The console's strip is written first; the later draw only lays it over the back buffer.
    r.drawConsole();
    Bitmap& back = *r.backBufferBitmap();
    // The fill must come before draw: it is what shows through wherever the strip is transparent.
    drawRect(back, 0x00FF00, 0, 0, back.width, back.height, true);
    r.draw(true);
    int view = 0, text = 0, shadow = 0, black = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < inside(r).btnExitRacing->x; ++x) {
            const uint32_t p = back.getPixel(x, y);
            const uint32_t red = p >> 16, green = (p >> 8) & 0xFF, blue = p & 0xFF;
            // The fill of 0x00FF00 reads back as 0x00FC00, as six bits of green leave the lowest
            // two at 0. Comparing with the colour that was put in would count no pixel.
            view += p == 0x00FC00u;
            text += red > 0xC0 && green > 0xC0 && blue > 0xC0;
            // A shadow pixel is a dark grey with three equal parts from 0x20 to 0x60. Pure black
            // is counted apart, because it would mean that the strip's background was drawn.
            shadow += red == green && green == blue && red >= 0x20 && red <= 0x60;
            black += p == 0u;
        }
    }
    // Colour 0 of the strip lets the view through: only the letters and their shadow cover it.
    EXPECT_EQ(black, 0);
    EXPECT_GT(text, 20);
    EXPECT_GT(shadow, 20);
    // More than half of the measured area must still be view, which a filled strip behind the
    // letters would fail.
    EXPECT_GT(view, 16 * inside(r).btnExitRacing->x / 2);
}

// The screen column just right of the console's last drawn column.
int consoleTextEnd(GameCanvas& r) {
    // Measures the text from the strip's own bitmap and then converts the column to the screen, so
    // no frame has to be drawn.
    const Bitmap& strip = *inside(r).hud.consoleBitmap();
    // Stays at -1 for an empty strip; last + 1 is then 0 and the result is just the strip's left
    // edge.
    int last = -1;
    for (int y = 0; y < strip.height; ++y) {
        for (int x = 0; x < strip.width; ++x) {
            if (strip.getPixel(x, y) != 0) {
                last = std::max(last, x);
            }
        }
    }
    // The strip is shown from 2 % of the width and stretched over 96 % of it. On a canvas 240 wide
    // it begins at 4.8, and text up to its last column ends at 4.8 + 230.4 = 235.2, returned as
    // 235.
    const float stripLeft = static_cast<float>(inside(r).width) * 0.02f;
    return static_cast<int>(stripLeft + static_cast<float>(last + 1) * 0.96f *
                                            static_cast<float>(inside(r).width) / strip.width);
}

// Drives the console text through its photo and racing forms by setting the state directly, with
// no frame run in between that could change it.
TEST_F(RaceCanvasTest, ConsoleTextStaysClearOfTheExitButton) {
    ASSERT_EQ(startRace(), RaceSetUpResult::Ready);
    GameCanvas& r = *race_;
    ASSERT_TRUE(inside(r).hud.consoleBitmap() && inside(r).btnExitRacing);
    // One console state: photo mode with the points on offer, or racing with a score. The field
    // that the mode doesn't use stays 0.
    struct Case {
        bool photo;
        int points;
        int score;
    } cases[] = {{true, 100, 0}, {true, 250, 0}, {false, 0, 1000}, {false, 0, 0}};
    for (const Case& c : cases) {
        inside(r).photo.setActive(c.photo);
        inside(r).photo.setPhotoPoints(c.points);
        inside(r).photo.setQuality(1.0f);
        // Two digits of pictures and three of seconds make the line long, so that the limit is
        // tried with wide text.
        inside(r).photo.setPicturesTaken(11);
        host_.score = c.score;
        host_.seconds = 779.0f;
        r.drawConsole();
        EXPECT_LE(consoleTextEnd(r), inside(r).btnExitRacing->x) << c.points << " " << c.score;
        // The lower limit keeps the check honest: an empty or cut line would also stay clear of
        // the button.
        EXPECT_GT(consoleTextEnd(r), inside(r).btnExitRacing->x / 2) << c.points << " " << c.score;
    }
    EXPECT_EQ(inside(r).hud.font().height, 12); // the race's own face is left as it was
}

// Both sounds are loaded whatever the setting; the setting only decides which of them the
// environment sound is bound to.
TEST_F(RaceCanvasTest, MusicOnPlaysTheRaceMusicInsteadOfTheRiver) {
    for (bool music : {true, false}) {
        race_.reset();
        page_.reset();
        // Set before startRace, as the sound is chosen during set-up.
        host_.music = music;
        ASSERT_EQ(startRace(), RaceSetUpResult::Ready);
        ASSERT_NE(race_->getSound(L"raceMusic"), nullptr);
        ASSERT_NE(race_->getSound(L"track.envSound"), nullptr);
        EXPECT_EQ(inside(*race_).envSound.sound(),
                  race_->getSound(music ? L"raceMusic" : L"track.envSound"))
            << music;
    }
}

TEST_F(RaceCanvasTest, UpKeyPaddlesAndTheClockRuns) {
    ASSERT_EQ(startRace(), RaceSetUpResult::Ready);
    const int start = inside(*race_).racer->section;
    // Copied by value, so that it keeps the starting place while the body moves on.
    const Vector3D from = inside(*race_).racer->body.position;
    race_->onKey(WM_KEYDOWN, VK_UP);
    // Twelve frames of 125 ms are 1.5 s, which is also what the host's clock has to show
    // afterwards.
    frames(12);
    EXPECT_GT(inside(*race_).racer->section, start);
    // About 1 s up to speed, then 0.5 s at 8, with the current: well over 6 units.
    EXPECT_GT((inside(*race_).racer->body.position - from).length(), 6.0f);
    EXPECT_NEAR(host_.seconds, 12 * 0.125f, 0.01f);
    EXPECT_GT(inside(*race_).racer->body.speed, 7.0f);
}

// Two stages: first frames until the clock stops, then frames until the host hears of the end. The
// time taken at the first stage must still stand at the second.
TEST_F(RaceCanvasTest, FinishStopsTheClockAndIsHeldTwoSecondsBeforeTheEnd) {
    ASSERT_EQ(startRace(), RaceSetUpResult::Ready);
    GameCanvas& r = *race_;
    // Placed one section before the last marker at speed 8, so the finish is crossed soon and the
    // whole course needn't be paddled.
    inside(r).racer->place(inside(r).track->markers[MARKER_COUNT - 1] - 1, 8.0f);
    r.onKey(WM_KEYDOWN, VK_UP);
    int frame = 0;
    // The frame limits of this loop and the next one turn a race that never finishes into a failed
    // check instead of a test that hangs.
    while (inside(r).timerRunning && frame < 200) {
        frames(1);
        ++frame;
    }
    ASSERT_FALSE(inside(r).timerRunning);
    const float stopped = host_.seconds;
    int after = 0;
    while (host_.ends.empty() && after < 40) {
        frames(1);
        ++after;
    }
    ASSERT_EQ(host_.ends, (std::vector<int>{RACE_END_FINISHED}));
    EXPECT_FLOAT_EQ(host_.seconds, stopped);
    // The finish is held 2 s (16 frames of 125 ms) before the results.
    EXPECT_GE(after, 16);
    EXPECT_LE(after, 17);
}

// The exercise flag is set on the host before startRace, since the autopilot is already expected
// to be on after set-up.
TEST_F(RaceCanvasTest, ExerciseRunSteersItselfIgnoresKeysAndEndsWithTwo) {
    host_.exercise = true;
    ASSERT_EQ(startRace(), RaceSetUpResult::Ready);
    GameCanvas& r = *race_;
    EXPECT_TRUE(inside(r).racer->autopilot);
    // Forty sections before the finish, holding the brake key that the autopilot ignores.
    inside(r).racer->place(inside(r).track->markers[MARKER_COUNT - 1] - 40, 0.0f);
    r.onKey(WM_KEYDOWN, VK_DOWN);
    // A generous limit of 125 s of race time. The list must hold a single entry, so the end may be
    // reported only once however many frames are asked for.
    frames(1000);
    ASSERT_EQ(host_.ends, (std::vector<int>{RACE_END_EXERCISE}));
    EXPECT_GT(inside(r).racer->section, inside(r).track->markers[MARKER_COUNT - 1]);
}

// The frame pictures are fetched on demand: none is in the cache after set-up, and afterwards
// there are exactly as many as were shown.
TEST_F(RaceCanvasTest, APictureFrameIsLoadedAtTheScreensSizeWhenFirstShown) {
    ASSERT_EQ(startRace(), RaceSetUpResult::Ready);
    GameCanvas& r = *race_;
    TextureCache& cache = r.getTextureCache();
    const std::wstring names[] = {L"frame0.jpg", L"frame1.jpg", L"frame2.jpg"};
    // Counts what the cache already holds by looking the names up with find, which here gives null
    // for a picture not loaded.
    auto loaded = [&] {
        int count = 0;
        for (const std::wstring& name : names) {
            count += cache.find(name) != nullptr ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(loaded(), 0) << "no picture taken yet";
    std::vector<Texture*> shown;
    // Twelve pictures are shown one after another, each closed before the next, to give the choice
    // among the frames room to vary.
    for (int picture = 0; picture < 12; ++picture) {
        inside(r).photo.setActive(true);
        // The count goes back to 0 each time, because a race allows twelve pictures and this test
        // isn't about that limit.
        inside(r).photo.setPicturesTaken(0);
        inside(r).photo.command(false); // takes the picture and shows it in its frame
        ASSERT_NE(inside(r).sceneGUI2D->bkgTexture, nullptr);
        EXPECT_EQ(inside(r).sceneGUI2D->bkgTexture->width, 240);
        EXPECT_EQ(inside(r).sceneGUI2D->bkgTexture->height, 320);
        shown.push_back(inside(r).sceneGUI2D->bkgTexture);
        // Closing takes the frame off the GUI scene but leaves its texture in the cache, so the
        // next time the same frame comes up nothing is loaded.
        inside(r).photo.closePicture();
        EXPECT_EQ(inside(r).sceneGUI2D->bkgTexture, nullptr);
    }
    // std::unique only drops neighbours that are equal, so the pointers are sorted first; what is
    // left is the number of different frames shown.
    std::sort(shown.begin(), shown.end());
    const auto distinct = std::unique(shown.begin(), shown.end()) - shown.begin();
    EXPECT_EQ(loaded(), distinct) << "each frame is loaded once, the first time it is picked";
    EXPECT_GE(distinct, 2);
}

// The texture is dropped after loading only if nothing else uses it. The second pass adds a sprite
// with the same picture, and then the scene must keep its background as well.
TEST_F(RaceCanvasTest, TheLoadingPictureGoesWhenTheRaceStartsUnlessShownElsewhere) {
    for (const bool alsoASprite : {false, true}) {
        SCOPED_TRACE(alsoASprite);
        // Changes the race screen's files before they are read, adding the picture and naming it
        // as the background of the message scene. The flag is captured by value, so each pass
        // keeps its own.
        afterFiles_ = [this, alsoASprite] {
            writeBytes("GUI/loading.jpg", writers::encodeJpeg(picture(64, 48, 0x806040), 90));
            std::ifstream in(root_ / "GUI/QNCanvas.properties", std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), {});
            const std::string plain = "sceneMessage=type:SceneSprite, visible:0\n";
            const size_t at = text.find(plain);
            // The line must match to the letter, newline included. This ASSERT leaves only the
            // lambda, but the failure is still recorded for the test.
            ASSERT_NE(at, std::string::npos);
            std::string changed =
                "sceneMessage=type:SceneSprite, bkgTexture:loading.jpg, visible:0\n";
            // The sprite is the second user of the picture and so the reason for it to stay
            // loaded.
            if (alsoASprite) {
                changed += "sptLoading=type:Sprite, container:sceneGUI, x:0, y:0, "
                           "texture:loading.jpg\n";
            }
            text.replace(at, plain.size(), changed);
            writeText("GUI/QNCanvas.properties", text);
        };
        ASSERT_EQ(startRace(), RaceSetUpResult::Ready);
        Scene* message = race_->findScene(L"sceneMessage");
        ASSERT_NE(message, nullptr);
        EXPECT_FALSE(message->visible);
        // find only looks and doesn't load, so asking for the picture can't bring it back into the
        // cache.
        Texture* loading = race_->getTextureCache().find(L"loading.jpg");
        if (alsoASprite) {
            ASSERT_NE(loading, nullptr);
            EXPECT_EQ(message->bkgTexture, loading);
            EXPECT_EQ(loading->width, 64);
        } else {
            EXPECT_EQ(loading, nullptr);
            EXPECT_EQ(message->bkgTexture, nullptr);
        }
        // A few frames are drawn with the picture gone, to show that nothing drawn still depends
        // on it.
        frames(3);
        race_.reset();
        page_.reset();
    }
}

TEST_F(RaceCanvasTest, FrameRateShownIsTheClocksRateAboveAndBelowTheTarget) {
    ASSERT_EQ(startRace(), RaceSetUpResult::Ready);
    GameCanvas& r = *race_;
    // The Tab key turns the rate display on; without it no rate would be measured.
    r.onKey(WM_KEYUP, VK_TAB);
    // Frames slower than the 8 per second the race is tuned for are counted at their length.
    const struct {
        int ms;
        float rate;
    } cases[] = {{50, 20.0f}, {125, 8.0f}, {400, 2.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        // For 50 ms this is 82 frames or 4.1 s, for 125 ms 34 frames or 4.25 s, for 400 ms 12
        // frames or 4.8 s. The first measurement may still hold frames of the case before. The
        // rates expected are 1000 / ms.
        frames(4000 / c.ms + 2, c.ms); // two measurements: the second has only these frames
        EXPECT_NEAR(inside(r).fpsRate, c.rate, 0.5f);
    }
}

// Showing the rate frees the timer from its fixed step; hiding it must bring the fixed step back
// and keep the sums gathered so far.
TEST_F(RaceCanvasTest, TabTwiceRestoresTheTimerMode) {
    ASSERT_EQ(startRace(), RaceSetUpResult::Ready);
    GameCanvas& r = *race_;
    r.onKey(WM_KEYUP, VK_TAB);
    frames(1);
    EXPECT_TRUE(inside(r).showFps);
    EXPECT_EQ(r.frameTimer().mode, FrameTimer::MODE_FREE);
    // 20 frames of 125 ms are 2.5 s, enough for at least one measurement.
    frames(20); // a measurement with the rate on
    // Taken while the display is on, to be compared after it is off: the totals must neither grow
    // nor be cleared.
    const float sum = inside(r).fpsSum;
    const int count = inside(r).fpsCount;
    EXPECT_GE(count, 1);
    EXPECT_GT(r.averageFrameRate(), 0.0f);
    r.onKey(WM_KEYUP, VK_TAB);
    frames(1);
    EXPECT_FALSE(inside(r).showFps);
    EXPECT_EQ(r.frameTimer().mode, FrameTimer::MODE_FIXED);
    EXPECT_FLOAT_EQ(inside(r).fpsSum, sum);
    EXPECT_EQ(inside(r).fpsCount, count);
    // With the display off the average reads -1, although the sum and count are still there.
    EXPECT_FLOAT_EQ(r.averageFrameRate(), -1.0f);
}

// The same button has two jobs. The visible flags are set by hand to look like a shown picture, so
// the first release must close it and report no end.
TEST_F(RaceCanvasTest, ExitButtonWhileAPictureShowsOnlyClosesIt) {
    ASSERT_EQ(startRace(), RaceSetUpResult::Ready);
    GameCanvas& r = *race_;
    inside(r).mainScene->visible = false;
    inside(r).grpPitcure->visible = true;
    r.buttonReleased(L"btnExitRacing");
    EXPECT_TRUE(host_.ends.empty());
    EXPECT_TRUE(inside(r).mainScene->visible);
    EXPECT_FALSE(inside(r).grpPitcure->visible);
    // The button is hidden after it has closed the picture and comes back with a later rate call,
    // so one press can't also leave the race.
    EXPECT_FALSE(inside(r).btnExitRacing->visible);
    // 17 frames are 2.125 s, just over the 2 s between two rate calls.
    frames(17); // the next rate call shows the button again
    EXPECT_TRUE(inside(r).btnExitRacing->visible);
    r.buttonReleased(L"btnExitRacing");
    EXPECT_EQ(host_.ends, (std::vector<int>{RACE_END_ABORTED}));
}

TEST_F(RaceCanvasTest, ExitButtonAsksBeforeLeavingTheRace) {
    // The player answers No, then Yes.
    writeText("answers.script", "answer No\nanswer Yes\n");
    HostOptions options = testHostOptions();
    options.scriptFile = (root_ / "answers.script").wstring();
    // The host with the script has to be started before the race, so that its answers are there
    // when the button asks.
    startHost(options);
    ASSERT_EQ(startRace(), RaceSetUpResult::Ready);
    GameCanvas& r = *race_;
    ::testing::internal::CaptureStderr();
    r.buttonReleased(L"btnExitRacing");
    const std::string asked = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(asked.find("Leave the race?"), std::string::npos) << asked;
    // After No the race goes on: no end is reported, neither at once nor two frames later.
    EXPECT_TRUE(host_.ends.empty());
    EXPECT_TRUE(inside(r).running);
    frames(2);
    EXPECT_TRUE(host_.ends.empty());
    r.buttonReleased(L"btnExitRacing");
    EXPECT_EQ(host_.ends, (std::vector<int>{RACE_END_ABORTED}));
}

// Follows one picture from start to end: the first cameraCommand opens photo mode, the second
// takes the picture, and the picture then closes by itself.
TEST_F(RaceCanvasTest, PhotographingAnAnimal) {
    ASSERT_EQ(startRace(), RaceSetUpResult::Ready);
    GameCanvas& r = *race_;
    ASSERT_FALSE(inside(r).track->furniture.animals.empty());
    // Aim at the first animal as if it had come into view.
    inside(r).track->furniture.photoTarget = 0;
    PlacedObject& animal = inside(r).track->furniture.animals[0];
    animal.setVisible(true);
    r.cameraCommand();
    ASSERT_TRUE(inside(r).photo.active());
    EXPECT_FALSE(inside(r).racer->node->visible);
    EXPECT_EQ(inside(r).btnCamera->texture, inside(r).cameraBtn);
    inside(r).photo.step(0.125f);
    // Flying animals are worth 250. For the others a kind of 3 gives (10 - 3) * 10 = 70, and a
    // kind of 9 or more gives the least, 10.
    EXPECT_EQ(inside(r).photo.photoPoints(),
              animal.flying() ? 250 : std::max(10, (10 - animal.kind) * 10));
    // Read before the picture is taken, as the score is compared with the points that were on
    // offer at that moment.
    const int points = inside(r).photo.picturePoints();
    ASSERT_TRUE(inside(r).pictureBitmap);
    // One pixel of the second row, taken before the picture, is the reference. Any pixel of that
    // row that differs from it afterwards shows that something was copied in.
    const uint32_t before =
        inside(r).pictureBitmap->getPixel(inside(r).pictureBitmap->width / 2, 1);
    r.cameraCommand(); // takes the picture
    bool copied = false;
    for (int x = 0; x < inside(r).pictureBitmap->width && !copied; ++x) {
        copied = inside(r).pictureBitmap->getPixel(x, 1) != before;
    }
    EXPECT_TRUE(copied); // the view went into the picture
    EXPECT_EQ(inside(r).photo.picturesTaken(), 1);
    EXPECT_EQ(host_.score, points);
    EXPECT_FALSE(inside(r).mainScene->visible);
    EXPECT_TRUE(inside(r).grpPitcure->visible);
    EXPECT_FALSE(inside(r).hud.console()->visible);
    EXPECT_TRUE(inside(r).hud.prompt()->visible);
    // Being marked as photographed takes the animal out of the targets for the rest of the race.
    EXPECT_EQ(animal.side, SIDE_PHOTOGRAPHED);
    EXPECT_FALSE(animal.visible());
    // The race stands still while the picture shows; it closes after more than 4 s.
    const int section = inside(r).racer->section;
    const float clock = host_.seconds;
    // 16 frames are 2 s, too short for the picture to close, while the section and the clock must
    // not move.
    frames(16);
    EXPECT_FALSE(inside(r).mainScene->visible);
    EXPECT_EQ(inside(r).racer->section, section);
    EXPECT_FLOAT_EQ(host_.seconds, clock);
    // Closed at the third frame-rate call (pictureTime 6 > 4).
    int more = 0;
    while (!inside(r).mainScene->visible && more < 48) {
        frames(1);
        ++more;
    }
    EXPECT_GT(more, 16);
    EXPECT_TRUE(inside(r).mainScene->visible);
    EXPECT_FLOAT_EQ(inside(r).photo.pictureTime(), 0.0f);
    EXPECT_FALSE(inside(r).photo.active());
    EXPECT_FALSE(inside(r).grpPitcure->visible);
    EXPECT_TRUE(inside(r).racer->node->visible);
    EXPECT_FALSE(animal.visible()); // photographed animals stay hidden
}

// Opens photo mode on the first animal and projects its node, to check that it lands inside the
// picture.
TEST_F(RaceCanvasTest, PhotoCameraKeepsTheAnimalInTheFrame) {
    ASSERT_EQ(startRace(), RaceSetUpResult::Ready);
    GameCanvas& r = *race_;
    ASSERT_FALSE(inside(r).track->furniture.animals.empty());
    inside(r).track->furniture.photoTarget = 0;
    PlacedObject& animal = inside(r).track->furniture.animals[0];
    animal.setVisible(true);
    // The aim values the courses carry (30-35) point a little above the animal's middle.
    animal.value = 35;
    r.cameraCommand();
    ASSERT_TRUE(inside(r).photo.active());
    // The offset grows with the animal's size, which is in hundredths here: a size of 200 gives
    // 0.13 * 200 * 0.01 = 0.26.
    EXPECT_NEAR(inside(r).photo.aimOffset().y, 0.13f * static_cast<float>(animal.size) * 0.01f,
                1e-4f);
    // One short frame moves the photo camera on to its target before the projection is read.
    frames(1, 40);
    Projection projection;
    ASSERT_TRUE(inside(r).mainScene->projectNode(*animal.node, projection));
    // A positive depth puts the animal in front of the camera; the screen position alone wouldn't
    // tell that.
    EXPECT_GT(projection.depth, 0);
    EXPECT_GT(projection.screenX, 0);
    EXPECT_LT(projection.screenX, inside(r).width);
    EXPECT_GT(projection.screenY, 0);
    EXPECT_LT(projection.screenY, inside(r).height);
}

// With twelve pictures taken, the command in photo mode only leaves it: count and score stay, and
// no picture covers the main scene.
TEST_F(RaceCanvasTest, ThirteenthCameraCommandTakesNoPicture) {
    ASSERT_EQ(startRace(), RaceSetUpResult::Ready);
    GameCanvas& r = *race_;
    ASSERT_FALSE(inside(r).track->furniture.animals.empty());
    inside(r).track->furniture.photoTarget = 0;
    inside(r).track->furniture.animals[0].setVisible(true);
    r.cameraCommand();
    ASSERT_TRUE(inside(r).photo.active());
    // Set after photo mode is open, so that only the second command meets the full count.
    inside(r).photo.setPicturesTaken(12);
    host_.score = 500;
    r.cameraCommand();
    EXPECT_EQ(inside(r).photo.picturesTaken(), 12);
    EXPECT_EQ(host_.score, 500);
    EXPECT_FALSE(inside(r).photo.active());
    EXPECT_TRUE(inside(r).mainScene->visible);
    EXPECT_EQ(inside(r).track->furniture.animals[0].side, SIDE_PHOTOGRAPHED); // used up
    EXPECT_EQ(inside(r).btnCamera->texture, inside(r).cameraDisabled);
}

// The key goes by the button's texture. First a target index is set while the button is dark, and
// the press must do nothing; then the texture alone is changed to the lit one.
TEST_F(RaceCanvasTest, CameraKeyDoesNothingWhileTheButtonIsDisabled) {
    ASSERT_EQ(startRace(), RaceSetUpResult::Ready);
    GameCanvas& r = *race_;
    inside(r).track->furniture.photoTarget = 0;
    r.onKey(WM_KEYUP, VK_RETURN);
    frames(1);
    EXPECT_FALSE(inside(r).photo.active());
    inside(r).btnCamera->texture = inside(r).cameraImage;
    r.onKey(WM_KEYUP, VK_RETURN);
    frames(1);
    // Whether photo mode opens now depends on the target still being there, so the check ties the
    // two together instead of expecting one fixed result.
    EXPECT_EQ(inside(r).photo.active(), inside(r).track->furniture.target() != nullptr);
}

// The start prompt names the river and the number of animals waiting along it.
TEST_F(RaceCanvasTest, StartPromptNamesTheCourseAndItsAnimals) {
    ASSERT_EQ(startRace(), RaceSetUpResult::Ready);
    GameCanvas& r = *race_;
    ASSERT_TRUE(inside(r).hud.prompt() && inside(r).hud.prompt()->visible);
    ASSERT_TRUE(inside(r).hud.promptBitmap());
    // Copies the prompt's pixels into a list, because the bitmap itself is written over by the
    // next showPrompt.
    auto shown = [&] {
        const Bitmap& b = *inside(r).hud.promptBitmap();
        std::vector<uint32_t> pixels;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
                pixels.push_back(b.getPixel(x, y));
        return pixels;
    };
    const std::vector<uint32_t> atStart = shown();
    const int animals = static_cast<int>(inside(r).track->furniture.animals.size());
    ASSERT_GT(animals, 0);
    // The expected text is drawn through the same prompt and in the same colour, so equal pixels
    // mean equal text without having to read any letters.
    inside(r).hud.showPrompt(
        (L"Testriver: " + std::to_wstring(animals) + L" animals to find").c_str(), HUD_WHITE);
    EXPECT_EQ(shown(), atStart);
    // One animal fewer must change the picture; this shows that the comparison can tell two
    // numbers apart.
    inside(r).hud.showPrompt(
        (L"Testriver: " + std::to_wstring(animals - 1) + L" animals to find").c_str(), HUD_WHITE);
    EXPECT_NE(shown(), atStart);
}

// With no best run handed to the race, neither the ghost racer nor its node in the scene may
// exist.
TEST_F(RaceCanvasTest, WithoutABestRunThereIsNoGhost) {
    ASSERT_EQ(startRace(), RaceSetUpResult::Ready);
    EXPECT_EQ(inside(*race_).ghostRacer, nullptr);
    EXPECT_EQ(inside(*race_).mainScene->findNode(L"ghostvehicle"), nullptr);
}

// The best run and its splits are filled in before startRace, because the ghost is built during
// set-up.
TEST_F(RaceCanvasTest, GhostFollowsTheBestRunAndTheRaceIsRecorded) {
    // A best run that went straight down the middle at 5 units a second, 2 s ahead of the
    // checkpoints' clock of this race.
    for (int k = 0; k < 200; ++k) {
        // Poses are a tenth of a second apart, so steps of 0.5 make 5 units a second, and 200 of
        // them cover about 20 s.
        bestGhost_.poses.push_back({0.0f, 0.5f, -1000.0f + 0.5f * static_cast<float>(k), 0.0f});
    }
    bestSplits_ = {1.0f};
    ASSERT_EQ(startRace(), RaceSetUpResult::Ready);
    GameCanvas& r = *race_;
    ASSERT_NE(inside(r).ghostRacer, nullptr);
    ASSERT_NE(inside(r).ghostRacer->node, nullptr);
    EXPECT_TRUE(inside(r).ghostRacer->node->visible);
    ASSERT_NE(inside(r).ghostRacer->model, nullptr);
    for (Material3D* material : inside(r).ghostRacer->model->materials) {
        EXPECT_EQ(material->transparency, GHOST_TRANSPARENCY);
    }
    // Only the ghost's materials may be changed; if the two models shared them, the player's kayak
    // would turn transparent too.
    EXPECT_EQ(inside(r).racer->model->materials.front()->transparency, 0); // the player stays solid
    frames(8);                                                             // 1 s
    // The ghost is placed by the host's clock: at 1.0 s it stands at pose 10, whose z is -1000 +
    // 10 * 0.5 = -995.
    const GhostPose expected = bestGhost_.poseAt(host_.seconds);
    EXPECT_FLOAT_EQ(inside(r).ghostRacer->model->matrix.translation().z, expected.z);
    EXPECT_FLOAT_EQ(inside(r).ghostRacer->body.position.y, expected.y);
    // The kayak's own path, ten poses a second of the clock.
    RunSheet sheet = r.runSheet();
    // The pose at time 0 counts as well, hence the + 1: after 1.0 s there are 10 + 1 = 11 poses.
    EXPECT_EQ(sheet.ghost.poses.size(), static_cast<std::size_t>(host_.seconds * 10.0f) + 1);
    EXPECT_TRUE(sheet.splits.empty());
    // Through the first checkpoint: its split, with the banner's label.
    inside(r).racer->place(inside(r).track->markers[1] - 1, 8.0f);
    r.onKey(WM_KEYDOWN, VK_UP);
    // Looks after every single frame and stops at the first split, so that the clock still shows
    // the time at which the split was taken.
    for (int frame = 0; frame < 100 && r.runSheet().splits.empty(); ++frame) {
        frames(1);
    }
    sheet = r.runSheet();
    ASSERT_EQ(sheet.splits.size(), 1u);
    EXPECT_FLOAT_EQ(sheet.splits[0], host_.seconds);
    EXPECT_EQ(sheet.checkpoints, (std::vector<std::wstring>{inside(r).checkpoints.label(0)}));
    // The best time stays the one from the earlier run; this race's split is kept apart from it.
    EXPECT_EQ(inside(r).checkpoints.best(0), 1.0f);
}

} // namespace
} // namespace qn
