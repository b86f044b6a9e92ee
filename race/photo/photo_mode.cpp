// Photo mode: aim at the animal in view, zoom and shake, take the picture and show it.
#include "race/photo/photo_mode.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "engine/scene/camera.h"
#include "engine/scene/model_node.h"
#include "engine/scene/scene3d.h"
#include "race/hud/console_line.h"
#include "race/photo/photo_rules.h"
#include "race/track/river_track.h"
#include "render3d/math/trig_table.h"
#include "render3d/model/group3d.h"

namespace qn {

namespace {

// The shake runs on for the whole process, from picture to picture.
float shakeAngle = 0.0f;

} // namespace

// Clears only the figures of the last race. The mode itself, the animal and the button flags are
// not touched here; leave() handles those.
void PhotoMode::reset() {
    photoPoints_ = 0;
    quality_ = 0.0f;
    picturePoints_ = 0;
    picturesTaken_ = 0;
}

// One button serves three steps: enter when the mode is off, take a picture when it is on, close
// the picture while one is shown. It does not look at the view itself, so pressed() checks that
// before calling it.
void PhotoMode::command(bool pictureShown) {
    if (!active_) {
        enter();
    } else if (!pictureShown) {
        if (picturesTaken_ != FILM_LENGTH) {
            takePicture();
        } else {
            // The film is full: the animal is used up all the same.
            race_.cue(0.14f, L"click");
            if (RiverTrack* track = race_.photoTrack()) {
                track->furniture.markDone();
            }
            leave();
        }
    } else {
        closePicture();
    }
}

// The view is checked only for entering. Once the mode is active, the press goes through to
// command() wherever the animal is.
void PhotoMode::pressed(bool pictureShown) {
    if (!active_ && !targetInViewNow()) {
        // The target went out of view since the button was last lit: no photo mode, no picture.
        race_.setCameraButton(CameraButtonLook::Disabled);
        targetLit_ = false;
        return;
    }
    command(pictureShown);
}

// Without a target, its node or a camera this returns before changing anything, so active_ stays
// false and the chase view goes on.
void PhotoMode::enter() {
    RiverTrack* track = race_.photoTrack();
    Camera* camera = race_.photoCamera();
    PlacedObject* target = track ? track->furniture.target() : nullptr;
    if (!target || !target->node || !camera) {
        return;
    }
    if (target->flying()) {
        race_.cue(2.2f, L"bonus");
    }
    active_ = true;
    animal_ = track->furniture.photoTarget;
    // Counts the animal as already sighted, so the next sighting() does not ring the bell for it
    // while it is being photographed.
    sightedLit_ = true;
    targetLit_ = false;
    race_.setCameraButton(CameraButtonLook::Photo);
    aimOffset_ = {0.0f, aimHeight(target->value, target->size), 0.0f};
    // The new eye starts from the animal and is moved toward the present eye, so the old eye must
    // be read before setEye() replaces it.
    Vector3D p = target->position();
    moveToward(p, camera->eye(), 0.45f);
    p.y += 2.0f;
    camera->setEye(p);
    // Only the starting zoom; step() corrects it a little each frame from whatever the camera then
    // holds.
    camera->setFieldOfView(55.0f);
    race_.aimCamera();
    if (Group3D* model = target->node->model()) {
        camera->setFollow(FOLLOW_LOOK_AT, &model->matrix, aimOffset_);
    }
    camera->updateFollow(0.1f);
    race_.showPrompt(nullptr, 0);
}

// The figures are zeroed first, so a frame without a visible target leaves a picture worth 0
// points. takePicture() uses whatever the latest step left here.
void PhotoMode::step(float dt) {
    photoPoints_ = picturePoints_ = 0;
    quality_ = 0.0f;
    float amp = 1.2f;
    RiverTrack* track = race_.photoTrack();
    Camera* camera = race_.photoCamera();
    Scene3D* scene = race_.photoScene();
    PlacedObject* target = track ? track->furniture.target() : nullptr;
    if (target && target->visible() && camera && scene) {
        if (target->flying()) {
            amp = 0.2f;
        }
        // Camera space puts the view axis at x = y = 0, so photoValue() can read x and y as the
        // distance off centre.
        Vector3D c = target->position();
        scene->worldToCamera(c);
        const PhotoValue v = photoValue(target->kind, static_cast<float>(target->size), c.x, c.y,
                                        c.z, camera->focalLength(), camera->fieldOfView(), dt);
        // The zoom is a feedback loop: the field of view written here is the one read back on the
        // next frame.
        camera->setFieldOfView(v.fov);
        photoPoints_ = v.photoPoints;
        quality_ = v.quality;
        picturePoints_ = v.picturePoints;
    }
    // The angle grows by 2 radians a second, so one round takes about 3.1 s. Restarting at 0
    // hardly shows, because sine and cosine have the same values there as at a full turn.
    shakeAngle += 2.0f * dt;
    if (shakeAngle > 2.0f * std::numbers::pi_v<float>) {
        shakeAngle = 0.0f;
    }
    if (target && target->node && camera) {
        const Vector3D shake{tableSin(shakeAngle) * amp, tableSin(2.0f * shakeAngle) * amp,
                             tableCos(shakeAngle) * amp};
        if (Group3D* model = target->node->model()) {
            // The shake is added to a fresh sum each frame; storing it in aimOffset_ would make
            // the aim drift away from the animal.
            camera->setFollow(FOLLOW_LOOK_AT, &model->matrix, shake + aimOffset_);
        }
    }
}

// The order matters: the view is framed without overlays before keepPicture() brings them back and
// the picture covers the view. The mode stays active, so the next command closes the picture.
void PhotoMode::takePicture() {
    race_.framePicture();
    picturesTaken_ += 1;
    race_.keepPicture(picturePoints_);
    race_.cue(0.4f, L"camera");
    race_.showPicture(true);
    wchar_t text[32];
    std::swprintf(text, 32, L"Score:+%d", picturePoints_);
    race_.showPrompt(text, HUD_WHITE);
    if (RiverTrack* track = race_.photoTrack()) {
        track->furniture.markDone();
    }
}

// Each call counts as 2 s. The first two bring the time to 2 and 4, which is not yet over the
// limit; the third reaches 6 and closes the picture.
void PhotoMode::pictureShownLonger() {
    pictureTime_ += 2.0f;
    if (pictureTime_ > 4.0f) {
        closePicture();
    }
}

void PhotoMode::closePicture() {
    race_.cue(0.76f, L"filmwind");
    // Back to zero so that the next picture gets its full time on show.
    pictureTime_ = 0.0f;
    race_.showPicture(false);
    leave();
    race_.showPrompt(nullptr, 0);
}

// Clearing sightedLit_ lets the bell ring again at the next sighting with an animal in view.
void PhotoMode::leave() {
    active_ = false;
    animal_ = -1;
    sightedLit_ = false;
    race_.setCameraButton(CameraButtonLook::Disabled);
    race_.chaseAgain();
}

bool PhotoMode::targetInViewNow() {
    RiverTrack* track = race_.photoTrack();
    Scene3D* scene = race_.photoScene();
    PlacedObject* target = track ? track->furniture.target() : nullptr;
    if (!target || !target->node || !target->visible() || !scene) {
        return false;
    }
    Projection projection;
    if (!scene->projectNode(*target->node, projection)) {
        return false;
    }
    const bool flying = target->flying();
    // For a flying animal the drawn depth is not read, as targetInView() ignores it.
    const int depthAt = flying ? 0 : scene->depthAt(projection.screenX, projection.screenY);
    if (!targetInView(projection.screenX, projection.screenY, projection.depth, race_.viewWidth(),
                      race_.viewHeight(), flying, depthAt)) {
        return false;
    }
    // Written only on success, so after the animal leaves the view these keep its last place; read
    // them together with targetLit().
    targetX_ = projection.screenX;
    targetY_ = projection.screenY;
    return true;
}

// While the mode is active the button keeps the Photo look that enter() gave it, and targetLit_
// stays false.
void PhotoMode::refreshButton() {
    const bool inView = targetInViewNow();
    targetLit_ = inView && !active_;
    if (!active_) {
        race_.setCameraButton(inView ? CameraButtonLook::Lit : CameraButtonLook::Disabled);
    }
}

void PhotoMode::sighting() {
    const bool inView = targetInViewNow();
    if (inView && !active_) {
        // The track and target need no null check here, since targetInViewNow() returned true only
        // after finding both. The kind may still be null and then gives an empty name.
        RiverTrack* track = race_.photoTrack();
        const AnimalKind* kind = track->furniture.targetKind();
        const std::wstring text = sightingText(kind ? kind->displayName : std::wstring());
        race_.showPrompt(text.c_str(),
                         track->furniture.target()->flying() ? HUD_YELLOW : HUD_WHITE);
    }
    if (inView) {
        // The bell rings when the animal comes into view on the 2-s rhythm, as it did when the
        // button itself changed only here.
        if (!sightedLit_) {
            race_.cue(1.1f, L"bell");
        }
    } else {
        race_.showPrompt(nullptr, 0);
        if (active_) {
            leave(); // the animal is gone
        }
    }
    // Tested again because leave() may just have ended the mode. While it is active, sightedLit_
    // keeps the value from enter().
    if (!active_) {
        sightedLit_ = inView;
        race_.setCameraButton(inView ? CameraButtonLook::Lit : CameraButtonLook::Disabled);
    }
}

} // namespace qn
