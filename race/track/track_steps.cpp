// The pure arithmetic of the river: sections, texture rows, view depth, markers, windows.
#include "race/track/track_steps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

#include "platform/image/bitmap.h"

namespace qn {

int sectionCount(std::size_t trackVertices) {
    return static_cast<int>(trackVertices / TRACK_VERTICES_PER_SECTION);
}

int textureRow(int i) {
    // The counter climbs to 10 and back, so the bank texture is mirrored along the river.
    const int phase = i % 20;
    return phase <= 10 ? phase : 20 - phase;
}

int viewDepthFor(float meanSpacing) {
    return static_cast<int>(FOG_BACK / meanSpacing + 0.5f) - 1;
}

std::array<int, MARKER_COUNT> markerSections(int n, int viewDepth) {
    std::array<int, MARKER_COUNT> markers{};
    for (int k = 0; k < MARKER_COUNT; ++k) {
        markers[static_cast<size_t>(k)] = viewDepth + ((n - 2 * viewDepth) * k) / 12 + 2;
    }
    return markers;
}

int sectionsNeeded(int viewDepth, bool decorations) {
    // Markers increase only for n > 2 viewDepth + 2. The first frame finds the kayak at
    // markers[0] + 1 = viewDepth + 3 looking downstream, so its window is [viewDepth,
    // 2 viewDepth + 3] and decorations go on sections viewDepth + 15 .. 2 viewDepth + 17.
    const int markers = 2 * viewDepth + 3;
    return decorations ? std::max(markers, 2 * viewDepth + 18) : markers;
}

VisibleWindow windowAround(int s, bool forward, int n, int viewDepth, int& rawFirst, int& rawLast) {
    VisibleWindow w;
    if (forward) {
        w.first = (n + s - 3) % n;
        w.last = (viewDepth + s) % n;
    } else {
        w.first = (n + s - viewDepth) % n;
        w.last = (s + 3) % n;
    }
    rawFirst = w.first;
    rawLast = w.last;
    if (w.first > w.last) {
        std::swap(w.first, w.last);
        w.wrapped = true;
    }
    return w;
}

float skyHeading(float fx, float fz) {
    constexpr float pi = std::numbers::pi_v<float>;
    float heading = std::asin(std::fmax(-1.0f, std::fmin(1.0f, fx)));
    if (fx > 0.0f) {
        if (fz <= 0.0f) {
            heading = pi - heading;
        }
    } else {
        if (fz <= 0.0f) {
            heading = -pi - heading;
        }
        heading += 2.0f * pi;
    }
    return heading;
}

void blendSkyBottom(Bitmap& sky, uint32_t background, uint32_t haze) {
    if (sky.empty()) {
        return;
    }
    const int w = sky.width;
    const int h = sky.height;
    for (int y = std::max(0, h - 5); y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            sky.setPixel(x, y, background);
        }
    }
    const int hazeChannel[3] = {static_cast<int>((haze >> 16) & 0xFF),
                                static_cast<int>((haze >> 8) & 0xFF),
                                static_cast<int>(haze & 0xFF)};
    for (int m = 0; m < 10; ++m) {
        const int y = h - 10 + m;
        if (y < 0) {
            continue;
        }
        const int q = 255 - 50 * std::abs((10 - m) - 5);
        for (int x = 0; x < w; ++x) {
            const uint32_t c = sky.getPixel(x, y);
            int channel[3] = {static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                              static_cast<int>(c & 0xFF)};
            // Signed arithmetic: a darker haze pulls the channel down, never wrapping round.
            for (int i = 0; i < 3; ++i) {
                channel[i] += ((hazeChannel[i] - channel[i]) * q) >> 8;
            }
            sky.setPixel(x, y,
                         (static_cast<uint32_t>(channel[0]) << 16) |
                             (static_cast<uint32_t>(channel[1]) << 8) |
                             static_cast<uint32_t>(channel[2]));
        }
    }
}

} // namespace qn
