// tests/race/kayak_test.cpp - kayak controls, body, section tracking, contact and flip-books
#include "race/kayak/racer.h"
#include "tests/render3d/vertex_fixture.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/input/key_bits.h"
#include "engine/scene/node.h"
#include "render3d/grid/triangle_grid.h"
#include "render3d/math/fixed_point.h"
#include "render3d/model/group3d.h"
#include "render3d/prepare/mesh_preparation.h"

namespace qn {
namespace {

// An up-facing rectangle over x in [x0, x1], z in [z0, z1] at height h.
void rectangle(Group3D& g, const std::wstring& name, float x0, float x1, float z0, float z1,
               float h) {
    Object3D* m = g.addMesh(name);
    // The corners run round the rectangle and both faces follow that order, so the two triangles
    // share a winding and face the same way.
    m->vertices = {at(x0, h, z0), at(x1, h, z0), at(x1, h, z1), at(x0, h, z1)};
    m->addFace(0, 1, 2);
    m->addFace(2, 3, 0);
    prepareMesh(*m, true);
}

constexpr int N = 30;
constexpr float SPACING = 10.0f;
constexpr float WATER = 0.5f;
constexpr float BANK = 1.5f;

// A straight river down +z: water 10 wide at height 0.5 between two higher banks, centre points 0.5
// above the water (where a floating kayak sits).
struct StraightRiver {
    // The links hold pointers into this object's own members, so it has to stay where it was built
    // and outlive the racers using it; a copy would still point at the original.
    Group3D river;
    TriangleGrid grid;
    std::vector<Vector3D> centre;
    float flowSpeed = 4.0f;
    bool wrongWay = false;
    KayakRiver links;

