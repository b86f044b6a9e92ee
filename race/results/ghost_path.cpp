// Recording a run ten times a second and replaying it between the samples.
#include "race/results/ghost_path.h"

#include <algorithm>
#include <cmath>

namespace qn {

namespace {

constexpr float PI_F = 3.14159265f;

float lerp(float a, float b, float u) {
    return a + (b - a) * u;
}

// The heading from a towards b by u, the short way round.
float turnBetween(float a, float b, float u) {
    float d = std::fmod(b - a, 2.0f * PI_F);
    if (d > PI_F) {
        d -= 2.0f * PI_F;
    } else if (d < -PI_F) {
        d += 2.0f * PI_F;
    }
    return a + d * u;
}

} // namespace

GhostPose GhostPath::poseAt(float t) const {
    if (poses.empty()) {
        return {};
    }
    const float at = t / GHOST_SAMPLE_SECONDS;
    if (!(at > 0.0f)) {
        return poses.front();
    }
    const auto k = static_cast<std::size_t>(at);
    if (k + 1 >= poses.size()) {
        return poses.back();
    }
    const float u = at - static_cast<float>(k);
    const GhostPose& a = poses[k];
    const GhostPose& b = poses[k + 1];
    return {lerp(a.x, b.x, u), lerp(a.y, b.y, u), lerp(a.z, b.z, u),
            turnBetween(a.heading, b.heading, u)};
}

// Room for a race of about seven minutes; a longer one makes room twice more on its way to the
// half-hour cap, so the whole half hour is never held for a short race.
constexpr std::size_t GHOST_FIRST_POSES = 4096;

GhostRecorder::GhostRecorder() {
    path_.poses.reserve(GHOST_FIRST_POSES);
}

void GhostRecorder::reset() {
    path_.poses.clear();
}

void GhostRecorder::record(float clock, const GhostPose& pose) {
    std::vector<GhostPose>& poses = path_.poses;
    while (poses.size() < GHOST_MAX_POSES &&
           static_cast<float>(poses.size()) * GHOST_SAMPLE_SECONDS <= clock) {
        if (poses.size() == poses.capacity()) {
            poses.reserve(std::min(2 * poses.capacity(), GHOST_MAX_POSES));
        }
        poses.push_back(pose);
    }
}

} // namespace qn
