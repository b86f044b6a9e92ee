// Animals, banners and decorations placed along a generated river; visibility, the photo
// target and photographed animals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/scene/model_node.h"
#include "engine/texture/texture.h"
#include "race/furniture/banner_label.h"
#include "race/track/track_steps.h"
#include "render3d/model/object3d.h"
#include "render3d/model/texture_map.h"
#include "render3d/prepare/chip3d.h"
#include "track_course_fixture.h"

namespace qn::test {
namespace {

class FurniturePlacementTest : public TrackCourseFixture {
protected:
    // The height of an object above the river's surface under it.
    float heightAboveGround(const PlacedObject& object) {
        Vector3D p = object.position();
        // groundBelow moves the point it is given down to the surface, so it works on a copy and p
        // keeps the object's own height.
        Vector3D q = p;
        Vector3D normal;
        track_->groundBelow(q, normal);
        return p.y - q.y;
    }

    // Where an object stands on its section: `in` is the fraction of the way from its bank
    // point (vertex 2 for side 1, vertex 6 for side 0) to the centre line, `along` how far it
    // stands upstream of the section line in sections' direction / meanSpacing.
    struct BankPlace {
        float in;
        float along;
    };
    BankPlace placeOf(const PlacedObject& object) const {
        const RiverTrack& t = *track_;
        const size_t s = static_cast<size_t>(object.section);
        const Vertex3D& b = t.trackMesh->vertices[9 * s + (object.side == 1 ? 2 : 6)];
        const Vector3D bank = vectorFromFixed(b.x, b.y, b.z);
        const Vector3D& centre = t.centreLine[s];
        const Vector3D& below = t.centreLine[(s + 1) % static_cast<size_t>(t.n)];
        const Vector3D p = object.position();
        return {(p.x - bank.x) / (centre.x - bank.x),
                (p.z - bank.z) / (centre.z - below.z) * t.meanSpacing};
    }
};

TEST_F(FurniturePlacementTest, EighteenAnimalsSpreadBetweenTheFirstCheckpointAndTheFinish) {
    writeCourse(CourseSpec{});
    ASSERT_TRUE(generate());
    const TrackFurniture& f = track_->furniture;
    ASSERT_EQ(f.animalKinds.size(), 2u);
    EXPECT_EQ(f.totalWeight, 2);
    ASSERT_EQ(f.animals.size(), 18u);
    const int span = track_->markers[11] - track_->markers[1];
    int poses[2] = {0, 0};
    for (int k = 0; k < 18; ++k) {
        const PlacedObject& a = f.animals[static_cast<size_t>(k)];
        const int base = (k * span) / 18 + track_->markers[1];
        EXPECT_GE(a.section, base - 2) << k;
        EXPECT_LE(a.section, base + 2) << k;
        EXPECT_TRUE(a.side == 0 || a.side == 1);
        ASSERT_NE(a.node, nullptr);
        EXPECT_EQ(a.node->name, L"animal");
        const int kind = a.kind % FLYING_KIND_BASE;
        ASSERT_GE(kind, 0);
        ASSERT_LT(kind, 2);
        if (kind == 0) { // Red_deer: 1.2 x 0.9, offset 0.3 + 0.1, aim 5
            EXPECT_EQ(a.kind, 0);
            EXPECT_EQ(a.size, 108);
            EXPECT_EQ(a.offset, 40);
            EXPECT_EQ(a.value, 5);
            EXPECT_NEAR(heightAboveGround(a), 1.08f * 0.95f, 0.01f) << k;
        } else { // Eagle flies
            EXPECT_EQ(a.kind, 1001);
            EXPECT_EQ(a.size, 135);
            EXPECT_EQ(a.value, 3);
        }
        // Billboard quads with the course's pictures, mirrored on bank 1.
        Group3D* model = a.node->model();
        EXPECT_EQ(model->billboard, 2);
        ASSERT_FALSE(model->materials.empty());
        EXPECT_EQ(model->materials[0]->detailLevel, 1);
        EXPECT_TRUE(model->materials[0]->twoSided);
        EXPECT_EQ(model->materials[0]->opacityMode, 1);
        EXPECT_NE(model->materials[0]->texture, nullptr);
        EXPECT_EQ(model->meshes[0]->vertices[0].u, a.side == 1 ? UV_ONE : 0);
        EXPECT_EQ(model->meshes[0]->vertices[2].u, a.side == 1 ? 0 : UV_ONE);
        // One of its kind's two poses.
        const AnimalKind& pictures = f.animalKinds[static_cast<size_t>(kind)];
        const TextureMap* shown = model->materials[0]->texture;
        EXPECT_TRUE(shown == pictures.textures[0] || shown == pictures.textures[1]) << k;
        ++poses[shown == pictures.textures[1] ? 1 : 0];
        // On its own bank, its offset (+- 0.05) in from the bank point, 0.2 to 0.8 upstream.
        const BankPlace at = placeOf(a);
        EXPECT_NEAR(at.in, static_cast<float>(a.offset) * 0.01f, 0.0501f) << k;
        EXPECT_GE(at.along, 0.199f) << k;
        EXPECT_LE(at.along, 0.801f) << k;
        EXPECT_EQ(a.position().x < 0.0f, a.side == 1) << k;
    }
    EXPECT_GT(poses[0], 0);
    EXPECT_GT(poses[1], 0);
    EXPECT_EQ(f.decorations.size(), 0u); // decorations come with the first frame
}

TEST_F(FurniturePlacementTest, AFlyingAnimalIsWorthItsKindPlusAThousandAndFliesHigh) {
    CourseSpec plan;
    // With a single flying kind in the list each of the animals must be that kind, index 0 plus
    // 1000.
    plan.keys["track.animal"] = "contents:(Eagle;-1.5;0.2;3)";
    writeCourse(plan);
    ASSERT_TRUE(generate());
    const TrackFurniture& f = track_->furniture;
    ASSERT_EQ(f.animals.size(), 18u);
    for (const PlacedObject& a : f.animals) {
        EXPECT_EQ(a.kind, 1000);
        EXPECT_TRUE(a.flying());
        // The sign of -1.5 only marks flight; the size comes from 1.5 x 0.9 = 1.35.
        EXPECT_EQ(a.size, 135);
        // A flying animal gets no extra 0.1 on its offset: 0.2 x 1.5 = 0.3, stored as 30.
        EXPECT_EQ(a.offset, 30);
        // 1.35 x 0.95 above the ground, plus 45.
        EXPECT_NEAR(heightAboveGround(a), 1.35f * 0.95f + 45.0f, 0.01f);
    }
}

TEST_F(FurniturePlacementTest, CommonKindsComeFirstAfterTheOrderingPass) {
    CourseSpec plan;
    std::string list = "contents:(";
    for (int i = 0; i < 12; ++i) {
        // The std::string in the middle makes the additions join text; two plain literals could
        // not be added.
        list += (i ? ";" : "") + std::string("Kind") + std::to_string(i) + ";1;0.2;1";
    }
    list += ")";
    plan.keys["track.animal"] = list;
    writeCourse(plan);
    for (int i = 0; i < 12; ++i) {
        for (int pose = 1; pose <= 2; ++pose) {
            // An animal kind needs two pictures, the name followed by pose 1 or 2, so Kind0 is
            // read from Kind01.bmp and Kind02.bmp. The twelve new names have to be on disk before
            // generate() runs.
            writeBytes("scenes/animal/Kind" + std::to_string(i) + std::to_string(pose) + ".bmp",
                       writers::encodeBmp(picture(8, 8, 0x404040)));
        }
    }
    ASSERT_TRUE(generate(5));
    const std::vector<PlacedObject>& animals = track_->furniture.animals;
    ASSERT_EQ(animals.size(), 18u);
    std::set<int> kinds;
    for (size_t i = 0; i < animals.size(); ++i) {
        kinds.insert(animals[i].kind);
        for (size_t j = i + 1; j < animals.size(); ++j) {
            // Weights grow with the list index, so the commoner kinds are those with high indexes.
            // The ordering is rough: a later animal may still exceed an earlier one by up to 4, so
            // kind 7 may follow kind 3 but not kind 2.
            EXPECT_LE(animals[j].kind, animals[i].kind + 4) << i << " " << j;
        }
    }
    // The order check would pass trivially if the animals shared one kind, so a real mixture is
    // required as well.
    EXPECT_GT(kinds.size(), 3u);
}

TEST_F(FurniturePlacementTest, TwelveBannersWithTheirOwnLabelledBoards) {
    writeCourse(CourseSpec{});
    ASSERT_TRUE(generate());
    const TrackFurniture& f = track_->furniture;
    ASSERT_EQ(f.banners.size(), 12u);
    std::set<const Texture*> boards;
    for (int k = 0; k < 12; ++k) {
        const Banner& b = f.banners[static_cast<size_t>(k)];
        // The start banner stands two sections past its marker, the others exactly on theirs.
        EXPECT_EQ(b.section, track_->markers[static_cast<size_t>(k)] + (k == 0 ? 2 : 0));
        EXPECT_EQ(b.kind, BANNER_KIND);
        EXPECT_EQ(b.label, bannerLabel(k, track_->trackLength));
        ASSERT_NE(b.node, nullptr);
        EXPECT_EQ(b.node->name, L"checkpoint_banner");
        ASSERT_NE(b.board, nullptr);
        // Collecting the addresses shows below that no two banners share a board; a shared one
        // would show the same label twice.
        boards.insert(b.board.get());
        Material3D* board = b.node->model()->findMaterial(L"board");
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->texture, b.boardMap.get());
        EXPECT_EQ(board->opacityMap, nullptr);
        EXPECT_EQ(board->detailLevel, 1);
        EXPECT_TRUE(board->flat);
        // Standing 1.2 above the river at its marker, across the river.
        const Vector3D at = b.position();
        const Vector3D& centre = track_->centreLine[static_cast<size_t>(b.section)];
        EXPECT_FLOAT_EQ(at.x, centre.x);
        EXPECT_FLOAT_EQ(at.z, centre.z);
        EXPECT_NEAR(heightAboveGround(b), 1.2f, 0.01f);
        // The label is drawn in red (modulated by the ambient colour) on the white board.
        const Bitmap& picture = *b.board->bitmap();
        int reddish = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                uint32_t c = picture.getPixel(x, y);
                // White has full blue and fails the second test, so only pixels with strong red
                // and little blue count as lettering.
                if (((c >> 16) & 0xFF) > 0x80 && (c & 0xFF) < 0x60) {
                    ++reddish;
                }
            }
        }
        EXPECT_GT(reddish, 10) << k;
    }
    EXPECT_EQ(boards.size(), 12u);
    EXPECT_EQ(f.banners[0].label, L"START");
    EXPECT_EQ(f.banners[11].label, L"FINISH");
    // The loaded checkpoint picture itself is released.
    EXPECT_EQ(canvas_->getTextureCache().find(L"checkpoint.jpg"), nullptr);
}

