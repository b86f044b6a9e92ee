// The arrow at the view's edge that shows where the animal in view is while the camera is lit.
#include "race/hud/target_arrow.h"

#include <algorithm>

#include "race/hud/console_line.h"

namespace qn {

TargetArrow targetArrow(int width, int height, int x, int y, int length) {
    const int left = x, right = width - 1 - x, top = y, bottom = height - 1 - y;
    const int nearest = std::min({left, right, top, bottom});
    // Along the edge the arrow keeps clear of the corners, so that its head stays inside.
    const int ax = std::clamp(x, length, std::max(length, width - 1 - length));
    const int ay = std::clamp(y, length, std::max(length, height - 1 - length));
    TargetArrow arrow;
    if (nearest == left) {
        arrow = {length, ay, 1, 0};
    } else if (nearest == right) {
        arrow = {width - 1 - length, ay, -1, 0};
    } else if (nearest == top) {
        arrow = {ax, length, 0, 1};
    } else {
        arrow = {ax, height - 1 - length, 0, -1};
    }
    return arrow;
}

void drawTargetArrow(DrawingContext& context, const TargetArrow& arrow, int length, int lineWidth) {
    const int head = length / 2;
    // The shaft runs from the edge to the tip; the head's two strokes go back from the tip.
    const int baseX = arrow.tipX - arrow.dirX * length, baseY = arrow.tipY - arrow.dirY * length;
    const int backX = arrow.tipX - arrow.dirX * head, backY = arrow.tipY - arrow.dirY * head;
    const int sideX = arrow.dirY * head, sideY = arrow.dirX * head;
    const Pen previous = context.selectPen(createPen(PenStyle::Solid, lineWidth + 2, HUD_SHADOW));
    for (int pass = 0; pass < 2; ++pass) {
        context.drawLine(baseX, baseY, arrow.tipX, arrow.tipY);
        context.drawLine(backX + sideX, backY + sideY, arrow.tipX, arrow.tipY);
        context.drawLine(backX - sideX, backY - sideY, arrow.tipX, arrow.tipY);
        context.selectPen(createPen(PenStyle::Solid, lineWidth, HUD_YELLOW));
    }
    context.selectPen(previous);
}

} // namespace qn
