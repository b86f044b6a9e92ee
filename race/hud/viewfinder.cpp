// The photo viewfinder drawn over the view.
#include "race/hud/viewfinder.h"

namespace qn {

// Paints a rounded frame, two rings and a level line with the caller's pens, then gives the
// context back its own pen and brush.
void drawViewfinder(DrawingContext& context, int width, int height, const Pen& widePen,
                    const Pen& thinPen) {
    const int cx = width >> 1;
    const int cy = height >> 1;
    // The hollow brush leaves the shapes as outlines, so the view shows through them.
    const Brush previousBrush = context.selectBrush(Brush{BrushStyle::Hollow, 0});
    const Pen previousPen = context.selectPen(widePen);
    context.roundRect(25, 25, width - 25, height - 25, 25, 25);
    context.selectPen(thinPen);
    context.ellipse(cx - 35, cy - 35, cx + 35, cy + 35);
    context.ellipse(cx - 25, cy - 25, cx + 25, cy + 25);
    context.drawLine(cx - 25, cy, cx + 25, cy);
    context.selectPen(previousPen);
    context.selectBrush(previousBrush);
}

} // namespace qn
