// race/results/run_sheet.h - public: race, app
#pragma once

#include <string>
#include <vector>

#include "race/results/ghost_path.h"

namespace qn {

// One picture as photo mode scored it.
struct PictureRow {
    std::wstring animal;
    int points = 0;       // the animal's points at the moment of the picture
    float quality = 0.0f; // 0 .. 1
    int score = 0;        // what the picture added to the race's points
};

// What a race keeps of itself beyond its time and points: the race clock at each checkpoint
// passed (in course order) with the checkpoint's banner label, the pictures taken and the
// kayak's path.
struct RunSheet {
    std::vector<float> splits;
    std::vector<std::wstring> checkpoints;
    std::vector<PictureRow> pictures;
    GhostPath ghost;
};

// The text of a picture row on the results: "Eagle 250 80% 200".
std::wstring pictureRowText(const PictureRow& row);

} // namespace qn
