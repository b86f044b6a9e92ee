/*
 * Turns the kayak's state into sound flags that last one frame, by comparing each step with the
 * one before.
 */
#include "race/results/race_cues.h"

namespace qn {

void RaceCues::reset() {
    *this = RaceCues{};
}

void RaceCues::step(int paddleState, int frame, int otherSideFrame, bool onBank, float clock) {
    const bool stroking = paddleState != 0;
    const bool started = stroking && paddleState != state_;
    const bool bladeIn = stroking && frame != frame_ &&
                         (frame == 0 || (otherSideFrame > 0 && frame == otherSideFrame));
    splash = started || bladeIn;
    state_ = paddleState;
    frame_ = stroking ? frame : -1;
    // lastBump_ starts far in the past, so the first touch of a race is not held back.
    bump = onBank && !onBank_ && clock - lastBump_ >= BUMP_GAP;
    if (bump) {
        lastBump_ = clock;
    }
    onBank_ = onBank;
}

} // namespace qn
