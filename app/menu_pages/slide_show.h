// app/menu_pages/slide_show.h - public: app
#pragma once

#include <array>
#include <cstdint>

namespace qn {

// "slide.jpg" stacks five pictures; each is this share of the texture's height.
inline constexpr float SLIDE_PICTURE_SHARE = 0.1953125f;
inline constexpr int SLIDE_PICTURES = 5;

struct SlideTexel {
    std::int32_t u = 0; // 16.16
    std::int32_t v = 0;
};

// The texel coordinates of the corners (0, 0), (1, 0), (1, 1), (0, 1) for slide picture k.
std::array<SlideTexel, 4> slideCorners(int k);

// What one frame of the intro slide show does.
struct SlideStep {
    float clock = 0.0f;      // the slide clock after the frame
    bool newPicture = false; // the clock stands on a multiple of 5: pictures are (re)set
    bool showBackground = false;
    int backgroundPicture = 0; // picture of "slideBKG" when showBackground
    int picture = 0;           // picture of "slide" when newPicture
    int transparency = 0;      // of "slide" after the frame
};

// Advances the clock by seconds x 2 (wrapping to 0 above 99.99) and fades the slide.
SlideStep stepSlideShow(float clock, float seconds, int transparency);

// The quit screen's prompt clock: + seconds x 0.03, back to 0 above 1.
float stepPromptClock(float clock, float seconds);

} // namespace qn
