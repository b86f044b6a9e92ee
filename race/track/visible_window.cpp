// The visible stretch of the river around the player, recomputed every frame.
#include "race/track/river_track.h"
#include "race/track/track_steps.h"
#include "render3d/model/object3d.h"

namespace qn {

void RiverTrack::updateWindow(const WindowViewer& viewer) {
    if (n <= 0) {
        return;
    }
    const int oldFirst = window.first;
    const int oldLast = window.last;
    // Only right after generation does the window span the whole river.
    const bool fullSpan = oldFirst == 0 && oldLast == n - 1;
    const int s = ((viewer.section % n) + n) % n;
    const bool forward =
        dot(viewer.currentPoint - viewer.nextPoint, viewer.eye - viewer.target) > 0.0f;
    int rawFirst = 0;
    int rawLast = 0;
    window = windowAround(s, forward, n, viewDepth, rawFirst, rawLast);
    // The meshes draw [start, end), wrapping round the end of the list when start > end.
    trackMesh->windowStart = TRACK_VERTICES_PER_SECTION * rawFirst;
    trackMesh->windowEnd = TRACK_VERTICES_PER_SECTION * rawLast;
    flowMesh->windowStart = FLOW_VERTICES_PER_SECTION * rawFirst;
    flowMesh->windowEnd = FLOW_VERTICES_PER_SECTION * rawLast;
    if (s == lastPlayerSection && forward == lastForward) {
        return;
    }
    furniture.moveDecorations(oldFirst, oldLast, window.first, window.last, fullSpan);
    furniture.updateVisibility(forward);
    lastPlayerSection = s;
    lastForward = forward;
}

} // namespace qn
