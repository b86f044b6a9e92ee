// race/chase_camera/chase_camera.h - public: race
#pragma once

#include "render3d/math/vector3d.h"

namespace qn {

class Camera;
class Racer;
class RiverTrack;

// The camera behind the kayak: it eases towards a point on the centre line behind the kayak
// and keeps a kayak standing still in view.
class ChaseCamera {
public:
    // The scene's camera, the kayak it follows, its river and the race's wrong-way flag; none
    // owned. Any of them may be null: the camera then does nothing.
    void attach(Camera* camera, const Racer* racer, RiverTrack* track, const bool* wrongWay);

    // The eye `distance` behind the kayak and 5 above it (ahead of it when going the wrong way).
    void placeBehind(float distance);
    // Chase mode: the camera looks at the kayak model (0.5 above it), 40 degrees wide.
    void follow();
    // One frame of the chase.
    void step(float dt);

private:
    void keepDistance(Vector3D& eye) const;
    bool wrongWay() const { return wrongWay_ && *wrongWay_; }

    Camera* camera_ = nullptr;
    const Racer* racer_ = nullptr;
    RiverTrack* track_ = nullptr;
    const bool* wrongWay_ = nullptr;
};

} // namespace qn
