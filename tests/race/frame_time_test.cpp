// tests/race/frame_time_test.cpp - the race moves the same per second at every frame time, and
// the chase camera keeps a kayak standing still in view
#include <algorithm>
#include <cmath>

#include "engine/scene/camera.h"
#include "engine/scene/model_node.h"
#include "engine/scene/scene3d.h"
#include "render3d/model/group3d.h"
#include "render3d/model/object3d.h"
#include "tests/race/race_canvas_fixture.h"

namespace qn {
namespace {

using test::inside;
using test::RaceCanvasTest;

// What a second of race time leaves behind.
struct Sample {
    int section;
    float heading;           // radians, the kayak's forward axis about y
    float behind;            // horizontal distance from the kayak to the camera's eye
    float meanBehind = 0.0f; // the same over the second's frames
};

// The 40 ms figures as the race gave them before any frame time was converted: at the
// reference frame every factor applies as it stands.
constexpr Sample REFERENCE_RUN[] = {
    {43, -0.150348f, 10.063396f}, {44, -0.128015f, 7.893600f}, {45, -0.105964f, 7.994270f},
    {47, -0.086216f, 7.160896f},  {48, -0.065360f, 7.121225f}, {49, -0.229134f, 7.966309f},
    {51, -0.147155f, 7.553357f},  {52, -0.081061f, 7.788701f}, {53, -0.015046f, 8.690561f},
    {55, 0.024679f, 8.517756f},   {56, 0.064597f, 7.601955f},
};

class FrameTimeTest : public RaceCanvasTest {
protected:
    Sample sample() const {
        const Racer& kayak = *inside(*race_).racer;
        const Vector3D& eye = inside(*race_).camera->eye();
        const Vector3D& at = kayak.body.position;
        const float dx = eye.x - at.x, dz = eye.z - at.z;
        return {kayak.section, std::atan2(kayak.body.direction.x, kayak.body.direction.z),
                std::sqrt(dx * dx + dz * dz)};
    }

    // Frames of ms until the clock has run `seconds` more; the mean distance behind over them.
    float runFor(int ms, int seconds) {
        const int until = elapsed_ + seconds * 1000;
        float sum = 0.0f;
        int count = 0;
        while (elapsed_ < until) {
            frames(1, ms);
            elapsed_ += ms;
            sum += sample().behind;
            ++count;
        }
        return count > 0 ? sum / static_cast<float>(count) : 0.0f;
    }

    // Up 5 s, left 1 s, up 5 s at frames of ms; a sample after every whole second. The 3D view
    // is the race's smallest window (a quarter of the screen's pixels): what is compared is
    // where the kayak and the camera go, which the window's size does not change, not what is
    // drawn.
    std::vector<Sample> run(int ms) {
        EXPECT_EQ(startRace(2), RaceSetUpResult::Ready);
        race_->frameTimer().reset(); // the first frame is one of ms as well
        elapsed_ = 0;
        std::vector<Sample> samples;
        race_->onKey(WM_KEYDOWN, VK_UP);
        for (int second = 1; second <= 11; ++second) {
            if (second == 6) {
                race_->onKey(WM_KEYDOWN, VK_LEFT);
            } else if (second == 7) {
                race_->onKey(WM_KEYUP, VK_LEFT);
            }
            const float mean = runFor(ms, 1);
            samples.push_back(sample());
            samples.back().meanBehind = mean;
        }
        race_.reset();
        page_.reset();
        return samples;
    }

