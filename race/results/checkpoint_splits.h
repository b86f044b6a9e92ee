// race/results/checkpoint_splits.h - public: race
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "race/track/river_track.h"

namespace qn {

// The checkpoints between the start and the finish (markers 1 .. MARKER_COUNT - 2), the race
// clock when the kayak passed each, and the best run's clock there.
class CheckpointSplits {
public:
    CheckpointSplits();
    // A new race on a river with these markers and this length (for the banners' labels),
    // raced against best (the best run's splits; empty without one).
    void reset(const std::array<int, MARKER_COUNT>& markers, float trackLength,
               const std::vector<float>& best);
    // The kayak is in section at the race clock: the checkpoint it has just passed (its index
    // among the checkpoints), or none. Each checkpoint counts once, in course order, the way the
    // finish does: once the section lies past the checkpoint's marker.
    std::optional<int> pass(int section, float clock);

    const std::vector<float>& splits() const { return splits_; }
    const std::vector<std::wstring>& labels() const { return labels_; }
    const std::wstring& label(int k) const { return labels_[static_cast<std::size_t>(k)]; }
    // The best run's split at checkpoint k, or none.
    std::optional<float> best(int k) const;

private:
    std::array<int, MARKER_COUNT> markers_{};
    std::vector<std::wstring> labels_; // every checkpoint's banner label
    std::vector<float> splits_;        // of the checkpoints passed so far
    std::vector<float> best_;
};

} // namespace qn
