// The intro's slide show and the quit screen's scrolling prompt.
#include "app/menu_pages/slide_show.h"

#include <algorithm>

namespace qn {

// Works in 16.16 units, where one picture is 0.1953125 * 65536 = 12800 high: k = 7 wraps to
// picture 2, and v runs from 25600 to 38400.
std::array<SlideTexel, 4> slideCorners(int k) {
    static constexpr int CORNER_U[4] = {0, 1, 1, 0};
    static constexpr int CORNER_V[4] = {0, 0, 1, 1};
    std::array<SlideTexel, 4> corners{};
    int picture = k % SLIDE_PICTURES;
    for (int i = 0; i < 4; ++i) {
        float v = static_cast<float>(CORNER_V[i] + picture) * SLIDE_PICTURE_SHARE;
        corners[static_cast<size_t>(i)].u = CORNER_U[i] * 65536;
        corners[static_cast<size_t>(i)].v = static_cast<std::int32_t>(v * 65536.0f);
    }
    return corners;
}

SlideStep stepSlideShow(float clock, float seconds, int transparency) {
    SlideStep step;
    clock += seconds * 2.0f;
    if (clock > 99.99f) {
        clock = 0.0f;
    }
    step.clock = clock;
    int n = static_cast<int>(clock);
    // Holds for a whole unit of the clock, half a second, so the fade restarts on every frame of
    // it. At 10.4, q is 2: picture 2 over background 1.
    if (n % 5 == 0) {
        int q = n / 5;
        step.newPicture = true;
        step.showBackground = q > 0;
        step.backgroundPicture = q > 0 ? q - 1 : 0;
        step.picture = q;
        transparency = 255;
    }
    // From 255 the fade takes about a quarter of a second.
    step.transparency = std::max(0, transparency - static_cast<int>(seconds * 1000.0f));
    return step;
}

float stepPromptClock(float clock, float seconds) {
    clock += seconds * 0.03f;
    return clock > 1.0f ? 0.0f : clock;
}

} // namespace qn
