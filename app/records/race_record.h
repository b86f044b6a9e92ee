// app/records/race_record.h - public: app
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qn {

inline constexpr std::wstring_view SCORE_FILE = L"racescore.properties";
inline constexpr int RECORDS_PER_GROUP = 5; // kept per track and mode
inline constexpr int MAX_DATE_LENGTH = 11;
inline constexpr const wchar_t* MODE_NAMES[2] = {L"Whitewater", L"Arcade"};

// The mode name a record carries for a raceMode ("Whitewater" for 0, "Arcade" for 1; anything
// else counts as 0).
inline const wchar_t* modeName(int raceMode) {
    return MODE_NAMES[raceMode == 1 ? 1 : 0];
}

// One completed race as the score file keeps it. "vehicle" holds the mode name
// ("Whitewater" or "Arcade"); records are ranked by "speed", which is the race's points.
struct RaceRecord {
    std::wstring track;
    std::wstring racer;
    std::wstring vehicle;
    std::wstring date; // "%04d/%02d/%02d"
    float time = 0.0f; // seconds
    int speed = -1;    // points; -1 for a line without them

    bool sameGroup(const RaceRecord& other) const {
        return track == other.track && vehicle == other.vehicle;
    }
};

// The score file in guiFolder: fills records (kept records in file order) and gives the last
// race, or none. A missing file gives no records.
std::optional<RaceRecord> readRecords(std::wstring_view guiFolder,
                                      std::vector<RaceRecord>& records);

// Adds a completed race: ranks it within its track and mode, keeps that group's best five and
// rewrites the file with the race as the last race. A file that holds something but gives no
// record is first kept as "racescore.properties.bad". False when the file cannot be written.
bool addRecord(std::wstring_view guiFolder, RaceRecord record);

// Rewrites the score file from scratch: the last race under "-1", the list under "0", "1", ...
bool writeRecords(std::wstring_view guiFolder, const std::vector<RaceRecord>& records,
                  const RaceRecord& lastRace);

// Orders the records of newcomer's group from most to fewest points in the positions the group
// already holds (records of other groups stay put), then trims the group to its best five.
void rankAndTrimGroup(std::vector<RaceRecord>& records, const RaceRecord& newcomer);

// The record's score-file line, "%d = track:%s, racer:%s, vehicle:%s, date:%s, time:%8.3f,
// speed:%d", with key as its position.
std::wstring recordLine(int key, const RaceRecord& record);

// Local date of the race as the score file writes it.
std::wstring recordDate(int year, int month, int day);

} // namespace qn