    int elapsed_ = 0;
};

TEST_F(FrameTimeTest, EveryFrameTimeMovesLikeTheReferenceFrame) {
    const std::vector<Sample> reference = run(40);
    ASSERT_EQ(reference.size(), std::size(REFERENCE_RUN));
    for (size_t i = 0; i < reference.size(); ++i) {
        EXPECT_EQ(reference[i].section, REFERENCE_RUN[i].section) << "second " << i + 1;
        EXPECT_NEAR(reference[i].heading, REFERENCE_RUN[i].heading, 1e-5f) << "second " << i + 1;
        EXPECT_NEAR(reference[i].behind, REFERENCE_RUN[i].behind, 1e-4f) << "second " << i + 1;
    }
    // Sections are 13.5 units apart and the samples land up to 8 ms off the second, so one
    // section either way. The heading's turn and pull are converted exactly; what is left is
    // the frames' integration of the turn rate (the 125 ms steps): 0.03 rad. The eye eases
    // towards a centre-line point that jumps a whole section ahead when the nearest section
    // changes, so its distance is a saw-tooth between about 5 and 10 units whose phase a frame
    // of difference shifts: the distance is compared as its mean over each second, within
    // half a unit. At 125 ms the easing's steps are coarse: a steady trail of v dt (1 - a) / a
    // with a = 1 - 0.95^3.125 is 0.72 v against 0.76 v at 40 ms, some 0.4 units at 10 units a
    // second, plus the saw-tooth's phase: one unit there. The unconverted camera trailed 2 to 4
    // units at 16 ms and under 2 at 7 ms.
    const struct {
        int ms;
        float behind;
    } cases[] = {{125, 1.0f}, {16, 0.5f}, {7, 0.5f}};
    for (const auto& c : cases) {
        const int ms = c.ms;
        const std::vector<Sample> s = run(ms);
        ASSERT_EQ(s.size(), reference.size());
        for (size_t i = 0; i < s.size(); ++i) {
            EXPECT_NEAR(s[i].section, reference[i].section, 1) << ms << " ms, second " << i + 1;
            EXPECT_NEAR(s[i].heading, reference[i].heading, 0.03f) << ms << " ms, second " << i + 1;
            EXPECT_NEAR(s[i].meanBehind, reference[i].meanBehind, c.behind)
                << ms << " ms, second " << i + 1;
        }
    }
}

TEST_F(FrameTimeTest, KayakStandingStillStaysInViewWithTheHorizon) {
    ASSERT_EQ(startRace(), RaceSetUpResult::Ready);
    race_->frameTimer().reset();
    GameCanvas& r = *race_;
    runFor(16, 6); // no key: the kayak stands still, drifting with the current only
    EXPECT_EQ(inside(r).racer->body.speed, 0.0f);
    ASSERT_TRUE(inside(r).racer->model);
    // Every vertex of the kayak's shown meshes as the last frame drew it.
    int checked = 0;
    for (Object3D* mesh : inside(r).racer->model->meshes) {
        if (!mesh->visible) {
            continue;
        }
        for (const Vertex3D& v : mesh->vertices) {
            if (v.depth == DEPTH_NOT_COMPUTED) {
                continue;
            }
            ++checked;
            EXPECT_GE(v.sx, 0) << "mesh " << std::string(mesh->name.begin(), mesh->name.end());
            EXPECT_LT(v.sx, inside(r).width);
            EXPECT_GE(v.sy, 0);
            EXPECT_LT(v.sy, inside(r).height)
                << "mesh " << std::string(mesh->name.begin(), mesh->name.end());
        }
    }
    EXPECT_GT(checked, 100);
    // The horizon: a point far ahead at the eye's height.
    const Vector3D eye = inside(r).camera->eye();
    Vector3D ahead = inside(r).camera->lookAt() - eye;
    ahead.y = 0.0f;
    ahead.normalize();
    Projection horizon;
    ASSERT_TRUE(inside(r).mainScene->project(eye.x + ahead.x * 900.0f, eye.y,
                                             eye.z + ahead.z * 900.0f, horizon));
    EXPECT_GT(horizon.depth, 0);
    EXPECT_GT(horizon.screenY, 0);
    EXPECT_LT(horizon.screenY, inside(r).height);
    // The eye stands behind and above the kayak.
    EXPECT_GE(sample().behind, 4.99f);
    EXPECT_GE(eye.y - inside(r).racer->body.position.y, 1.99f);
}

} // namespace
} // namespace qn
