// Photo mode: aim at the animal in view, zoom and shake, take the picture and show it.
#include "race/canvas/game_canvas.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "engine/scene/camera.h"
#include "engine/scene/group2d.h"
#include "engine/scene/model_node.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene3d.h"
#include "engine/scene/sprite.h"
#include "engine/texture/texture.h"
#include "platform/draw/drawing_context.h"
#include "race/canvas/race_host.h"
#include "race/hud/console_line.h"
#include "race/kayak/racer.h"
#include "race/photo/photo_rules.h"
#include "render3d/math/trig_table.h"
#include "render3d/model/group3d.h"

namespace qn {

namespace {

// The shake runs on for the whole process, from picture to picture.
float shakeAngle = 0.0f;

constexpr int PICTURE_BORDER = 16;

} // namespace

bool GameCanvas::cameraButtonDisabled() const {
    return !btnCamera || btnCamera->texture == cameraDisabled;
}

void GameCanvas::setCameraButton(Texture* picture, Texture* mask) {
    if (btnCamera) {
        btnCamera->texture = picture;
        btnCamera->mask = mask;
    }
}

void GameCanvas::cameraCommand() {
    if (!photoMode) {
        enterPhotoMode();
    } else if (!grpPitcure || !grpPitcure->visible) {
        if (picturesTaken != FILM_LENGTH) {
            takePicture();
        } else {
            // The film is full: the animal is used up all the same.
            mute(0.14f);
            playSound(this, L"click", 0);
            if (track) {
                track->furniture.markDone();
            }
            leavePhotoMode();
        }
    } else {
        closePicture();
    }
}

void GameCanvas::enterPhotoMode() {
    PlacedObject* target = track ? track->furniture.target() : nullptr;
    if (!target || !target->node || !camera) {
        return;
    }
    if (target->flying()) {
        mute(2.2f);
        playSound(this, L"bonus", 0);
    }
    photoMode = true;
    photoAnimal = track->furniture.photoTarget;
    sightedLit = true;
    targetLit = false;
    setCameraButton(cameraBtn, cameraBtnMask);
    aimOffset = {0.0f, aimHeight(target->value, target->size), 0.0f};
    Vector3D p = target->position();
    moveToward(p, camera->eye(), 0.45f);
    p.y += 2.0f;
    camera->setEye(p);
    camera->setFieldOfView(55.0f);
    cameraMode = CAMERA_AIM;
    if (Group3D* model = target->node->model()) {
        camera->setFollow(FOLLOW_LOOK_AT, &model->matrix, aimOffset);
    }
    camera->updateFollow(0.1f);
    if (racer && racer->node) {
        racer->node->visible = false;
    }
    hud.showPrompt(nullptr, 0);
}

void GameCanvas::photoCameraStep(float dt) {
    photoPoints = picturePoints = 0;
    quality = 0.0f;
    float amp = 1.2f;
    PlacedObject* target = track ? track->furniture.target() : nullptr;
    if (target && target->visible() && camera && mainScene) {
        if (target->flying()) {
            amp = 0.2f;
        }
        Vector3D c = target->position();
        mainScene->worldToCamera(c);
        const PhotoValue v = photoValue(target->kind, static_cast<float>(target->size), c.x, c.y,
                                        c.z, camera->focalLength(), camera->fieldOfView(), dt);
        camera->setFieldOfView(v.fov);
        photoPoints = v.photoPoints;
        quality = v.quality;
        picturePoints = v.picturePoints;
    }
    shakeAngle += 2.0f * dt;
    if (shakeAngle > 2.0f * std::numbers::pi_v<float>) {
        shakeAngle = 0.0f;
    }
    if (target && target->node && camera) {
        const Vector3D shake{tableSin(shakeAngle) * amp, tableSin(2.0f * shakeAngle) * amp,
                             tableCos(shakeAngle) * amp};
        if (Group3D* model = target->node->model()) {
            camera->setFollow(FOLLOW_LOOK_AT, &model->matrix, shake + aimOffset);
        }
    }
}

void GameCanvas::takePicture() {
    frozen = true;
    if (btnCamera) {
        btnCamera->visible = false;
    }
    hud.setConsoleVisible(false);
    hideButton(btnExitRacing);
    if (txtWrongway) {
        txtWrongway->visible = false;
    }
    // The view once more, without the overlays: sky and main scene into the frame.
    if (track && frameBitmap && camera) {
        track->drawSky(*frameBitmap, camera->eye(), camera->lookAt());
    }
    if (mainScene) {
        mainScene->paint(0.0f);
    }
    if (frameBitmap && pictureBitmap && frameBitmap->width > 2 * PICTURE_BORDER &&
        frameBitmap->height > 2 * PICTURE_BORDER) {
        pictureBitmap->drawingContext().stretchBlt(
            0, 0, pictureBitmap->width, pictureBitmap->height, frameBitmap->drawingContext(),
            PICTURE_BORDER, PICTURE_BORDER, frameBitmap->width - 2 * PICTURE_BORDER,
            frameBitmap->height - 2 * PICTURE_BORDER, ROP_SRCCOPY);
    }
    picturesTaken += 1;
    notePicture();
    host.setRaceScore(host.raceScore() + picturePoints);
    frozen = false;
    if (btnExitRacing) {
        btnExitRacing->visible = true;
    }
    if (txtWrongway) {
        txtWrongway->visible = wrongWay;
    }
    mute(0.4f);
    playSound(this, L"camera", 0);
    if (sceneGUI2D) {
        sceneGUI2D->bkgTexture = pictureFrames[(std::rand() % 300) / 100];
    }
    if (mainScene) {
        mainScene->visible = false;
    }
    if (btnCamera) {
        btnCamera->visible = false;
    }
    hud.setConsoleVisible(false);
    if (grpPitcure) {
        grpPitcure->visible = true;
    }
    wchar_t text[32];
    std::swprintf(text, 32, L"Score:+%d", picturePoints);
    hud.showPrompt(text, HUD_WHITE);
    if (track) {
        track->furniture.markDone();
    }
}

void GameCanvas::closePicture() {
    mute(0.76f);
    playSound(this, L"filmwind", 0);
    pictureTime = 0.0f;
    if (mainScene) {
        mainScene->visible = true;
    }
    if (btnCamera) {
        btnCamera->visible = true;
    }
    hud.setConsoleVisible(true);
    if (grpPitcure) {
        grpPitcure->visible = false;
    }
    if (sceneGUI2D) {
        sceneGUI2D->bkgTexture = nullptr;
    }
    leavePhotoMode();
    hud.showPrompt(nullptr, 0);
}

void GameCanvas::leavePhotoMode() {
    photoMode = false;
    photoAnimal = -1;
    sightedLit = false;
    setCameraButton(cameraDisabled, cameraMask);
    setCameraMode(CAMERA_CHASE);
    if (racer && racer->node) {
        racer->node->visible = true;
    }
    chase.placeBehind(15.0f);
}

bool GameCanvas::targetInViewNow() {
    PlacedObject* target = track ? track->furniture.target() : nullptr;
    if (!target || !target->node || !target->visible() || !mainScene) {
        return false;
    }
    Projection projection;
    if (!mainScene->projectNode(*target->node, projection)) {
        return false;
    }
    const bool flying = target->flying();
    const int depthAt = flying ? 0 : mainScene->depthAt(projection.screenX, projection.screenY);
    if (!targetInView(projection.screenX, projection.screenY, projection.depth, width, height,
                      flying, depthAt)) {
        return false;
    }
    targetX = projection.screenX;
    targetY = projection.screenY;
    return true;
}

void GameCanvas::refreshCameraButton() {
    const bool inView = targetInViewNow();
    targetLit = inView && !photoMode;
    if (!photoMode) {
        setCameraButton(inView ? cameraImage : cameraDisabled, cameraMask);
    }
}

void GameCanvas::cameraPressed() {
    if (!photoMode && !targetInViewNow()) {
        // The target went out of view since the button was last lit: no photo mode, no picture.
        setCameraButton(cameraDisabled, cameraMask);
        targetLit = false;
        return;
    }
    cameraCommand();
}

void GameCanvas::sighting() {
    const bool inView = targetInViewNow();
    if (inView && !photoMode) {
        const AnimalKind* kind = track->furniture.targetKind();
        const std::wstring text = sightingText(kind ? kind->displayName : std::wstring());
        hud.showPrompt(text.c_str(), track->furniture.target()->flying() ? HUD_YELLOW : HUD_WHITE);
    }
    if (inView) {
        // The bell rings when the animal comes into view on the 2-s rhythm, as it did when the
        // button itself changed only here.
        if (!sightedLit) {
            mute(1.1f);
            playSound(this, L"bell", 0);
        }
    } else {
        hud.showPrompt(nullptr, 0);
        if (photoMode) {
            leavePhotoMode(); // the animal is gone
        }
    }
    if (!photoMode) {
        sightedLit = inView;
        setCameraButton(inView ? cameraImage : cameraDisabled, cameraMask);
    }
}

} // namespace qn
