// The race's side of photo mode: the camera button, the overlays and the picture on show.
#include <cstdlib>

#include "engine/scene/group2d.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene3d.h"
#include "engine/scene/sprite.h"
#include "engine/texture/texture.h"
#include "platform/draw/drawing_context.h"
#include "race/canvas/game_canvas.h"
#include "race/canvas/race_host.h"
#include "race/kayak/racer.h"

namespace qn {

namespace {

// Carries out what photo mode asks of the race: the camera button's look, the switch between
// aiming and chasing, and the steps of a picture. framePicture freezes the race and copies the
// frame, keepPicture adds the points and lifts the freeze, and showPicture swaps the main scene
// for the picture page. The frame hooks test the frozen flag and the main scene's visibility to
// hold motion and clock.
constexpr int PICTURE_BORDER = 16;

} // namespace

bool GameCanvas::pictureShown() const {
    return grpPitcure && grpPitcure->visible;
}

void GameCanvas::cameraCommand() {
    photo.command(pictureShown());
}

void GameCanvas::cameraPressed() {
    photo.pressed(pictureShown());
}

bool GameCanvas::cameraButtonDisabled() const {
    // The texture itself is the state, so cameraDisabled must stay reserved for the disabled look.
    // A missing button counts as disabled.
    return !btnCamera || btnCamera->texture == cameraDisabled;
}

void GameCanvas::setCameraButton(CameraButtonLook look) {
    if (!btnCamera) {
        return;
    }
    switch (look) {
    case CameraButtonLook::Disabled:
        btnCamera->texture = cameraDisabled;
        btnCamera->mask = cameraMask;
        break;
    case CameraButtonLook::Lit:
        btnCamera->texture = cameraImage;
        btnCamera->mask = cameraMask;
        break;
    case CameraButtonLook::Photo:
        btnCamera->texture = cameraBtn;
        btnCamera->mask = cameraBtnMask;
        break;
    }
}

void GameCanvas::showPrompt(const wchar_t* text, uint32_t colour) {
    hud.showPrompt(text, colour);
}

void GameCanvas::cue(float muteSeconds, const wchar_t* sound) {
    mute(muteSeconds);
    playSound(this, sound, 0);
}

void GameCanvas::aimCamera() {
    cameraMode = CAMERA_AIM;
    if (racer && racer->node) {
        // chaseAgain has to undo this, or the kayak stays hidden after photo mode.
        racer->node->visible = false;
    }
}

void GameCanvas::chaseAgain() {
    setCameraMode(CAMERA_CHASE);
    if (racer && racer->node) {
        racer->node->visible = true;
    }
    chase.placeBehind(15.0f);
}

void GameCanvas::framePicture() {
    frozen = true;
    if (btnCamera) {
        btnCamera->visible = false;
    }
    hud.setConsoleVisible(false);
    hideButton(btnExitRacing);
    if (txtWrongway) {
        txtWrongway->visible = false;
    }
    // Sky and main scene once more into the frame.
    if (track && frameBitmap && camera) {
        track->drawSky(*frameBitmap, camera->eye(), camera->lookAt());
    }
    if (mainScene) {
        mainScene->paint(0.0f);
    }
    // The size test keeps the source rectangle from being empty or negative once both borders are
    // cut: a 640 x 480 frame gives 608 x 448, stretched to fill the picture.
    if (frameBitmap && pictureBitmap && frameBitmap->width > 2 * PICTURE_BORDER &&
        frameBitmap->height > 2 * PICTURE_BORDER) {
        pictureBitmap->drawingContext().stretchBlt(
            0, 0, pictureBitmap->width, pictureBitmap->height, frameBitmap->drawingContext(),
            PICTURE_BORDER, PICTURE_BORDER, frameBitmap->width - 2 * PICTURE_BORDER,
            frameBitmap->height - 2 * PICTURE_BORDER, ROP_SRCCOPY);
    }
}

void GameCanvas::keepPicture(int points) {
    notePicture();
    host.setRaceScore(host.raceScore() + points);
    frozen = false;
    if (btnExitRacing) {
        btnExitRacing->visible = true;
    }
    if (txtWrongway) {
        txtWrongway->visible = wrongWay;
    }
}

void GameCanvas::showPicture(bool shown) {
    if (shown && sceneGUI2D) {
        // Maps 0 to 299 onto frame 0, 1 or 2, so 257 gives 2.
        sceneGUI2D->bkgTexture = pictureFrame((std::rand() % 300) / 100);
    }
    if (!shown && sceneGUI2D) {
        sceneGUI2D->bkgTexture = nullptr;
    }
    if (mainScene) {
        // This flag makes update and afterDraw stand still, and turns the exit button into one
        // that closes the picture.
        mainScene->visible = !shown;
    }
    if (btnCamera) {
        btnCamera->visible = !shown;
    }
    hud.setConsoleVisible(!shown);
    if (grpPitcure) {
        grpPitcure->visible = shown;
    }
}

} // namespace qn
