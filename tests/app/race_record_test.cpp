/*
 * Checks the score file of finished races: how it is read, ranked, trimmed, renumbered and written
 * back. Key -1 holds the last race and the keys from 0 up hold the records, which are grouped by
 * track and vehicle and cut to the best five of a group. Most tests write a file by hand or
 * through addRecord, then read it again with readRecords, so both directions are checked together.
 * The ranking and the text formats are also tested directly, without a file.
 */
#include "app/records/race_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qn {
namespace {

namespace fs = std::filesystem;

// Gives each test its own empty folder under the system's temporary one. dir_ and folder_ name the
// same place: the tests' own file access uses the path, the record functions take the wide text.
class ScoreFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A parameterised test's name holds a '/': one folder of its own, not one inside
        // another that nothing would remove.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir_ = fs::temp_directory_path() /
               ("qn_scores_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + name);
        // Checked before the lines below clear and create the folder: dir_ must lie directly in
        // the temporary folder.
        ASSERT_EQ(dir_.parent_path(), fs::temp_directory_path()) << "TearDown removes dir_ only";
        // A run that was cut short may have left its folder behind, and old records would change
        // the ranking.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The file name is appended to this text directly, so it must end with a slash.
        folder_ = dir_.wstring() + L"/";
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string fileText() const {
        std::ifstream in(dir_ / "racescore.properties");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void writeFile(const std::string& text) const {
        std::ofstream(dir_ / "racescore.properties") << text;
    }
    // Time and date are the same for all these races, so differences in rank come from the points.
    // The mode name goes into the record's vehicle item.
    static RaceRecord race(const wchar_t* track, const wchar_t* mode, int points,
                           const wchar_t* racer = L"Ann") {
        return RaceRecord{track, racer, mode, L"2026/12/18", 100.5f, points};
    }
    // Lists the points of one group in file order, without sorting, so the result shows the
    // ranking as it was stored.
    std::vector<int> pointsOf(const wchar_t* track, const wchar_t* mode) const {
        std::vector<RaceRecord> records;
        readRecords(folder_, records);
        std::vector<int> points;
        for (const RaceRecord& r : records) {
            if (r.track == track && r.vehicle == mode) {
                points.push_back(r.speed);
            }
        }
        return points;
    }

    fs::path dir_;
    std::wstring folder_;
};

TEST_F(ScoreFileTest, FirstRaceWritesLastRaceAndFirstRecord) {
    ASSERT_TRUE(addRecord(folder_, race(L"Canyon", L"Whitewater", 120)));
    const std::string text = fileText();
    EXPECT_NE(text.find("track:Canyon, racer:Ann, vehicle:Whitewater, date:2026/12/18, "
                        "time: 100.500, speed:120"),
              std::string::npos)
        << text;
    // The newline ties the 0 to the start of a line; a bare 0 would already match inside the date.
    EXPECT_LT(text.find("-1"), text.find("\n0"));

    std::vector<RaceRecord> records;
    const std::optional<RaceRecord> last = readRecords(folder_, records);
    ASSERT_TRUE(last);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].racer, L"Ann");
    EXPECT_FLOAT_EQ(records[0].time, 100.5f);
    EXPECT_EQ(last->speed, 120);
}

TEST_F(ScoreFileTest, SixthRaceKeepsBestFiveAndIsLastRaceEvenWhenLowest) {
    // The points come in mixed order, so the sorted result below cannot just be the order of
    // entry.
    for (int points : {30, 50, 10, 40, 20}) {
        addRecord(folder_, race(L"Canyon", L"Arcade", points));
    }
    // With 5 points this race ranks sixth of its group and is trimmed from the records, but it
    // still replaces the entry under -1.
    addRecord(folder_, race(L"Canyon", L"Arcade", 5, L"Low"));
    EXPECT_EQ(pointsOf(L"Canyon", L"Arcade"), (std::vector<int>{50, 40, 30, 20, 10}));
    std::vector<RaceRecord> records;
    const std::optional<RaceRecord> last = readRecords(folder_, records);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->racer, L"Low");
    EXPECT_EQ(last->speed, 5);
}

