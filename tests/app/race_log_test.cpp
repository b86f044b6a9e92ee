// The course's race log beside the score file: the last race's splits and pictures, the best
// run of each mode with its ghost, and damaged files.
#include "app/records/race_log.h"
#include "app/records/race_record.h"
#include "app/startup/race_launch.h"
#include "race/canvas/race_host.h"
#include "tests/app/gui_folder_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace qn {
namespace {

namespace fs = std::filesystem;

// The tests log runs through logFinishedRun or recordRaceEnd, read them back with readRaceLog, and
// use read and write to compare or damage the raw files in between.
class RaceLogFile : public test::GuiFolderTest {
protected:
    RaceLogFile() : GuiFolderTest("qn_app_race_log_") {}

    // A run whose ghost stands at x = marker for all its poses.
    static RunSheet run(float marker, std::size_t poses) {
        RunSheet sheet;
        // Marker 1 gives splits 11 and 21, marker 3 gives 13 and 23, so the splits alone tell
        // which run was kept.
        sheet.splits = {10.0f + marker, 20.0f + marker};
        sheet.checkpoints = {L"km 0.6", L"km 1.2"};
        sheet.pictures = {{L"Eagle", 250, 0.8f, 200}};
        // These numbers survive the trip through the file's text unchanged: it keeps two decimals
        // for the position and three for the last value, as in 1.00;1.50;-2.25;0.500.
        sheet.ghost.poses.assign(poses, GhostPose{marker, 1.5f, -2.25f, 0.5f});
        return sheet;
    }
    std::string read(const std::string& name) const {
        // Binary mode keeps line ends as they are, which the byte-for-byte comparisons rely on.
        std::ifstream in(folder_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void write(const std::string& name, const std::string& text) const {
        // The temporary stream replaces the old content and closes at the end of this statement,
        // so a read right after it sees the whole text.
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
};

TEST_F(RaceLogFile, FirstRunIsTheLastRaceAndTheBest) {
    ASSERT_TRUE(logFinishedRun(gui_, L"Canyon", 1, 92.4f, 350, run(1.0f, 60)));
    const RaceLog log = readRaceLog(gui_, L"Canyon");
    ASSERT_TRUE(log.last);
    EXPECT_EQ(log.last->mode, 1);
    EXPECT_FLOAT_EQ(log.last->time, 92.4f);
    EXPECT_EQ(log.last->points, 350);
    EXPECT_EQ(log.last->splits, (std::vector<float>{11.0f, 21.0f}));
    EXPECT_TRUE(log.last->bestSplits.empty()); // nothing to race against yet
    EXPECT_EQ(log.last->checkpoints, (std::vector<std::wstring>{L"km 0.6", L"km 1.2"}));
    ASSERT_EQ(log.last->pictures.size(), 1u);
    EXPECT_EQ(log.last->pictures[0].animal, L"Eagle");
    EXPECT_EQ(log.last->pictures[0].score, 200);
    // The quality has been through text, so it is compared with a small tolerance instead of
    // exactly.
    EXPECT_NEAR(log.last->pictures[0].quality, 0.8f, 1e-4f);
    EXPECT_FALSE(log.best[0]); // the other mode
    ASSERT_TRUE(log.best[1]);
    ASSERT_EQ(log.best[1]->ghost.poses.size(), 60u); // over three lines of the file
    EXPECT_FLOAT_EQ(log.best[1]->ghost.poses[59].y, 1.5f);
    EXPECT_FLOAT_EQ(log.best[1]->ghost.poses[59].z, -2.25f);
    EXPECT_FALSE(fs::exists(folder_ / "racescore.properties")); // the score file is not its
}

TEST_F(RaceLogFile, FasterRunReplacesTheGhostSlowerRunKeepsIt) {
    ASSERT_TRUE(logFinishedRun(gui_, L"Canyon", 0, 90.0f, 100, run(1.0f, 30)));
    // Slower: the last race changes, raced against the best; the best and its ghost stay.
    ASSERT_TRUE(logFinishedRun(gui_, L"Canyon", 0, 95.0f, 900, run(2.0f, 40)));
    RaceLog log = readRaceLog(gui_, L"Canyon");
    ASSERT_TRUE(log.last && log.best[0]);
    EXPECT_FLOAT_EQ(log.last->time, 95.0f);
    // These are the splits of the 90 s run with marker 1, which the slower run was raced against,
    // not its own 12 and 22.
    EXPECT_EQ(log.last->bestSplits, (std::vector<float>{11.0f, 21.0f}));
    EXPECT_FLOAT_EQ(log.best[0]->time, 90.0f);
    ASSERT_EQ(log.best[0]->ghost.poses.size(), 30u);
    EXPECT_FLOAT_EQ(log.best[0]->ghost.poses[0].x, 1.0f);
    // Faster (whatever the points): it becomes the best with its ghost.
    ASSERT_TRUE(logFinishedRun(gui_, L"Canyon", 0, 80.5f, 0, run(3.0f, 25)));
    log = readRaceLog(gui_, L"Canyon");
    ASSERT_TRUE(log.best[0]);
    EXPECT_FLOAT_EQ(log.best[0]->time, 80.5f);
    EXPECT_EQ(log.best[0]->splits, (std::vector<float>{13.0f, 23.0f}));
    ASSERT_EQ(log.best[0]->ghost.poses.size(), 25u);
    EXPECT_FLOAT_EQ(log.best[0]->ghost.poses[24].x, 3.0f);
    EXPECT_EQ(log.last->bestSplits, (std::vector<float>{11.0f, 21.0f})); // the one beaten
}

TEST_F(RaceLogFile, DamagedGhostIsIgnoredAndReplacedByTheNextRun) {
    ASSERT_TRUE(logFinishedRun(gui_, L"Canyon", 0, 90.0f, 100, run(1.0f, 30)));
    // An undamaged copy of the file; every damage below starts from it, so the damages do not add
    // up.
    const std::string good = read("racelog_Canyon.properties");
    // Each entry replaces the first place where from occurs with to. The poses are all alike, so
    // the first match is as good as another. Mode 0 is stored under the name Whitewater, hence the
    // key in the third entry.
    const struct {
        const char* what;
        std::string from, to;
    } damages[] = {
        {"a pose short", ";1.00;1.50;-2.25;0.500\n", "\n"},
        {"a number spoilt", "1.00;1.50", "1.00;x.50"},
        {"a line lost", "Whitewater.ghost1=", "Whitewater.ghostX="},
        {"a count past the poses", "poses:30", "poses:31"},
    };
    for (const auto& d : damages) {
        std::string text = good;
        const std::size_t at = text.find(d.from);
        // If the file's format changes, the text to damage is no longer found, and the test stops
        // here instead of checking an undamaged file.
        ASSERT_NE(at, std::string::npos) << d.what;
        text.replace(at, d.from.size(), d.to);
        write("racelog_Canyon.properties", text);
        // A ghost that does not read in full costs the whole best run, not just its poses: a count
        // of 31 with 30 poses present is enough.
        EXPECT_FALSE(readRaceLog(gui_, L"Canyon").best[0]) << d.what;
        EXPECT_TRUE(readRaceLog(gui_, L"Canyon").last) << d.what; // the rest still reads
    }
    // Any next finished run replaces what could not be read, even a slow one.
    ASSERT_TRUE(logFinishedRun(gui_, L"Canyon", 0, 200.0f, 5, run(4.0f, 12)));
    // The file still held the last damage when this run was logged. At 200 s it is slower than the
    // 90 s written there, yet it becomes the best, because an unreadable best does not count. For
    // the same reason it has no best splits to show.
    const RaceLog log = readRaceLog(gui_, L"Canyon");
    ASSERT_TRUE(log.best[0]);
    EXPECT_FLOAT_EQ(log.best[0]->time, 200.0f);
    EXPECT_EQ(log.best[0]->ghost.poses.size(), 12u);
    EXPECT_TRUE(log.last->bestSplits.empty());
}

TEST_F(RaceLogFile, GarbageOrMissingFileReadsAsNothing) {
    // No file has been written yet, so this is the missing-file case; the garbage comes next.
    EXPECT_FALSE(readRaceLog(gui_, L"Canyon").last);
    write("racelog_Canyon.properties", std::string("\x01\xff=:,;{}\nlast=mode:Rowing\n", 23));
    const RaceLog log = readRaceLog(gui_, L"Canyon");
    // A last entry with an unknown mode and no other items does not make a last race.
    EXPECT_FALSE(log.last);
    EXPECT_FALSE(log.best[0] || log.best[1]);
}

TEST_F(RaceLogFile, ScoreFileOfTheOldRulesIsRewrittenByteForByte) {
    // A file as the score-file rules wrote it; a finished race adds its record just as they do.
    const std::string old =
        "-1=track:Canyon, racer:Bo, vehicle:Whitewater, date:2026/12/01, time:  70.000, "
        "speed:300\n"
        "0=track:Canyon, racer:Bo, vehicle:Whitewater, date:2026/12/01, time:  70.000, "
        "speed:300\n"
        "1=track:Forest, racer:Cy, vehicle:Arcade, date:2026/11/30, time: 101.500, speed:40\n";
    write("racescore.properties", old);
    std::vector<RaceRecord> records;
    std::optional<RaceRecord> last = readRecords(gui_, records);
    ASSERT_TRUE(last);
    // No race is added here: writing back just what was read must give the same bytes, including
    // the time padded to eight characters, so that 70 s stands as two spaces and 70.000.
    ASSERT_TRUE(writeRecords(gui_, records, *last));
    EXPECT_EQ(read("racescore.properties"), old);
    // The mode is left at its default, which lands in the Whitewater group, as the expected file
    // and best[0] show.
    RaceOutcome outcome;
    outcome.endKind = RACE_END_FINISHED;
    outcome.trackName = L"Canyon";
    outcome.race.playerName = L"Ann";
    outcome.raceSeconds = 83.25f;
    outcome.raceScore = 420;
    outcome.year = 2026;
    outcome.month = 12;
    outcome.day = 3;
    outcome.run = run(1.0f, 5);
    recordRaceEnd(outcome, gui_);
    // The new race comes in behind the others, at place 2, and then its Canyon Whitewater group is
    // ranked within the places it holds, 0 and 2. Ann's 420 beats Bo's 300, so Ann takes 0 and Bo
    // moves to 2, while the Forest record keeps place 1.
    EXPECT_EQ(read("racescore.properties"),
              "-1=track:Canyon, racer:Ann, vehicle:Whitewater, date:2026/12/03, time:  83.250, "
              "speed:420\n"
              "0=track:Canyon, racer:Ann, vehicle:Whitewater, date:2026/12/03, time:  83.250, "
              "speed:420\n"
              "1=track:Forest, racer:Cy, vehicle:Arcade, date:2026/11/30, time: 101.500, speed:40\n"
              "2=track:Canyon, racer:Bo, vehicle:Whitewater, date:2026/12/01, time:  70.000, "
              "speed:300\n");
    // The same recordRaceEnd call also wrote the race log, using the run set in the outcome.
    EXPECT_TRUE(readRaceLog(gui_, L"Canyon").best[0]);
}

} // namespace
} // namespace qn