    StraightRiver() {
        // Water and banks reach 20 before the first centre point and 30 past the last, so a kayak
        // at either end still has a surface under it.
        rectangle(river, L"flow", -5, 5, -20, 320, WATER);
        rectangle(river, L"track", 5, 25, -20, 320, BANK);
        rectangle(river, L"track", -25, -5, -20, 320, BANK);
        // A rock above everything else: surfaces at the very top of the grid are not found.
        rectangle(river, L"track", 24, 25, 318, 320, BANK + 2.0f);
        grid.build(river, L"track flow", nullptr, 8, 1, 32);
        for (int i = 0; i < N; ++i) {
            centre.push_back({0.0f, WATER + 0.5f, SPACING * static_cast<float>(i)});
        }
        links.n = N;
        // The address is taken after the last push_back, because growing the vector could move its
        // storage.
        links.centreLine = centre.data();
        links.grid = &grid;
        // Flow speed and the wrong-way flag are shared by pointer; the tests read the flag back
        // after an update.
        links.flowSpeed = &flowSpeed;
        links.wrongWay = &wrongWay;
    }
};

// A kayak model: hull, paddler and the five paddler frames.
struct KayakModel {
    Group3D model;
    Node node{NODE_GROUP3D};
    KayakModel() {
        for (const wchar_t* name :
             {L"body", L"racer", L"racer_S0", L"racer_S1", L"racer_S2", L"racer_S3", L"racer_S4"}) {
            Object3D* m = model.addMesh(name);
            // Two opposite corners are enough to give a mesh its extent, here 0.4 high.
            m->vertices = {at(-0.5f, 0, -2), at(0.5f, 0.4f, 2)};
            prepareMesh(*m, true);
        }
    }
};

class KayakTest : public ::testing::Test {
protected:
    // The bob phase belongs to the class and not to one racer, so without a reset a test would
    // inherit the phase left by the one before.
    void SetUp() override { Racer::resetBobPhase(); }
    Racer makeRacer(int section = 5) {
        Racer r(river.links, true, true);
        r.place(section, 0.0f);
        // place() leaves the kayak airborne and keys are ignored in the air, so this first step is
        // needed before a test can paddle.
        r.update(0.01f); // lands on the water
        return r;
    }
    void frames(Racer& r, uint32_t keys, float seconds, float dt) {
        // Stopping half a step early absorbs rounding in the sum: 0.5 s at 0.05 gives 10 frames,
        // never an 11th. Keys are applied before the movement of the same frame.
        for (float t = 0.0f; t < seconds - dt * 0.5f; t += dt) {
            r.playerInput(keys, dt);
            r.update(dt);
        }
    }
    StraightRiver river;
};

TEST_F(KayakTest, PlaceFacesDownstreamOnTheCentreLine) {
    Racer r(river.links, true, true);
    r.place(3, 1.5f);
    EXPECT_EQ(r.section, 3);
    EXPECT_EQ(r.body.position, river.centre[3]);
    EXPECT_NEAR(r.body.direction.z, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(r.body.speed, 1.5f);
    // The kayak starts at floating height but counts as airborne until an update has found the
    // water.
    EXPECT_TRUE(r.body.airborne);
    r.update(0.01f);
    EXPECT_FALSE(r.body.airborne);
    EXPECT_FALSE(r.onBank);
    EXPECT_FLOAT_EQ(r.body.position.y, WATER + 0.5f);
}

TEST_F(KayakTest, HoldingUpReachesTheBoundAndStaysThere) {
    Racer r = makeRacer();
    // A power of two is exact in binary, so the frame times add up without rounding.
    const float dt = 1.0f / 32.0f;
    frames(r, KEY_UP, 0.5f, dt);
    EXPECT_NEAR(r.body.speed, 4.0f, 0.15f);
    frames(r, KEY_UP, 0.5f, dt);
    // 8 per second up to the bound, less the 0.1 dt decay of each frame.
    EXPECT_NEAR(r.body.speed, 8.0f - 0.4f, 0.05f);
    frames(r, KEY_UP, 0.25f, dt);
    // The stroke brings the speed back to the bound of 8 and the frame's decay follows, so it
    // settles at 8 x (1 - 0.003125) = 7.975.
    EXPECT_NEAR(r.body.speed, 8.0f * (1.0f - 0.1f * dt), 1e-4f);
    frames(r, KEY_UP, 1.0f, dt);
    EXPECT_NEAR(r.body.speed, 8.0f * (1.0f - 0.1f * dt), 1e-4f);
    EXPECT_EQ(r.paddleState, PADDLE_FORWARD);
}

TEST_F(KayakTest, ReleasingTheKeysStopsAndTheCurrentDrifts) {
    Racer r = makeRacer();
    frames(r, KEY_UP, 0.5f, 0.05f);
    const float z0 = r.body.position.z;
    frames(r, 0, 1.0f, 0.05f);
    EXPECT_FLOAT_EQ(r.body.speed, 0.0f);
    EXPECT_EQ(r.paddleState, PADDLE_IDLE);
    // flowSpeed 4 x 0.05 x riverDir (10 per section) = 2 per second.
    EXPECT_FLOAT_EQ(river.flowSpeed, 4.0f);
    // The drift alone accounts for the distance. One more frame at the old speed of about 4 would
    // add 0.2, far outside the tolerance, so releasing the keys stops the paddling at once. The
    // 0.05 in the drift is a factor, not the frame time.
    EXPECT_NEAR(r.body.position.z - z0, 2.0f, 0.01f);
    EXPECT_NEAR(r.body.position.x, 0.0f, 1e-4f);
}

TEST_F(KayakTest, TurnRateClampsAndDecays) {
    Racer r(river.links, true, true);
    // No update() runs here to land the kayak, and input in the air would be ignored.
    r.body.airborne = false;
    const float dt = 0.01f;
    int frame = 0;
    for (; frame < 100; ++frame) {
        r.playerInput(KEY_LEFT, dt);
        // This is the 79th call; gains of 0.5 x 0.01 = 0.005 a call put the rate at -0.395, one
        // call short of the limit. Left turns are negative.
        if (frame == 78) {
            EXPECT_LT(r.turnRate, -0.39f);
            EXPECT_GT(r.turnRate, -0.4f);
        }
    }
    EXPECT_FLOAT_EQ(r.turnRate, -0.4f);
    EXPECT_FLOAT_EQ(r.body.yawRate, -0.4f);
    EXPECT_EQ(r.paddleState, PADDLE_LEFT);
    r.playerInput(0, dt);
    EXPECT_FLOAT_EQ(r.turnRate, -0.4f * 0.93f);
    // Factor 0.93 per frame until below 0.01, then 0: 0.4 x 0.93^k < 0.01 from k = 51.
    int k = 1;
    while (r.turnRate != 0.0f && k < 200) {
        r.playerInput(0, dt);
        ++k;
    }
    // After 51 calls the rate is about 0.0099 but not yet zero; call 52 finds it under the
    // threshold and clears it.
    EXPECT_EQ(k, 52);
    EXPECT_EQ(r.paddleState, PADDLE_IDLE);
}

TEST_F(KayakTest, BackStrokeBrakesThenReverses) {
    Racer r(river.links, true, true);
    r.body.airborne = false;
    r.body.speed = 2.0f;
    // The rows run on from one another. Braking takes off 4 per second (5 frames remove 0.2),
    // reversing builds up at 8 per second (25 frames give -2), and the speed then holds at the
    // backward bound of -4.
    const struct {
        int frames;
        float speed;
    } steps[] = {{5, 1.8f}, {45, 0.0f}, {25, -2.0f}, {75, -4.0f}, {50, -4.0f}};
    for (const auto& step : steps) {
        for (int i = 0; i < step.frames; ++i) {
            r.playerInput(KEY_DOWN, 0.01f);
        }
        // One frame's step of slack where the brake turns into reversing at 0.
        EXPECT_NEAR(r.body.speed, step.speed, 0.041f);
    }
    EXPECT_EQ(r.paddleState, PADDLE_BACK);
}

TEST_F(KayakTest, WrongWayOnlyWhenPointingUpstream) {
    const struct {
        float degrees;
        bool wrongWay;
        float sine, cosine; // exact, so that a right angle gives align = 0
    } cases[] = {{0.0f, false, 0, 1},
                 {90.0f, false, 1, 0},
                 {180.0f, true, 0, -1},
                 {135.0f, true, 0.70710678f, -0.70710678f}};
    for (const auto& c : cases) {
        Racer r = makeRacer();
        Matrix3D& m = r.body.matrix;
        // These four entries are the yaw part of the matrix. At 90 degrees the kayak lies square
        // across the river and its alignment is exactly 0, which does not count as the wrong way.
        m.m[0] = c.cosine;
        m.m[2] = c.sine;
        m.m[8] = -c.sine;
        m.m[10] = c.cosine;
        // The direction is kept apart from the matrix and has to be refreshed by hand after the
        // matrix changes.
        r.body.direction = r.body.matrix.rotateDirection({0, 0, 1});
        r.update(0.001f);
        EXPECT_EQ(river.wrongWay, c.wrongWay) << c.degrees;
    }
}

TEST_F(KayakTest, BankContactKeepsAQuarterOfTheAlignedSpeed) {
    // Per 40 ms frame on the bank: a quarter of the aligned speed kept, pushed 20% of the way
    // back to the centre point; a 16 ms frame keeps 0.25^0.4 of it and goes 1 - 0.8^0.4 of the
    // way. The speed first loses 0.1 dt of itself to the water.
    const struct {
        float dt;
        float degrees;
        float speed;
        float x;
    } cases[] = {
        {0.04f, 0.0f, 8.0f * 0.996f * 0.25f, 8.0f * 0.8f},
        {0.04f, 45.0f, 8.0f * 0.996f * 0.25f * 0.70711f, 8.0f * 0.8f},
        {0.016f, 0.0f, 8.0f * 0.9984f * 0.57435f, 8.0f * 0.91469f},
    };
    for (const auto& c : cases) {
        Racer r = makeRacer();
        // Over the bank beside section 5, one frame ahead of where it last floated.
        r.body.position = r.body.previousPosition = {8.0f, WATER + 0.5f, 50.0f};
        const float angle = c.degrees * std::numbers::pi_v<float> / 180.0f;
        r.body.matrix = Matrix3D::rotationY(angle);
        r.body.direction = r.body.matrix.rotateDirection({0, 0, 1});
        r.body.speed = 8.0f;
        r.turnRate = 0.3f;
        r.update(c.dt);
        EXPECT_TRUE(r.onBank);
        EXPECT_NEAR(r.body.speed, c.speed, 0.01f) << c.dt << " s, " << c.degrees;
        EXPECT_FLOAT_EQ(r.turnRate, 0.0f);
        EXPECT_NEAR(r.body.position.x, c.x, 0.01f) << c.dt << " s, " << c.degrees;
    }
}

TEST_F(KayakTest, AirborneFallsIgnoresKeysAndDoesNotBob) {
    KayakModel kayak;
    Racer r(river.links, true, true);
    r.attachModel(&kayak.model, &kayak.node);
    r.place(5, 0.0f);
    r.update(0.01f);
    // A gap of 0.3 over the floating height is enough to leave the water; the 0.15 used in the
    // next test is not.
    r.body.position.y = r.body.previousPosition.y = WATER + 0.5f + 0.3f;
    r.update(0.001f);
    EXPECT_TRUE(r.body.airborne);
    r.playerInput(KEY_UP, 0.05f);
    EXPECT_FLOAT_EQ(r.body.speed, 0.0f); // no key input in the air
    const float y = r.body.position.y;
    r.update(0.05f);
    EXPECT_LT(r.body.position.y, y); // falling
    // No bob: the model's transform is the body's matrix as it is.
    EXPECT_EQ(kayak.model.matrix, r.body.matrix);
}

TEST_F(KayakTest, NearTheSurfaceSnapsOnIt) {
    Racer r = makeRacer();
    r.body.position.y = r.body.previousPosition.y = WATER + 0.5f + 0.15f;
    r.body.airborne = false;
    r.update(0.001f);
    EXPECT_FALSE(r.body.airborne);
    // The small gap is closed within a single update, without any falling.
    EXPECT_FLOAT_EQ(r.body.position.y, WATER + 0.5f);
}

TEST_F(KayakTest, FloatingKayakBobs) {
    KayakModel kayak;
    Racer r(river.links, true, true);
    r.attachModel(&kayak.model, &kayak.node);
    r.place(5, 0.0f);
    r.update(0.1f);
    EXPECT_FALSE(r.body.airborne);
    // Bobbing goes into the model's matrix alone, so the body's matrix stays level and a
    // difference between the two shows the bob.
    EXPECT_NE(kayak.model.matrix, r.body.matrix);
    kayak.node.visible = false; // hidden (photo mode): no bob
    r.update(0.1f);
    EXPECT_EQ(kayak.model.matrix, r.body.matrix);
}

TEST_F(KayakTest, LastSectionLooksAtTheFirstPoint) {
    Racer r = makeRacer(N - 1);
    EXPECT_EQ(r.section, N - 1);
    // The river is treated as a loop here: the point after the last is the first.
    EXPECT_EQ(r.nextPoint, river.centre[0]);
    EXPECT_EQ(r.currentPoint, river.centre[N - 1]);
}

TEST_F(KayakTest, SectionTrackingStepsOnceAndTheAutopilotNeverBack) {
    Racer r = makeRacer(10);
    // Point 9 is at z = 90 and point 8 at z = 80, so 81 lies nearest to 8, two sections back. An
    // update moves the section by one, so getting there takes two.
    r.body.position.z = r.body.previousPosition.z = 81.0f; // nearer 9, nearest 8
    r.update(0.001f);
    EXPECT_EQ(r.section, 9);
    r.update(0.001f);
    EXPECT_EQ(r.section, 8);
    Racer a = makeRacer(10);
    a.autopilot = true;
    a.body.position.z = a.body.previousPosition.z = 81.0f;
    a.update(0.001f);
    // The same position leaves the autopilot's section unchanged, as it does not track backwards.
    EXPECT_EQ(a.section, 10);
}

TEST_F(KayakTest, AutopilotPaddlesDownstreamAndIgnoresKeys) {
    Racer r = makeRacer(2);
    r.autopilot = true;
    int last = r.section;
    // These 160 frames of 0.05 s make 8 seconds, long enough to reach nearly full speed. The keys
    // passed in would brake and turn left if they had any effect.
    for (int i = 0; i < 160; ++i) {
        r.playerInput(KEY_DOWN | KEY_LEFT, 0.05f);
        r.update(0.05f);
        EXPECT_GE(r.section, last);
        last = r.section;
    }
    EXPECT_GT(r.body.speed, 7.0f);
    EXPECT_EQ(r.paddleState, PADDLE_FORWARD);
    EXPECT_GE(r.section, 8);
    EXPECT_NEAR(r.body.position.x, 0.0f, 0.5f);
}

TEST_F(KayakTest, AutopilotTurnsAFractionOfTheWayToTheNextPointEachFrame) {
    // Beside the centre line, heading straight downstream: each 40 ms frame turns the kayak
    // about 3 dt = 0.12 of the way towards the next point (its heading follows a frame later),
    // never past it.
    Racer r = makeRacer(5);
    r.autopilot = true;
    r.body.position.x = 3.0f;
    auto heading = [&] { return std::atan2(r.body.direction.x, r.body.direction.z); };
    auto towards = [&] {
        const Vector3D g = r.nextPoint - r.body.position;
        return std::atan2(g.x, g.z);
    };
    r.update(0.04f);
    const float target = towards();
    ASSERT_LT(target, -0.2f);
    ASSERT_FLOAT_EQ(heading(), 0.0f);
    r.update(0.04f);
    EXPECT_GT(heading() / target, 0.08f);
    EXPECT_LT(heading() / target, 0.18f);
    for (int frame = 0; frame < 10; ++frame) {
        const float before = heading();
        r.update(0.04f);
        EXPECT_LT(heading(), before) << frame; // on towards the centre line
        EXPECT_GT(heading(), towards()) << frame;
    }
}

TEST_F(KayakTest, SeatLiftsEveryMeshByAQuarterOfTheHull) {
    KayakModel kayak;
    Racer r(river.links, true, true);
    r.attachModel(&kayak.model, &kayak.node);
    r.seat();
    for (Object3D* mesh : kayak.model.meshes) {
        // Entry 7 of the matrix is the vertical shift: a hull 0.4 high lifts its meshes by 0.1.
        EXPECT_NEAR(mesh->matrix.m[7], 0.4f * 0.25f, 1e-3f) << std::wstring(mesh->name).size();
    }
}

TEST_F(KayakTest, EachStrokePlaysItsOwnPaddlerBook) {
    // The books are left, right, forward and back; the still paddler shows when idle.
    const struct {
        uint32_t keys;
        int book;
    } cases[] = {{KEY_UP, 2}, {KEY_DOWN, 3}, {KEY_LEFT, 0}, {KEY_RIGHT, 1}, {0, -1}};
    for (const auto& c : cases) {
        KayakModel kayak;
        Racer r = makeRacer();
        r.attachModel(&kayak.model, &kayak.node);
        frames(r, c.keys, 0.25f, 0.05f);
        for (int book = 0; book < 4; ++book) {
            EXPECT_EQ(r.animations[book].current() >= 0, book == c.book)
                << "keys " << c.keys << ", book " << book;
        }
        ASSERT_NE(r.paddlerMesh, nullptr);
        EXPECT_EQ(r.paddlerMesh->visible, c.book < 0) << "keys " << c.keys;
    }
}

TEST(FlipBook, FramesShowUntilTheirStartAndMirror) {
    Object3D a, b, c;
    FlipBook book;
    book.addFrame(&a, false, 100);
    book.addFrame(&b, true, 100);
    book.addFrame(&c, false, 100);
    EXPECT_FALSE(a.visible);
    // A frame's start is the sum of the durations before it, 100 + 100 here.
    EXPECT_EQ(book.start(2), 200);
    // The first call after a fresh start only shows frame 0 and adds no time, so the next one
    // brings the clock to 30.
    book.advance(30); // first frame of the cycle
    EXPECT_EQ(book.current(), 0);
    EXPECT_TRUE(a.visible);
    book.advance(30); // frame 0 starts at 0: gone after one advance
    EXPECT_EQ(book.current(), 1);
    EXPECT_FALSE(a.visible);
    EXPECT_TRUE(b.visible);
    // A mirrored frame flips its mesh through a negative x scale.
    EXPECT_FLOAT_EQ(b.matrix.m[0], -1.0f);
    book.advance(30); // 60 < 100
    EXPECT_EQ(book.current(), 1);
    book.advance(30); // 90
    book.advance(30); // 120 >= 100
    EXPECT_EQ(book.current(), 2);
    EXPECT_FLOAT_EQ(c.matrix.m[0], 1.0f);
    for (int i = 0; i < 3; ++i) {
        book.advance(30); // 160, 190, 220 >= 200: past the last frame
    }
    EXPECT_EQ(book.current(), 0); // wrapped
    EXPECT_EQ(book.elapsed(), 0);
    book.reset();
    // After a reset no frame is current and the meshes are hidden.
    EXPECT_EQ(book.current(), -1);
    EXPECT_FALSE(a.visible);
}

TEST(FlipBook, ForwardStrokesRunThePaddlerFramesUpAndBackStrokesDown) {
    StraightRiver river;
    KayakModel kayak;
    Racer r(river.links, true, true);
    r.attachModel(&kayak.model, &kayak.node);
    const struct {
        int book;
        std::wstring shown;
    } cases[] = {{2, L"0123401234"}, {3, L"4321043210"}, {0, L"01234"}, {1, L"01234"}};
    for (const auto& c : cases) {
        // The frames shown over one cycle, in 10 ms steps, each once.
        std::wstring shown;
        for (int ms = 0; ms < r.animations[c.book].start(r.animations[c.book].count() - 1) + 300;
             ms += 10) {
            r.animations[c.book].advance(10);
            for (int f = 0; f < 5; ++f) {
                const Object3D* mesh = kayak.model.findMesh(L"racer_S" + std::to_wstring(f));
                const wchar_t digit = static_cast<wchar_t>(L'0' + f);
                if (mesh->visible && (shown.empty() || shown.back() != digit)) {
                    shown += digit;
                }
            }
        }
        r.animations[c.book].reset();
        EXPECT_EQ(shown.substr(0, c.shown.size()), c.shown) << "book " << c.book;
    }
}

TEST(FlipBook, KayakBooksMirrorByPaddler) {
    StraightRiver river;
    // The flag given to the racer decides which of books 0 and 1 is mirrored; swapping the paddler
    // swaps the two.
    for (bool man : {true, false}) {
        KayakModel kayak;
        Racer r(river.links, man, true);
        r.attachModel(&kayak.model, &kayak.node);
        EXPECT_EQ(r.animations[0].count(), 5);
        EXPECT_EQ(r.animations[2].count(), 10);
        // The nine frames before the last one add up to 1750.
        EXPECT_EQ(r.animations[3].start(9), 1750);
        Object3D* s0 = kayak.model.findMesh(L"racer_S0");
        r.animations[0].advance(10);
        EXPECT_FLOAT_EQ(s0->matrix.m[0], man ? 1.0f : -1.0f);
        // Books 0 and 1 drive the same meshes, so both are cleared before book 1 sets its own
        // mirroring.
        r.animations[1].reset();
        r.animations[0].reset();
        r.animations[1].advance(10);
        EXPECT_FLOAT_EQ(s0->matrix.m[0], man ? -1.0f : 1.0f);
    }
}

} // namespace
} // namespace qn