TEST_F(ScoreFileTest, OtherGroupsKeepTheirPlacesThroughTrimming) {
    addRecord(folder_, race(L"Forest", L"Arcade", 1));
    addRecord(folder_, race(L"Canyon", L"Whitewater", 2));
    for (int points : {10, 20, 30, 40, 50, 60}) {
        addRecord(folder_, race(L"Canyon", L"Arcade", points));
    }
    std::vector<RaceRecord> records;
    readRecords(folder_, records);
    // Two records of other groups plus the best five of Canyon Arcade; the race with 10 points
    // dropped out when 60 came in.
    ASSERT_EQ(records.size(), 7u);
    EXPECT_EQ(records[0].track, L"Forest");
    EXPECT_EQ(records[1].vehicle, L"Whitewater");
    EXPECT_EQ(pointsOf(L"Canyon", L"Arcade"), (std::vector<int>{60, 50, 40, 30, 20}));
}

TEST_F(ScoreFileTest, AReferenceInAHandEditedRecordStaysItsOwnText) {
    // Records are renumbered on every save: a "{4}" read as a reference would take the items of
    // whatever record is number 4 now, and change another track's record for good.
    writeFile("-1=track:Forest, racer:Bo, vehicle:Arcade, date:2026/12/01, time: 90.000, speed:7\n"
              "0=track:Forest, racer:Bo{4}, vehicle:Arcade, date:2026/12/01, time: 90.000, "
              "speed:7\n"
              "4=track:Canyon, racer:Cy, vehicle:Whitewater, date:2026/12/02, time: 80.000, "
              "speed:300\n");
    // Adding any race reads the whole file and writes it anew, which is the moment a reference
    // could be expanded and stored.
    ASSERT_TRUE(addRecord(folder_, race(L"Glacier", L"Arcade", 50)));
    std::vector<RaceRecord> records;
    readRecords(folder_, records);
    ASSERT_EQ(records.size(), 2u); // the scan stops at the gap after 0, as before
    EXPECT_EQ(records[0].racer, L"Bo{4}");
    EXPECT_EQ(records[0].track, L"Forest");
    EXPECT_EQ(records[0].speed, 7);
    EXPECT_EQ(records[1].track, L"Glacier");
}

TEST_F(ScoreFileTest, AReferenceToARecordOfTheNewFileIsWrittenAsItStands) {
    // "{-1}" is always a key of the file written, "{0}" is one after the renumbering: written
    // expanded, they would pull the last race's or the first record's items into these.
    writeFile("-1=track:Forest, racer:Bo, vehicle:Arcade, date:2026/12/01, time: 90.000, speed:7\n"
              "0=track:Forest, racer:Bo{-1}, vehicle:Arcade, date:2026/12/01, time: 90.000, "
              "speed:7\n"
              "1=track:Canyon, racer:Cy{0}, vehicle:Whitewater, date:2026/12/02, time: 80.000, "
              "speed:300\n");
    ASSERT_TRUE(addRecord(folder_, race(L"Glacier", L"Arcade", 50)));
    std::vector<RaceRecord> records;
    readRecords(folder_, records);
    // Keys 0 and 1 follow each other, so both old records are read, and the new race joins as a
    // group of its own at place 2.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].racer, L"Bo{-1}");
    EXPECT_EQ(records[1].racer, L"Cy{0}");
    EXPECT_EQ(records[1].track, L"Canyon");
    EXPECT_EQ(records[2].track, L"Glacier");
    // The raw text is checked as well, since reading back alone would not show in what form the
    // reference was stored.
    EXPECT_NE(fileText().find("racer:Bo{-1}, vehicle:Arcade"), std::string::npos) << fileText();
}

TEST(RankAndTrimGroup, EqualScoreTiesInBehindAndMissingScoreRanksLast) {
    std::vector<RaceRecord> records = {
        {L"T", L"first", L"Arcade", L"", 0, 7},
        {L"T", L"none", L"Arcade", L"", 0, -1},
        {L"T", L"zero", L"Arcade", L"", 0, 0},
        {L"T", L"second", L"Arcade", L"", 0, 7},
    };
    // Four records are below the limit of five, so this shows the order alone. The two with 7
    // points keep their order of entry, and -1, which stands for a missing score, ranks behind a
    // real 0.
    rankAndTrimGroup(records, records.back());
    std::vector<std::wstring> order;
    for (const RaceRecord& r : records) {
        order.push_back(r.racer);
    }
    EXPECT_EQ(order, (std::vector<std::wstring>{L"first", L"second", L"zero", L"none"}));
}

