// engine/scene/camera.h - public: any layer
#pragma once

#include "render3d/math/matrix3d.h"
#include "render3d/math/vector3d.h"

namespace qn {

// Follow modes of a camera.
constexpr int FOLLOW_CLEAR = -2;
constexpr int FOLLOW_LOOK_AT = -1;

// The camera of a Scene3D: eye, look-at point, up, field of view and viewport.
class Camera {
public:
    Camera();
    virtual ~Camera() = default;

    void setFieldOfView(float degrees);
    float fieldOfView() const { return fov_; }
    int tangentTerm() const { return tangentTerm_; }

    void setEye(float x, float y, float z);
    void setEye(const Vector3D& v) { setEye(v.x, v.y, v.z); }
    void setLookAt(float x, float y, float z);
    void setLookAt(const Vector3D& v) { setLookAt(v.x, v.y, v.z); }
    void setUp(float x, float y, float z);
    void setUp(const Vector3D& v) { setUp(v.x, v.y, v.z); }
    const Vector3D& eye() const { return eye_; }
    const Vector3D& lookAt() const { return lookAt_; }
    const Vector3D& up() const { return up_; }

    // Also stores the halves (the projection centre) and the smaller side.
    void setViewport(int width, int height);
    // Moves the projection centre (the race lowers it under its head-up display).
    void setProjectionCentre(int x, int y) {
        halfWidth_ = x;
        halfHeight_ = y;
    }
    bool hasViewport() const { return viewportWidth_ > 0 && viewportHeight_ > 0; }
    int viewportWidth() const { return viewportWidth_; }
    int viewportHeight() const { return viewportHeight_; }
    int halfWidth() const { return halfWidth_; }
    int halfHeight() const { return halfHeight_; }
    int viewportMin() const { return viewportMin_; }

    // Rebuilt from eye, look-at point and up when a setter marked it dirty.
    const Matrix3D& viewMatrix();
    // The smaller viewport side * 1024 / tangent term (integer division); 0 without a viewport.
    int focalLength() const;

    // Mode -2 clears the target; mode -1 keeps target (a world matrix, not owned) and offset.
    void setFollow(int mode, const Matrix3D* target, const Vector3D& offset);
    // Mode -1 with a target: the look-at point becomes the target's translation + offset.
    void updateFollow(float seconds);
    int followMode() const { return followMode_; }

private:
    float fov_ = 45.0f;
    int tangentTerm_ = 0;
    Vector3D eye_;
    Vector3D lookAt_;
    Vector3D up_;
    int viewportWidth_ = 0, viewportHeight_ = 0;
    int halfWidth_ = 0, halfHeight_ = 0, viewportMin_ = 0;
    Matrix3D view_;
    bool dirty_ = true;
    int followMode_ = FOLLOW_CLEAR;
    const Matrix3D* followTarget_ = nullptr;
    Vector3D followOffset_;
};

} // namespace qn
