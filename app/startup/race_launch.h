// app/startup/race_launch.h - public: app
#pragma once

#include <string>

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

// The page text that follows a race end.
std::wstring pageTextAfterRace(bool completed, float averageFrameRate, int raceMode,
                               const std::wstring& trackName);

} // namespace qn
