// The water surface: a scrolling, stepping texture and travelling waves on the sections just
// around the player, taken out again after drawing so that the mesh never accumulates them.
#include <algorithm>

#include "race/track/river_track.h"
#include "race/track/track_steps.h"
#include "render3d/math/fixed_point.h"
#include "render3d/math/trig_table.h"
#include "render3d/model/material3d.h"
#include "render3d/model/object3d.h"

namespace qn {

namespace {

// Both phases live for the whole process, not per race.
float flowScrollPhase = 1.0f;
float waveClockPhase = 0.0f;

} // namespace

float RiverTrack::flowScroll() {
    return flowScrollPhase;
}

float RiverTrack::waveClock() {
    return waveClockPhase;
}

void RiverTrack::resetWaterPhases() {
    flowScrollPhase = 1.0f;
    waveClockPhase = 0.0f;
}

void RiverTrack::animateWater(float dt, bool wrongWay, float raceSeconds) {
    if (!flowMesh) {
        return;
    }
    flowScrollPhase -= flowSpeed * dt * 0.02f;
    if (flowScrollPhase < 0.0f) {
        flowScrollPhase = 1.0f;
    }
    if (flowMesh->material) {
        flowMesh->material->offsetU = static_cast<int32_t>(65536.0f * flowScrollPhase);
        flowMesh->material->offsetV = 0;
    }
    waveClockPhase += dt * 5.0f;
    if (waveClockPhase > 19.99f) {
        waveClockPhase = 0.0f;
    }
    // Twenty texture positions, one every 0.2 s.
    const int32_t vShift = (static_cast<int32_t>(waveClockPhase + 0.5f) * 65536) / 20;
    const int first = window.first;
    const int last = window.last;
    waveLo = wrongWay ? last - 6 : first;
    waveHi = wrongWay ? last : first + 6;
    // The saved heights hold viewDepth + 3 sections from the window's first: a range beyond
    // them (a wrapped window seen the wrong way) gets no waves rather than overrunning them.
    waveHi =
        std::min(waveHi, first + static_cast<int>(savedHeights.size()) / FLOW_VERTICES_PER_SECTION);
    waveLo = std::max(waveLo, first);
    float phi = -3.0f * raceSeconds;
    std::vector<Vertex3D>& v = flowMesh->vertices;
    for (int s = first; s < last; ++s) {
        phi += waveStep;
        const bool waves = s >= waveLo && s < waveHi;
        for (int j = 0; j < FLOW_VERTICES_PER_SECTION; ++j) {
            Vertex3D& w = v[static_cast<size_t>(FLOW_VERTICES_PER_SECTION * s + j)];
            w.u = s * 16384;
            w.v = LANE_OFFSETS[static_cast<size_t>(j)] + vShift;
            if (waves) {
                savedHeights[static_cast<size_t>((s - first) * FLOW_VERTICES_PER_SECTION + j)] =
                    w.y;
                w.y +=
                    toFixed11Saturated(waveK2 * tableSin(static_cast<float>(j) * laneStep - phi) +
                                       waveK1 * tableSin(phi));
            }
        }
    }
}

void RiverTrack::restoreWater() {
    if (!flowMesh) {
        return;
    }
    std::vector<Vertex3D>& v = flowMesh->vertices;
    const int first = window.first;
    for (int s = std::max(first, waveLo); s < std::min(window.last, waveHi); ++s) {
        for (int j = 0; j < FLOW_VERTICES_PER_SECTION; ++j) {
            v[static_cast<size_t>(FLOW_VERTICES_PER_SECTION * s + j)].y =
                savedHeights[static_cast<size_t>((s - first) * FLOW_VERTICES_PER_SECTION + j)];
        }
    }
}

} // namespace qn
