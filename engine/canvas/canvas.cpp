// The canvas: scenes, caches, template table and the frame cycle.
#include "engine/canvas/canvas.h"

#include <algorithm>

#include "engine/canvas/fade_transition.h"
#include "engine/font/bitmap_font.h"
#include "engine/input/stylus_pad.h"
#include "engine/layout/layout_scale.h"
#include "engine/scene/render3d_backend.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene3d_backend.h"
#include "engine/scene/sprite.h"
#include "engine/templates/template_loader.h"
#include "engine/texture/texture.h"
#include "platform/core/wide_string.h"
#include "platform/display/game_display.h"
#include "platform/draw/drawing_context.h"
#include "platform/sound/wave_sound.h"
#include "platform/system/message_box.h"
#include "platform/system/system.h"
#include "render3d/math/engine_math.h"

namespace qn {

Canvas::Canvas(const std::wstring& title, bool buffered)
    : Window(title, 0, buffered), frameListener_(*this),
      textures_(std::make_unique<TextureCache>()) {
    setClassName(L"CANVAS");
    setStyle(WS_CHILD | WS_VISIBLE);
    setExStyle(0);
    if (buffered) {
        setHollowBackground(true);
    }
    initEngineMath(getTickCount());
    // The idle handler is remembered once, at construction. Stopping the canvas puts this one
    // back, not whichever was installed just before the start.
    previousIdleHandler_ = getIdleHandler();
    backend_ = makeRender3DBackend();
}

Canvas::~Canvas() {
    // The window goes first, so that its destroy slots still reach this canvas.
    destroyWindow();
    // The tear-down can run a second time here if destroying the window already led to
    // onDestroyed, so its steps have to tolerate being repeated.
    tearDown();
}

void Canvas::FrameListener::idle(const Message& message, Window* mainWindow) {
    (void)message;
    (void)mainWindow;
    canvas_.idle();
}

// One turn of the idle loop is one whole frame. The stylus pad is drawn after the scenes so that
// they do not paint over it, and before the picture is presented.
void Canvas::idle() {
    runFrame();
    if (stylusPad_ && stylusPad_->active && logical_) {
        stylusPad_->draw(*logical_);
    }
    present(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Frame cycle

void Canvas::setRunning(bool on) {
    running_ = on;
    if (on) {
        setIdleHandler(&frameListener_);
        // The timer is reset at every start, before the first tick of the new run.
        timer_.reset();
    } else {
        setIdleHandler(previousIdleHandler_);
    }
}

// The tick comes first because update, the scenes and afterDraw all work with the frame time it
// yields. This also overwrites the -1 that a static redraw leaves in frameSeconds_.
void Canvas::runFrame() {
    newRateMeasured_ = timer_.tick();
    frameSeconds_ = timer_.frameTime;
    update(frameSeconds_);
    drawScenes();
    afterDraw(frameSeconds_);
    if (newRateMeasured_) {
        // The period is converted from milliseconds to seconds: 1000 becomes 1.0. The call is made
        // only in frames where the tick reported a new measurement.
        onFrameRate(static_cast<float>(timer_.measurementPeriod) * 0.001f);
    }
}

void Canvas::drawScenes() {
    // A negative frame time marks a redraw without advancing time; draw sets it to -1.
    bool staticRedraw = frameSeconds_ < 0;
    // During a static redraw of a running canvas the unbuffered scenes are left out, since the
    // next idle frame paints them anyway. They are painted when the canvas is stopped or the
    // stylus pad is active.
    bool skipLive = running_ && staticRedraw && !(stylusPad_ && stylusPad_->active);
    for (const auto& scene : scenes_) {
        ScenePainter* painter = scene->painter();
        if (!scene->visible || !painter || !painter->hasView()) {
            continue;
        }
        if (scene->buffered) {
            // A buffer that does not exist yet is rendered on first use as well.
            if (staticRedraw || !scene->ownBuffer()) {
                scene->renderBuffer(true);
            }
            // The buffer is fetched again because renderBuffer may just have created it, and it
            // can still be null.
            Bitmap* buffer = scene->ownBuffer();
            if (buffer && logical_ && !logical_->empty()) {
                // Source and target use the same position, so a scene's buffer is addressed in
                // canvas coordinates and not from its own corner.
                copyRect(*logical_, *buffer, scene->x, scene->y, scene->x, scene->y, scene->width,
                         scene->height, scene->transparentColor);
            }
        } else if (!skipLive) {
            scene->paint(frameSeconds_);
        }
    }
}

// An unforced draw of a running canvas is a full frame, including update. A forced draw, or any
// draw while stopped, only repaints the scenes.
void Canvas::draw(bool force) {
    if (running_ && !force) {
        runFrame();
    } else {
        frameSeconds_ = -1.0f;
        drawScenes();
    }
}

void Canvas::redrawNow() {
    draw(true);
    // A running canvas leaves the pad and the presenting to its next idle call. A stopped one gets
    // no such call, so both are done here.
    if (!running_) {
        if (stylusPad_ && stylusPad_->active && logical_) {
            stylusPad_->draw(*logical_);
        }
        present(nullptr);
    }
}

void Canvas::onPaint(const PaintArea* area) {
    (void)area;
    draw(false);
}

void Canvas::playTransition(Transition& transition, bool reverse, bool redraw) {
    transition.run(*this, reverse, redraw);
}

// ---------------------------------------------------------------------------------------------
// Back buffer

void Canvas::renewBackBuffer() {
    int w = clientWidth();
    int h = clientHeight();
    bool rotated = getOrientation() != 0;
    // Rotated orientations swap the sides of the picture the scenes draw into: a 240 x 320 client
    // area gets a 320 x 240 logical bitmap and a 240 x 320 physical one to hold the turned copy.
    logical_ = createBitmap(rotated ? h : w, rotated ? w : h, true);
    physical_ = rotated ? createBitmap(w, h, true) : nullptr;
    if (!logical_->empty()) {
        DrawingContext& dc = logical_->drawingContext();
        dc.setBackgroundMode(BackgroundMode::Transparent);
        dc.setTextColour(0xFFFFFF);
        setDrawingContext(&dc);
    } else {
        // The window's drawing context belongs to the logical bitmap, so it is replaced with every
        // new bitmap and cleared when that one is empty.
        setDrawingContext(nullptr);
    }
    screenOrigin_ = screenOrigin();
    // Scenes keep drawing into the new picture.
    for (const auto& scene : scenes_) {
        // Buffers are dropped and views attached anew because each view carries a plain pointer to
        // the logical bitmap, which has just been replaced.
        scene->discardBuffer();
        attachView(*scene);
    }
}

void Canvas::presentBackBuffer(const Rect* area) {
    if (!logical_ || logical_->empty()) {
        return;
    }
    int orientation = getOrientation();
    GameDisplay& display = gameDisplay();
    // An open game display takes over the whole job, including area and orientation, and the
    // window is not drawn to.
    if (display.displayOpen()) {
        display.presentToDisplay(*logical_, screenOrigin_.x, screenOrigin_.y, area, orientation);
        return;
    }
    DrawingContext* windowDc = windowDrawingContext();
    if (!windowDc) {
        return;
    }
    Bitmap* source = logical_.get();
    if (orientation != 0 && physical_ && !physical_->empty()) {
        // The whole picture is turned even when only an area is asked for; the area merely limits
        // what is then copied to the window.
        rotateInto(*physical_, *logical_, orientation == 2);
        source = physical_.get();
    }
    if (!area) {
        blitToDevice(*source, *windowDc, 0, 0, ROP_SRCCOPY, 0, 0);
        return;
    }
    // The area is given in logical coordinates, so it is clipped to the logical bitmap before
    // being turned.
    Rect r = *area;
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, logical_->width);
    r.bottom = std::min(r.bottom, logical_->height);
    int x = r.left, y = r.top, w = r.right - r.left, h = r.bottom - r.top;
    // For a 320 x 240 logical picture, the area from (10, 20) to (110, 50) becomes x = 20, y = 320
    // - 110 = 210, 30 wide and 100 high. With orientation 2 it becomes x = 240 - 50 = 190, y = 10
    // in the same size.
    if (orientation == 1) {
        x = r.top;
        y = source->height - r.right;
        w = r.bottom - r.top;
        h = r.right - r.left;
    } else if (orientation == 2) {
        x = source->width - r.bottom;
        y = r.left;
        w = r.bottom - r.top;
        h = r.right - r.left;
    }
    // An area entirely outside the picture comes out of the clipping with no width or height and
    // is not copied.
    if (w > 0 && h > 0) {
        windowDc->bitBlt(x, y, w, h, source->drawingContext(), x, y, ROP_SRCCOPY);
    }
}

// ---------------------------------------------------------------------------------------------
// Scenes

void Canvas::attachView(Scene& scene) {
    ScenePainter* painter = scene.painter();
    // Scenes of kind SCENE_AWT get no view of the back buffer, nor does a scene without a painter
    // or a canvas whose bitmap is absent or empty.
    if (scene.kind == SCENE_AWT || !painter || !logical_ || logical_->empty()) {
        return;
    }
    SceneView view;
    view.x = scene.x;
    view.y = scene.y;
    view.width = scene.width;
    view.height = scene.height;
    view.bitmap = logical_.get();
    logical_->drawingContext().setBackgroundMode(BackgroundMode::Transparent);
    painter->attachView(view);
}

void Canvas::addScene(const std::wstring& name, std::unique_ptr<Scene> scene) {
    if (!scene) {
        return;
    }
    for (const auto& existing : scenes_) {
        if (existing.get() == scene.get()) {
            return;
        }
    }
    // The name is cut to SCENE_NAME_MAX, and findScene compares with this stored form, so a longer
    // name has to be looked up in its shortened form.
    scene->name = name.substr(0, SCENE_NAME_MAX);
    scene->canvas = this;
    attachView(*scene);
    // The reference is taken before the pointer is moved into the list. onAdded runs last, so the
    // scene already has its canvas and view and can be found through findScene.
    Scene& added = *scene;
    scenes_.push_back(std::move(scene));
    added.onAdded();
}

void Canvas::removeAllScenes() {
    pressedComponent_ = nullptr; // it lives in one of the scenes
    // Every scene is notified before the first is destroyed, so the others still exist during each
    // onRemoving call.
    for (const auto& scene : scenes_) {
        scene->onRemoving();
    }
    scenes_.clear();
}

Scene* Canvas::findScene(const std::wstring& name) const {
    for (const auto& scene : scenes_) {
        if (scene->name == name) {
            return scene.get();
        }
    }
    return nullptr;
}

// Scenes are searched in the order they were added, so with duplicate node names the earliest
// scene wins. findSceneOfNode walks in the same order and names the matching scene.
Node* Canvas::findNode(const std::wstring& name) const {
    for (const auto& scene : scenes_) {
        if (Node* node = scene->findNode(name)) {
            return node;
        }
    }
    return nullptr;
}

Scene* Canvas::findSceneOfNode(const std::wstring& nodeName) const {
    for (const auto& scene : scenes_) {
        if (scene->findNode(nodeName)) {
            return scene.get();
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Sounds and fonts

void Canvas::playSound(Window* notify, const std::wstring& entryName, int mode) {
    WaveSound* sound = getSound(entryName);
    if (!sound) {
        messageBox(formatWide(L"Can not find the wave sound file: %ls.", entryName.c_str()),
                   L"Error", MB_OK | MB_ICONERROR);
        return;
    }
    // Mode 0 silences everything first, mode 1 gives way to any sound already playing, and other
    // values mix the new sound with the rest.
    if (mode == 0) {
        sounds_.stopAll();
    } else if (mode == 1 && sounds_.anyPlaying()) {
        return;
    }
    // A sound that is still playing is not started again.
    if (sound->state() != WaveSound::PLAYING) {
        sound->playOnce(notify);
    }
}

WaveSound* Canvas::getSound(const std::wstring& entryName) const {
    auto it = waveSounds_.find(entryName);
    return it == waveSounds_.end() ? nullptr : it->second;
}

BitmapFont* Canvas::getBitmapFont(const std::wstring& entryName) const {
    auto it = bitmapFonts_.find(entryName);
    return it == bitmapFonts_.end() ? nullptr : it->second.get();
}

// ---------------------------------------------------------------------------------------------
// Templates

bool Canvas::loadTemplate(const std::wstring& folder, const std::wstring& fileName, bool replace) {
    TemplateLoader loader(*this);
    return loader.load(folder, fileName, replace);
}

bool Canvas::saveTemplate() {
    if (properties_.save()) {
        return true;
    }
    // A failed save is split into two causes, so that the user learns whether an overlong line or
    // the storage is the obstacle. Both return false.
    if (properties_.lostText()) {
        messageBox(formatWide(L"Can not update the template file: %ls%ls.\nA line of it is too "
                              L"long to be kept. All changes will be ignored.",
                              templateFolder_.c_str(), templateName_.c_str()),
                   L"Warning", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    messageBox(formatWide(L"Can not update the template file: %ls%ls.\nThe file is read-only or "
                          L"the storage media is not available. All changes will be ignored.",
                          templateFolder_.c_str(), templateName_.c_str()),
               L"Warning", MB_OK | MB_ICONEXCLAMATION);
    return false;
}

int Canvas::getSelectedIndex(const std::wstring& groupKey) {
    std::optional<std::wstring> selected = properties_.getValue(groupKey, L"selected");
    // A group without a stored selection yields 0, the same as one whose first entry is selected.
    return selected ? parseDecimalInt(*selected) : 0;
}

void Canvas::writeStatus(const Sprite& sprite) {
    // The status goes into properties_, the store that saveTemplate saves.
    properties_.setItem(sprite.name, L"status", std::to_wstring(sprite.status));
}

// ---------------------------------------------------------------------------------------------
// Activation and tear-down

void Canvas::onActivateApp(bool active) {
    GameDisplay& display = gameDisplay();
    if (display.displayOpen() || display.inputOpen()) {
        if (active) {
            display.resume();
        } else {
            display.suspend();
        }
    }
    if (active) {
        focus();
        // Only a canvas that the deactivation itself stopped is started again; one that was
        // already stopped stays so.
        if (pausedByDeactivation_) {
            setRunning(true);
            pausedByDeactivation_ = false;
        }
        sounds_.resumeAll();
    } else {
        if (running_) {
            setRunning(false);
            pausedByDeactivation_ = true;
        }
        sounds_.pauseAll();
    }
}

void Canvas::onDestroyed() {
    tearDown();
}

void Canvas::tearDown() {
    // Stopping comes first, because it takes frameListener_, a member of this canvas, out of the
    // idle handler before the content goes.
    if (running_) {
        setRunning(false);
    }
    stylusPad_.reset();
    releaseContent();
}

void Canvas::releaseContent() {
    textures_->clear();
    // The backend can be null, since setScene3DBackend accepts whatever pointer it is given.
    if (backend_) {
        backend_->clearModels();
    }
    sounds_.clear();
    properties_.clear();
    loadedEntries_.clear();
    waveSounds_.clear();
    removeAllScenes();
    // Fonts go after the scenes whose sprites point at them.
    bitmapFonts_.clear();
    replacedFonts_.clear();
}

// ---------------------------------------------------------------------------------------------
// Input set-up

void Canvas::enableStylusPad(int penWidth, int radius, int directionsMode) {
    // The radius is scaled to the layout, whereas the pen width is passed on as given. A pad that
    // already exists is replaced.
    stylusPad_ = std::make_unique<StylusPad>(this, penWidth, scaleInt(radius), directionsMode);
}

void Canvas::disableStylusPad() {
    stylusPad_.reset();
}

HardwareButtonCodes Canvas::hardwareButtons() const {
    GameDisplay& display = gameDisplay();
    HardwareButtonCodes codes;
    // While the display's input is closed, the codes keep the defaults of HardwareButtonCodes.
    if (display.inputOpen()) {
        codes.a = display.buttonCode(GameButton::A);
        codes.b = display.buttonCode(GameButton::B);
        codes.c = display.buttonCode(GameButton::C);
        codes.start = display.buttonCode(GameButton::Start);
    }
    return codes;
}

ModelCache* Canvas::getModelCache() {
    return backend_ ? backend_->modelCache() : nullptr;
}

void Canvas::setScene3DBackend(std::unique_ptr<Scene3DBackend> backend) {
    backend_ = std::move(backend);
}

} // namespace qn
