// Kayak body: moves along its forward axis and falls while airborne.
#include "race/kayak/motion_body.h"

namespace qn {

void MotionBody::update(float dt) {
    // The direction of the previous update: uphill slows, downhill speeds up.
    const float slope = 1.0f - direction.y * 0.5f;
    const float step = speed * slope * dt;
    direction = matrix.rotateDirection({0.0f, 0.0f, 1.0f});
    position.addScaled(direction, step);
    if (airborne) {
        if (!wasAirborne) {
            fallSpeed = 0.0f;
        }
        fallSpeed += gravity * dt;
        position.y -= fallSpeed * dt;
    }
    wasAirborne = airborne;
}

} // namespace qn
