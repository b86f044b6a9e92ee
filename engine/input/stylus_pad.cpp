// The on-screen stylus joystick.
#include "engine/input/stylus_pad.h"

#include "engine/input/key_bits.h"
#include "platform/draw/drawing_context.h"
#include "platform/image/bitmap.h"

namespace qn {

namespace {

// Direction vectors scaled by 1000 (axes by 1414, so that an axis wins a tie with a diagonal
// only when the drag is closer to it): 0 right, 1 up, 2 left, 3 down, 4..7 the diagonals.
constexpr int DIRECTION_X[8] = {1414, 0, -1414, 0, 1000, -1000, -1000, 1000};
// Positive values point up here, opposite to screen coordinates.
constexpr int DIRECTION_Y[8] = {0, 1414, 0, -1414, 1000, 1000, -1000, -1000};

// Indexed by direction number, so the order must match the two vector tables.
constexpr uint32_t DIRECTION_BITS[8] = {KEY_RIGHT,
                                        KEY_UP,
                                        KEY_LEFT,
                                        KEY_DOWN,
                                        KEY_UP | KEY_RIGHT,
                                        KEY_UP | KEY_LEFT,
                                        KEY_DOWN | KEY_LEFT,
                                        KEY_DOWN | KEY_RIGHT};

} // namespace

// The canvas pointer is only stored; the pad does not own or delete it.
StylusPad::StylusPad(Canvas* canvas, int width, int padRadius, int mode)
    : directionsMode(mode), radius(padRadius), penWidth(width), canvas_(canvas) {}

void StylusPad::begin(int x, int y) {
    startX = currentX = x;
    startY = currentY = y;
    active = true;
}

int StylusPad::computeDirection() const {
    if (directionsMode == 0) {
        return -1;
    }
    int dx = currentX - startX;
    int dy = currentY - startY;
    if (dx < radius && dx > -radius && dy < radius && dy > -radius) {
        return -1;
    }
    int candidates = directionsMode == 1 ? 4 : 8;
    long long best = -14140;
    int bestDirection = -1;
    for (int i = 0; i < candidates; ++i) {
        // Screen y grows downward, so up is -dy.
        long long score = static_cast<long long>(DIRECTION_X[i]) * dx * 8 +
                          static_cast<long long>(DIRECTION_Y[i]) * (-dy) * 8;
        if (score > best) {
            best = score;
            bestDirection = i;
        }
    }
    return bestDirection;
}

void StylusPad::snap() {
    if (directionsMode == 0) {
        return;
    }
    direction = computeDirection();
    int dx = currentX - startX;
    int dy = currentY - startY;
    // The signed larger value, not the longer distance. For up-right it is dx, as dy is negative,
    // so (30, -20) becomes (30, -30). For up-left it is the shorter side, so (-30, -20) becomes
    // (-20, -20).
    int d = dx > dy ? dx : dy;
    switch (direction) {
    case 0:
    case 2:
        currentY = startY;
        break;
    case 1:
    case 3:
        currentX = startX;
        break;
    case 4:
        currentX = startX + d;
        currentY = startY - d;
        break;
    case 5:
    case 7:
        currentX = startX + d;
        currentY = startY + d;
        break;
    case 6:
        currentX = startX - d;
        currentY = startY + d;
        break;
    default:
        break;
    }
}

void StylusPad::draw(Bitmap& target) {
    if (!active || target.empty()) {
        return;
    }
    // This moves the current point, so the second circle and the line show the snapped position.
    snap();
    DrawingContext& dc = target.drawingContext();
    DrawMode oldMode = dc.setDrawMode(DrawMode::Invert);
    Pen oldPen = dc.selectPen(createPen(PenStyle::Solid, penWidth, 0xFFFFFF));
    // A hollow brush keeps the insides of the circles from being inverted.
    Brush oldBrush = dc.selectBrush(stockBrush(StockObject::HollowBrush));
    dc.ellipse(startX - radius, startY - radius, startX + radius, startY + radius);
    dc.ellipse(currentX - radius, currentY - radius, currentX + radius, currentY + radius);
    dc.drawLine(startX, startY, currentX, currentY);
    // The context belongs to the bitmap, so the old brush, pen and mode are put back for whoever
    // draws next.
    dc.selectBrush(oldBrush);
    dc.selectPen(oldPen);
    dc.setDrawMode(oldMode);
}

uint32_t StylusPad::arrowBits(uint32_t keyState, bool stylusDown) {
    // A stylus back inside the radius, or lifted, lets go of what the pad pressed: a key it set
    // must never outlive the drag.
    keyState &= ~heldBits_;
    heldBits_ = 0;
    if (direction == -1) {
        return keyState;
    }
    keyState &= ~KEY_ARROWS;
    if (stylusDown) {
        heldBits_ = DIRECTION_BITS[direction];
        keyState |= heldBits_;
    }
    return keyState;
}

} // namespace qn
