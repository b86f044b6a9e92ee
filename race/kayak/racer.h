// race/kayak/racer.h - public: race
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "race/kayak/flip_book.h"
#include "race/kayak/motion_body.h"
#include "render3d/math/vector3d.h"

namespace qn {

class Group3D;
class Material3D;
class Node;
class Object3D;
class TriangleGrid;

constexpr float KAYAK_MAX_SPEED = 8.0f;
constexpr float KAYAK_MIN_SPEED = -4.0f;

// Paddle states.
constexpr int PADDLE_IDLE = 0;
constexpr int PADDLE_FORWARD = 1;
constexpr int PADDLE_BACK = 2;
constexpr int PADDLE_LEFT = 3;
constexpr int PADDLE_RIGHT = 4;

// Turn modes of Racer::turn.
constexpr int TURN_LEFT = 0;
constexpr int TURN_RIGHT = 1;
constexpr int TURN_NONE = 2;

// What the kayak reads of the river and writes into the race. The race fills it once the river
// is built; nothing here is owned.
struct KayakRiver {
    int n = 0;
    const Vector3D* centreLine = nullptr; // n points
    TriangleGrid* grid = nullptr;         // river bed, banks and water ("flow")
    float* flowSpeed = nullptr;           // written by every update
    bool* wrongWay = nullptr;             // written by every contact
    float maxSpeed = KAYAK_MAX_SPEED;
    float turnAcceleration = 0.5f;
};

// The player's kayak: model, body, paddle controls, autopilot and contact with the river.
class Racer {
public:
    Racer(const KayakRiver& river, bool isMan, bool isPlayer);
    virtual ~Racer();

    // Takes the model (not owned: the scene's node holds it) and builds the four flip-books
    // from its meshes "racer_S0" .. "racer_S4"; node is the scene node whose visibility counts.
    void attachModel(Group3D* model, Node* node);

    void place(int section, float initialSpeed);
    void seat();
    void update(float dt);

    // Paddle controls.
    void turn(int mode, float t);
    void forwardStroke(float t);
    void backStroke(float t);
    void noStroke(bool clearState);
    void stateChanged(int oldState);
    // The keys (KEY_* bits) for one frame; ignored under autopilot and while airborne.
    void playerInput(uint32_t keyState, float dt);

    // Steps the process-wide bob phase (shared by every kayak).
    static float advanceBobPhase(float dt);
    static void resetBobPhase();

    bool isPlayer;
    bool isMan;
    bool autopilot = false;
    KayakRiver river;
    Group3D* model = nullptr;
    Node* node = nullptr;
    Object3D* hullMesh = nullptr;
    Object3D* paddlerMesh = nullptr;
    Material3D* hullMaterial = nullptr;
    Material3D* paddlerMaterial = nullptr;
    MotionBody body;
    int paddleState = PADDLE_IDLE;
    float turnRate = 0.0f;
    int section = 0;
    Vector3D heading;
    Vector3D riverDir;
    Vector3D currentPoint, nextPoint;
    float distCur2 = 0.0f, distNext2 = 0.0f;
    bool onBank = false;
    Vector3D hullSize;
    // Left turn, right turn, forward stroke, back stroke.
    FlipBook animations[4];

private:
    void trackSection();
    void autopilotStep(float dt);
    void contact(float dt);
    void animatePaddler(float dt);
    void applyTransform(float dt);
    const Vector3D& point(int s) const;
};

} // namespace qn
