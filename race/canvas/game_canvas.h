// race/canvas/game_canvas.h - public: race, app
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/canvas.h"
#include "platform/draw/drawing_context.h"
#include "race/chase_camera/chase_camera.h"
#include "race/hud/env_sound_mute.h"
#include "race/hud/race_hud.h"
#include "race/photo/photo_mode.h"
#include "race/results/checkpoint_splits.h"
#include "race/results/ghost_kayak.h"
#include "race/results/race_cues.h"
#include "race/results/run_sheet.h"
#include "race/track/river_track.h"
#include "render3d/math/vector3d.h"

namespace qn {

class Camera;
class Group2D;
class Node;
class Racer;
class RaceHost;
class RiverMap;
class Scene;
class Scene3D;
class Sprite;
class Texture;
namespace test {
struct RaceCanvasInside;
}

// Camera modes of the race.
constexpr int CAMERA_CHASE = 0;
constexpr int CAMERA_AIM = 1;

constexpr float RACE_TURN_ACCELERATION = 0.5f;
// How long the finish stays on screen before the results.
constexpr float FINISH_HOLD_SECONDS = 2.0f;

// Why setUp stopped before the race could run.
enum class RaceSetUpResult { Ready, BadVehicleIndex, BadCourseIndex, BadCourse };

// The settings the race reads from "gsetting.properties".
struct RaceSettings {
    bool gameDisplay = false;
    bool gameInput = false;
    int orientation = 0; // 0 upright, 1 and 2 the quarter turns
    int windowSize = 0;  // 0 full, 1 an eighth inset on every side, 2 a quarter
};
RaceSettings readRaceSettings(Properties& settings);

// The race canvas's rectangle inside the application's client area.
Rect raceWindowRect(int originX, int originY, int clientWidth, int clientHeight, int windowSize);

// The race: river, kayak, chase camera, photo mode and head-up display on one canvas.
class GameCanvas : public Canvas,
                   public ProgressListener,
                   public TrackProgress,
                   public MouseListener,
                   private PhotoRace {
public:
    explicit GameCanvas(RaceHost& host);
    ~GameCanvas() override;

    // Builds the whole race. Anything but Ready: the race cannot run (an "Error" message was
    // shown) and the launcher goes back to the main menu.
    RaceSetUpResult setUp(const std::vector<std::wstring>& vehicleNames,
                          const std::vector<std::wstring>& courseNames, int vehicleIndex,
                          int courseIndex, bool isMan);

    // --- Canvas hooks
    void onCreate() override;
    void onDestroy() override;
    void update(float dt) override;
    void afterDraw(float dt) override;
    void onFrameRate(float periodSeconds) override;

    // --- Listeners
    void progress(const std::wstring& text, const std::wstring& templateName, int percent) override;
    void trackProgress(const std::wstring& label, int percent) override;
    void mouse(Window& window, unsigned message, unsigned buttonState, std::uint16_t x,
               std::uint16_t y) override;

    // --- Buttons and the camera command (the stylus and the keys reach them)
    void buttonReleased(const std::wstring& componentName);
    // Photo mode's command: enters, takes the picture, or closes it.
    void cameraCommand();

    // --- Head-up display
    void drawConsole();
    float averageFrameRate() const;

    // --- What the race keeps of itself
    // The best run to race against (its ghost is shown when the path is not empty); before setUp.
    void setBestRun(GhostPath ghostPath, std::vector<float> splits);
    // Splits, pictures and the path of this race so far.
    RunSheet runSheet() const;

    // --- What the launcher and the bench read of the race
    const std::wstring& course() const { return courseName; }
    const Racer* playerKayak() const { return racer.get(); }
    Scene3D* raceScene() const { return mainScene; }
    // Takes the player's kayak off the screen for the fade at the race's end.
    void hideKayak();
    // Where the race's files are found ("GUI", "scenes", "vehicle"); set before setUp.
    void setResourcesFolder(const std::wstring& folder) { resourcesFolder = folder; }

private:
    // The tests look inside (tests/race/race_canvas_fixture.h).
    friend struct test::RaceCanvasInside;

    RaceHost& host;
    std::wstring resourcesFolder;
    std::wstring courseName, vehicleName;
    int width = 0, height = 0;
    RaceSettings settings;
    float turnAcceleration = RACE_TURN_ACCELERATION;
    float flowSpeed = 4.0f;

    Scene3D* mainScene = nullptr;
    Scene* sceneGUI2D = nullptr;
    Scene* sceneGUI = nullptr;
    Camera* camera = nullptr;
    Node* txtWrongway = nullptr;
    Node* grpPitcure = nullptr;
    Sprite* btnCamera = nullptr;
    Sprite* btnExitRacing = nullptr;
    Sprite* fpsButton = nullptr;
    Bitmap* frameBitmap = nullptr;
    Bitmap* pictureBitmap = nullptr;
    Texture* cameraDisabled = nullptr;
    Texture* cameraImage = nullptr;
    Texture* cameraMask = nullptr;
    Texture* cameraBtn = nullptr;
    Texture* cameraBtnMask = nullptr;
    Texture* pictureFrames[3] = {nullptr, nullptr, nullptr}; // each loaded when first shown
    RaceHud hud;
    Pen widePen, thinPen;

    std::unique_ptr<RiverTrack> track;
    std::unique_ptr<Racer> racer;
    std::unique_ptr<RiverMap> riverMap;

    bool running = false;
    bool timerRunning = false;
    bool frozen = false;
    bool wrongWay = false;
    int cameraMode = CAMERA_CHASE;
    ChaseCamera chase;

    PhotoMode photo{*this};

    bool showFps = false;
    float fpsSum = 0.0f;
    int fpsCount = 0;
    float fpsRate = 0.0f; // the last measured rate, shown every frame while showFps

    EnvSoundMute envSound;

    CheckpointSplits checkpoints;
    std::vector<float> bestSplits;
    RaceCues cues;
    GhostRecorder recorder;
    std::vector<PictureRow> pictures;
    GhostKayak ghost;
    std::unique_ptr<Racer> ghostRacer;
    float finishHold = -1.0f; // seconds since the finish, -1 before it
    bool raceEnded = false;   // the application has been told

    // --- The frame's parts
    void setCameraMode(int mode);
    void keyCommands();
    // The camera key or button: photo mode opens only on an animal in view at that moment.
    void cameraPressed();
    bool cameraButtonDisabled() const;
    // How many columns of the console strip from its left lie clear of the exit button.
    int consoleRoom() const;
    void mute(float seconds);
    void checkUnmute();
    void drawFrameRate();
    // Every frame the race runs: ghost, recording, checkpoints, finish and the kayak's sounds.
    void resultsStep(float dt);
    // The finish has been held on screen long enough for the results.
    bool finishShown() const;
    void notePicture();

    // The set-up's steps, in the order setUpRace takes them.
    RaceSetUpResult setUpRace(bool isMan);
    void resetFigures();
    void applySettings();
    Rect placeWindow(); // returns the application's client area
    void createHudTools();
    void loadRaceScreen();
    void findRaceNodes();
    void loadCameraImages();
    Texture* pictureFrame(int index);
    void createTextSprites();
    void placeButtons();
    bool generateRiver();
    void createMiniMap();
    void placeKayak();
    void setUpCamera(const Rect& client);
    void startRace();
    void createKayak(bool isMan);
    void startResults(bool isMan);
    void createGhost(bool isMan);
    void playEffect(const wchar_t* entryName);
    void closeServices();
    void hideButton(Sprite* button);
    void endRace(int endKind);
    bool pictureShown() const;

    // --- What photo mode reads and drives of the race
    RiverTrack* photoTrack() override { return track.get(); }
    Camera* photoCamera() override { return camera; }
    Scene3D* photoScene() override { return mainScene; }
    int viewWidth() const override { return width; }
    int viewHeight() const override { return height; }
    void showPrompt(const wchar_t* text, uint32_t colour) override;
    void cue(float muteSeconds, const wchar_t* sound) override;
    void setCameraButton(CameraButtonLook look) override;
    void aimCamera() override;
    void chaseAgain() override;
    void framePicture() override;
    void keepPicture(int points) override;
    void showPicture(bool shown) override;
};

} // namespace qn
