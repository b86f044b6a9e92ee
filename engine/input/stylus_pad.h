// engine/input/stylus_pad.h - public: any layer
#pragma once

#include <cstdint>

namespace qn {

class Bitmap;
class Canvas;

// An on-screen joystick: a drag from a start point becomes one of four or eight directions and
// the matching arrow bits. It draws inverted, so drawing twice restores the picture.
class StylusPad {
public:
    StylusPad(Canvas* canvas, int penWidth, int radius, int directionsMode);
    virtual ~StylusPad() = default;

    int startX = 0, startY = 0;
    int currentX = 0, currentY = 0;
    bool active = false;
    int directionsMode; // 0 none, 1 four directions, other eight
    int radius;
    int direction = -1; // -1 none, else 0..7
    int penWidth;

    void begin(int x, int y);
    void moveTo(int x, int y) {
        currentX = x;
        currentY = y;
    }
    // -1 inside the radius or in mode 0, else the best-scoring direction.
    int computeDirection() const;
    // Computes and stores the direction and snaps the current point onto it (modes other than 0).
    void snap();
    // Draws circles around both points and the line between them, inverted.
    void draw(Bitmap& target);
    // The key state with its arrow bits replaced for the direction; the bits this pad set
    // before are released first, so none is left once the direction is none or the stylus up.
    uint32_t arrowBits(uint32_t keyState, bool stylusDown);
    Canvas* canvas() const { return canvas_; }

private:
    Canvas* canvas_;
    uint32_t heldBits_ = 0; // the arrow bits this pad has set and not yet released
};

} // namespace qn
