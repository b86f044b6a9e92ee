// app/startup/race_launch.h - public: app
#pragma once

#include <string>
#include <vector>

#include "app/startup/page_text.h"
#include "race/results/run_sheet.h"

namespace qn {

class AppWindow;

// Hands the instance over to a new race canvas, set up from the window's launch with the
// lists both sides build from the same folders; the page canvas has stopped and hidden
// itself. A race that cannot be set up sends the player back to the main menu.
void launchRace(AppWindow& app, const std::vector<std::wstring>& vehicleNames,
                const std::vector<std::wstring>& trackNames);

// The end of a race (RACE_END_FINISHED, RACE_END_EXERCISE or RACE_END_ABORTED): the screen
// fades to black, a finished race is recorded under the launch's name, and the next instance
// shows the scoreboard (finished) or the main menu.
void endRace(AppWindow& app, int endKind);

// What a race end knows of the race.
struct RaceOutcome {
    int endKind = 0;
    RaceLaunch race; // as launched, so that the results can run it again
    std::wstring trackName;
    float raceSeconds = 0.0f;
    int raceScore = 0;
    float averageFrameRate = -1.0f;
    int year = 0, month = 0, day = 0; // today
    RunSheet run;                     // splits, pictures and path
};

// Adds the record of a finished race to the score file in guiFolder and its splits, pictures
// and (when it is the mode's fastest) path to the course's race log, and gives the page text
// that follows: the results of the race's track and mode, which can run the race again, or
// the main menu for an exercise run or a race the player left (which write nothing).
// When the score file cannot be written, a "Warning" box names it and the results' page text
// carries the race, so that it is shown all the same.
std::wstring recordRaceEnd(const RaceOutcome& outcome, const std::wstring& guiFolder);

// The warning of a race result the score file in guiFolder could not keep.
std::wstring scoreSaveFailedText(const std::wstring& guiFolder);

} // namespace qn
