// race/kayak/motion_body.h - public: race
#pragma once

#include <cstdint>

#include "render3d/math/matrix3d.h"
#include "render3d/math/vector3d.h"

namespace qn {

// Position, orientation, speed and falling of a kayak.
struct MotionBody {
    float speed = 0.0f;
    float fallSpeed = 0.0f;
    float gravity = 9.8f;
    bool airborne = true;
    bool wasAirborne = false;
    float yawRate = 0.0f;
    Vector3D direction{0.0f, 0.0f, 1.0f};
    Vector3D position;
    Vector3D previousPosition;
    Matrix3D matrix;

    // Moves along the direction (slowed uphill, sped downhill) and falls while airborne.
    void update(float dt);
};

} // namespace qn
