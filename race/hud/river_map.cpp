// The mini-map: every tenth centre point, the world origin at the rectangle's centre, z up.
#include "race/hud/river_map.h"

#include <algorithm>

#include "platform/draw/drawing_context.h"
#include "race/kayak/racer.h"

namespace qn {

namespace {

// Draws a small map of the river with the racers on it into a bitmap. The constructor works out
// one scale from the sampled centre points and stores the line in bitmap coordinates, so draw only
// has to shift it to the rectangle's corner. Racers go through the same map() on each draw and so
// fit the line. map() reads the scale, which must be set before the first point is converted.
constexpr uint32_t MAP_RIVER = 0xFFFFFF;
constexpr uint32_t MAP_PLAYER = 0xFF0000;

void square(DrawingContext& context, Point p) {
    context.rectangle(p.x - 2, p.y - 2, p.x + 2, p.y + 2);
}

} // namespace

RiverMap::RiverMap(const Rect& rect, int n, const Vector3D* centreLine, bool closed)
    : rect_(rect), cx_((rect.left + rect.right) / 2), cy_((rect.top + rect.bottom) / 2), m_(n / 10),
      closed_(closed) {
    // With fewer than ten points, or none given, m_ is 0 and draw does nothing.
    if (m_ <= 0 || !centreLine) {
        m_ = 0;
        return;
    }
    float minX = centreLine[0].x, maxX = minX, minZ = centreLine[0].z, maxZ = minZ;
    for (int i = 0; i < m_; ++i) {
        const Vector3D& p = centreLine[10 * i];
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    const float rx = maxX - minX;
    const float rz = maxZ - minZ;
    const float extent = rx > rz ? rx : rz;
    // One scale for both axes keeps the river's shape. A rectangle 100 high and an extent of 400
    // give 0.2 pixels per unit; an extent of 0 would divide by zero, so 1 is used.
    scale_ = extent > 0.0f ? static_cast<float>(rect.bottom - rect.top) * 0.8f / extent : 1.0f;
    for (int i = 0; i < m_; ++i) {
        points_.push_back(map(centreLine[10 * i].x, centreLine[10 * i].z));
    }
    // The first point is repeated to close the loop; draw leaves it out for an open river.
    points_.push_back(points_.front());
}

Point RiverMap::map(float x, float z) const {
    return {cx_ + static_cast<int>(scale_ * x), cy_ - static_cast<int>(scale_ * z)};
}

void RiverMap::draw(Bitmap& target) const {
    if (m_ <= 0) {
        return;
    }
    // A context limited to the map's rectangle clips what lies outside it; its coordinates
    // start at the rectangle's corner.
    std::unique_ptr<DrawingContext> context = createDrawingContext(target, rect_);
    std::vector<Point> local;
    local.reserve(points_.size());
    for (const Point& p : points_) {
        local.push_back({p.x - rect_.left, p.y - rect_.top});
    }
    context->selectBrush(Brush{BrushStyle::Hollow, 0});
    context->selectPen(createPen(PenStyle::Solid, 1, MAP_RIVER));
    const size_t count = closed_ ? local.size() : local.size() - 1;
    context->polyline(std::span<const Point>(local.data(), count));
    square(*context, local.front());
    if (!closed_) {
        // The last entry repeats the start, so the river's end is the one before it.
        square(*context, local[local.size() - 2]);
    }
    context->selectPen(createPen(PenStyle::Solid, 1, MAP_PLAYER));
    // Drawn in reverse, so the first racer's square ends up on top.
    for (auto it = racers_.rbegin(); it != racers_.rend(); ++it) {
        const Point p = map((*it)->body.position.x, (*it)->body.position.z);
        square(*context, {p.x - rect_.left, p.y - rect_.top});
    }
}

} // namespace qn
