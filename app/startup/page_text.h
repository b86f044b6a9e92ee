// app/startup/page_text.h - public: app
#pragma once

#include "app/records/race_record.h"

#include <optional>
#include <string>
#include <string_view>

namespace qn {

// What the command line asks this instance to show.
enum class PageKind { Cover, RaceLaunch, Scoreboard, Menu };

inline constexpr std::wstring_view PAGE_TEXT_MARK = L"ARG:";
inline constexpr std::wstring_view MAIN_MENU_PAGE_TEXT = L"ARG:MainMenu";
inline constexpr std::wstring_view INTRO_PAGE_TEXT = L"ARG:intro";
inline constexpr std::wstring_view COVER_TEMPLATE = L"cover.properties";

// The characters a player name may not hold: they would break the score file, and braces
// would make the name a reference that pulls other records' items into its own.
inline constexpr std::wstring_view FORBIDDEN_NAME_CHARS = L"`~!@#$%^&*=\\|,/?:;'\"{}";
inline constexpr int MAX_PLAYER_NAME = 32;

// Page texts, template names and command names are all told apart by the texts they contain.
inline bool containsText(std::wstring_view text, std::wstring_view part) {
    return text.find(part) != std::wstring_view::npos;
}

// One race as the menu chooses it and the race runs it: what a race launch text carries. The
// page-text parser makes it; from then on the application window holds it (the menu edits it,
// the race reads it, the race end records it), so the player name lives in one place.
struct RaceLaunch {
    int raceMode = 0;        // 0 "Whitewater", 1 "Arcade"
    int vehicleIndex = 0;    // the kayak: its place in the sorted vehicle list
    int trackIndex = 0;      // the course: its place in the sorted track list
    bool musicOn = false;    // the menu's music switch
    bool playerSex = false;  // the paddler: true for the man
    std::wstring playerName; // cleaned like the name field does
    bool exerciseRun = false;
};

struct PageText {
    PageKind kind = PageKind::Cover;
    std::wstring text;         // everything after "ARG:" ("" for the cover page)
    std::wstring templateName; // menu and cover pages: the template file in the GUI folder

    // Race launch ("goNow" or "exerciseNow"): fields "%d,%d,%d,%d,%d,%s" (mode, kayak, course,
    // music, paddler, name). Scoreboard: the mode, and with raceAgain the race just run.
    RaceLaunch race;

    // Scoreboard: fields "%f,%d,%s", then "/%d,%d,%d,%d,%s" for the race to run again (kayak,
    // course, music, paddler, name), then " unsaved:%s,%s,%f,%d" when the score file could not
    // keep the race (racer, date, time, points).
    float frameRate = 0.0f; // -1 when none was measured
    int boardMode = 0;      // the mode whose records the board shows
    std::wstring trackName;
    bool raceAgain = false;                // race names the race just run
    std::optional<RaceRecord> unsavedRace; // track and mode from the fields before it
};

// Everything after the first "ARG:", or none.
std::optional<std::wstring> findPageText(std::wstring_view commandLine);
// Classifies the page text and reads its fields (missing fields keep their defaults).
PageText parsePageText(const std::optional<std::wstring>& pageText);
inline PageText pageTextFromCommandLine(std::wstring_view commandLine) {
    return parsePageText(findPageText(commandLine));
}

// Forbidden characters removed, then at most MAX_PLAYER_NAME characters kept.
std::wstring cleanPlayerName(std::wstring_view name);

// "ARG:goNow/%d,%d,%d,%d,%d,%s" or "ARG:exerciseNow/...".
std::wstring buildRaceLaunchText(const RaceLaunch& race);
// "ARG:scoreboard/%5.2f,%d,%s"; with unsavedRace, the race the score file could not keep
// follows (" unsaved:%s,%s,%.3f,%d"), so that the scoreboard shows it from the page text.
std::wstring buildScoreboardText(float frameRate, int raceMode, std::wstring_view trackName,
                                 const RaceRecord* unsavedRace = nullptr);
// The scoreboard text of a race's results, which can run the same race again:
// "ARG:scoreboard/%5.2f,%d,%s/%d,%d,%d,%d,%s" (mode, then kayak, course, music, paddler, name),
// and the unsaved race as above.
std::wstring buildResultsText(float frameRate, std::wstring_view trackName, const RaceLaunch& race,
                              const RaceRecord* unsavedRace = nullptr);

inline constexpr std::wstring_view UNSAVED_RACE_MARK = L" unsaved:";

} // namespace qn