TEST_F(FurniturePlacementTest, DecorationsAppearInTheFirstFrameAndMoveWithTheWindow) {
    CourseSpec plan;
    plan.keys["track.decorPerSeg"] = "3"; // two to four on every section
    writeCourse(plan);
    ASSERT_TRUE(generate());
    RiverTrack& t = *track_;
    const TrackFurniture& f = t.furniture;
    const int start = t.markers[0] + 1; // 23: window [20, 43]
    t.updateWindow(viewerAt(start, true));
    ASSERT_FALSE(f.decorations.empty());
    const size_t count = f.decorations.size();
    for (const PlacedObject& d : f.decorations) {
        EXPECT_GE(d.section, 20 + 15);
        EXPECT_LT(d.section, 20 + 15 + 23);
        EXPECT_EQ(d.kind, 0);
        EXPECT_EQ(d.size, 240);
        EXPECT_EQ(d.value, 160);
        EXPECT_EQ(d.offset, 40);
        EXPECT_EQ(d.node->name, L"decor");
        EXPECT_NEAR(heightAboveGround(d), 2.4f * 0.95f, 0.01f);
    }
    auto onSection = [&](int s) {
        return std::count_if(f.decorations.begin(), f.decorations.end(),
                             [&](const PlacedObject& d) { return d.section == s; });
    };
    std::vector<long> initial;
    for (int s = 35; s < 58; ++s) {
        initial.push_back(onSection(s));
    }
    const auto first35 = onSection(35);
    const auto before58 = onSection(58);
    EXPECT_EQ(before58, 0);
    // Paddling on: once the window's first section passes 35, its decorations move 23 ahead;
    // the sections still in view keep theirs.
    for (int s = start + 1; s <= 39; ++s) {
        t.updateWindow(viewerAt(s, true));
    }
    EXPECT_EQ(t.window.first, 36);
    EXPECT_EQ(onSection(35), 0);
    EXPECT_EQ(onSection(58), first35);
    for (int s = 36; s < 58; ++s) {
        EXPECT_EQ(onSection(s), initial[static_cast<size_t>(s - 35)]) << s;
    }
    EXPECT_EQ(onSection(59), 0);
    EXPECT_EQ(f.decorations.size(), count);
    // Turning round sends the ones that fall out of the window ahead back behind.
    t.updateWindow(viewerAt(39, false)); // window [19, 42]
    for (const PlacedObject& d : f.decorations) {
        EXPECT_TRUE(d.section < 59) << d.section;
    }
    EXPECT_EQ(f.decorations.size(), count);
}

