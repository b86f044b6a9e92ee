// engine/canvas/fade_transition.h - public: any layer
#pragma once

#include <cstdint>

#include "platform/window/window.h"

namespace qn {

class Bitmap;
class Canvas;

// A screen transition played on a canvas (Canvas::playTransition).
class Transition {
public:
    virtual ~Transition() = default;
    virtual void run(Canvas& canvas, bool reverse, bool redraw) = 0;
};

// Blends the presented picture toward a colour; added to the canvas as a paint listener.
class FadeOverlay : public PaintListener {
public:
    FadeOverlay(uint32_t colour, int level) : colour_(colour), level_(level) {}
    ~FadeOverlay() override = default;

    void setLevel(int level) { level_ = level; }
    int level() const { return level_; }
    uint32_t colour() const { return colour_; }
    // The window it is attached to, none when detached.
    Window* window() const { return window_; }

    // c' = c + ((colour - c) * level >> 8) per channel (5-6-5 channels in 16 bits, 8-bit in 32).
    static void blend(Bitmap& target, uint32_t colour, int level);

    void paint() override;
    void attached(Window* window) override;
    void detached(Window* window) override;

private:
    uint32_t colour_;
    int level_;
    Window* window_ = nullptr;
};

// A fade to (or, reversed, from) a colour in duration * stepsPerSecond steps.
class FadeTransition : public Transition {
public:
    FadeTransition(float duration, int stepsPerSecond, uint32_t colour = 0)
        : duration(duration), stepsPerSecond(stepsPerSecond), colour(colour) {}
    ~FadeTransition() override = default;

    void run(Canvas& canvas, bool reverse, bool redraw) override;

    float duration;
    int stepsPerSecond;
    uint32_t colour;
};

} // namespace qn
