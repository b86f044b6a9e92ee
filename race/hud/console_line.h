// race/hud/console_line.h - public: race
#pragma once

#include <cstdint>
#include <string>

namespace qn {

// What the console line shows this frame.
struct ConsoleState {
    bool photoMode = false;
    int raceScore = 0;
    int picturesTaken = 0;
    float raceSeconds = 0.0f;
    int photoPoints = 0;
    float quality = 0.0f;
};

struct ConsoleText {
    std::wstring text;
    uint32_t colour = 0xFFFFFF;
};

constexpr int FILM_LENGTH = 12;
constexpr uint32_t HUD_WHITE = 0xFFFFFF;
constexpr uint32_t HUD_YELLOW = 0xFFFF00;
constexpr uint32_t HUD_BONUS = 0xFF4646;
constexpr uint32_t HUD_SHADOW = 0x323232;

// Score, pictures and time; in photo mode the photo values (blinking when noteworthy).
ConsoleText consoleText(const ConsoleState& state);

} // namespace qn
