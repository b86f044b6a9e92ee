// The prompt fades faster as it goes: 40 levels a second at first, 320 near the end.
#include "race/hud/prompt_fade.h"

#include "race/pace/reference_frame.h"

namespace qn {

bool fadePromptLevel(int& level, float dt) {
    float fade = static_cast<float>(level);
    fade += static_cast<float>((level >> 5) + 1) * dt * 40.0f;
    // The level is kept as an integer between frames: a step below 1 is lost.
    level = static_cast<int>(fade);
    if (level >= 254) {
        level = 0;
        return false;
    }
    return true;
}

bool fadePromptFor(int& level, float& pending, float dt) {
    if (isReferenceFrame(dt)) {
        return fadePromptLevel(level, dt);
    }
    pending += dt;
    while (pending >= REFERENCE_FRAME_SECONDS) {
        pending -= REFERENCE_FRAME_SECONDS;
        if (!fadePromptLevel(level, REFERENCE_FRAME_SECONDS)) {
            pending = 0.0f;
            return false;
        }
    }
    return true;
}

} // namespace qn
