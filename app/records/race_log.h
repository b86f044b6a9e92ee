// app/records/race_log.h - public: app
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "race/results/run_sheet.h"

namespace qn {

// Beside the score file, one file per course, "racelog_<course>.properties":
//
//   last=mode:Whitewater, time:92.400, points:350, splits:12.300;25.100,
//        bestSplits:12.800;24.900, checkpoints:km 0.6;km 1.2, pictures:3      (one line)
//   last.picture0=animal:Eagle, points:250, quality:0.800, score:200
//   Whitewater=time:92.400, splits:12.30;25.10, poses:925
//   Whitewater.ghost0=x;y;z;heading;x;y;z;heading;...   (GHOST_POSES_PER_LINE poses a line)
//
// "last" is the course's last finished race, with the best run's splits it was raced against;
// "Whitewater" and "Arcade" are the fastest finished run of each mode with its path ten poses a
// second. A part that is missing or does not read back whole counts as absent.
std::wstring raceLogFileName(std::wstring_view course);
constexpr int GHOST_POSES_PER_LINE = 24;

struct LastRun {
    int mode = 0;
    float time = 0.0f;
    int points = 0;
    std::vector<float> splits;
    std::vector<float> bestSplits;         // of the best run before this one; empty on a first run
    std::vector<std::wstring> checkpoints; // the banner label of each split
    std::vector<PictureRow> pictures;
};

struct BestRun {
    float time = 0.0f;
    std::vector<float> splits;
    GhostPath ghost;
};

struct RaceLog {
    std::optional<LastRun> last;
    std::array<std::optional<BestRun>, 2> best; // by race mode
};

RaceLog readRaceLog(std::wstring_view guiFolder, std::wstring_view course);
// Rewrites the course's file from scratch. False when it cannot be written.
bool writeRaceLog(std::wstring_view guiFolder, std::wstring_view course, const RaceLog& log);

// A finished race: it becomes the last race, raced against the mode's best run so far, and it
// replaces that best run when it is faster (or there was none). False when the file cannot be
// written.
bool logFinishedRun(std::wstring_view guiFolder, std::wstring_view course, int mode, float time,
                    int points, const RunSheet& run);

} // namespace qn
