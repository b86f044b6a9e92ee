// tests/race/results_test.cpp - race-time and split texts, picture rows, the ghost's path
#include <gtest/gtest.h>

#include "race/results/ghost_path.h"
#include "race/results/run_sheet.h"
#include "race/results/split_text.h"

namespace qn {
namespace {

TEST(RaceTimeText, MinutesSecondsAndTenths) {
    const struct {
        float seconds;
        const wchar_t* text;
    } cases[] = {
        {89.4f, L"01:29.4"},  {0.0f, L"00:00.0"},   {-3.0f, L"00:00.0"},
        {59.96f, L"01:00.0"}, {59.94f, L"00:59.9"}, {605.25f, L"10:05.3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatRaceTime(c.seconds), c.text) << c.seconds;
    }
}

TEST(SplitText, AgainstTheBestSplitOrAFirstRun) {
    const struct {
        float seconds;
        std::optional<float> best;
        const wchar_t* text;
        SplitPace pace;
        uint32_t colour;
    } cases[] = {
        {89.4f, 91.7f, L"km 0.6  01:29.4  -2.3", SplitPace::Faster, SPLIT_FASTER_COLOUR},
        {92.0f, 89.4f, L"km 0.6  01:32.0  +2.6", SplitPace::Slower, SPLIT_SLOWER_COLOUR},
        {89.4f, std::nullopt, L"km 0.6  01:29.4", SplitPace::FirstRun, SPLIT_EVEN_COLOUR},
        // What the line shows decides: 0.04 s slower reads as even, not as a red +0.0.
        {89.44f, 89.40f, L"km 0.6  01:29.4  +0.0", SplitPace::Even, SPLIT_EVEN_COLOUR},
        {30.0f, 95.5f, L"km 0.6  00:30.0  -65.5", SplitPace::Faster, SPLIT_FASTER_COLOUR},
    };
    for (const auto& c : cases) {
        const SplitText split = splitText(L"km 0.6", c.seconds, c.best);
        EXPECT_EQ(split.text, c.text);
        EXPECT_EQ(split.pace, c.pace) << c.seconds;
        EXPECT_EQ(split.colour, c.colour) << c.seconds;
    }
}

TEST(PictureRowText, AnimalPointsQualityAndScore) {
    EXPECT_EQ(pictureRowText({L"Eagle", 250, 0.8f, 200}), L"Eagle 250 80% 200");
    EXPECT_EQ(pictureRowText({L"Ibex", 100, 0.0f, 0}), L"Ibex 100 0% 0");
}

TEST(GhostPath, RecordsTenPosesASecondAndReplaysBetweenThem) {
    GhostRecorder recorder;
    // Frames of 0.25 s: every pose due by the clock is taken, none twice.
    for (int frame = 0; frame <= 4; ++frame) {
        const float clock = 0.25f * static_cast<float>(frame);
        recorder.record(clock, {clock * 10.0f, 1.0f, -clock, 0.0f});
    }
    const GhostPath& path = recorder.path();
    ASSERT_EQ(path.poses.size(), 11u);      // 0.0, 0.1, ..., 1.0
    EXPECT_FLOAT_EQ(path.poses[2].x, 2.5f); // taken at the frame of 0.25 s
    EXPECT_FLOAT_EQ(path.poses[3].x, 5.0f); // 0.3 s is due at the frame of 0.5 s
    const GhostPose mid = path.poseAt(0.25f);
    EXPECT_FLOAT_EQ(mid.x, 3.75f);
    EXPECT_FLOAT_EQ(path.poseAt(-1.0f).x, 0.0f);
    EXPECT_FLOAT_EQ(path.poseAt(50.0f).x, 10.0f);
    recorder.reset();
    EXPECT_TRUE(recorder.path().empty());
    EXPECT_FLOAT_EQ(recorder.path().poseAt(1.0f).x, 0.0f);
}

TEST(GhostPath, HeadingTurnsTheShortWayRound) {
    GhostPath path;
    path.poses = {{0, 0, 0, 3.0f}, {0, 0, 0, -3.0f}}; // 0.28 rad apart across the half turn
    const float heading = path.poseAt(0.05f).heading;
    EXPECT_NEAR(heading, 3.0f + 0.1416f, 1e-3f);
}

} // namespace
} // namespace qn
