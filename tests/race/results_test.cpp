// tests/race/results_test.cpp - race-time and split texts, picture rows, the ghost's path
#include <gtest/gtest.h>

#include "race/results/checkpoint_splits.h"
#include "race/results/ghost_path.h"
#include "race/results/race_cues.h"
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

TEST(GhostPath, ALongRunKeepsItsFirstHalfHourInNoMoreRoomThanThat) {
    GhostRecorder recorder;
    recorder.record(0.0f, {});
    EXPECT_LT(recorder.path().poses.capacity(), GHOST_MAX_POSES / 2) << "a short race";
    // A frame a second for 40 minutes, the kayak's x being the clock.
    for (int second = 1; second <= 2400; ++second) {
        const float clock = static_cast<float>(second);
        recorder.record(clock, {clock, 0.0f, 0.0f, 0.0f});
    }
    const GhostPath& path = recorder.path();
    ASSERT_EQ(path.poses.size(), GHOST_MAX_POSES);
    EXPECT_EQ(path.poses.capacity(), GHOST_MAX_POSES);
    EXPECT_FLOAT_EQ(path.poses[10].x, 1.0f);
    EXPECT_FLOAT_EQ(path.poses.back().x, 1800.0f); // due at 1799.9 s, taken at the frame of 1800
}

TEST(GhostPath, HeadingTurnsTheShortWayRound) {
    GhostPath path;
    path.poses = {{0, 0, 0, 3.0f}, {0, 0, 0, -3.0f}}; // 0.28 rad apart across the half turn
    const float heading = path.poseAt(0.05f).heading;
    EXPECT_NEAR(heading, 3.0f + 0.1416f, 1e-3f);
}

TEST(CheckpointSplits, EachCheckpointOnceInOrderAgainstTheBest) {
    std::array<int, MARKER_COUNT> markers{};
    for (int k = 0; k < MARKER_COUNT; ++k) {
        markers[static_cast<std::size_t>(k)] = 10 + 10 * k; // 10 start .. 120 finish
    }
    CheckpointSplits splits;
    splits.reset(markers, 24000.0f, {19.0f, 41.0f});
    EXPECT_EQ(splits.label(0), L"km 1.0");
    EXPECT_EQ(splits.label(9), L"km 10.0");
    EXPECT_FALSE(splits.pass(20, 5.0f)); // on the marker: not past it
    EXPECT_EQ(splits.pass(21, 20.0f), 0);
    EXPECT_FALSE(splits.pass(25, 21.0f)); // counted once
    EXPECT_FALSE(splits.pass(19, 22.0f)); // back upstream and down again
    EXPECT_FALSE(splits.pass(21, 23.0f));
    // Two checkpoints in one step: both get the clock, the later one is told.
    EXPECT_EQ(splits.pass(41, 40.0f), 2);
    EXPECT_EQ(splits.splits(), (std::vector<float>{20.0f, 40.0f, 40.0f}));
    EXPECT_EQ(splits.best(1), 41.0f);
    EXPECT_FALSE(splits.best(2));          // the best run's list ends there
    EXPECT_EQ(splits.pass(200, 90.0f), 9); // the last checkpoint; the finish is not one
    EXPECT_EQ(splits.splits().size(), 10u);
    EXPECT_FALSE(splits.pass(300, 99.0f));
    splits.reset(markers, 24000.0f, {});
    EXPECT_TRUE(splits.splits().empty());
    EXPECT_FALSE(splits.best(0));
}

TEST(RaceCues, SplashAsTheBladeGoesInBumpOnceAtABank) {
    RaceCues cues;
    const struct {
        int state, frame;
        bool onBank;
        float clock;
        bool splash, bump;
    } steps[] = {
        {0, -1, false, 0.0f, false, false}, // idle
        {1, 0, false, 0.1f, true, false},   // a stroke begins
        {1, 1, false, 0.2f, false, false},
        {1, 5, false, 0.6f, true, false},  // the blade on the other side
        {1, 5, false, 0.7f, false, false}, // still the same frame
        {1, 0, true, 1.0f, true, true},    // round again, and the bank
        {1, 1, true, 1.1f, false, false},  // scraping along it
        {1, 2, false, 1.2f, false, false},
        {1, 3, true, 1.3f, false, false}, // touched again too soon
        {1, 4, false, 1.4f, false, false},
        {1, 5, true, 1.7f, true, true},   // a new touch after the gap
        {3, 4, false, 1.8f, true, false}, // a turn begins mid-book
        {3, 0, false, 2.0f, true, false},
    };
    for (const auto& s : steps) {
        cues.step(s.state, s.frame, s.state <= 2 ? 5 : 0, s.onBank, s.clock);
        EXPECT_EQ(cues.splash, s.splash) << s.clock;
        EXPECT_EQ(cues.bump, s.bump) << s.clock;
    }
}

} // namespace
} // namespace qn
