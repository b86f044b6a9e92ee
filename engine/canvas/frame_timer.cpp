// Frame time steps and frame-rate measurement.
#include "engine/canvas/frame_timer.h"

#include "platform/system/system.h"

namespace qn {

bool FrameTimer::tick() {
    return tickAt(getTickCount());
}

bool FrameTimer::tickAt(uint32_t now) {
    // Unsigned difference: a wrapped tick count still gives the real step.
    elapsed = static_cast<int>(now - lastTick);
    currentTick = lastTick = now;
    // A rate of zero or less gives a target of 0, which in fixed mode cuts every positive step to
    // 0.
    targetFrameTime = targetFrameRate > 0 ? 1000 / targetFrameRate : 0;
    if (mode == MODE_FIXED && elapsed > targetFrameTime) {
        elapsed = targetFrameTime;
    }
    frameTime = static_cast<float>(elapsed) * 0.001f;
    // Two ticks within the same millisecond give 0, so this floor keeps frameTime above zero.
    if (frameTime < 1e-10f) {
        frameTime = 1e-10f;
    }
    accumulatedTime += elapsed;
    ++framesCounted;
    // The period must be exceeded, not just reached: with 200 ms and steps of 100 ms the third
    // frame completes it, giving 3 * 1000 / 300 = 10.
    if (accumulatedTime <= measurementPeriod) {
        return false;
    }
    measuredRateExact =
        static_cast<float>(framesCounted) * 1000.0f / static_cast<float>(accumulatedTime);
    measuredRate = static_cast<int>(measuredRateExact + 0.5f);
    framesCounted = 0;
    accumulatedTime = 0;
    return true;
}

void FrameTimer::reset() {
    resetAt(getTickCount());
}

void FrameTimer::resetAt(uint32_t now) {
    lastTick = now;
    accumulatedTime = 0;
}

} // namespace qn
