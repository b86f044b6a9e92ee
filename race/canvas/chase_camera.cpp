// The chase camera: behind the kayak, easing 5% of the way to its point each frame.
#include "race/canvas/game_canvas.h"

#include "engine/scene/camera.h"
#include "race/kayak/racer.h"
#include "render3d/model/group3d.h"

namespace qn {

void GameCanvas::placeCameraBehind(float distance) {
    if (!camera || !racer) {
        return;
    }
    const Vector3D offset{0.0f, 5.0f, wrongWay ? distance : -distance};
    camera->setEye(racer->body.position + racer->body.matrix.rotateDirection(offset));
}

void GameCanvas::setCameraMode(int mode) {
    cameraMode = mode;
    if (!camera || mode != CAMERA_CHASE) {
        return; // aiming at an animal is set up by the photo mode
    }
    if (racer && racer->model) {
        camera->setFollow(FOLLOW_LOOK_AT, &racer->model->matrix, Vector3D{0.0f, 0.5f, 0.0f});
    }
    camera->setFieldOfView(40.0f);
}

void GameCanvas::chaseCameraStep() {
    if (!camera || !racer || !track || track->n <= 0) {
        return;
    }
    const int n = track->n;
    const Vector3D prev = camera->eye();
    const float f = racer->body.speed * 0.05f;
    int s = racer->section;
    if ((wrongWay && f > 0.0f) || (!wrongWay && f < 0.0f)) {
        s -= 1;
    }
    const Vector3D& a = track->centreLine[static_cast<size_t>(((s - 1) % n + n) % n)];
    const Vector3D& b = track->centreLine[static_cast<size_t>((s % n + n) % n)];
    Vector3D p = b * (f + 0.6f) + a * (0.4f - f);
    p.y += 3.0f;
    // prev is the eye itself: the eye moves 5% of the way towards p.
    Vector3D eye = prev * 0.2f + p * 0.05f + prev * 0.75f;
    Vector3D probe = eye;
    Vector3D normal;
    if (track->groundBelow(probe, normal) && eye.y < probe.y + 1.0f) {
        eye.y = probe.y + 1.0f;
    }
    camera->setEye(eye);
}

} // namespace qn