// One hand-written score file and the points readRecords should find in it, in order.
struct GapCase {
    const char* file;
    std::vector<int> points;
    // GoogleTest finds this function by the argument's type and uses it to show the file's text
    // when a case fails, instead of the raw bytes of the struct.
    friend void PrintTo(const GapCase& c, std::ostream* out) { *out << c.file; }
};

class ScoreFileGaps : public ScoreFileTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(ScoreFileGaps, ScanStopsAtTableSize) {
    writeFile(GetParam().file);
    std::vector<RaceRecord> records;
    readRecords(folder_, records);
    std::vector<int> points;
    for (const RaceRecord& r : records) {
        points.push_back(r.speed);
    }
    EXPECT_EQ(points, GetParam().points);
}

// The number of entries limits the scan, not the first missing key. The first two files hold four
// entries each: in one, key 3 is reached although 2 is missing; in the other, key 5 lies too far
// out. The third has no speed item, which reads as -1.
INSTANTIATE_TEST_SUITE_P(
    Keys, ScoreFileGaps,
    ::testing::Values(GapCase{"-1=speed:9\n0=speed:0\n1=speed:1\n3=speed:3\n", {0, 1, 3}},
                      GapCase{"-1=speed:9\n0=speed:0\n1=speed:1\n5=speed:5\n", {0, 1}},
                      GapCase{"0=track:x\n", {-1}}));

TEST_F(ScoreFileTest, MissingItemsGiveDefaults) {
    // The spaces around the equals sign are accepted too. There is no -1 entry, so no last race is
    // returned although the list gets a record.
    writeFile("0 = racer:Bo\n");
    std::vector<RaceRecord> records;
    EXPECT_FALSE(readRecords(folder_, records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].racer, L"Bo");
    EXPECT_EQ(records[0].track, L"");
    EXPECT_EQ(records[0].time, 0.0f);
    // Missing points read as -1, not 0, which keeps them apart from a race that really scored 0.
    EXPECT_EQ(records[0].speed, -1);
}

TEST_F(ScoreFileTest, AFileThatGivesNoRecordIsKeptAsBadBeforeTheNewOneIsWritten) {
    // The length is given because the bytes include the literal's closing zero: 34 characters and
    // that one make 35.
    const std::string damaged = std::string("\x89PNG\r\n garbage where records were\n", 35);
    writeFile(damaged);
    ASSERT_TRUE(addRecord(folder_, race(L"Canyon", L"Arcade", 7)));
    // Read in binary, since the copy must match the damaged file byte for byte.
    std::ifstream kept(dir_ / "racescore.properties.bad", std::ios::binary);
    std::stringstream bytes;
    bytes << kept.rdbuf();
    EXPECT_EQ(bytes.str(), damaged);
    EXPECT_EQ(pointsOf(L"Canyon", L"Arcade"), std::vector<int>{7});
    // A readable file is just rewritten; an empty one has nothing to keep.
    fs::remove(dir_ / "racescore.properties.bad");
    // The .bad file was removed just before, so if one exists at the end, one of these two later
    // saves made it.
    ASSERT_TRUE(addRecord(folder_, race(L"Canyon", L"Arcade", 9)));
    writeFile("");
    ASSERT_TRUE(addRecord(folder_, race(L"Canyon", L"Arcade", 3)));
    EXPECT_FALSE(fs::exists(dir_ / "racescore.properties.bad"));
}

TEST_F(ScoreFileTest, MissingFileGivesNothing) {
    std::vector<RaceRecord> records;
    EXPECT_FALSE(readRecords(folder_, records));
    EXPECT_TRUE(records.empty());
}

TEST(RecordText, DateAndLineFormats) {
    // Month and day are padded to two digits, so 3 and 7 become 03 and 07.
    EXPECT_EQ(recordDate(2026, 3, 7), L"2026/03/07");
    // This line has spaces around the equals sign, which the score file itself is written without.
    // The time takes eight characters after the colon, so 125.7 is one space and 125.700.
    EXPECT_EQ(recordLine(-1, RaceRecord{L"A", L"B", L"Arcade", L"2026/01/02", 125.7f, 12}),
              L"-1 = track:A, racer:B, vehicle:Arcade, date:2026/01/02, time: 125.700, speed:12");
}

} // namespace
} // namespace qn
