// tests/race/hud_test.cpp - console text, prompt fade, mini-map and the ambient-sound mute
#include <gtest/gtest.h>

#include "platform/image/bitmap.h"
#include "race/hud/console_line.h"
#include "race/hud/env_sound_mute.h"
#include "race/hud/prompt_fade.h"
#include "race/hud/river_map.h"
#include "race/kayak/racer.h"

namespace qn {
namespace {

TEST(ConsoleLine, RaceFiguresAndTheClock) {
    ConsoleState s;
    s.raceScore = 170;
    s.picturesTaken = 3;
    // The clock drops the fraction: 125.7 is 2 minutes and 5 whole seconds.
    s.raceSeconds = 125.7f;
    const ConsoleText t = consoleText(s);
    EXPECT_EQ(t.text, L"Score:170  Pic:3  T:02:05");
    EXPECT_EQ(t.colour, HUD_WHITE);
    // Just under a minute must not round up to 01:00.
    s.raceSeconds = 59.99f;
    EXPECT_EQ(consoleText(s).text, L"Score:170  Pic:3  T:00:59");
}

TEST(ConsoleLine, PhotoValuesAndBonusBlinking) {
    // Ordinary photos stay white whatever the clock says. For a bonus the colour follows the whole
    // part of clock x 4, so it changes every quarter of a second: 0.6 gives truncate(2.4) = 2,
    // even, and white again.
    const struct {
        int points;
        float quality;
        float clock;
        const wchar_t* text;
        uint32_t colour;
    } cases[] = {
        {100, 1.0f, 0.3f, L"Points:100 Quality:100%", HUD_WHITE},
        {100, 0.7f, 0.1f, L"Points:100 Quality:70%", HUD_WHITE},
        {70, 0.0f, 0.3f, L"Points:70 Quality:0%", HUD_WHITE},
        {250, 0.3f, 0.1f, L"BONUS! Quality:30%", HUD_WHITE}, // truncate(0.4) = 0, even
        {250, 0.3f, 0.3f, L"BONUS! Quality:30%", HUD_BONUS}, // truncate(1.2) = 1, odd
        {250, 1.0f, 0.6f, L"BONUS! Quality:100%", HUD_WHITE},
    };
    for (const auto& c : cases) {
        ConsoleState s;
        s.photoMode = true;
        s.photoPoints = c.points;
        s.quality = c.quality;
        s.raceSeconds = c.clock;
        const ConsoleText t = consoleText(s);
        EXPECT_EQ(t.text, c.text);
        EXPECT_EQ(t.colour, c.colour) << c.text << " at " << c.clock;
    }
}

TEST(ConsoleLine, QualityStepsShowAsTens) {
    ConsoleState s;
    s.photoMode = true;
    s.photoPoints = 50;
    for (int k = 0; k <= 10; ++k) {
        // Subtracting steps of 0.1 leaves small float errors, for instance 1 - 0.7 at k = 3. The
        // text must still show 30% and not 29%.
        s.quality = 1.0f - 0.1f * static_cast<float>(10 - k);
        EXPECT_EQ(consoleText(s).text, L"Points:50 Quality:" + std::to_wstring(k * 10) + L"%");
    }
}

TEST(ConsoleLine, FullFilmBlinksYellow) {
    ConsoleState s;
    s.photoMode = true;
    // A full film replaces the points and quality text.
    s.picturesTaken = FILM_LENGTH;
    s.raceSeconds = 0.3f;
    EXPECT_EQ(consoleText(s).text, L"No More Pictures on Film!");
    // The warning blinks in the same quarter-second rhythm as the bonus: 0.3 x 4 = 1.2 is odd, 0.5
    // x 4 = 2 is even.
    EXPECT_EQ(consoleText(s).colour, HUD_YELLOW);
    s.raceSeconds = 0.5f;
    EXPECT_EQ(consoleText(s).colour, HUD_WHITE);
}

int framesUntilHidden(float dt, int limit) {
    int level = 0;
    for (int frame = 1; frame <= limit; ++frame) {
        if (!fadePromptLevel(level, dt)) {
            return frame;
        }
    }
    return -1;
}

TEST(PromptFade, TenFramesASecondHidesAfter22Frames) {
    // Starting at 0, the level gains 4 a frame up to 32 (8 frames), 8 a frame up to 64 (4 more)
    // and 12 a frame up to 100 (3 more). It then runs 116, 132, 152, 172, 196, 224 and reaches 256
    // on frame 22.
    EXPECT_EQ(framesUntilHidden(0.1f, 1000), 22);
}

TEST(PromptFade, FiftyFramesASecondNeverFades) {
    // The fade depends on the length of a frame, not just on elapsed time: 100000 frames of 0.02 s
    // are 2000 s, and the prompt is still there.
    EXPECT_EQ(framesUntilHidden(0.02f, 100000), -1);
}

TEST(PromptFade, SpeedsUpWithTheLevel) {
    int level = 64;
    EXPECT_TRUE(fadePromptLevel(level, 0.1f));
    EXPECT_EQ(level, 64 + 12); // (64 >> 5) + 1 = 3, x 4 per 0.1 s
    level = 250;
    EXPECT_FALSE(fadePromptLevel(level, 0.1f));
    EXPECT_EQ(level, 0);
}

TEST(PromptFade, TheRaceFadesInTheSameTimeAtEveryFrameTime) {
    // Seconds until the prompt is hidden when the race fades it every frame of dt.
    const auto secondsShown = [](float dt) {
        int level = 0;
        float pending = 0.0f;
        int frames = 1;
        while (fadePromptFor(level, pending, dt) && frames < 100000) {
            ++frames;
        }
        return static_cast<float>(frames) * dt;
    };
    // At 40 ms frames the step as it stands: 70 frames. Other frame times step in whole 40 ms
    // steps, so the prompt goes after the same 2.8 s (to within a frame and a step), also at
    // 50 and 60 frames a second where a single step per frame would never fade it.
    EXPECT_NEAR(secondsShown(0.04f), 2.8f, 1e-3f);
    for (float dt : {0.1f, 0.02f, 0.016f, 0.007f}) {
        EXPECT_NEAR(secondsShown(dt), 2.8f, dt + 0.04f) << dt;
    }
}

std::vector<Vector3D> line(int n, float dx, float dz, float x0 = 0.0f, float z0 = 0.0f) {
    std::vector<Vector3D> points;
    for (int i = 0; i < n; ++i) {
        // Points lie at height 0, since the map works from x and z alone.
        points.push_back({x0 + dx * static_cast<float>(i), 0.0f, z0 + dz * static_cast<float>(i)});
    }
    return points;
}

TEST(RiverMap, ThirtySectionsSampleThreePoints) {
    std::vector<Vector3D> c = line(30, 1.0f, 2.0f);
    RiverMap map({190, 270, 240, 320}, 30, c.data(), false);
    EXPECT_EQ(map.sampleCount(), 3);
    // World (0, 0) falls on the middle of the rectangle, so the river's start, not its own middle,
    // sits there.
    EXPECT_EQ(map.centre(), (Point{215, 295}));
    // Samples 0, 10, 20: rz = 40 > rx = 20, scale = 50 x 0.8 / 40 = 1.
    EXPECT_FLOAT_EQ(map.scale(), 1.0f);
    ASSERT_EQ(map.points().size(), 4u);
    EXPECT_EQ(map.points()[0], (Point{215, 295}));
    // Sample 1 is world (10, 20): x adds 10 to 215, while z is taken off 295 because screen y
    // grows downwards.
    EXPECT_EQ(map.points()[1], (Point{225, 275}));
    EXPECT_EQ(map.points()[2], (Point{235, 255}));
    // The first point is repeated at the end to close the outline, hence four points from three
    // samples.
    EXPECT_EQ(map.points()[3], map.points()[0]);
}

TEST(RiverMap, DrawingStaysInsideItsRectangle) {
    // A river that starts at the world origin runs out of the rectangle's top.
    std::vector<Vector3D> c = line(60, 0.0f, 1.0f);
    auto target = createBitmapOfDepth(100, 100, 16, false);
    ASSERT_TRUE(target);
    const Rect rect{50, 50, 100, 100};
    RiverMap map(rect, 60, c.data(), false);
    // Sample 5 has z = 50 and the scale is 50 x 0.8 / 50 = 0.8, so it maps to 75 - 40 = 35, above
    // the top at 50. Without this the test would not exercise the clipping.
    ASSERT_LT(map.points()[5].y, rect.top); // would spill upwards
    map.draw(*target);
    int inside = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            if (target->getPixel(x, y) != 0) {
                ASSERT_TRUE(rect.contains(x, y)) << x << "," << y;
                ++inside;
            }
        }
    }
    // Something must have been drawn, or the loop above would have checked nothing.
    EXPECT_GT(inside, 0);
}

