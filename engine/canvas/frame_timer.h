// engine/canvas/frame_timer.h - public: any layer
#pragma once

#include <cstdint>

namespace qn {

// Measures frame time steps and the frame rate. Mode 0 reports the real time since the previous
// frame; mode 2 caps a step at one target frame so that a slow frame never jumps the game.
class FrameTimer {
public:
    static constexpr int8_t MODE_FREE = 0;
    static constexpr int8_t MODE_FIXED = 2;

    int8_t mode = MODE_FREE;
    int targetFrameRate = 30;     // frames per second
    int measurementPeriod = 2000; // ms
    float frameTime = 0.0f;       // seconds
    int accumulatedTime = 0;      // ms
    int measuredRate = 0;         // frames per second, rounded
    float measuredRateExact = 0.0f;
    uint32_t currentTick = 0;
    uint32_t lastTick = 0;
    int elapsed = 0;
    int framesCounted = 0;
    int targetFrameTime = 0; // ms

    // One frame at the platform's tick count; true when a frame-rate measurement completed.
    bool tick();
    // The same at a given tick count (ms).
    bool tickAt(uint32_t now);
    // Restarts the measurement from the platform's tick count.
    void reset();
    void resetAt(uint32_t now);
};

} // namespace qn
