// tests/race/camera_press_test.cpp - the camera button at the window's real conditions (16 ms
// frames, 480 x 640): lit exactly while an animal is in view, and every press of it a picture
#include "engine/scene/group2d.h"
#include "engine/scene/scene3d.h"
#include "engine/scene/sprite.h"
#include "tests/race/race_canvas_fixture.h"

namespace qn {
namespace {

using test::inside;

class CameraPressTest : public test::RaceCanvasTest {
protected:
    CameraPressTest() {
        hostOptions_.screenWidth = host_.width = 480;
        hostOptions_.screenHeight = host_.height = 640;
    }

    bool lit() const { return inside(*race_).btnCamera->texture == inside(*race_).cameraImage; }

    void press() {
        race_->onKey(WM_KEYUP, VK_RETURN);
        frames(1, 16);
    }

    // The window's 16 ms from a section before an animal reaches the photo window (1 to 6
    // sections ahead; only then can the button light) until it is level; between animals the
    // river passes in frames of 125 ms, which move the race as far per second, so that the
    // sanitizer runs draw far fewer frames there.
    int frameMs() {
        const auto r = inside(*race_);
        const int s = r.racer->section;
        for (const PlacedObject& animal : r.track->furniture.animals) {
            if (animal.side != SIDE_PHOTOGRAPHED && animal.section >= s &&
                animal.section <= s + 7) {
                return 16;
            }
        }
        return 125;
    }
};

TEST_F(CameraPressTest, EveryPressOfALitButtonGivesAPictureWithPoints) {
    ASSERT_EQ(startRace(), RaceSetUpResult::Ready);
    GameCanvas& r = *race_;
    r.frameTimer().reset();
    r.onKey(WM_KEYDOWN, VK_UP);
    int pictures = 0;
    int litCoarse = 0;                                    // frames of 125 ms with the button lit
    for (int ms = 0; ms < 40000 && host_.ends.empty();) { // 40 s of the race
        const int frame = frameMs();
        frames(1, frame);
        ms += frame;
        litCoarse += lit() && frame != 16 ? 1 : 0;
        // The button follows the target every frame, and the arrow with it.
        EXPECT_EQ(lit(), inside(r).photo.targetLit());
        if (!lit() || inside(r).photo.active()) {
            continue;
        }
        EXPECT_TRUE(inside(r).photo.targetInViewNow());
        press();
        ASSERT_TRUE(inside(r).photo.active()) << "at " << ms << " ms";
        // The zoom settles on the animal; then the picture.
        for (int wait = 0;
             wait < 120 && inside(r).photo.picturePoints() == 0 && inside(r).photo.active();
             ++wait) {
            frames(1, 16);
        }
        ASSERT_TRUE(inside(r).photo.active()) << "the animal went out of view in photo mode";
        const int score = host_.score;
        const int points = inside(r).photo.picturePoints();
        press();
        EXPECT_EQ(inside(r).photo.picturesTaken(), pictures + 1);
        EXPECT_GT(points, 0);
        EXPECT_EQ(host_.score, score + points);
        ++pictures;
        press(); // closes the picture
        EXPECT_TRUE(inside(r).mainScene->visible);
    }
    EXPECT_GE(pictures, 2);
    EXPECT_EQ(litCoarse, 0) << "the button lights only with an animal in the photo window";
}

TEST_F(CameraPressTest, APressWithNoAnimalInViewOpensNothing) {
    ASSERT_EQ(startRace(), RaceSetUpResult::Ready);
    GameCanvas& r = *race_;
    frames(3, 16);
    ASSERT_FALSE(inside(r).photo.targetInViewNow());
    // A button lit for an animal that has gone since: the press finds nothing in view.
    inside(r).btnCamera->texture = inside(r).cameraImage;
    press();
    EXPECT_FALSE(inside(r).photo.active());
    EXPECT_EQ(inside(r).photo.picturesTaken(), 0);
    EXPECT_EQ(inside(r).btnCamera->texture, inside(r).cameraDisabled);
    // A dark button does nothing at all.
    press();
    EXPECT_FALSE(inside(r).photo.active());
    EXPECT_EQ(inside(r).photo.picturesTaken(), 0);
}

} // namespace
} // namespace qn
