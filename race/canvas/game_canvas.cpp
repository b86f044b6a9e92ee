// The race canvas: construction, set-up of the whole race, and its tear-down.
#include "race/canvas/game_canvas.h"

#include <cstdio>
#include <cwchar>

#include "engine/layout/layout_scale.h"
#include "engine/scene/camera.h"
#include "engine/scene/group2d.h"
#include "engine/scene/model_node.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene3d.h"
#include "engine/scene/scene3d_backend.h"
#include "engine/scene/sprite.h"
#include "engine/templates/template_loader.h"
#include "engine/texture/texture.h"
#include "platform/core/path.h"
#include "platform/display/game_display.h"
#include "platform/system/message_box.h"
#include "platform/system/system.h"
#include "race/canvas/progress_display.h"
#include "race/canvas/race_host.h"
#include "race/hud/console_line.h"
#include "race/hud/river_map.h"
#include "race/kayak/racer.h"
#include "render3d/grid/triangle_grid.h"
#include "render3d/model/model_cache.h"
#include "render3d/model/texture_map.h"

namespace qn {

namespace {

constexpr uint32_t RACE_BAR_COLOUR = 0xE67832; // (230, 120, 50)

// A settings index the race understands (0..2), else 0.
int settingIndex(Properties& settings, const wchar_t* key) {
    // A value outside the range, such as 3 or -1, becomes 0 and is not clamped to the nearest end.
    // raceWindowRect relies on this bound: at 2 the window still keeps about half the area.
    const int value = settings.getInt(key, L"selected", 0);
    return value >= 0 && value <= 2 ? value : 0;
}

} // namespace

// The device switches count any status other than 0 as on, while the two group choices pass
// through settingIndex, so later code can use them without checking again.
RaceSettings readRaceSettings(Properties& settings) {
    RaceSettings out;
    out.gameDisplay = settings.getInt(L"chkGAPIVideo", L"status", 0) != 0;
    out.gameInput = settings.getInt(L"chkGAPIButton", L"status", 0) != 0;
    // The group's index is the orientation itself: 0 upright, 1 and 2 the quarter turns.
    out.orientation = settingIndex(settings, L"orientation");
    out.windowSize = settingIndex(settings, L"windowSize");
    return out;
}

// Each step of windowSize takes an eighth of the area off every side, keeping the window centred.
// A 640 by 480 area gives insets of 80 and 60 at size 1, so 480 by 360, and 320 by 240 at size 2.
// The shift drops the remainder before the multiplication: a width of 100 at size 2 loses 24 on
// each side and leaves 52.
Rect raceWindowRect(int originX, int originY, int clientWidth, int clientHeight, int windowSize) {
    const int insetX = (clientWidth >> 3) * windowSize;
    const int insetY = (clientHeight >> 3) * windowSize;
    return {originX + insetX, originY + insetY, originX + clientWidth - insetX,
            originY + clientHeight - insetY};
}

// The canvas listens to its own loading progress from here on. The listener is taken off again in
// startRace, or in setUpRace when the river fails.
GameCanvas::GameCanvas(RaceHost& raceHost) : Canvas(L"gameCanvas", true), host(raceHost) {
    resourcesFolder = programFolder() + L"..\\resources\\";
    normalizePath(resourcesFolder);
    setMouseListener(this);
    setProgressListener(this);
    setProgressBarColour(RACE_BAR_COLOUR);
}

// The window goes while this is still a GameCanvas, so that onDestroy of this class can run; from
// the base destructor the override would no longer be reached. The second step covers a race that
// never started: onDestroy closes the devices only while running is set, but applySettings opens
// them much earlier.
GameCanvas::~GameCanvas() {
    destroyWindow();
    closeServices();
}

void GameCanvas::onCreate() {
    Canvas::onCreate();
    FrameTimer& timer = frameTimer();
    timer.mode = FrameTimer::MODE_FIXED;
    timer.targetFrameRate = 8;
    timer.measurementPeriod = 2000;
    showFps = false;
    fpsSum = 0.0f;
    fpsCount = 0;
}

// The template's name is dropped; loading a template and building the river report to the same
// bar.
void GameCanvas::progress(const std::wstring& text, const std::wstring& templateName, int percent) {
    (void)templateName;
    showProgress(*this, text, percent);
}

void GameCanvas::trackProgress(const std::wstring& label, int percent) {
    showProgress(*this, label, percent);
}

// Both indices are checked before the casts to size_t, where a negative one would turn into a huge
// number. An empty list refuses every index, since 0 is already not below its size. The names are
// stored before setUpRace because generateRiver reads the course and createKayak the vehicle.
RaceSetUpResult GameCanvas::setUp(const std::vector<std::wstring>& vehicleNames,
                                  const std::vector<std::wstring>& courseNames, int vehicleIndex,
                                  int courseIndex, bool isMan) {
    wchar_t text[96];
    // A page text can name any index: one outside the lists ends the race before it starts.
    if (vehicleIndex < 0 || vehicleIndex >= static_cast<int>(vehicleNames.size())) {
        std::swprintf(text, 96, L"Vehicle index %d is not in the vehicle list.", vehicleIndex);
        messageBox(text, L"Error", MB_OK | MB_ICONEXCLAMATION);
        return RaceSetUpResult::BadVehicleIndex;
    }
    if (courseIndex < 0 || courseIndex >= static_cast<int>(courseNames.size())) {
        std::swprintf(text, 96, L"Track index %d is not in the track list.", courseIndex);
        messageBox(text, L"Error", MB_OK | MB_ICONEXCLAMATION);
        return RaceSetUpResult::BadCourseIndex;
    }
    courseName = courseNames[static_cast<size_t>(courseIndex)];
    vehicleName = vehicleNames[static_cast<size_t>(vehicleIndex)];
    return setUpRace(isMan);
}

// The order matters. The settings give the window its size, and the window gives the width, height
// and layout scale that the pens, text and buttons are laid out with. The template must be loaded
// before its nodes are looked up. The river must stand before the map and the kayak, which keep
// pointers into it, and the camera comes after both because it follows them.
RaceSetUpResult GameCanvas::setUpRace(bool isMan) {
    resetFigures();
    applySettings();
    const Rect client = placeWindow();
    createHudTools();
    loadRaceScreen();
    findRaceNodes();
    loadCameraImages();
    createTextSprites();
    placeButtons();
    // startRace is not reached on this path, so the listener is removed here. running stays unset,
    // which makes onDestroy skip its race tear-down.
    if (!generateRiver()) {
        setProgressListener(nullptr);
        return RaceSetUpResult::BadCourse;
    }
    createMiniMap();
    createKayak(isMan);
    placeKayak();
    if (mainScene) {
        mainScene->prepare(true);
    }
    if (racer) {
        racer->seat(); // after the scene is prepared: the hull's size is known then
    }
    startResults(isMan);
    setUpCamera(client);
    startRace();
    return RaceSetUpResult::Ready;
}

void GameCanvas::resetFigures() {
    host.setRaceScore(0);
    photo.reset();
    flowSpeed = 4.0f;
    wrongWay = false;
}

// The devices opened here are given back by closeServices. An orientation of 0 leaves the canvas's
// present orientation and key rotation untouched.
void GameCanvas::applySettings() {
    Properties settingsFile;
    settingsFile.load(resourcesFolder + L"GUI\\", L"gsetting.properties");
    settings = readRaceSettings(settingsFile);
    gameDisplay().openGameDevices(this, settings.gameDisplay, settings.gameInput);
    if (settings.orientation != 0) {
        setRotateKeys(true);
        setOrientation(settings.orientation);
    }
}

// An empty area from the host falls back to the parent's client area. The result is the whole area
// before the inset, which setUpCamera needs to relate the race's height to it.
Rect GameCanvas::placeWindow() {
    Rect client = host.clientArea();
    if (client.isEmpty() && parent()) {
        client = {0, 0, parent()->clientWidth(), parent()->clientHeight()};
    }
    const Rect placed = raceWindowRect(client.left, client.top, client.width(), client.height(),
                                       settings.windowSize);
    // Refreshing renews the back buffer at the new size.
    move(placed.left, placed.top, placed.width(), placed.height(), true);
    // Turned a quarter, the race is laid out on the turned picture: the back buffer's size.
    const Bitmap* back = backBufferBitmap();
    // Without a usable back buffer the client size stands in. The width also fixes the layout
    // scale below: 320 gives 1, 480 gives 1.5 and 240 gives 0.75.
    width = back && !back->empty() ? back->width : clientWidth();
    height = back && !back->empty() ? back->height : clientHeight();
    // Layout for a 320-unit-wide screen.
    setLayoutScale(static_cast<float>(width) * 0.003125f);
    focus();
    if (parent()) {
        parent()->redraw(true, nullptr);
    }
    return client;
}

// Runs after placeWindow, because the pen widths use the layout scale and the text settings belong
// to the drawing context of the renewed back buffer.
void GameCanvas::createHudTools() {
    turnAcceleration = RACE_TURN_ACCELERATION;
    hud.createFont();
    widePen = createPen(PenStyle::Solid, scaleInt(4), 0);
    thinPen = createPen(PenStyle::Solid, scaleInt(2), 0);
    if (Bitmap* back = backBufferBitmap()) {
        DrawingContext& context = back->drawingContext();
        context.setBackgroundMode(BackgroundMode::Transparent);
        context.setTextColour(HUD_WHITE);
    }
}

void GameCanvas::loadRaceScreen() {
    // The race screen, with the loading page over it. A cut or damaged one would run the race
    // without its HUD and its exit.
    loadTemplateOrShippedCopy(*this, resourcesFolder + L"GUI\\", L"QNCanvas.properties",
                              {L"mainScene", L"sceneGUI", L"btnCamera", L"btnExitRacing",
                               L"sceneMessage", L"sptMessage", L"txtWrongway"});
    // setUpRace carries on loading without returning to its caller, so the page is drawn at once
    // instead of waiting for a later paint.
    showMessage(*this, L"", 14);
    redrawNow();
}

// A node that is absent or of another type leaves a null pointer, which is why the later steps
// test these members before use. The bitmaps picked up here are borrowed from the scene and its
// textures.
void GameCanvas::findRaceNodes() {
    mainScene = dynamic_cast<Scene3D*>(findScene(L"mainScene"));
    sceneGUI2D = findScene(L"sceneGUI2D");
    sceneGUI = findScene(L"sceneGUI");
    if (sceneGUI2D) {
        txtWrongway = sceneGUI2D->findNode(L"txtWrongway");
        grpPitcure = sceneGUI2D->findNode(L"grpPitcure");
    }
    if (auto* sign = dynamic_cast<Group2D*>(txtWrongway)) {
        sign->matrix.setUniformScale(1.0f);
        // A fifth of the height: 48 when the race is 240 high.
        sign->matrix.setTranslation(0.0f, static_cast<float>(height) * 0.2f);
    }
    if (auto* picture = dynamic_cast<Group2D*>(grpPitcure)) {
        picture->matrix.setScale(0.95f, 0.71f);
        if (!picture->materials().empty() && picture->materials().front()->texture) {
            pictureBitmap = picture->materials().front()->texture->bitmap();
        }
    }
    if (mainScene) {
        frameBitmap = mainScene->drawTarget();
    }
}

void GameCanvas::loadCameraImages() {
    const std::wstring guiFolder = resourcesFolder + L"GUI\\";
    TextureCache& textures = getTextureCache();
    cameraDisabled = textures.load(guiFolder, L"camera_disabled.bmp", false, false);
    cameraImage = textures.load(guiFolder, L"camera.bmp", false, false);
    cameraMask = textures.load(guiFolder, L"camera_mask.bmp", false, false);
    cameraBtn = textures.load(guiFolder, L"camerabtn.bmp", false, false);
    cameraBtnMask = textures.load(guiFolder, L"camerabtn_mask.bmp", false, false);
}

// A frame at the screen's size is large and a race may take no picture: each is loaded when it
// is first shown.
Texture* GameCanvas::pictureFrame(int index) {
    // A failed load leaves the entry null, so the caller gets null and the next call tries again.
    // A loaded frame keeps the size it was given the first time. The caller must pass an index
    // that lies within pictureFrames.
    if (pictureFrames[index] == nullptr) {
        wchar_t name[16];
        std::swprintf(name, 16, L"frame%d.jpg", index);
        pictureFrames[index] =
            getTextureCache().load(resourcesFolder + L"GUI\\", name, false, false);
        if (pictureFrames[index]) {
            pictureFrames[index]->resize(width, height, false);
        }
    }
    return pictureFrames[index];
}

void GameCanvas::placeButtons() {
    if (sceneGUI) {
        fpsButton = dynamic_cast<Sprite*>(sceneGUI->findNode(L"fpsButton"));
        btnExitRacing = dynamic_cast<Sprite*>(sceneGUI->findNode(L"btnExitRacing"));
        btnCamera = dynamic_cast<Sprite*>(sceneGUI->findNode(L"btnCamera"));
    }
    if (btnExitRacing) {
        // Flush with the right edge: a button 40 wide on a 320 wide race starts at 280.
        btnExitRacing->x = width - btnExitRacing->width;
        btnExitRacing->y = 0;
    }
    if (btnCamera) {
        btnCamera->x = 0;
        btnCamera->y = height - btnCamera->height;
    }
    setCameraButton(CameraButtonLook::Disabled); // nothing in view yet
}

bool GameCanvas::generateRiver() {
    // The river with its banners, decorations and animals; the clock runs once it stands.
    track = std::make_unique<RiverTrack>();
    TrackSetup setup;
    setup.canvas = this;
    setup.resourcesFolder = resourcesFolder;
    setup.courseName = courseName;
    setup.progress = this;
    timerRunning = track->generate(setup);
    return timerRunning;
}

// The map is a square in the bottom right corner. At layout scale 1 on a 320 by 240 race it spans
// 270 to 320 across and 190 to 240 down. It is handed the address of the track's centre line, so
// the track must outlive it.
void GameCanvas::createMiniMap() {
    const int side = scaleInt(50);
    riverMap = std::make_unique<RiverMap>(Rect{width - side, height - side, width, height},
                                          track->n, track->centreLine.data(), false);
}

void GameCanvas::placeKayak() {
    if (!racer) {
        return;
    }
    riverMap->addRacer(racer.get());
    racer->autopilot = host.exerciseRun();
    // The remainder wraps around the end of the section list: with 200 sections a marker at 12
    // gives 13, and one at 199 gives 0.
    racer->place((track->markers[0] + 1) % track->n, 0.0f); // the section after the start line
}

void GameCanvas::setUpCamera(const Rect& client) {
    if (!mainScene) {
        return;
    }
    // The camera's centre goes down under the head-up display; it starts behind the kayak.
    camera = &mainScene->camera;
    const float shift = settings.windowSize == 0 ? 55.0f : 85.0f;
    // An empty client area would otherwise make the division below divide by zero.
    const int screenHeight = client.height() > 0 ? client.height() : height;
    // The shift is reduced in proportion to the window. For a race 360 high in an area of 480, 85
    // becomes 63.75 before layout scaling, and the fraction is cut after it.
    const int down = static_cast<int>(
        scaleFloat(shift * static_cast<float>(height) / static_cast<float>(screenHeight)));
    camera->setProjectionCentre(camera->halfWidth(), camera->halfHeight() + down);
    // The chase gets addresses, not copies, so a change of wrongWay reaches it without another
    // call, and the racer and track must stay alive while it steps.
    chase.attach(camera, racer.get(), track.get(), &wrongWay);
    chase.placeBehind(20.0f);
    if (racer) {
        // This aim remains when the racer has no model, because setCameraMode sets up its
        // following only for a racer with one.
        camera->setLookAt(racer->body.position);
    }
    setCameraMode(CAMERA_CHASE);
}

void GameCanvas::startRace() {
    setProgressListener(nullptr);
    // From here onDestroy owns the tear-down of the race objects.
    running = true;
    showMessage(*this, nullptr, 0);
    releaseMessagePicture(*this); // the loading picture is done with
    // The river's ambient sound, or the race music while the music is on (one sound plays at a
    // time, so the music takes the ambience's place and its breaks for the effects).
    WaveSound* music = host.playsMusic() ? getSound(L"raceMusic") : nullptr;
    // Music that is switched on but cannot be found also falls back to the river's ambience.
    envSound.setSound(music ? music : getSound(L"track.envSound"), this);
    envSound.start();
    // What this river holds: its name and the animals waiting along it.
    wchar_t startLine[64];
    std::swprintf(startLine, 64, L"%ls: %d animals to find", courseName.c_str(),
                  track ? static_cast<int>(track->furniture.animals.size()) : 0);
    hud.showPrompt(startLine, HUD_WHITE);
}

void GameCanvas::createTextSprites() {
    if (sceneGUI2D) {
        hud.createSprites(*sceneGUI2D, width, height, layoutScale());
    }
}

// Without a scene, backend or model cache no racer is made, and the later steps test for that.
// When just the model fails to load, the racer still exists but has nothing attached to draw.
void GameCanvas::createKayak(bool isMan) {
    if (!mainScene || !scene3DBackend() || !getModelCache()) {
        return;
    }
    // These links point into the track and this canvas, so the racer must be destroyed before the
    // track.
    KayakRiver links;
    links.n = track->n;
    links.centreLine = track->centreLine.data();
    links.grid = track->grid.get();
    links.flowSpeed = &track->flowSpeed;
    links.wrongWay = &wrongWay;
    links.turnAcceleration = turnAcceleration;
    racer = std::make_unique<Racer>(links, isMan, true);

    const std::wstring folder = resourcesFolder + L"vehicle\\";
    Scene3DBackend& backend = *scene3DBackend();
    TextureLoader* loader = backend.textureLoader(getTextureCache());
    std::unique_ptr<Group3D> model = getModelCache()->load(
        folder, isMan ? L"kayak_man.3ds" : L"kayak_woman.3DS", 2.2f, loader, nullptr, nullptr);
    if (!model) {
        return;
    }
    const std::wstring nodeName = L"myvehicle";
    std::unique_ptr<ModelNode> wrapped = backend.wrapModel(std::move(model));
    mainScene->addNode(nodeName, std::move(wrapped));
    // Ownership of the node has moved into the scene, so it is looked up again by name. The racer
    // receives plain pointers to a node and model that the scene keeps.
    auto* node = dynamic_cast<ModelNode*>(mainScene->findNode(nodeName));
    if (!node || !node->model()) {
        return;
    }
    Group3D& kayak = *node->model();
    kayak.cullingPolicy = CULL_PER_MESH;
    kayak.nearClip = 1.0f;
    racer->attachModel(&kayak, node);
    if (racer->hullMaterial) {
        // The chosen vehicle changes just this hull picture; the model itself depends on isMan.
        racer->hullMaterial->texture = loader->loadTextureMap(folder, vehicleName + L".jpg");
        racer->hullMaterial->detailLevel = DETAIL_UNLIT;
        racer->hullMaterial->shininessStrength = 200;
    }
    if (racer->paddlerMaterial) {
        racer->paddlerMaterial->detailLevel = DETAIL_UNLIT;
        racer->paddlerMaterial->shininessStrength = 100;
    }
}

// Hides the scene node alone; the racer and its state stay as they are.
void GameCanvas::hideKayak() {
    if (racer && racer->node) {
        racer->node->visible = false;
    }
}

// One open device is enough to close the pair, and with neither open the call does nothing, so
// both onDestroy and the destructor may make it.
void GameCanvas::closeServices() {
    if (gameDisplay().displayOpen() || gameDisplay().inputOpen()) {
        gameDisplay().closeGameDevices();
    }
}

void GameCanvas::onDestroy() {
    if (running) {
        // The kayak and the river's objects go before the scenes that hold their nodes.
        riverMap.reset();
        // The map went first because it holds the racer's address. The racers go before the track,
        // whose centre line, grid and flow speed the player's racer points to.
        ghostRacer.reset();
        racer.reset();
        track.reset();
        hud.release();
        closeServices();
        running = false;
    }
    Canvas::onDestroy();
}

} // namespace qn
