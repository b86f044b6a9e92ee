// race/results/ghost_kayak.h - public: race
#pragma once

#include "race/results/ghost_path.h"
#include "render3d/model/material3d.h"

namespace qn {

class Node;
class Racer;
struct MotionBody;

// How see-through the ghost is drawn (a material's transparency, 0 opaque .. 255 unseen).
constexpr int GHOST_TRANSPARENCY = 150;
// The lowest rendering mode that blends a material with what lies behind it.
constexpr int GHOST_DETAIL_LEVEL = DETAIL_SPECULAR;

// The pose of a kayak's body as a ghost records it.
GhostPose ghostPoseOf(const MotionBody& body);

// The best run on the course as a second racer: it follows its recording by the race clock
// instead of the controls and the river, drawn see-through, and nothing touches it. Without a
// path it stays hidden.
class GhostKayak {
public:
    // The ghost's racer, its model attached and seated like the player's (not owned). Call
    // after setPath.
    void attach(Racer* racer);
    void setPath(GhostPath path) { path_ = std::move(path); }
    const GhostPath& path() const { return path_; }
    // Places the model at the recording's pose for the race clock.
    void follow(float clock);

    Racer* racer() const { return racer_; }

private:
    GhostPath path_;
    Racer* racer_ = nullptr;
};

} // namespace qn
