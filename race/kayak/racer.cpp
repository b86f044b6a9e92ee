// The kayak: paddle controls, autopilot, section tracking and contact with the river.
#include "race/kayak/racer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/input/key_bits.h"
#include "engine/scene/node.h"
#include "race/kayak/paced_turn.h"
#include "race/pace/reference_frame.h"
#include "render3d/grid/triangle_grid.h"
#include "render3d/math/quaternion.h"
#include "render3d/model/group3d.h"

namespace qn {

namespace {

// Shared by every kayak: the bobbing runs in step on the whole river.
float bobPhase = 0.0f;

// The frames are numbers of the racer_S meshes and the durations are milliseconds; entries from
// count onwards are unused zeros.
struct FlipBookLayout {
    int frames[10];
    int durations[10];
    int count;
};

// Left turn, right turn, forward stroke, back stroke.
constexpr FlipBookLayout FLIP_BOOKS[4] = {
    {{0, 1, 2, 3, 4}, {220, 220, 270, 170, 170}, 5},
    {{0, 1, 2, 3, 4}, {220, 220, 270, 170, 170}, 5},
    {{0, 1, 2, 3, 4, 0, 1, 2, 3, 4}, {200, 200, 250, 150, 150, 200, 200, 250, 150, 150}, 10},
    {{4, 3, 2, 1, 0, 4, 3, 2, 1, 0}, {200, 200, 250, 150, 150, 200, 200, 250, 150, 150}, 10},
};

// States 1 forward, 2 back, 3 left, 4 right; the books are left, right, forward, back.
constexpr int BOOK_OF_STATE[5] = {-1, 2, 3, 0, 1};

// Here frame is the position in the book, not the mesh number. The two turn books share their
// meshes and differ only in mirroring, which is the opposite way round for a man.
bool mirroredFrame(int book, int frame, bool isMan) {
    switch (book) {
    case 0:
        return !isMan;
    case 1:
        return isMan;
    default:
        return frame >= 5; // the second half of a stroke is the other side
    }
}

} // namespace

Racer::Racer(const KayakRiver& riverLinks, bool man, bool player)
    : isPlayer(player), isMan(man), river(riverLinks) {}

Racer::~Racer() = default;

// A dt of 0.04 adds 0.03. Restarting at 0 drops the small excess, and no jump shows because
// applyTransform gives phases 0 and 1 the same pitch.
float Racer::advanceBobPhase(float dt) {
    bobPhase += dt * 0.75f;
    if (bobPhase > 0.9999f) {
        bobPhase = 0.0f;
    }
    return bobPhase;
}

void Racer::resetBobPhase() {
    bobPhase = 0.0f;
}

// Call this once per kayak, before seat(): addFrame appends, so a second call would lengthen the
// books. Without a model the books stay empty.
void Racer::attachModel(Group3D* kayakModel, Node* kayakNode) {
    model = kayakModel;
    node = kayakNode;
    if (!model) {
        return;
    }
    hullMesh = model->findMesh(L"body");
    paddlerMesh = model->findMesh(L"racer");
    hullMaterial = model->findMaterial(L"body");
    paddlerMaterial = model->findMaterial(L"racer");
    if (hullMesh) {
        hullSize = hullMesh->size;
    }
    Object3D* frames[5];
    for (int i = 0; i < 5; ++i) {
        wchar_t name[16];
        std::swprintf(name, 16, L"racer_S%d", i);
        frames[i] = model->findMesh(name);
    }
    // A turn book runs 1050 ms in all, and a stroke book two halves of 950 ms.
    for (int b = 0; b < 4; ++b) {
        const FlipBookLayout& layout = FLIP_BOOKS[b];
        for (int f = 0; f < layout.count; ++f) {
            animations[b].addFrame(frames[layout.frames[f]], mirroredFrame(b, f, isMan),
                                   layout.durations[f]);
        }
    }
}

// The remainder is taken twice because % keeps the sign in C++: with n = 100, s = -1 gives 99 and
// s = 100 gives 0.
const Vector3D& Racer::point(int s) const {
    const int n = river.n;
    return river.centreLine[((s % n) + n) % n];
}

void Racer::place(int s, float initialSpeed) {
    section = s;
    // Both the facing and the river direction lose their height, so that the kayak starts level
    // even where the river slopes.
    Vector3D f = body.matrix.rotateDirection({0.0f, 0.0f, 1.0f});
    f.y = 0.0f;
    Vector3D d = point(s + 1) - point(s);
    d.normalize();
    d.y = 0.0f;
    Matrix3D m = Matrix3D::fromQuaternion(Quaternion::rotationBetween(f, d));
    m.setTranslation(point(s));
    body.speed = initialSpeed;
    body.fallSpeed = 0.0f;
    body.gravity = 9.8f;
    // The kayak starts as falling, and contact() clears this once it is near the surface;
    // wasAirborne false makes the first update start the fall from zero speed.
    body.airborne = true;
    body.wasAirborne = false;
    body.yawRate = 0.0f;
    // The previous position must be valid from the start, because contact() puts the kayak back
    // there on a bank or where it finds no ground.
    body.position = body.previousPosition = m.translation();
    body.matrix = m;
    body.direction = m.rotateDirection({0.0f, 0.0f, 1.0f});
}

// This needs hullSize from attachModel. It adds to the mesh matrices, so each further call would
// raise the meshes again.
void Racer::seat() {
    if (!model) {
        return;
    }
    for (Object3D* mesh : model->meshes) {
        mesh->matrix.m[7] += hullSize.y * 0.25f;
    }
}

// The order matters: the body moves first, the section is then chosen from the new position, and
// the steering and contact use that section's points. applyTransform comes last so that the model
// gets the corrected position.
void Racer::update(float dt) {
    advanceBobPhase(dt);
    // Drag takes about a tenth of the speed per second, a factor of 0.996 at 0.04 s; the test
    // below keeps a dt of 10 s or more from reversing the kayak.
    const float decay = 1.0f - 0.1f * dt;
    body.speed = decay <= 0.0f ? 0.0f : body.speed * decay;
    body.update(dt);
    trackSection();
    currentPoint = point(section);
    nextPoint = point(section + 1);
    riverDir = nextPoint - currentPoint;
    // A section that drops by 2 flows at 4.8, one that rises by 2 at 3.2.
    const float flow = 4.0f - riverDir.y * 0.4f;
    if (river.flowSpeed) {
        *river.flowSpeed = flow;
    }
    // riverDir is not normalised, so the drift grows with the section's length: at flow 4 a
    // section 5 long carries the kayak 4 * 0.05 * 5 = 1 unit a second.
    body.position.addScaled(riverDir, flow * dt * 0.05f);
    if (autopilot) {
        autopilotStep(dt);
    }
    contact(dt);
    animatePaddler(dt);
    applyTransform(dt);
}

// The section moves by one at most per update, to whichever centre point is nearer. Squared
// distances are enough since they are only compared, and the index wraps at both ends.
void Racer::trackSection() {
    distNext2 = (point(section + 1) - body.position).lengthSquared();
    distCur2 = (point(section) - body.position).lengthSquared();
    if (distNext2 < distCur2) {
        section = (section + 1) % river.n;
    } else if (!autopilot) {
        // One step back at most; the autopilot only ever goes downstream.
        const int previous = (section - 1 + river.n) % river.n;
        if ((point(previous) - body.position).lengthSquared() < distCur2) {
            section = previous;
        }
    }
}

void Racer::contact(float dt) {
    heading = body.direction;
    const float align = cosineBetween(heading, riverDir);
    const bool upstream = align < 0.0f;
    if (river.wrongWay) {
        *river.wrongWay = upstream;
    }
    // onBank still holds the previous update's result here, so the current does not turn a kayak
    // that was on the bank.
    if (!onBank) {
        // The current turns the kayak a little towards its own direction (or straight upstream).
        Quaternion q = Quaternion::rotationBetween(heading, riverDir);
        // The limit caps how hard the current can turn a kayak lying across it; pacedTurn accepts
        // the quaternion although it is no longer of unit length.
        q.y = std::clamp(q.y, -0.2f, 0.2f);
        pacedTurn(body.matrix, q, upstream ? -0.03f : 0.03f, dt);
    }
    // The probe is a copy because its height is read after the search as that of the surface,
    // while body.position must keep the kayak's own.
    Vector3D probe = body.position;
    Vector3D normal;
    Object3D* hit = river.grid ? river.grid->groundBelow(probe, normal) : nullptr;
    onBank = false;
    if (hit) {
        // Every mesh found that is not named "flow" counts as bank.
        onBank = hit->name != L"flow";
        if (onBank) {
            // The bank stops the kayak and pushes it back towards the middle.
            body.speed *= frameFactor(std::fabs(align) * 0.25f, dt);
            turnRate = 0.0f;
            body.position = body.previousPosition;
            moveToward(body.position, currentPoint, frameFraction(0.2f, dt));
        }
        const Vector3D up = body.matrix.rotateDirection({0.0f, 1.0f, 0.0f});
        const float ground = probe.y + 0.5f;
        // With the surface at 10 the ground is 10.5: a kayak at 10.6 is set down on it, one at
        // 10.8 stays airborne. One below the ground is lifted to it.
        body.airborne = body.position.y - ground > 0.2f;
        if (!body.airborne) {
            // Float 0.5 above the surface and tilt halfway towards its slope.
            body.position.y = ground;
            // At 40 ms the factor is 0.5, which puts the target midway between the kayak's up and
            // the surface normal; other frame times keep a matching share of the difference.
            const Vector3D tilt = normal + (up - normal) * frameFactor(0.5f, dt);
            body.matrix =
                Matrix3D::fromQuaternion(Quaternion::rotationBetween(up, tilt)) * body.matrix;
        }
    } else {
        // Without ground below, the kayak returns to its last accepted position and so cannot
        // leave the grid.
        body.position = body.previousPosition;
    }
    body.previousPosition = body.position;
}

// The resting mesh and the flip books take turns: it is hidden while a stroke or turn plays. The
// time is cut to whole milliseconds, so 0.0167 s advances the book by 16.
void Racer::animatePaddler(float dt) {
    if (paddleState == PADDLE_IDLE) {
        if (paddlerMesh) {
            paddlerMesh->visible = true;
        }
        return;
    }
    if (paddlerMesh) {
        paddlerMesh->visible = false;
    }
    animations[BOOK_OF_STATE[paddleState]].advance(static_cast<int>(dt * 1000.0f));
}

void Racer::applyTransform(float dt) {
    body.matrix.setTranslation(body.position);
    // Multiplying on the right turns the kayak about its own vertical axis; the current and the
    // autopilot multiply on the left, in world space.
    if (body.yawRate != 0.0f) {
        body.matrix.postMultiply(Matrix3D::rotationY(body.yawRate * dt));
    }
    if (!model) {
        return;
    }
    // The bobbing goes onto the model's copy only, so it never builds up in body.matrix or affects
    // the steering.
    model->matrix = body.matrix;
    if ((!node || node->visible) && !body.airborne) {
        // A gentle pitch, at most 0.0625 rad, period about 1.33 s.
        const float x = bobPhase - 0.5f;
        // Phase 0 gives 0.0625, phase 0.25 gives 0 and phase 0.5 gives -0.0625.
        const float angle = (std::fabs(x) - 0.25f) * 0.25f;
        model->matrix.postMultiply(Matrix3D::rotationX(angle));
    }
}

// The steering here turns body.matrix directly towards the next centre point, seen from above. The
// calls to turn() below only keep turnRate and the paddle state, since yawRate is left alone under
// autopilot.
void Racer::autopilotStep(float dt) {
    const int old = paddleState;
    Vector3D h = body.direction;
    h.y = 0.0f;
    Vector3D g = nextPoint - body.position;
    g.y = 0.0f;
    Quaternion q = Quaternion::rotationBetween(h, g);
    Quaternion r;
    if (isReferenceFrame(dt)) {
        slerp(r, q, std::min(3.0f * dt, 1.0f));
        body.matrix = Matrix3D::fromQuaternion(r) * body.matrix;
    } else {
        // The strokes and turns below are chosen by the size of one frame's turn: that of the
        // 40 ms frame, whatever this frame's time, with the turn itself converted.
        Quaternion whole = q;
        slerp(r, whole, 3.0f * REFERENCE_FRAME_SECONDS);
        pacedTurn(body.matrix, q, 3.0f * REFERENCE_FRAME_SECONDS, dt);
    }
    const float t = dt * 0.1f;
    bool turned = true;
    if (r.y > 0.004f) {
        turn(TURN_RIGHT, t);
    } else if (r.y < -0.004f) {
        turn(TURN_LEFT, t);
    } else {
        turn(TURN_NONE, t);
        turned = false;
    }
    // A small correction still paddles forward: r.y = 0.006 calls turn() and then forwardStroke(),
    // whose state wins. At 0.02 the turning state stays and the kayak stops paddling.
    if (std::fabs(r.y) < 0.01f) {
        forwardStroke(dt);
    } else {
        noStroke(!turned);
    }
    if (paddleState != old) {
        stateChanged(old);
    }
}

void Racer::turn(int mode, float t) {
    if (mode == TURN_LEFT) {
        turnRate -= river.turnAcceleration * t;
        paddleState = PADDLE_LEFT;
    } else if (mode == TURN_RIGHT) {
        turnRate += river.turnAcceleration * t;
        paddleState = PADDLE_RIGHT;
    } else if (std::fabs(turnRate) >= 0.01f) {
        // Without a turn key the rate dies away: at t = 0.04 the factor is 0.72, so 0.4 becomes
        // 0.288. Below 0.01 it is set to 0, or it would only creep towards it.
        turnRate *= std::max(0.0f, 1.0f - 7.0f * t);
    } else {
        turnRate = 0.0f;
    }
    turnRate = std::clamp(turnRate, -0.4f, 0.4f);
    if (!autopilot) {
        body.yawRate = turnRate;
    }
}

// The state set here replaces the one from turn(), so a kayak that turns while paddling shows the
// stroke.
void Racer::forwardStroke(float t) {
    body.speed = std::min(body.speed + 8.0f * t, river.maxSpeed);
    paddleState = PADDLE_FORWARD;
}

void Racer::backStroke(float t) {
    // Braking from forward speed is half as strong as paddling backwards: at t = 0.04 a speed of 1
    // falls to 0.84, and 0 becomes -0.32 unless KAYAK_MIN_SPEED limits it.
    body.speed -= body.speed > 0.0f ? 4.0f * t : 8.0f * t;
    body.speed = std::max(body.speed, KAYAK_MIN_SPEED);
    paddleState = PADDLE_BACK;
}

// Callers pass false while turning, so that the turn's animation goes on although the stroke has
// ended.
void Racer::noStroke(bool clearState) {
    // Every speed the controls allow is below 10: an idle kayak moves with the current only.
    if (std::fabs(body.speed) < 10.0f) {
        body.speed = 0.0f;
    }
    if (clearState) {
        paddleState = PADDLE_IDLE;
    }
}

// The book being left is rewound so that it starts from its first frame next time. The range test
// keeps out the idle state, which has no book.
void Racer::stateChanged(int oldState) {
    if (oldState >= 1 && oldState <= 4) {
        animations[BOOK_OF_STATE[oldState]].reset();
    }
}

// Left wins over right and up over down when both are held. The turn must come before the stroke,
// because the stroke's paddle state is the one to keep. In the air the keys are ignored and the
// last state stays.
void Racer::playerInput(uint32_t keyState, float dt) {
    if (autopilot || body.airborne) {
        return;
    }
    const int old = paddleState;
    bool turned = true;
    if (keyState & KEY_LEFT) {
        turn(TURN_LEFT, dt);
    } else if (keyState & KEY_RIGHT) {
        turn(TURN_RIGHT, dt);
    } else {
        turn(TURN_NONE, dt);
        turned = false;
    }
    if (keyState & KEY_UP) {
        forwardStroke(dt);
    } else if (keyState & KEY_DOWN) {
        backStroke(dt);
    } else {
        noStroke(!turned);
    }
    if (paddleState != old) {
        stateChanged(old);
    }
}

} // namespace qn
