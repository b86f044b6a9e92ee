// The race's frame hooks, key commands and buttons.
#include "race/canvas/game_canvas.h"

#include <algorithm>
#include <cstdio>

#include "engine/layout/layout_scale.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene3d.h"
#include "engine/scene/sprite.h"
#include "platform/display/game_display.h"
#include "platform/system/message_box.h"
#include "race/canvas/race_host.h"
#include "race/hud/console_line.h"
#include "race/hud/river_map.h"
#include "race/hud/target_arrow.h"
#include "race/hud/viewfinder.h"
#include "race/kayak/racer.h"

namespace qn {

// Runs a frame of the race in two halves: update moves the river, kayak and camera, and afterDraw
// advances the clock, paints the overlays and judges the results. Both do nothing unless running
// is set, and a hidden main scene or the frozen flag holds motion and clock while a picture is
// taken or shown. onFrameRate does the work that need not happen every frame. Keys and clicks on
// the camera button meet in cameraPressed, and the race ends through endRace, where raceEnded
// guards the call to the host.
void GameCanvas::update(float dt) {
    if (!running) {
        return;
    }
    if (racer) {
        racer->playerInput(getKeyState(), dt);
    }
    keyCommands();
    if (!running) {
        return; // a key command ended the race
    }
    const bool still = !mainScene || !mainScene->visible || frozen;
    if (!still && track && racer) {
        // Filled in before racer->update, so the river window is set for the place the kayak moves
        // from in this frame.
        WindowViewer viewer;
        viewer.section = racer->section;
        viewer.currentPoint = racer->currentPoint;
        viewer.nextPoint = racer->nextPoint;
        if (camera) {
            viewer.eye = camera->eye();
            viewer.target = camera->lookAt();
        }
        track->updateWindow(viewer);
        if (photo.active()) {
            track->furniture.holdTarget(photo.animal());
        }
        track->animateWater(dt, wrongWay, host.raceSeconds());
        racer->update(dt);
        if (photo.active()) {
            photo.step(dt);
        } else {
            chase.step(dt);
        }
        if (camera) {
            camera->updateFollow(dt);
        }
        drawConsole();
        checkUnmute();
    }
    // Outside the still test, so a frozen frame gets its sky too. In a moving frame it comes after
    // updateFollow and so matches the camera's new place.
    if (track && frameBitmap && camera) {
        track->drawSky(*frameBitmap, camera->eye(), camera->lookAt());
    }
}

void GameCanvas::afterDraw(float dt) {
    if (!running) {
        return;
    }
    // Past the finish line the clock stops at once.
    if (racer && track && racer->section > track->markers[MARKER_COUNT - 1]) {
        // Stopping ahead of the clock step below leaves out the crossing frame's dt: at 62.50 s
        // with dt 0.04 the finish time stays 62.50. resultsStep takes the stopped timer as the
        // finish.
        timerRunning = false;
    }
    if (mainScene && mainScene->visible && !frozen) {
        if (timerRunning) {
            host.setRaceSeconds(host.raceSeconds() + dt);
        }
        if (track) {
            track->restoreWater();
        }
        photo.refreshButton();
        Bitmap* back = backBufferBitmap();
        if (back) {
            if (photo.active()) {
                drawViewfinder(back->drawingContext(), width, height, widePen, thinPen);
            } else if (riverMap) {
                riverMap->draw(*back);
            }
            if (photo.targetLit()) {
                const int length = scaleInt(12);
                drawTargetArrow(
                    back->drawingContext(),
                    targetArrow(width, height, photo.targetX(), photo.targetY(), length), length,
                    scaleInt(2));
            }
        }
        drawFrameRate();
        // Comes before resultsStep, so that a prompt raised there is not charged with this frame's
        // dt.
        hud.fadePrompt(dt);
        resultsStep(dt);
    }
    // The hold grows in resultsStep, so a frozen frame pauses it; at dt 0.04 it takes about 50
    // moving frames to reach 2 seconds.
    if (finishShown()) {
        endRace(host.exerciseRun() ? RACE_END_EXERCISE : RACE_END_FINISHED);
    }
}

void GameCanvas::onFrameRate(float periodSeconds) {
    (void)periodSeconds;
    if (!running) {
        return;
    }
    if (mainScene && !mainScene->visible) {
        // With the main scene hidden, photo mode is told once per rate measurement, not per frame,
        // that the picture is still on show.
        photo.pictureShownLonger();
        return;
    }
    if (showFps) {
        fpsRate = frameTimer().measuredRateExact;
        fpsSum += fpsRate;
        fpsCount += 1;
    }
    if (btnExitRacing) {
        btnExitRacing->visible = true;
    }
    if (txtWrongway) {
        txtWrongway->visible = wrongWay;
    }
    photo.sighting();
}

void GameCanvas::drawFrameRate() {
    // Drawn every frame: once per measurement it would show for a single frame.
    if (!showFps || fpsCount == 0) {
        return;
    }
    if (Bitmap* back = backBufferBitmap()) {
        wchar_t text[32];
        std::swprintf(text, 32, L"%2.1f", static_cast<double>(fpsRate));
        DrawingContext& context = back->drawingContext();
        const uint32_t previous = context.setTextColour(HUD_WHITE);
        context.setBackgroundMode(BackgroundMode::Transparent);
        context.drawText(28, 2, text);
        context.setTextColour(previous);
    }
}

void GameCanvas::setCameraMode(int mode) {
    cameraMode = mode;
    if (mode == CAMERA_CHASE) {
        chase.follow(); // aiming at an animal is set up by the photo mode
    }
}

int GameCanvas::consoleRoom() const {
    const int columns = hud.consoleColumns();
    if (!btnExitRacing || !btnExitRacing->visible || width <= 0) {
        return columns;
    }
    // The strip spans the middle 96% of the width; its columns left of the exit button.
    const float stripLeft = static_cast<float>(width) * 0.02f;
    const float stripWidth = static_cast<float>(width) * 0.96f;
    // With width 800, 40 columns and the button at x 700, the strip starts at 16 and is 768 wide:
    // 684 * 40 / 768 = 35.6.
    const float room = (static_cast<float>(btnExitRacing->x) - stripLeft) *
                       static_cast<float>(columns) / stripWidth;
    // The cast drops a partly covered column, 35.6 to 35; the clamp catches a button left of the
    // strip or past its end.
    return std::clamp(static_cast<int>(room), 0, columns);
}

void GameCanvas::drawConsole() {
    ConsoleState state;
    state.photoMode = photo.active();
    state.raceScore = host.raceScore();
    state.picturesTaken = photo.picturesTaken();
    state.raceSeconds = host.raceSeconds();
    state.photoPoints = photo.photoPoints();
    state.quality = photo.quality();
    hud.drawConsole(state, consoleRoom());
}

// Timed on the race clock, not real time: afterDraw holds that clock in a frozen frame, so a mute
// can outlast its seconds.
void GameCanvas::mute(float seconds) {
    envSound.mute(seconds, host.raceSeconds());
}

void GameCanvas::checkUnmute() {
    envSound.checkUnmute(host.raceSeconds());
}

// Sum over count, so 29, 30 and 31 give 30. The -1 stands for no figure, also when rates were
// measured and the display was then switched off.
float GameCanvas::averageFrameRate() const {
    return showFps && fpsCount > 0 ? fpsSum / static_cast<float>(fpsCount) : -1.0f;
}

void GameCanvas::endRace(int endKind) {
    // Once: the race end redraws the screen, which runs a frame of this race again.
    if (raceEnded) {
        return;
    }
    // Must be set before the host call, which can come back here through the nested frame.
    raceEnded = true;
    host.raceEnd(endKind);
}

void GameCanvas::keyCommands() {
    const int k = takeLastKeyUp();
    if (k == 0) {
        return;
    }
    const GameDisplay& display = gameDisplay();
    const bool hardwareCamera = display.inputOpen() && (k == display.keyList().buttons.a ||
                                                        k == display.keyList().buttons.start);
    if (k == VK_RETURN || k == VK_ACTION || hardwareCamera) {
        // While a picture is on show the key must reach photo mode even if the button looks
        // disabled; it is swallowed only when the button is disabled and no picture shows.
        const bool pictureHidden = !grpPitcure || !grpPitcure->visible;
        if (!(cameraButtonDisabled() && pictureHidden)) {
            cameraPressed();
        }
    } else if (k == VK_TAB) {
        showFps = !showFps;
        // Free-running while the rate shows, so that the measured rate is the true one.
        frameTimer().mode = showFps ? FrameTimer::MODE_FREE : FrameTimer::MODE_FIXED;
    }
}

void GameCanvas::mouse(Window& window, unsigned message, unsigned buttonState, std::uint16_t x,
                       std::uint16_t y) {
    (void)window;
    (void)buttonState;
    (void)x;
    (void)y;
    if (message != WM_LBUTTONUP) {
        return;
    }
    if (Sprite* pressed = getPressedComponent()) {
        buttonReleased(pressed->name);
    }
}

void GameCanvas::hideButton(Sprite* button) {
    if (button) {
        button->visible = false;
        // A hidden button left as the pressed component could still receive a release, since mouse
        // passes on its name without asking whether it is visible.
        if (getPressedComponent() == button) {
            setPressedComponent(nullptr);
        }
    }
}

void GameCanvas::buttonReleased(const std::wstring& componentName) {
    if (!running) {
        return;
    }
    if (componentName == L"btnCamera") {
        if (!cameraButtonDisabled()) {
            cameraPressed();
        }
    } else if (componentName == L"btnExitRacing") {
        // The exit button steps back one level at a time: out of the picture on show, then out of
        // photo mode, and only then out of the race.
        if (mainScene && !mainScene->visible) {
            photo.closePicture();
            hideButton(btnExitRacing);
        } else if (photo.active()) {
            photo.leave();
            if (track) {
                track->furniture.markDone();
            }
            hideButton(btnExitRacing);
        } else if (messageBox(L"Leave the race?", L"Race", MB_YESNO | MB_ICONQUESTION) == ID_YES) {
            // Asked first: a stray tap in the corner must not throw the race away.
            endRace(RACE_END_ABORTED);
        }
    } else if (componentName == L"fpsButton") {
        // Through the queue, as a released Tab key.
        postMessage(this, WM_KEYUP, VK_TAB, 0);
    }
}

} // namespace qn