TEST_F(FurniturePlacementTest, EachSectionGetsAboutTheSetCountOfDecorationsOfEveryKind) {
    CourseSpec plan;
    plan.keys["track.decor"] = "contents:(tree.bmp; 2; 3; 0.5; 0; rock.bmp; 2.5; 1.25; 0.625; 0;"
                               " bush.bmp; 1.25; 2.5; 0.25; 0)";
    plan.keys["track.decorPerSeg"] = "3";
    writeCourse(plan);
    writeBytes("scenes/decor/rock.bmp", writers::encodeBmp(picture(16, 8, 0x808080)));
    writeBytes("scenes/decor/bush.bmp", writers::encodeBmp(picture(8, 16, 0x206020)));
    ASSERT_TRUE(generate());
    RiverTrack& t = *track_;
    const TrackFurniture& f = t.furniture;
    ASSERT_EQ(f.decorKinds.size(), 3u);
    t.updateWindow(viewerAt(t.markers[0] + 1, true)); // window [20, 43]: sections 35 .. 57
    // Width, height and bank offset of each kind, times 0.8, in hundredths.
    const int fields[3][3] = {{160, 240, 40}, {200, 100, 50}, {100, 200, 20}};
    std::set<int> kinds, sides, counts;
    for (int s = 35; s < 58; ++s) {
        std::vector<float> along;
        for (const PlacedObject& d : f.decorations) {
            if (d.section != s) {
                continue;
            }
            ASSERT_GE(d.kind, 0);
            ASSERT_LT(d.kind, 3);
            kinds.insert(d.kind);
            sides.insert(d.side);
            const int* kind = fields[d.kind];
            EXPECT_EQ(d.value, kind[0]) << d.kind;
            EXPECT_EQ(d.size, kind[1]) << d.kind;
            EXPECT_EQ(d.offset, kind[2]) << d.kind;
            EXPECT_EQ(d.node->model()->materials[0]->texture,
                      f.decorKinds[static_cast<size_t>(d.kind)].texture);
            EXPECT_NEAR(heightAboveGround(d), static_cast<float>(kind[1]) * 0.0095f, 0.01f);
            const BankPlace at = placeOf(d);
            EXPECT_NEAR(at.in, static_cast<float>(kind[2]) * 0.01f, 0.0501f);
            along.push_back(at.along);
        }
        // decorPerSeg - 1 .. + 1 of them, evenly spaced from the section line upstream.
        const int m = static_cast<int>(along.size());
        counts.insert(m);
        EXPECT_GE(m, 2) << s;
        EXPECT_LE(m, 4) << s;
        std::sort(along.begin(), along.end());
        for (int j = 0; j < m; ++j) {
            EXPECT_NEAR(along[static_cast<size_t>(j)],
                        static_cast<float>(j) / static_cast<float>(m + 1), 1e-4f)
                << s << " " << j;
        }
    }
    EXPECT_EQ(kinds.size(), 3u);
    EXPECT_EQ(sides.size(), 2u);
    EXPECT_EQ(counts.size(), 3u); // 2, 3 and 4 all occur over 23 sections
    EXPECT_EQ(f.decorations.size(),
              static_cast<size_t>(std::count_if(
                  f.decorations.begin(), f.decorations.end(),
                  [](const PlacedObject& d) { return d.section >= 35 && d.section < 58; })));
}

