// app/startup/race_launch.h - public: app
#pragma once

#include <string>

#include "race/results/run_sheet.h"

namespace qn {

class AppWindow;
class GamePage;

// Hands the instance over to a new race canvas: the page canvas stops and hides, the race is
// set up from the page's lists and selections and starts running. A race that cannot be set
// up sends the player back to the main menu.
void launchRace(AppWindow& app, GamePage& page);

// The end of a race (RACE_END_FINISHED, RACE_END_EXERCISE or RACE_END_ABORTED): the screen
// fades to black, a finished race is recorded, and the next instance shows the scoreboard
// (finished) or the main menu.
void endRace(AppWindow& app, const std::wstring& racerName, int endKind);

// What a race end knows of the race.
struct RaceOutcome {
    int endKind = 0;
    std::wstring trackName;
    std::wstring playerName;
    int raceMode = 0;
    float raceSeconds = 0.0f;
    int raceScore = 0;
    float averageFrameRate = -1.0f;
    int year = 0, month = 0, day = 0; // today
    // The race as launched, so that the results can run it again.
    int vehicleIndex = 0;
    int trackIndex = 0;
    bool musicOn = false;
    bool playerSex = false;
    RunSheet run; // splits, pictures and path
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
