// What a race end records and which page follows it.
#include "app/records/race_record.h"
#include "app/startup/page_text.h"
#include "app/startup/race_launch.h"
#include "race/canvas/race_host.h"
#include "tests/app/gui_folder_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qn {
namespace {

namespace fs = std::filesystem;

// Tests here hand recordRaceEnd a ready outcome, then check the page argument it returns and,
// where it matters, the files it leaves. folder_ and gui_ from the base fixture name the same
// folder, one as a path, the other as the text the app code takes.
class RaceEnd : public test::GuiFolderTest {
protected:
    RaceEnd() : GuiFolderTest("qn_app_race_end_") {}

    // Mode 1 is the one recorded as Arcade, and the one-digit day 3 shows that the date is padded,
    // giving 2026/12/03.
    RaceOutcome outcome(int kind) const {
        RaceOutcome o;
        o.endKind = kind;
        o.trackName = L"Canyon";
        o.race.playerName = L"Ann_Lee";
        o.race.raceMode = 1;
        o.raceSeconds = 83.25f;
        o.raceScore = 420;
        o.averageFrameRate = 12.5f;
        o.year = 2026;
        o.month = 12;
        o.day = 3;
        o.race.vehicleIndex = 2;
        o.race.trackIndex = 1;
        o.race.musicOn = true;
        return o;
    }
    bool scoreFileExists() const { return fs::exists(folder_ / "racescore.properties"); }
};

TEST_F(RaceEnd, FinishedRaceIsRecordedAndShowsTheScoreboard) {
    // The results carry the race as launched, so that RACE AGAIN runs it once more.
    EXPECT_EQ(recordRaceEnd(outcome(RACE_END_FINISHED), gui_),
              L"ARG:scoreboard/12.50,1,Canyon/2,1,1,0,Ann_Lee");
    std::vector<RaceRecord> records;
    // The last race comes back apart from the list, so one finished race shows up both here and as
    // the single entry of records.
    std::optional<RaceRecord> last = readRecords(gui_, records);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->track, L"Canyon");
    EXPECT_EQ(last->racer, L"Ann_Lee");
    EXPECT_EQ(last->vehicle, L"Arcade");
    EXPECT_EQ(last->date, L"2026/12/03");
    EXPECT_FLOAT_EQ(last->time, 83.25f);
    EXPECT_EQ(last->speed, 420);
    ASSERT_EQ(records.size(), 1u);
}

TEST_F(RaceEnd, WithoutMeasuredFrameRateTheScoreboardGetsMinusOne) {
    RaceOutcome o = outcome(RACE_END_FINISHED);
    o.averageFrameRate = -1.0f;
    // Mode 0 changes the number after the frame rate, while the launch part stays as it was.
    o.race.raceMode = 0;
    EXPECT_EQ(recordRaceEnd(o, gui_), L"ARG:scoreboard/-1.00,0,Canyon/2,1,1,0,Ann_Lee");
}

TEST_F(RaceEnd, ExerciseRunsAndLeftRacesWriteNothing) {
    for (int kind : {RACE_END_EXERCISE, RACE_END_ABORTED}) {
        EXPECT_EQ(recordRaceEnd(outcome(kind), gui_), L"ARG:MainMenu") << kind;
        // Both kinds share one folder, so a file left by the first would still be there for the
        // second; the printed kind tells which one failed.
        EXPECT_FALSE(scoreFileExists()) << kind;
        EXPECT_FALSE(fs::exists(folder_ / "racelog_Canyon.properties")) << kind;
    }
}

TEST_F(RaceEnd, AScoreFileThatCannotBeWrittenIsToldAndTheRaceGoesToTheScoreboard) {
    // The GUI folder lies under a plain file: no one can write there, root neither.
    std::ofstream(folder_ / "plain") << "not a folder";
    // The closing slash is needed because the file name is appended directly, as the expected
    // warning shows.
    const std::string blocked = (folder_ / "plain" / "GUI").string() + "/";
    const std::wstring gui(blocked.begin(), blocked.end());
    ::testing::internal::CaptureStderr();
    const std::wstring next = recordRaceEnd(outcome(RACE_END_FINISHED), gui);
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(
        shown.find("Warning: Can not update the score file: " + blocked + "racescore.properties."),
        std::string::npos)
        << shown;
    // A race that could not be saved travels in the page argument: racer, date, time with three
    // decimals, and points. Track and vehicle are not repeated there, since Canyon and mode 1 in
    // the first group give them back below.
    EXPECT_EQ(next, L"ARG:scoreboard/12.50,1,Canyon/2,1,1,0,Ann_Lee "
                    L"unsaved:Ann_Lee,2026/12/03,83.250,420");
    const PageText page = parsePageText(findPageText(next));
    EXPECT_TRUE(page.raceAgain); // the race can still be run again
    EXPECT_EQ(page.race.playerName, L"Ann_Lee");
    ASSERT_TRUE(page.unsavedRace);
    EXPECT_EQ(page.unsavedRace->track, L"Canyon");
    EXPECT_EQ(page.unsavedRace->vehicle, L"Arcade");
    EXPECT_EQ(page.unsavedRace->racer, L"Ann_Lee");
    EXPECT_EQ(page.unsavedRace->date, L"2026/12/03");
    EXPECT_FLOAT_EQ(page.unsavedRace->time, 83.25f);
    EXPECT_EQ(page.unsavedRace->speed, 420);
    // A race that was kept says nothing and carries nothing.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(recordRaceEnd(outcome(RACE_END_FINISHED), gui_),
              L"ARG:scoreboard/12.50,1,Canyon/2,1,1,0,Ann_Lee");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

} // namespace
} // namespace qn
