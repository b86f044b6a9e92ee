// River generation: sections, texture pass, length and view depth, markers, shaping,
// materials, grid, and the courses the river cannot be built from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/canvas/canvas.h"
#include "engine/texture/texture.h"
#include "race/track/track_steps.h"
#include "render3d/grid/triangle_grid.h"
#include "render3d/model/object3d.h"
#include "track_course_fixture.h"

namespace qn::test {
namespace {

// Incomplete groups are dropped by whole division: 2708 / 9 gives 300, and 8 vertices give no
// section at all.
TEST(TrackStepsTest, SectionsAreWholeGroupsOfNineVertices) {
    EXPECT_EQ(sectionCount(9 * 300), 300);
    EXPECT_EQ(sectionCount(9 * 300 + 8), 300);
    EXPECT_EQ(sectionCount(8), 0);
}

// The values equal k x 260 / 12 rounded to the nearest whole number for k = 1 to 12, where 260 is
// 300 less twice the view depth: 21.67 gives 22, 43.33 gives 43. The last marker thus leaves two
// view depths of river behind it.
TEST(TrackStepsTest, MarkersForThreeHundredSectionsAndViewDepthTwenty) {
    std::array<int, MARKER_COUNT> expected = {22,  43,  65,  87,  108, 130,
                                              152, 173, 195, 217, 238, 260};
    EXPECT_EQ(markerSections(300, 20), expected);
}

// The depth counts sections, so closer sections need more of them: 20 x 13.545 = 270.9 and 79 x
// 3.5 = 276.5, both just short of the fog's far end at 280.
TEST(TrackStepsTest, ViewDepthFromSpacingAndSectionsNeeded) {
    EXPECT_EQ(viewDepthFor(13.545f), 20);
    EXPECT_EQ(viewDepthFor(3.5f), 79);
    EXPECT_EQ(sectionsNeeded(20, false), 43); // n > 2 viewDepth + 2
    EXPECT_EQ(sectionsNeeded(20, true), 58);  // the first frame decorates up to 2 viewDepth + 17
}

class TrackGenerationTest : public TrackCourseFixture {};

TEST_F(TrackGenerationTest, SectionsLengthViewDepthAndMarkers) {
    CourseSpec plan;
    plan.extraTrackVertices = 4; // trailing vertices beyond a multiple of nine are ignored
    writeCourse(plan);
    ASSERT_TRUE(generate());
    const RiverTrack& t = *track_;
    EXPECT_EQ(t.n, 300);
    EXPECT_EQ(t.centreLine.size(), 300u);
    // Thirty measured gaps of 13.5, times ten.
    EXPECT_NEAR(t.trackLength, 4050.0f, 0.01f);
    EXPECT_NEAR(t.meanSpacing, 4050.0f / 299.0f, 1e-4f);
    EXPECT_EQ(t.viewDepth, 20);
    EXPECT_EQ(t.markers, markerSections(300, 20));
    EXPECT_EQ(t.savedHeights.size(), 23u * 5u);
    EXPECT_NEAR(t.waveStep, 8.0f * 3.14159265f / 20.0f, 1e-5f);
    EXPECT_NEAR(t.laneStep, 3.14159265f / 2.0f, 1e-6f);
    EXPECT_FLOAT_EQ(t.waveK1, 0.3f);
    EXPECT_FLOAT_EQ(t.waveK2, 0.2f);
    EXPECT_FLOAT_EQ(t.flowSpeed, 4.0f);
    EXPECT_EQ(t.window.first, 0);
    EXPECT_EQ(t.window.last, 299);
    EXPECT_FALSE(t.window.wrapped);
    EXPECT_EQ(t.trackGroup->cullingPolicy, 0);
    EXPECT_EQ(t.background, 0x0A141Eu);
    EXPECT_EQ(t.ambient, 0xC8C8C8u);
    EXPECT_EQ(t.splash, 0x8080FFu);
    ASSERT_NE(t.mainScene->fog, nullptr);
    EXPECT_EQ(t.mainScene->fog->front, 6);
    EXPECT_EQ(t.mainScene->fog->back, 280);
    EXPECT_EQ(t.mainScene->fog->color, 0xC8C8C8u);
}

TEST_F(TrackGenerationTest, TextureCounterMirrorsTheBankTextureEveryTwentySections) {
    writeCourse(CourseSpec{});
    ASSERT_TRUE(generate());
    const std::vector<Vertex3D>& v = track_->trackMesh->vertices;
    // Texture coordinates are fixed point with 65536 for one whole picture, and u is the same for
    // all nine vertices of a section.
    auto uOf = [&](int section, int k) { return v[static_cast<size_t>(9 * section + k)].u; };
    EXPECT_EQ(uOf(0, 0), 0);
    EXPECT_EQ(uOf(5, 3), 5 * 65536 / 12);
    // The turning point: u climbs by a twelfth per section up to 10 / 12, then falls, so section
    // 11 has 9 / 12 and section 20 is back at 0. Going back instead of jumping leaves no seam in
    // the texture.
    EXPECT_EQ(uOf(10, 8), 54613);
    EXPECT_EQ(uOf(11, 0), 9 * 65536 / 12);
    EXPECT_EQ(uOf(20, 4), 0);
    EXPECT_EQ(uOf(21, 4), 65536 / 12);
    // Across the river v climbs to the middle vertex and comes back, so both banks mirror each
    // other. The ends stop 512 short of the picture's edges, half a pixel of the 64 pixel test
    // picture.
    const int32_t across[9] = {512, 16384, 32768, 49152, 65024, 49152, 32768, 16384, 512};
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(v[static_cast<size_t>(9 * 37 + k)].v, across[k]) << k;
    }
}

TEST_F(TrackGenerationTest, SectionsAboveTheStartAreLiftedByHalfTheSquaredDistance) {
    writeCourse(CourseSpec{});
    ASSERT_TRUE(generate());
    // Shaping changes the river's own vertices in place, so the starting heights have to come from
    // a second load.
    std::unique_ptr<Group3D> before = unshapedModel();
    const Object3D* original = before->findMesh(L"track");
    ASSERT_NE(original, nullptr);
    const std::vector<Vertex3D>& shaped = track_->trackMesh->vertices;
    const int start = track_->markers[0];
    // With every range 0 the squeeze is -0.2 and nothing but the height moves the slope vertex.
    auto lift = [&](int section, int k) {
        size_t at = static_cast<size_t>(9 * section + k);
        return shaped[at].y - original->vertices[at].y;
    };
    const int i = start - 4;
    // Heights are fixed point with 2048 to a unit. The lift is e^2 / 2 for the distance e = 4 to
    // the start, less track.downhill = 0.5 for each section: with the start at 22, i is 18 and the
    // sum is -9 + 8 = -1, or -2048.
    EXPECT_EQ(lift(i, 2), static_cast<int32_t>(2048.0f * (-0.5f * static_cast<float>(i) + 8.0f)));
    EXPECT_EQ(lift(i, 6), lift(i, 2));
    // The middle of the bed also rises by 2 (squeeze + 1).
    EXPECT_EQ(lift(i, 4), lift(i, 2) + static_cast<int32_t>(2048.0f * 0.8f * 2.0f));
    // Section 0 climbs e^2 / 2 with e = markers[0].
    EXPECT_EQ(lift(0, 2), static_cast<int32_t>(2048.0f * static_cast<float>(start * start) * 0.5f));
    // The centre line lies 1.0 above the middle vertex.
    const Vertex3D& middle = shaped[static_cast<size_t>(9 * i + 4)];
    EXPECT_FLOAT_EQ(track_->centreLine[static_cast<size_t>(i)].y,
                    static_cast<float>(middle.y) / 2048.0f + 1.0f);
    EXPECT_FLOAT_EQ(track_->centreLine[static_cast<size_t>(i)].z,
                    static_cast<float>(middle.z) / 2048.0f);
}

TEST_F(TrackGenerationTest, ZigzagOneAbovePointFourBehavesAsPointFourAndTheEdgesNeverJump) {
    CourseSpec plan;
    plan.keys["scene.zigzag1"] = "p1:0.4, p2:0.7";
    writeCourse(plan);
    ASSERT_TRUE(generate(11));
    // Copies, because the river that owns these vertices is destroyed before the second one is
    // built.
    std::vector<Vertex3D> clamped = track_->flowMesh->vertices;
    std::vector<Vertex3D> clampedTrack = track_->trackMesh->vertices;
    std::unique_ptr<Group3D> before = unshapedModel();
    const Object3D* originalFlow = before->findMesh(L"flow");
    // The squeeze is 0.4 - 0.2 = 0.2 everywhere and zig stays 0: the water's outer vertices
    // move by dir (2, 0, 0) x 0.2 on every section, the eighth ones included.
    for (int s : {0, 1, 8, 16, 100}) {
        // A section's five water vertices start at 5 s, so edge and edge + 4 are its two outer
        // ones. One moves by 2048 x 2 x 0.2 = 819 and the other by the same amount the opposite
        // way.
        size_t edge = static_cast<size_t>(5 * s);
        int32_t moved = clamped[edge].x - originalFlow->vertices[edge].x;
        EXPECT_NEAR(moved, static_cast<int32_t>(2048.0f * 2.0f * 0.2f), 1) << s;
        EXPECT_EQ(clamped[edge + 4].x - originalFlow->vertices[edge + 4].x, -moved) << s;
    }
    // The same river as with p2 = 0.4 itself.
    track_.reset();
    // The canvas has to go as well: generate() keeps an existing one, and that one already holds
    // the first course.
    canvas_.reset();
    parent_.reset();
    plan.keys["scene.zigzag1"] = "p1:0.4, p2:0.4";
    writeCourse(plan);
    // The seed must match the first run, or the random draws could differ for reasons other than
    // the range.
    ASSERT_TRUE(generate(11));
    // ASSERT stops at the first vertex that differs; EXPECT could report all 1500 of them.
    for (size_t i = 0; i < clamped.size(); ++i) {
        ASSERT_EQ(track_->flowMesh->vertices[i].x, clamped[i].x) << i;
        ASSERT_EQ(track_->flowMesh->vertices[i].y, clamped[i].y) << i;
    }
    for (size_t i = 0; i < clampedTrack.size(); ++i) {
        ASSERT_EQ(track_->trackMesh->vertices[i].x, clampedTrack[i].x) << i;
    }
}

TEST_F(TrackGenerationTest, NarrowRangesMakeTheWaterEdgesJumpEveryEighthSection) {
    CourseSpec plan;
    // Equal ends leave the random range no spread, so the expected moves hold for any seed.
    plan.keys["scene.zigzag1"] = "p1:0.3, p2:0.3";
    writeCourse(plan);
    ASSERT_TRUE(generate());
    std::unique_ptr<Group3D> before = unshapedModel();
    const Object3D* originalFlow = before->findMesh(L"flow");
    auto edgeMove = [&](int s) {
        // The second of five vertices lies halfway between edge and middle and so gets half the
        // move. That is the factor 0.5 below: 2048 x 2 x 0.15 x 0.5 = 307 with the zigzag and 204
        // without.
        size_t at = static_cast<size_t>(5 * s + 1); // b = 1
        return track_->flowMesh->vertices[at].x - originalFlow->vertices[at].x;
    };
    // squeeze 0.1; zig 0.05 on sections 0..7, 0 on 8..15, 0.05 on 16..23.
    EXPECT_NEAR(edgeMove(3), static_cast<int32_t>(2048.0f * 2.0f * 0.15f * 0.5f), 1);
    EXPECT_NEAR(edgeMove(9), static_cast<int32_t>(2048.0f * 2.0f * 0.1f * 0.5f), 1);
    EXPECT_NEAR(edgeMove(17), edgeMove(3), 1);
}

// Every range different and the bed undulating: what each vertex of a section gets is told
// apart by the ranges, which do not overlap (r2 in [0.1, 0.5], r3 in [0.5, 1.5], r4 in
// [-1, -0.5], the squeeze in [-0.1, 0.1], zig (0.4 - 0.3) / 2 = 0.05). dir is (2, 0, 0), so a
// move by dir x t shifts x by 4096 t engine units. Compared section by section with the model
// before shaping.
TEST_F(TrackGenerationTest, ShapingMovesEachVertexOfASectionByItsOwnDraws) {
    for (const bool steep : {false, true}) {
        SCOPED_TRACE(steep ? "steep banks" : "sloping banks");
        CourseSpec plan;
        plan.keys["track.upanddown"] = "3";
        plan.keys["scene.steepbank"] = steep ? "1" : "0";
        plan.keys["scene.zigzag1"] = "p1:0.1, p2:0.3";
        plan.keys["scene.zigzag2"] = "p1:0.1, p2:0.5";
        plan.keys["scene.zigzag3"] = "p1:0.5, p2:1.5";
        plan.keys["scene.zigzag4"] = "p1:-1, p2:-0.5";
        writeCourse(plan);
        ASSERT_TRUE(generate(3));
        std::unique_ptr<Group3D> before = unshapedModel();
        const std::vector<Vertex3D>& bed0 = before->findMesh(L"track")->vertices;
        const std::vector<Vertex3D>& water0 = before->findMesh(L"flow")->vertices;
        const std::vector<Vertex3D>& bed = track_->trackMesh->vertices;
        const std::vector<Vertex3D>& water = track_->flowMesh->vertices;
        auto dx = [&](int i, int k) {
            const size_t at = static_cast<size_t>(9 * i + k);
            return bed[at].x - bed0[at].x;
        };
        auto dy = [&](int i, int k) {
            const size_t at = static_cast<size_t>(9 * i + k);
            return bed[at].y - bed0[at].y;
        };
        auto wx = [&](int i, int j) {
            const size_t at = static_cast<size_t>(5 * i + j);
            return water[at].x - water0[at].x;
        };
        auto wy = [&](int i, int j) {
            const size_t at = static_cast<size_t>(5 * i + j);
            return water[at].y - water0[at].y;
        };
        auto within = [](float value, float lo, float hi) {
            return value >= lo - 0.001f && value <= hi + 0.001f;
        };
        const int start = track_->markers[0];
        int sidesDiffer = 0;
        float lowest = 1.0f, highest = -1.0f;
        for (int i = 1; i < track_->n; ++i) {
            // The water's edges (a = 1) carry the section's height and nothing else.
            const int Y = dy(i, 3);
            const float y = static_cast<float>(Y) / 2048.0f;
            const float zig = (i / 8) % 2 == 0 ? 0.05f : 0.0f;
            const int squeeze = dx(i, 2); // 4096 squeeze: the slope vertex moves by it alone
            std::string why;
            if (dy(i, 5) != Y) {
                why = "the two water edges at different heights";
            } else if (!within(static_cast<float>(squeeze) / 4096.0f, -0.1f, 0.1f) ||
                       dx(i, 6) != -squeeze) {
                why = "squeeze out of its range or not mirrored";
            } else if (std::abs(dy(i, 4) - Y - 4096 - squeeze) > 1) {
                why = "the bed's middle not raised by 2 (squeeze + 1)";
            } else if (std::abs(dx(i, 3) - squeeze - static_cast<int>(4096.0f * zig)) > 1 ||
                       std::abs(dx(i, 5) + squeeze + static_cast<int>(4096.0f * zig)) > 1) {
                why = "the water edges not pulled in by squeeze + zig";
            }
            for (const int side : {0, 1}) {
                // Outer vertices of the bank: k = 0, 1 (left) or 8, 7 (right), slope 2 or 6.
                const int outer = side == 0 ? 0 : 8, next = side == 0 ? 1 : 7;
                const int slope = side == 0 ? 2 : 6, sign = side == 0 ? 1 : -1;
                const int pull = sign * (dx(i, next) - dx(i, slope)); // 4096 r2
                if (!why.empty()) {
                    break;
                }
                if (dy(i, outer) != dy(i, next)) {
                    why = "the outer pair of a bank not raised by the same r3";
                } else if (!within(static_cast<float>(dy(i, next) - Y) / 2048.0f, 0.5f, 1.5f)) {
                    why = "the outer bank's rise not from the third range";
                } else if (!within(static_cast<float>(dy(i, slope) - Y) / 2048.0f, -1.0f, -0.5f)) {
                    why = "the slope's rise not from the fourth range";
                } else if (!within(static_cast<float>(pull) / 4096.0f, 0.1f, 0.5f)) {
                    why = "the outer pull not from the second range";
                } else if (std::abs(sign * (dx(i, outer) - dx(i, slope)) - (steep ? 1 : 2) * pull) >
                           2) {
                    why = steep ? "steep: the outermost vertex not pulled as its neighbour"
                                : "the outermost vertex not pulled twice as far";
                }
            }
            // The water: smoothed height plus the level, its edges pulled by squeeze + zig.
            const float waterY =
                0.75f * y + 0.25f * static_cast<float>(dy(i - 1, 3)) / 2048.0f + 0.3f;
            if (why.empty()) {
                for (int j = 0; j < 5 && why.empty(); ++j) {
                    const int b = std::abs(j - 2), sign = j < 2 ? 1 : -1;
                    if (std::abs(static_cast<float>(wy(i, j)) / 2048.0f - waterY) > 0.002f) {
                        why = "water height not 0.75 y + 0.25 y before + level";
                    } else if (std::abs(sign * wx(i, j) - b * dx(i, 3) / 2) > 2) {
                        why = "water edge not pulled by (squeeze + zig) b / 2";
                    }
                }
            }
            if (!why.empty()) {
                ADD_FAILURE() << why << " at section " << i;
                return;
            }
            sidesDiffer += dy(i, 1) != dy(i, 7) ? 1 : 0;
            if (i >= start) {
                // The bed undulates by 3 sin(i / 2) about the fall, plus up to 0.4 either way (the
                // sine table is some 0.005 off std::sin at this amplitude).
                const float noise = y + 0.5f * static_cast<float>(i) -
                                    3.0f * std::sin(0.5f * static_cast<float>(i));
                EXPECT_TRUE(within(noise, -0.41f, 0.41f)) << "section " << i << ": " << noise;
                lowest = std::min(lowest, noise);
                highest = std::max(highest, noise);
            }
        }
        EXPECT_GT(sidesDiffer, track_->n / 2) << "each side draws its own values";
        EXPECT_GT(highest - lowest, 0.5f) << "the bed's noise is drawn per section";
        track_.reset();
        canvas_.reset();
        parent_.reset();
    }
}

TEST_F(TrackGenerationTest, MaterialsGridAndProgress) {
    CourseSpec plan;
    plan.keys["track.needMask"] = "1";
    plan.keys["scene.waterlevel"] = "2.5"; // the water well above the bed's middle
    writeCourse(plan);
    ASSERT_TRUE(generate());
    const Object3D& trackMesh = *track_->trackMesh;
    const Object3D& flowMesh = *track_->flowMesh;
    // The window has to be enabled on both meshes for the vertex ranges set by updateWindow() to
    // limit what is drawn.
    EXPECT_TRUE(trackMesh.windowEnabled);
    EXPECT_TRUE(flowMesh.windowEnabled);
    ASSERT_NE(trackMesh.material, nullptr);
    EXPECT_EQ(trackMesh.material->name, L"track");
    EXPECT_EQ(trackMesh.material->detailLevel, 1);
    EXPECT_FALSE(trackMesh.material->twoSided);
    EXPECT_NE(trackMesh.material->texture, nullptr);
    // Mode 1 comes with track.needMask = 1 and concerns the bank alone. The water stays at mode 0
    // although its opacity map is set too.
    EXPECT_EQ(trackMesh.material->opacityMode, 1);
    EXPECT_EQ(trackMesh.material->opacityMap, trackMesh.material->texture);
    ASSERT_NE(flowMesh.material, nullptr);
    EXPECT_EQ(flowMesh.material->name, L"flow");
    EXPECT_TRUE(flowMesh.material->twoSided);
    EXPECT_EQ(flowMesh.material->opacityMode, 0);
    EXPECT_NE(flowMesh.material->texture, nullptr);
    EXPECT_EQ(flowMesh.material->opacityMap, flowMesh.material->texture);
    // The white water picture multiplied by the tint (128, 128, 255).
    Texture* flow = canvas_->getTextureCache().find(L"flow.jpg");
    ASSERT_NE(flow, nullptr);
    // White times 128 / 255 leaves red near 128 and blue near 255. The wide tolerances allow for
    // the loss from JPEG coding and from the bitmap's colour depth.
    uint32_t tinted = flow->bitmap()->getPixel(3, 3);
    EXPECT_NEAR(static_cast<int>((tinted >> 16) & 0xFF), 127, 10);
    EXPECT_GE(static_cast<int>(tinted & 0xFF), 230);

    ASSERT_NE(track_->grid, nullptr);
    EXPECT_FLOAT_EQ(track_->grid->max.y, 1000.0f);
    EXPECT_EQ(track_->grid->nx, 64);
    // A single layer in height: the cells divide the river by x and z, so a query point's height
    // does not choose its cell.
    EXPECT_EQ(track_->grid->ny, 1);
    EXPECT_EQ(track_->grid->nz, 64);
    // The water lies above the bed's middle; a query from anywhere finds it.
    Vector3D p = track_->centreLine[150];
    // Far below both meshes, to show that the hit does not depend on starting above the water.
    p.y = -500.0f;
    Vector3D normal;
    Object3D* hit = track_->groundBelow(p, normal);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name, L"flow");
    EXPECT_GT(normal.y, 0.5f);

