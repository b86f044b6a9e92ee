// race/track/river_track.h - public: race
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "race/furniture/track_furniture.h"
#include "render3d/math/vector3d.h"

namespace qn {

class Bitmap;
class Canvas;
class Group3D;
class Object3D;
class Scene3D;
class Texture;
class TriangleGrid;

constexpr int TRACK_VERTICES_PER_SECTION = 9;
constexpr int FLOW_VERTICES_PER_SECTION = 5;
constexpr int MARKER_COUNT = 12; // start, ten checkpoints, finish
constexpr float FOG_FRONT = 6.0f;
constexpr float FOG_BACK = 280.0f;

// Told how far the river generation has come ("Set up Trail", "Set up Terrain", ...).
class TrackProgress {
public:
    virtual ~TrackProgress() = default;
    virtual void trackProgress(const std::wstring& label, int percent) = 0;
};

// The sections drawn this frame: [first, last], or everything outside it when wrapped.
struct VisibleWindow {
    int first = 0;
    int last = 0;
    bool wrapped = false;
};

// What the window update needs of the player and the camera.
struct WindowViewer {
    int section = 0;       // the player kayak's section
    Vector3D currentPoint; // the kayak's current and next centre points
    Vector3D nextPoint;
    Vector3D eye; // the scene camera
    Vector3D target;
};

// Where generation finds the race canvas and its files.
struct TrackSetup {
    Canvas* canvas = nullptr;          // the race canvas (template, caches, "mainScene")
    std::wstring resourcesFolder;      // ends with '\'; "scenes\common\" below it holds the banners
    std::wstring courseName;           // the course's files are in resourcesFolder + "scenes"
    TrackProgress* progress = nullptr; // may be null
};

// The river course of one race: shaped from the course template's regular river model, with
// its centre line, markers, visible window, animated water and sky picture, and the banners,
// decorations and animals along it.
class RiverTrack {
public:
    RiverTrack();
    virtual ~RiverTrack();
    RiverTrack(const RiverTrack&) = delete;
    RiverTrack& operator=(const RiverTrack&) = delete;

    // Loads the course template into the canvas and builds the whole river, its grid, sky,
    // decorations, animals and checkpoints. A course the river cannot be built from (no
    // "grpTrack" with "track" and "flow", or too few sections) gets an "Error" message naming
    // the course file and false; the caller then leaves the race.
    bool generate(const TrackSetup& setup);

    bool isSectionVisible(int s) const;
    // centreLine[(s + 1) mod n] - centreLine[s mod n], not normalised.
    Vector3D sectionDirection(int s) const;
    // Highest surface of the bed, banks or water under (p.x, p.z): p.y becomes its height
    // (the grid's top, 1000, when there is none); the mesh hit or null.
    Object3D* groundBelow(Vector3D& p, Vector3D& normal);

    // Once per frame, before the water: the window around the player, the mesh windows, and
    // (when the player's section or view direction changed) decorations and visibility.
    void updateWindow(const WindowViewer& viewer);
    // Once per frame after updateWindow and before the kayaks move.
    void animateWater(float dt, bool wrongWay, float raceSeconds);
    // Once per frame after the scenes are drawn: takes the waves out again.
    void restoreWater();
    // Once per frame before the scenes are drawn, into the main scene's frame bitmap.
    void drawSky(Bitmap& frame, const Vector3D& eye, const Vector3D& target) const;

    // Process-wide water phases (they survive from race to race within one process).
    static float flowScroll();
    static float waveClock();
    static void resetWaterPhases();

    // --- State (read by the race canvas, the kayak, the photo mode and the HUD)
    int n = 0;
    std::vector<Vector3D> centreLine; // n points, 1.0 above each section's middle vertex
    float trackLength = 0.0f;
    float meanSpacing = 0.0f;
    int viewDepth = 0;
    std::array<int, MARKER_COUNT> markers{};
    float downhill = 0.0f;
    float flowSpeed = 4.0f; // overwritten by every kayak update
    float waveStep = 0.0f;
    float laneStep = 0.0f;
    float waveK1 = 0.0f, waveK2 = 0.0f;
    VisibleWindow window;
    int lastPlayerSection = -1;
    bool lastForward = true;
    int waveLo = 0, waveHi = 0;
    std::vector<int32_t> savedHeights; // (viewDepth + 3) x 5
    std::unique_ptr<TriangleGrid> grid;
    uint32_t background = 0, ambient = 0, splash = 0, haze = 0;
    Bitmap* skyPicture = nullptr; // owned by the canvas's texture cache

    Canvas* canvas = nullptr;
    Scene3D* mainScene = nullptr;
    Group3D* trackGroup = nullptr; // "grpTrack" (the scene's)
    Object3D* trackMesh = nullptr;
    Object3D* flowMesh = nullptr;
    std::wstring courseFolder;
    std::wstring resourcesFolder;
    std::wstring courseName;
    TrackProgress* progress = nullptr;

    // Banners, decorations, animals and the photo target.
    TrackFurniture furniture;

    // Reports progress (no-op without a listener).
    void reportProgress(const std::wstring& label, int percent) const;

private:
    bool findRiverModel();
    bool measureSections();
    void texturePass();
    void shapeSections();
    void setUpMaterials();
    void buildGrid();
    void prepareSkyPicture();
};

} // namespace qn
