// tests/race/photo_test.cpp - photo points, quality, zoom and sighting rules
#include <gtest/gtest.h>

#include "race/photo/photo_rules.h"

namespace qn {
namespace {

TEST(PhotoRules, PointsByKind) {
    const struct {
        int kind;
        int points;
    } cases[] = {{0, 100}, {1, 90}, {3, 70}, {9, 10}, {12, 10}, {1000, 250}, {1003, 250}};
    for (const auto& c : cases) {
        EXPECT_EQ(photoPointsOf(c.kind), c.points) << c.kind;
    }
}

TEST(PhotoRules, AimHeightIsAFractionOfTheAnimalsHeight) {
    const struct {
        int value, size;
        float height;
    } cases[] = {{35, 144, 0.1872f}, {30, 100, 0.11f}, {0, 200, -0.02f}, {100, 45, 0.1755f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(aimHeight(c.value, c.size), c.height, 1e-5f) << c.value << " " << c.size;
    }
}

TEST(PhotoRules, QualityAndPicturePoints) {
    // focal 1000: an animal of size 1.9 (190 hundredths) at z = 50 looks 38 pixels tall.
    const struct {
        int kind;
        float z, x, y;
        int photoPoints;
        float quality;
        int picturePoints;
    } cases[] = {
        {3, 50.0f, 0.0f, 0.0f, 70, 1.0f, 70},      // sized and centred
        {3, 50.0f, 1.5f, 0.0f, 70, 0.9f, 63},      // off centre by 1.5: one step
        {3, 50.0f, 0.6f, 0.6f, 70, 0.9f, 63},      // the offsets add before truncation
        {3, 25.0f, 0.0f, 0.0f, 70, 0.0f, 0},       // 76 pixels: err 38, 0.4 x 38 = 15 steps
        {12, 50.0f, 0.0f, 0.0f, 10, 1.0f, 10},     // worth raised to 10
        {1000, 50.0f, 2.0f, 0.0f, 250, 1.0f, 250}, // flying: +0.3, clamped
        {1000, 50.0f, 5.0f, 0.0f, 250, 0.8f, 200},
    };
    for (const auto& c : cases) {
        const PhotoValue v = photoValue(c.kind, 190.0f, c.x, c.y, c.z, 1000, 40.0f, 0.1f);
        EXPECT_EQ(v.photoPoints, c.photoPoints);
        EXPECT_NEAR(v.quality, c.quality, 1e-5f) << c.kind << " " << c.z << " " << c.x;
        EXPECT_EQ(v.picturePoints, c.picturePoints) << c.kind << " " << c.z << " " << c.x;
    }
}

TEST(PhotoRules, ZoomTowardsThirtyEightPixelsNeverBelowTen) {
    // 19 pixels: err -19, the field of view narrows by 19 x dt.
    PhotoValue v = photoValue(0, 190.0f, 0, 0, 100.0f, 1000, 40.0f, 0.1f);
    EXPECT_NEAR(v.err, -19.0f, 1e-3f);
    EXPECT_NEAR(v.fov, 38.1f, 1e-3f);
    // Far away the zoom stops at 10 degrees.
    v = photoValue(0, 190.0f, 0, 0, 100000.0f, 1000, 11.0f, 1.0f);
    EXPECT_FLOAT_EQ(v.fov, PHOTO_MIN_FOV);
    // Too close it widens.
    v = photoValue(0, 190.0f, 0, 0, 25.0f, 1000, 40.0f, 0.1f);
    EXPECT_NEAR(v.fov, 43.8f, 1e-3f);
}

TEST(PhotoRules, SightingTextArticle) {
    EXPECT_EQ(sightingText(L"owl"), L"An owl out there!");
    EXPECT_EQ(sightingText(L"deer"), L"A deer out there!");
    EXPECT_EQ(sightingText(L"Eagle"), L"An Eagle out there!");
    EXPECT_EQ(sightingText(L"Owl"), L"An Owl out there!");
    EXPECT_EQ(sightingText(L"Ibex"), L"An Ibex out there!");
    EXPECT_EQ(sightingText(L"Deer"), L"A Deer out there!");
    EXPECT_EQ(sightingText(L""), L"A  out there!");
}

TEST(PhotoRules, InViewAndTheDepthTest) {
    const struct {
        int sx, sy, depth;
        bool flying;
        int depthAt;
        bool inView;
    } cases[] = {
        {100, 100, 50, false, 60, true},  {100, 100, 50, false, 40, false}, // behind a bank
        {100, 100, 50, true, 40, true},                                     // flying: no depth test
        {100, -10, 50, false, 60, false},                                   // above the view
        {100, -10, 50, true, 60, true}, // flying may be above it
        {0, 100, 50, false, 60, false}, // on the edge
        {240, 100, 50, false, 60, false}, {100, 100, -10000, true, 60, false}, // behind the camera
    };
    for (const auto& c : cases) {
        EXPECT_EQ(targetInView(c.sx, c.sy, c.depth, 240, 320, c.flying, c.depthAt), c.inView)
            << c.sx << "," << c.sy << " depth " << c.depth << " flying " << c.flying;
    }
}

} // namespace
} // namespace qn
