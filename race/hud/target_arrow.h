// race/hud/target_arrow.h - public: race
#pragma once

#include "platform/draw/drawing_context.h"

namespace qn {

// Where the arrow to the photo target stands: its tip and the unit direction it points in.
struct TargetArrow {
    int tipX = 0, tipY = 0;
    int dirX = 0, dirY = 0; // one of (1, 0), (-1, 0), (0, 1), (0, -1)
};

// The arrow on the edge of a width x height view nearest the target at (x, y), pointing into
// the view at it; `length` is the arrow's length in pixels.
TargetArrow targetArrow(int width, int height, int x, int y, int length);

// Draws the arrow: a shaft and a head, yellow over a dark outline.
void drawTargetArrow(DrawingContext& context, const TargetArrow& arrow, int length, int lineWidth);

} // namespace qn