TEST_F(FurniturePlacementTest, AnAnimalInTheViewfinderIsHeldAsTheTargetUntilPhotographed) {
    writeCourse(CourseSpec{});
    ASSERT_TRUE(generate());
    RiverTrack& t = *track_;
    TrackFurniture& f = t.furniture;
    // Paddled on past animal 0: it left the photo window [s + 1, s + 6].
    const int s = f.animals[0].section + 1;
    t.updateWindow(viewerAt(s, true));
    ASSERT_FALSE(f.animals[0].visible());
    ASSERT_NE(f.photoTarget, 0);
    // Photo mode still follows it: it shows and stays the target.
    f.holdTarget(0);
    EXPECT_TRUE(f.animals[0].visible());
    EXPECT_EQ(f.photoTarget, 0);
    EXPECT_EQ(f.target(), &f.animals[0]);
    // Looking upstream there is no target of its own, but the held one is kept.
    t.updateWindow(viewerAt(s + 1, false));
    EXPECT_EQ(f.photoTarget, -1);
    f.holdTarget(0);
    EXPECT_EQ(f.photoTarget, 0);
    // The picture taken marks it; it is not held again.
    f.markDone();
    t.updateWindow(viewerAt(s + 2, true));
    const int next = f.photoTarget;
    f.holdTarget(0);
    EXPECT_FALSE(f.animals[0].visible());
    EXPECT_EQ(f.photoTarget, next);
    // Indices outside the list change nothing.
    f.holdTarget(-1);
    f.holdTarget(18);
    EXPECT_EQ(f.photoTarget, next);
}