TEST(RiverMap, KayakIsARedSquare) {
    std::vector<Vector3D> c = line(30, 0.0f, 1.0f);
    auto target = createBitmapOfDepth(240, 320, 32, false);
    ASSERT_TRUE(target);
    RiverMap map({190, 270, 240, 320}, 30, c.data(), false);
    KayakRiver links;
    links.n = 30;
    links.centreLine = c.data();
    Racer racer(links, true, true);
    // With a scale of 50 x 0.8 / 20 = 2 this maps to (195, 315), clear of the river line that runs
    // upwards from the centre, so the two squares do not overlap.
    racer.body.position = {-10.0f, 0.0f, -10.0f};
    map.addRacer(&racer);
    map.draw(*target);
    const Point p = map.map(-10.0f, -10.0f);
    EXPECT_EQ(target->getPixel(p.x - 2, p.y - 2), 0xFF0000u);
    EXPECT_EQ(target->getPixel(map.points()[0].x - 2, map.points()[0].y - 2), 0xFFFFFFu);
}

TEST(EnvSoundMute, UnmutesOnceTheEffectHasRun) {
    EnvSoundMute mute; // no sound: only the bookkeeping
    // The mute runs for 1.1 s from clock 10, and its end at 11.1 counts as over.
    mute.mute(1.1f, 10.0f);
    EXPECT_TRUE(mute.soundMuted);
    mute.checkUnmute(11.0f);
    EXPECT_TRUE(mute.soundMuted);
    mute.checkUnmute(11.1f);
    EXPECT_FALSE(mute.soundMuted);
    // A clock stopped at the finish keeps a running mute for good.
    mute.mute(0.4f, 20.0f);
    // The end depends on the clock reaching 20.4, not on the number of checks made.
    for (int i = 0; i < 10; ++i) {
        mute.checkUnmute(20.0f);
    }
    EXPECT_TRUE(mute.soundMuted);
}

} // namespace
} // namespace qn
