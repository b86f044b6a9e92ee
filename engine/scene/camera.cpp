// The camera of a 3D scene.
#include "engine/scene/camera.h"

#include <cmath>

namespace qn {

// Holds a viewpoint and derives the view matrix and focal length from it. Changes to eye, target
// or up vector only mark the matrix dirty, and viewMatrix() rebuilds it on demand. Field of view
// and viewport feed focalLength() alone. updateFollow() must run before viewMatrix() for a moved
// target to show.
Camera::Camera() {
    eye_.set(0.0f, 0.0f, -10.0f);
    up_.set(0.0f, 1.0f, 0.0f);
    setFieldOfView(45.0f);
}

void Camera::setFieldOfView(float degrees) {
    fov_ = degrees;
    // Tangent of half the angle in 1/1024 units: 45 degrees gives 424.
    tangentTerm_ = static_cast<int>(std::tan(degrees * 0.017453292 * 0.5) * 1024.0);
}

void Camera::setEye(float x, float y, float z) {
    eye_.set(x, y, z);
    dirty_ = true;
}

void Camera::setLookAt(float x, float y, float z) {
    lookAt_.set(x, y, z);
    dirty_ = true;
}

void Camera::setUp(float x, float y, float z) {
    up_.set(x, y, z);
    dirty_ = true;
}

void Camera::setViewport(int width, int height) {
    viewportWidth_ = width;
    viewportHeight_ = height;
    halfWidth_ = width / 2;
    halfHeight_ = height / 2;
    viewportMin_ = width < height ? width : height;
}

const Matrix3D& Camera::viewMatrix() {
    if (dirty_) {
        view_ = Matrix3D::lookAt(eye_, lookAt_, up_, true);
        dirty_ = false;
    }
    return view_;
}

int Camera::focalLength() const {
    if (tangentTerm_ == 0) {
        return 0;
    }
    // Multiplying first keeps precision: a 240x320 viewport at 45 degrees gives 245760 / 424 =
    // 579.
    return viewportMin_ * 1024 / tangentTerm_;
}

void Camera::setFollow(int mode, const Matrix3D* target, const Vector3D& offset) {
    followMode_ = mode;
    if (mode == FOLLOW_CLEAR) {
        followTarget_ = nullptr;
    } else if (mode == FOLLOW_LOOK_AT) {
        // Only the pointer is kept, so the matrix must outlive the following.
        followTarget_ = target;
        followOffset_ = offset;
    }
}

void Camera::updateFollow(float seconds) {
    (void)seconds;
    if (followMode_ == FOLLOW_LOOK_AT && followTarget_) {
        Vector3D point = followTarget_->translation() + followOffset_;
        setLookAt(point.x, point.y, point.z);
    }
}

} // namespace qn
