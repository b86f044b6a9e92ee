// The visible window, the water animation and restore, and the sky.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/image/bitmap.h"
#include "race/track/track_steps.h"
#include "render3d/math/trig_table.h"
#include "render3d/model/object3d.h"
#include "track_course_fixture.h"

namespace qn::test {
namespace {

constexpr float PI = std::numbers::pi_v<float>;

TEST(TrackWindowStepsTest, WindowAroundASectionInBothDirections) {
    struct Case {
        int s;
        bool forward;
        int first, last;
        bool wrapped;
        int rawFirst, rawLast;
    };
    // n = 300, viewDepth = 20.
    for (const Case& c :
         {Case{100, true, 97, 120, false, 97, 120}, Case{100, false, 80, 103, false, 80, 103},
          Case{0, true, 20, 297, true, 297, 20}, Case{290, true, 10, 287, true, 287, 10},
          Case{5, false, 8, 285, true, 285, 8}, Case{299, true, 19, 296, true, 296, 19}}) {
        int rawFirst = -1;
        int rawLast = -1;
        VisibleWindow w = windowAround(c.s, c.forward, 300, 20, rawFirst, rawLast);
        EXPECT_EQ(w.first, c.first) << c.s;
        EXPECT_EQ(w.last, c.last) << c.s;
        EXPECT_EQ(w.wrapped, c.wrapped) << c.s;
        EXPECT_EQ(rawFirst, c.rawFirst) << c.s;
        EXPECT_EQ(rawLast, c.rawLast) << c.s;
    }
}

TEST(TrackSkyStepsTest, HeadingsOfTheFourQuarters) {
    EXPECT_NEAR(skyHeading(1.0f, 0.0f), PI / 2.0f, 1e-5f);
    EXPECT_NEAR(skyHeading(-1.0f, 0.0f), 3.0f * PI / 2.0f, 1e-5f);
    EXPECT_NEAR(skyHeading(0.0f, -1.0f), PI, 1e-5f);
    const float h = std::sqrt(0.5f);
    EXPECT_NEAR(skyHeading(h, h), PI / 4.0f, 1e-5f);
    EXPECT_NEAR(skyHeading(-h, h), 7.0f * PI / 4.0f, 1e-5f);
    EXPECT_NEAR(skyHeading(-h, -h), 5.0f * PI / 4.0f, 1e-5f);
}

TEST(TrackSkyStepsTest, HazeDarkerThanTheSkyBlendsDownWithoutWrapping) {
    std::unique_ptr<Bitmap> sky = createBitmapOfDepth(4, 20, 32);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 4; ++x) {
            sky->setPixel(x, y, 0xFFC080);
        }
    }
    blendSkyBottom(*sky, 0x102030, 0x000000);
    // Above the band nothing changes.
    EXPECT_EQ(sky->getPixel(1, 9), 0xFFC080u);
    // Row h - 10 + m gets weight q = 255 - 50 |5 - m|: x + ((0 - x) q >> 8), floor division.
    auto blended = [](int x, int q) { return x + ((-x * q) >> 8); };
    const int weights[5] = {5, 55, 105, 155, 205};
    for (int m = 0; m < 5; ++m) {
        uint32_t c = sky->getPixel(2, 10 + m);
        EXPECT_EQ(static_cast<int>((c >> 16) & 0xFF), blended(0xFF, weights[m])) << m;
        EXPECT_EQ(static_cast<int>((c >> 8) & 0xFF), blended(0xC0, weights[m])) << m;
        EXPECT_EQ(static_cast<int>(c & 0xFF), blended(0x80, weights[m])) << m;
    }
    // The bottom rows were the background, pulled towards the haze.
    uint32_t bottom = sky->getPixel(0, 15); // m = 5, q = 255
    EXPECT_EQ(static_cast<int>((bottom >> 16) & 0xFF), blended(0x10, 255));
    EXPECT_EQ(static_cast<int>(bottom & 0xFF), blended(0x30, 255));
    EXPECT_LT((sky->getPixel(0, 14) >> 16) & 0xFF, 0x40u);
}

class TrackWindowTest : public TrackCourseFixture {};