    // Every stage reports, the trail from its first section.
    ASSERT_FALSE(progress_.labels.empty());
    EXPECT_EQ(progress_.labels.front(), L"Set up Trail");
    EXPECT_EQ(progress_.percents.front(), 0);
    for (const wchar_t* label : {L"Set up Terrain", L"Set up animals", L"add checkpoints"}) {
        EXPECT_NE(std::find(progress_.labels.begin(), progress_.labels.end(), label),
                  progress_.labels.end())
            << label;
    }
}

TEST_F(TrackGenerationTest, AddedTintBrightensTheWater) {
    CourseSpec plan;
    plan.keys["track.watercolor"] = "ADD";
    // A black tint tells the two modes apart: multiplied it would turn the water black, added it
    // changes nothing.
    plan.keys["env.splashColor"] = "(0;0;0)";
    writeCourse(plan);
    ASSERT_TRUE(generate());
    Texture* flow = canvas_->getTextureCache().find(L"flow.jpg");
    ASSERT_NE(flow, nullptr);
    EXPECT_GT(flow->bitmap()->getPixel(3, 3) & 0xFF, 0xF0u); // white plus nothing stays white
}

TEST_F(TrackGenerationTest, ACourseWithoutRiverModelFailsWithAnErrorNamingTheFile) {
    CourseSpec plan;
    plan.riverModel = false;
    writeCourse(plan);
    makeCanvas();
    bool ok = true;
    ::testing::internal::CaptureStderr();
    ok = generate();
    std::string messages = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok);
    EXPECT_NE(messages.find("Error"), std::string::npos) << messages;
    EXPECT_NE(messages.find("Testriver.properties"), std::string::npos) << messages;
    EXPECT_NE(messages.find("grpTrack"), std::string::npos) << messages;
}

