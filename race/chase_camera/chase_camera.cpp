// The chase camera: behind and above the kayak, easing towards its point behind the kayak.
#include "race/chase_camera/chase_camera.h"

#include <cmath>

#include "engine/scene/camera.h"
#include "race/kayak/racer.h"
#include "race/pace/reference_frame.h"
#include "race/track/river_track.h"
#include "render3d/model/group3d.h"

namespace qn {

namespace {

// How far the eye eases towards its point per 40 ms frame.
constexpr float CHASE_EASE = 0.05f;
// A kayak standing still (it stops as soon as the paddle rests) keeps the eye at least this far
// behind and this high above it, where the whole kayak, the river ahead and the horizon are on
// screen; the eye would otherwise close in on the paddler's head. Under way the eye trails by
// its easing, about 0.8 x speed, so the minimum shrinks to nothing at CHASE_FREE_SPEED and a
// paddling kayak is seen as it always was.
constexpr float CHASE_MIN_DISTANCE = 10.5f;
constexpr float CHASE_MIN_HEIGHT = 2.0f;
// ... and at most this high, so that the near end of the kayak stays above the view's bottom.
constexpr float CHASE_STILL_MAX_HEIGHT = 2.2f;
constexpr float CHASE_FREE_SPEED = 4.0f;

} // namespace

void ChaseCamera::attach(Camera* camera, const Racer* racer, RiverTrack* track,
                         const bool* wrongWay) {
    camera_ = camera;
    racer_ = racer;
    track_ = track;
    wrongWay_ = wrongWay;
}

void ChaseCamera::placeBehind(float distance) {
    if (!camera_ || !racer_) {
        return;
    }
    const Vector3D offset{0.0f, 5.0f, wrongWay() ? distance : -distance};
    camera_->setEye(racer_->body.position + racer_->body.matrix.rotateDirection(offset));
}

void ChaseCamera::follow() {
    if (!camera_) {
        return;
    }
    if (racer_ && racer_->model) {
        camera_->setFollow(FOLLOW_LOOK_AT, &racer_->model->matrix, Vector3D{0.0f, 0.5f, 0.0f});
    }
    camera_->setFieldOfView(40.0f);
}

void ChaseCamera::keepDistance(Vector3D& eye) const {
    const float still = 1.0f - std::fabs(racer_->body.speed) / CHASE_FREE_SPEED;
    if (still <= 0.0f) {
        return;
    }
    const float minDistance = CHASE_MIN_DISTANCE * still;
    const Vector3D& kayak = racer_->body.position;
    Vector3D away{eye.x - kayak.x, 0.0f, eye.z - kayak.z};
    float distance = away.length();
    if (distance < minDistance) {
        if (distance < 1e-3f) {
            // Right above the kayak: back along its heading.
            const Vector3D& ahead = racer_->body.direction;
            away =
                wrongWay() ? Vector3D{ahead.x, 0.0f, ahead.z} : Vector3D{-ahead.x, 0.0f, -ahead.z};
            distance = away.length();
        }
        if (distance > 1e-6f) {
            const float stretch = minDistance / distance;
            eye.x = kayak.x + away.x * stretch;
            eye.z = kayak.z + away.z * stretch;
        }
    }
    const float lowest = kayak.y + CHASE_MIN_HEIGHT * still;
    const float highest = kayak.y + CHASE_STILL_MAX_HEIGHT;
    if (eye.y < lowest) {
        eye.y = lowest;
    } else if (eye.y > highest) {
        eye.y += (highest - eye.y) * still;
    }
}

void ChaseCamera::step(float dt) {
    if (!camera_ || !racer_ || !track_ || track_->n <= 0) {
        return;
    }
    const int n = track_->n;
    const Vector3D prev = camera_->eye();
    const float f = racer_->body.speed * 0.05f;
    int s = racer_->section;
    if ((wrongWay() && f > 0.0f) || (!wrongWay() && f < 0.0f)) {
        s -= 1;
    }
    const Vector3D& a = track_->centreLine[static_cast<size_t>(((s - 1) % n + n) % n)];
    const Vector3D& b = track_->centreLine[static_cast<size_t>((s % n + n) % n)];
    Vector3D p = b * (f + 0.6f) + a * (0.4f - f);
    p.y += 3.0f;
    Vector3D eye;
    if (isReferenceFrame(dt)) {
        // prev is the eye itself: the eye moves 5% of the way towards p.
        eye = prev * 0.2f + p * CHASE_EASE + prev * 0.75f;
    } else {
        eye = prev + (p - prev) * frameFraction(CHASE_EASE, dt);
    }
    keepDistance(eye);
    Vector3D probe = eye;
    Vector3D normal;
    if (track_->groundBelow(probe, normal) && eye.y < probe.y + 1.0f) {
        eye.y = probe.y + 1.0f;
    }
    camera_->setEye(eye);
}

} // namespace qn