TEST_F(TrackWindowTest, SectionZeroLookingForwardWrapsTheWindow) {
    writeCourse(CourseSpec{});
    ASSERT_TRUE(generate());
    RiverTrack& t = *track_;
    t.updateWindow(viewerAt(0, true));
    EXPECT_EQ(t.window.first, 20);
    EXPECT_EQ(t.window.last, 297);
    EXPECT_TRUE(t.window.wrapped);
    // The meshes draw from section n - 3 round to the view depth.
    EXPECT_EQ(t.trackMesh->windowStart, 9 * 297);
    EXPECT_EQ(t.trackMesh->windowEnd, 9 * 20);
    EXPECT_EQ(t.flowMesh->windowStart, 5 * 297);
    EXPECT_EQ(t.flowMesh->windowEnd, 5 * 20);
    // Wrapped, the visible sections are those outside [first, last].
    for (int s : {298, 299, 0, 1, 19}) {
        EXPECT_TRUE(t.isSectionVisible(s)) << s;
    }
    for (int s : {20, 21, 150, 296, 297}) {
        EXPECT_FALSE(t.isSectionVisible(s)) << s;
    }
    EXPECT_EQ(t.lastPlayerSection, 0);
    EXPECT_TRUE(t.lastForward);
}

TEST_F(TrackWindowTest, LookingUpstreamAndTheLastSection) {
    writeCourse(CourseSpec{});
    ASSERT_TRUE(generate());
    RiverTrack& t = *track_;
    t.updateWindow(viewerAt(150, false));
    EXPECT_EQ(t.window.first, 130);
    EXPECT_EQ(t.window.last, 153);
    EXPECT_FALSE(t.window.wrapped);
    EXPECT_FALSE(t.lastForward);
    EXPECT_TRUE(t.isSectionVisible(130));
    EXPECT_TRUE(t.isSectionVisible(153));
    EXPECT_FALSE(t.isSectionVisible(154));
    // At the last section the next centre point is the first one.
    Vector3D d = t.sectionDirection(t.n - 1);
    Vector3D expected = t.centreLine[0] - t.centreLine[static_cast<size_t>(t.n - 1)];
    EXPECT_EQ(d, expected);
    EXPECT_EQ(t.sectionDirection(t.n), t.sectionDirection(0));
    t.updateWindow(viewerAt(t.n - 1, true));
    EXPECT_EQ(t.window.first, 19);
    EXPECT_EQ(t.window.last, 296);
    EXPECT_TRUE(t.window.wrapped);
}

TEST_F(TrackWindowTest, WavesOnSixSectionsAreTakenOutAgain) {
    writeCourse(CourseSpec{});
    ASSERT_TRUE(generate());
    RiverTrack& t = *track_;
    t.updateWindow(viewerAt(100, true)); // window 97 .. 120
    std::vector<Vertex3D> before = t.flowMesh->vertices;
    t.animateWater(0.1f, false, 2.0f);
    // Scroll: 1.0 - 4.0 x 0.1 x 0.02.
    EXPECT_NEAR(RiverTrack::flowScroll(), 0.992f, 1e-6f);
    EXPECT_EQ(t.flowMesh->material->offsetU, static_cast<int32_t>(65536.0f * 0.992f));
    EXPECT_NEAR(RiverTrack::waveClock(), 0.5f, 1e-6f);
    const int32_t vShift = (1 * 65536) / 20;
    int changed = 0;
    for (int s = 90; s < 130; ++s) {
        for (int j = 0; j < 5; ++j) {
            const size_t at = static_cast<size_t>(5 * s + j);
            const bool waves = s >= 97 && s < 103;
            if (s >= 97 && s < 120) {
                EXPECT_EQ(t.flowMesh->vertices[at].u, s * 16384);
                EXPECT_EQ(t.flowMesh->vertices[at].v,
                          LANE_OFFSETS[static_cast<size_t>(j)] + vShift);
            }
            if (!waves) {
                EXPECT_EQ(t.flowMesh->vertices[at].y, before[at].y) << s;
            } else if (t.flowMesh->vertices[at].y != before[at].y) {
                ++changed;
            }
        }
    }
    EXPECT_GT(changed, 20);
    // The first wave section: phi = -6 + waveStep.
    const float phi = -6.0f + t.waveStep;
    const int32_t expected = static_cast<int32_t>(
        2048.0f * (0.2f * tableSin(1.0f * t.laneStep - phi) + 0.3f * tableSin(phi)));
    EXPECT_EQ(t.flowMesh->vertices[5 * 97 + 1].y - before[5 * 97 + 1].y, expected);
    t.restoreWater();
    for (size_t i = 0; i < before.size(); ++i) {
        ASSERT_EQ(t.flowMesh->vertices[i].y, before[i].y) << i;
    }
}

