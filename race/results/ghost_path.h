// race/results/ghost_path.h - public: race, app
#pragma once

#include <cstddef>
#include <vector>

namespace qn {

// The kayak's place on the river at one moment: position and heading (radians about the
// vertical axis, 0 looking along +z).
struct GhostPose {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float heading = 0.0f;
};

constexpr float GHOST_SAMPLE_SECONDS = 0.1f;
// Half an hour of race; a longer run keeps its first half hour.
constexpr std::size_t GHOST_MAX_POSES = 18000;

// A run as a ghost replays it: pose k was taken at k * GHOST_SAMPLE_SECONDS of the race clock.
struct GhostPath {
    std::vector<GhostPose> poses;

    bool empty() const { return poses.empty(); }
    // The pose at the race clock t: between two samples the position moves straight and the
    // heading turns the short way; before the first and after the last sample, those samples.
    GhostPose poseAt(float t) const;
};

// Takes a pose every GHOST_SAMPLE_SECONDS of the race clock. The room is reserved once, so
// recording never allocates during the race.
class GhostRecorder {
public:
    GhostRecorder();
    void reset();
    // Called every frame with the race clock: adds the poses due up to clock (the kayak stands
    // where it is now for each of them).
    void record(float clock, const GhostPose& pose);
    const GhostPath& path() const { return path_; }

private:
    GhostPath path_;
};

} // namespace qn
