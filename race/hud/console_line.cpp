// The console line's text: race figures, or the photo values while the camera is up.
#include "race/hud/console_line.h"

#include <cstdio>

namespace qn {

ConsoleText consoleText(const ConsoleState& state) {
    wchar_t text[96];
    ConsoleText out;
    const float clock = state.raceSeconds;
    // Noteworthy texts blink four times a second.
    const bool blinkOn = static_cast<int>(clock * 4.0f) % 2 != 0;
    if (!state.photoMode) {
        const int minutes = static_cast<int>(clock * 0.016666668f);
        const int seconds = static_cast<int>(clock - static_cast<float>(minutes) * 60.0f);
        std::swprintf(text, 96, L"Score:%d  Pic:%d  T:%02d:%02d", state.raceScore,
                      state.picturesTaken, minutes, seconds);
    } else if (state.picturesTaken == FILM_LENGTH) {
        std::swprintf(text, 96, L"No More Pictures on Film!");
        out.colour = blinkOn ? HUD_YELLOW : HUD_WHITE;
    } else {
        const int q = static_cast<int>(state.quality * 100.0f + 0.5f);
        if (state.photoPoints < 101) {
            std::swprintf(text, 96, L"Points:%d Quality:%d%%", state.photoPoints, q);
        } else {
            std::swprintf(text, 96, L"BONUS! Quality:%d%%", q);
            out.colour = blinkOn ? HUD_BONUS : HUD_WHITE;
        }
    }
    out.text = text;
    return out;
}

} // namespace qn