TEST_F(TrackGenerationTest, ARiverWhoseSectionsAllLieOnOneSpotFails) {
    CourseSpec plan;
    plan.spacing = 0.0f; // no length: no spacing to see ahead by
    writeCourse(plan);
    makeCanvas();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(generate());
    const std::string messages = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("too few river sections"), std::string::npos) << messages;
}

TEST_F(TrackGenerationTest, TooFewSectionsForMarkersOrDecorationsFail) {
    // 40 sections at a view depth of 20 cannot hold increasing markers; 50 can, but not the
    // decorations of the first frame; without decorations 50 are enough.
    struct Case {
        int sections;
        std::string decorPerSeg;
        bool ok;
    };
    // 43 = 2 viewDepth + 3 is just enough without decorations; a missing decorPerSeg means
    // none; 58 is just enough with them.
    for (const Case& c : {Case{40, "0", false}, Case{50, "1", false}, Case{50, "0", true},
                          Case{2, "0", false}, Case{43, "0", true}, Case{42, "0", false},
                          Case{50, "", true}, Case{58, "1", true}, Case{57, "1", false}}) {
        CourseSpec plan;
        plan.sections = c.sections;
        // Keep the view depth at 20: spacing such that ten times the measured gaps over n - 1
        // is 13.5.
        int gaps = (c.sections + 8) / 10;
        plan.spacing = gaps > 0 ? 13.5f * static_cast<float>(c.sections - 1) /
                                      (10.0f * static_cast<float>(gaps))
                                : 13.5f;
        plan.keys["track.decorPerSeg"] = c.decorPerSeg;
        writeCourse(plan);
        makeCanvas();
        ::testing::internal::CaptureStderr();
        bool ok = generate();
        std::string messages = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(ok, c.ok) << c.sections << " " << c.decorPerSeg;
        if (!c.ok) {
            EXPECT_NE(messages.find("Error"), std::string::npos) << messages;
            EXPECT_NE(messages.find("Testriver.properties"), std::string::npos) << messages;
        } else {
            EXPECT_EQ(track_->viewDepth, 20);
        }
        track_.reset();
        canvas_.reset();
        parent_.reset();
    }
}

} // namespace
} // namespace qn::test
