// Split times at the checkpoints, against the best run's.
#include "race/results/checkpoint_splits.h"

#include "race/furniture/banner_label.h"

namespace qn {

constexpr int CHECKPOINT_COUNT = MARKER_COUNT - 2;

CheckpointSplits::CheckpointSplits() {
    splits_.reserve(CHECKPOINT_COUNT);
}

// Labels are stored from index 0, so checkpoint k has label k but marker k + 1.
void CheckpointSplits::reset(const std::array<int, MARKER_COUNT>& markers, float trackLength,
                             const std::vector<float>& best) {
    markers_ = markers;
    labels_.clear();
    for (int k = 1; k <= CHECKPOINT_COUNT; ++k) {
        labels_.push_back(bannerLabel(k, trackLength));
    }
    splits_.clear();
    best_ = best;
}

// The number of splits is also the index of the next checkpoint, which keeps them in order and
// counted once. If the section jumps past several markers, each gets the same clock and the last
// one is returned. Standing exactly on the marker does not count yet.
std::optional<int> CheckpointSplits::pass(int section, float clock) {
    std::optional<int> passed;
    while (static_cast<int>(splits_.size()) < CHECKPOINT_COUNT &&
           section > markers_[splits_.size() + 1]) {
        passed = static_cast<int>(splits_.size());
        splits_.push_back(clock);
    }
    return passed;
}

// The best run may hold fewer splits than there are checkpoints, or none.
std::optional<float> CheckpointSplits::best(int k) const {
    if (k < 0 || k >= static_cast<int>(best_.size())) {
        return std::nullopt;
    }
    return best_[static_cast<std::size_t>(k)];
}

} // namespace qn
