// race/hud/river_map.h - public: race
#pragma once

#include <vector>

#include "platform/draw/geometry.h"
#include "render3d/math/vector3d.h"

namespace qn {

class Bitmap;
class Racer;

// The small map of the river in a corner of the screen, with the kayaks on it. Drawing is
// clipped to the map's rectangle, so a river far from the world origin cannot spill over the
// rest of the screen.
class RiverMap {
public:
    // Samples every tenth centre point; the map is scaled to 80% of the rectangle's height.
    RiverMap(const Rect& rect, int n, const Vector3D* centreLine, bool closed);
    virtual ~RiverMap() = default;

    void addRacer(const Racer* racer) { racers_.push_back(racer); }
    Point map(float x, float z) const;
    // Draws into the target (the canvas's back buffer), clipped to the map's rectangle.
    void draw(Bitmap& target) const;

    const std::vector<Point>& points() const { return points_; }
    int sampleCount() const { return m_; }
    float scale() const { return scale_; }
    Point centre() const { return {cx_, cy_}; }

private:
    Rect rect_;
    int cx_ = 0, cy_ = 0;
    float scale_ = 1.0f;
    int m_ = 0;
    bool closed_ = false;
    std::vector<Point> points_; // m + 1
    std::vector<const Racer*> racers_;
};

} // namespace qn
