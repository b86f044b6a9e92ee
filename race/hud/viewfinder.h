// race/hud/viewfinder.h - public: race
#pragma once

#include "platform/draw/drawing_context.h"

namespace qn {

// The photo viewfinder over the view: a rounded frame and two rings with a level line.
void drawViewfinder(DrawingContext& context, int width, int height, const Pen& widePen,
                    const Pen& thinPen);

} // namespace qn