TEST_F(FurniturePlacementTest, PhotoTargetOnlyLookingDownstreamAndPhotographedAnimalsStayHidden) {
    writeCourse(CourseSpec{});
    ASSERT_TRUE(generate());
    RiverTrack& t = *track_;
    TrackFurniture& f = t.furniture;
    // A player three sections above animal 0: the photo window [s + 1, s + 6] holds it.
    const int s = f.animals[0].section - 3;
    t.updateWindow(viewerAt(s, true));
    EXPECT_EQ(t.window.first, s - 3);
    for (size_t i = 0; i < f.animals.size(); ++i) {
        const int a = f.animals[i].section;
        // Visibility follows the photo window exactly, with both ends included. Animal 0 sits at s
        // + 3, well inside it.
        EXPECT_EQ(f.animals[i].visible(), a >= s + 1 && a <= s + 6) << i;
    }
    // photoTarget is an index into animals, with -1 for none.
    ASSERT_EQ(f.photoTarget, 0);
    ASSERT_NE(f.target(), nullptr);
    ASSERT_NE(f.targetKind(), nullptr);
    for (const Banner& b : f.banners) {
        EXPECT_EQ(b.visible(), t.isSectionVisible(b.section));
    }
    // Marking the target overwrites its side, so the bank it stood on is no longer recorded and
    // the mark itself keeps it hidden.
    f.markDone();
    EXPECT_EQ(f.animals[0].side, SIDE_PHOTOGRAPHED);
    EXPECT_FALSE(f.animals[0].visible());
    // Still inside the photo window one section on, it stays hidden and is no target.
    t.updateWindow(viewerAt(s + 1, true));
    EXPECT_FALSE(f.animals[0].visible());
    EXPECT_NE(f.photoTarget, 0);
    // Looking upstream animals may show, but none is a target.
    t.updateWindow(viewerAt(f.animals[5].section + 3, false));
    EXPECT_EQ(f.photoTarget, -1);
    // Animal 5 may have been marked earlier if it stood close to animal 0, so either outcome is
    // accepted.
    EXPECT_TRUE(f.animals[5].side == SIDE_PHOTOGRAPHED || f.animals[5].visible());
    f.markDone(); // no target: nothing happens
    EXPECT_NE(f.animals[5].side, SIDE_PHOTOGRAPHED);
}

TEST_F(FurniturePlacementTest, EmptyListsGiveNoDecorationsAndNoAnimals) {
    CourseSpec plan;
    // An empty value and an empty pair of brackets are two ways to give no kinds, and generation
    // must succeed with both.
    plan.keys["track.decor"] = "";
    plan.keys["track.animal"] = "contents:()";
    writeCourse(plan);
    ASSERT_TRUE(generate());
    RiverTrack& t = *track_;
    EXPECT_EQ(t.furniture.decorPerSeg, 0);
    EXPECT_TRUE(t.furniture.animals.empty());
    // The first frame is when decorations would be placed, so the empty list has to get through
    // this call too.
    t.updateWindow(viewerAt(t.markers[0] + 1, true));
    EXPECT_TRUE(t.furniture.decorations.empty());
    EXPECT_EQ(t.furniture.photoTarget, -1);
    // Banners come from the markers, not from the lists, so they are unaffected.
    EXPECT_EQ(t.furniture.banners.size(), 12u);
}

} // namespace
} // namespace qn::test