TEST_F(TrackWindowTest, WrongWayWavesTheSixSectionsBeforeTheWindowEnd) {
    writeCourse(CourseSpec{});
    ASSERT_TRUE(generate());
    RiverTrack& t = *track_;
    t.updateWindow(viewerAt(100, false)); // window 80 .. 103
    std::vector<Vertex3D> before = t.flowMesh->vertices;
    t.animateWater(0.05f, true, 1.0f);
    EXPECT_EQ(t.waveLo, 97);
    EXPECT_EQ(t.waveHi, 103);
    EXPECT_EQ(t.flowMesh->vertices[5 * 96].y, before[5 * 96].y);
    t.restoreWater();
    for (size_t i = 0; i < before.size(); ++i) {
        ASSERT_EQ(t.flowMesh->vertices[i].y, before[i].y) << i;
    }
    // A wrapped window seen the wrong way never writes beyond the saved heights.
    t.updateWindow(viewerAt(0, true));
    t.animateWater(0.05f, true, 1.0f);
    t.restoreWater();
    for (size_t i = 0; i < before.size(); ++i) {
        ASSERT_EQ(t.flowMesh->vertices[i].y, before[i].y) << i;
    }
}

TEST_F(TrackWindowTest, FlowScrollWrapsAndPhasesOutliveTheRace) {
    writeCourse(CourseSpec{});
    ASSERT_TRUE(generate());
    track_->updateWindow(viewerAt(100, true));
    track_->animateWater(12.6f, false, 0.0f); // 1 - 4 x 12.6 x 0.02 < 0
    EXPECT_FLOAT_EQ(RiverTrack::flowScroll(), 1.0f);
    // 63 > 19.99: the clock starts over.
    EXPECT_FLOAT_EQ(RiverTrack::waveClock(), 0.0f);
    track_->restoreWater();
    track_->animateWater(0.5f, false, 0.0f);
    const float scroll = RiverTrack::flowScroll();
    track_.reset();
    EXPECT_FLOAT_EQ(RiverTrack::flowScroll(), scroll);
}

TEST_F(TrackWindowTest, SkyIsPreparedAndCopiedAtTheHeading) {
    CourseSpec plan;
    plan.keys["track.downhill"] = "0";
    writeCourse(plan);
    ASSERT_TRUE(generate());
    RiverTrack& t = *track_;
    ASSERT_NE(t.skyPicture, nullptr);
    // The 128 x 40 panorama doubled (layout scale 1).
    EXPECT_EQ(t.skyPicture->width, 256);
    EXPECT_EQ(t.skyPicture->height, 80);
    std::unique_ptr<Bitmap> frame = createBitmapOfDepth(240, 320, t.skyPicture->bitsPerPixel);
    // Mark one column of the sky to find it again.
    for (int y = 0; y < t.skyPicture->height; ++y) {
        t.skyPicture->setPixel(64, y, 0xFF0000);
    }
    // Looking along +z, level: heading 2 pi exactly wraps to an offset of one width.
    t.drawSky(*frame, {0, 0, 0}, {1, 0, 0}); // heading pi / 2: xOff = 64
    EXPECT_EQ(frame->getPixel(0, 10) & 0xF80000, 0xF80000u);
    EXPECT_NE(frame->getPixel(1, 10) & 0xFFFF, 0u); // the white sky beside it
    // Level view: yOff = 50 > 0, so the picture stays at the top and the background fills
    // everything below it.
    EXPECT_EQ(frame->getPixel(100, 79 + 1), frame->getPixel(100, 319));
    EXPECT_EQ(frame->getPixel(100, 319) & 0xF8F8F8, 0x0A141Eu & 0xF8F8F8);
    // Looking down lifts the panorama: yOff = 50 + pitch x 3.5 x 80 < 0.
    std::unique_ptr<Bitmap> down = createBitmapOfDepth(240, 320, t.skyPicture->bitsPerPixel);
    t.drawSky(*down, {0, 0, 0}, {1.0f, -0.3f, 0.0f});
    const float pitch = -0.3f / std::sqrt(1.09f);
    const int yOff = static_cast<int>(50.0f + pitch * 3.5f * 80.0f);
    ASSERT_LT(yOff, 0);
    EXPECT_EQ(down->getPixel(0, 80 + yOff - 1) & 0xF80000, 0xF80000u);
    EXPECT_EQ(down->getPixel(100, 80 + yOff) & 0xF8F8F8, 0x0A141Eu & 0xF8F8F8);
    // Wrapping: heading 3 pi / 2 puts the offset at 192, so x = 256 - 192 = 64 starts a copy.
    std::unique_ptr<Bitmap> wrap = createBitmapOfDepth(240, 320, t.skyPicture->bitsPerPixel);
    t.drawSky(*wrap, {0, 0, 0}, {-1, 0, 0});
    EXPECT_EQ(wrap->getPixel(64 + 64, 10) & 0xF80000, 0xF80000u);
}

} // namespace
} // namespace qn::test
