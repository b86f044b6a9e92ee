// Fades of the whole picture toward a colour.
#include "engine/canvas/fade_transition.h"

#include "engine/canvas/canvas.h"
#include "platform/image/bitmap.h"
#include "platform/system/system.h"

namespace qn {

namespace {

// c + ((target - c) * level >> 8), kept inside the channel: levels above 255 (very short
// fades without redraw) would otherwise run past the colour and into the next channel.
inline int blendChannel(int c, int target, int level, int maximum) {
    int value = c + (((target - c) * level) >> 8);
    return value < 0 ? 0 : (value > maximum ? maximum : value);
}

} // namespace

void FadeOverlay::blend(Bitmap& target, uint32_t colour, int level) {
    if (target.empty() || level == 0) {
        return;
    }
    if (target.bitsPerPixel == 16) {
        int tr = static_cast<int>((colour >> 19) & 0x1F);
        int tg = static_cast<int>((colour >> 10) & 0x3F);
        int tb = static_cast<int>((colour >> 3) & 0x1F);
        for (int y = 0; y < target.height; ++y) {
            uint16_t* row = target.row16(y);
            // Invariant: pixels before x hold their blended 5-6-5 value.
            for (int x = 0; x < target.width; ++x) {
                int p = row[x];
                int r = blendChannel(p >> 11, tr, level, 0x1F);
                int g = blendChannel((p >> 5) & 0x3F, tg, level, 0x3F);
                int b = blendChannel(p & 0x1F, tb, level, 0x1F);
                row[x] = static_cast<uint16_t>((r << 11) | (g << 5) | b);
            }
        }
        return;
    }
    int tr = static_cast<int>((colour >> 16) & 0xFF);
    int tg = static_cast<int>((colour >> 8) & 0xFF);
    int tb = static_cast<int>(colour & 0xFF);
    for (int y = 0; y < target.height; ++y) {
        uint32_t* row = target.row32(y);
        for (int x = 0; x < target.width; ++x) {
            uint32_t p = row[x];
            int r = blendChannel(static_cast<int>((p >> 16) & 0xFF), tr, level, 0xFF);
            int g = blendChannel(static_cast<int>((p >> 8) & 0xFF), tg, level, 0xFF);
            int b = blendChannel(static_cast<int>(p & 0xFF), tb, level, 0xFF);
            row[x] = static_cast<uint32_t>((r << 16) | (g << 8) | b);
        }
    }
}

void FadeOverlay::paint() {
    if (target) {
        blend(*target, colour_, level_);
    }
}

void FadeOverlay::attached(Window* window) {
    window_ = window;
}

void FadeOverlay::detached(Window* window) {
    (void)window;
    window_ = nullptr;
}

void FadeTransition::run(Canvas& canvas, bool reverse, bool redraw) {
    FadeOverlay overlay(colour, 0);
    canvas.addPaintListener(overlay);
    int steps = static_cast<int>(duration * static_cast<float>(stepsPerSecond));
    if (steps <= 0 || stepsPerSecond <= 0) {
        canvas.removePaintListener(overlay);
        return;
    }
    uint32_t stepTime = static_cast<uint32_t>(1000 / stepsPerSecond);
    if (reverse) {
        redraw = true;
    }
    uint32_t previous = getTickCount();
    for (int n = 0; n <= steps; ++n) {
        int i = reverse ? steps - n : n;
        if (redraw) {
            canvas.drawScenes();
            overlay.setLevel(i * 255 / steps);
        } else {
            // Each step darkens the picture left by the previous one again.
            overlay.setLevel(640 / steps);
        }
        canvas.present(nullptr);
        uint32_t spent = getTickCount() - previous;
        if (spent < stepTime) {
            sleepFor(stepTime - spent);
        }
        previous = getTickCount();
    }
    canvas.removePaintListener(overlay);
}

} // namespace qn
