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

// Where the red, green and blue channels sit in a pixel, their largest values, and the bits a
// 0x00RRGGBB channel loses on the way in.
template <typename Pixel> struct ChannelLayout;
template <> struct ChannelLayout<uint16_t> {
    static constexpr int shift[3] = {11, 5, 0};
    static constexpr int maximum[3] = {0x1F, 0x3F, 0x1F};
    static constexpr int dropped[3] = {3, 2, 3};
    static uint16_t* row(Bitmap& bitmap, int y) { return bitmap.row16(y); }
};
template <> struct ChannelLayout<uint32_t> {
    static constexpr int shift[3] = {16, 8, 0};
    static constexpr int maximum[3] = {0xFF, 0xFF, 0xFF};
    static constexpr int dropped[3] = {0, 0, 0};
    static uint32_t* row(Bitmap& bitmap, int y) { return bitmap.row32(y); }
};

template <typename Pixel> void blendPixels(Bitmap& target, uint32_t colour, int level) {
    using Layout = ChannelLayout<Pixel>;
    int goal[3];
    for (int c = 0; c < 3; ++c) {
        goal[c] = static_cast<int>((colour >> (16 - 8 * c)) & 0xFF) >> Layout::dropped[c];
    }
    for (int y = 0; y < target.height; ++y) {
        Pixel* row = Layout::row(target, y);
        // Invariant: pixels before x hold their blended value.
        for (int x = 0; x < target.width; ++x) {
            uint32_t p = row[x];
            uint32_t blended = 0;
            for (int c = 0; c < 3; ++c) {
                int channel = static_cast<int>(p >> Layout::shift[c]) & Layout::maximum[c];
                blended |=
                    static_cast<uint32_t>(blendChannel(channel, goal[c], level, Layout::maximum[c]))
                    << Layout::shift[c];
            }
            row[x] = static_cast<Pixel>(blended);
        }
    }
}

} // namespace

void FadeOverlay::blend(Bitmap& target, uint32_t colour, int level) {
    if (target.empty() || level == 0) {
        return;
    }
    if (target.bitsPerPixel == 16) {
        blendPixels<uint16_t>(target, colour, level);
    } else {
        blendPixels<uint32_t>(target, colour, level);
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
