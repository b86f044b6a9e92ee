// tests/render3d/prepare_test.cpp - normalisation, mesh preparation, copies, levels, chips
#include "render3d/model/group3d.h"
#include "render3d/prepare/chip3d.h"
#include "render3d/prepare/mesh_preparation.h"
#include "render3d/prepare/template_settings.h"
#include "tests/render3d/vertex_fixture.h"

#include <gtest/gtest.h>

namespace qn {
namespace {

// Two opposite corners are enough to define a bounding box, so the mesh gets no faces.
Object3D* boxCorners(Group3D& g, const std::wstring& name, Vector3D lo, Vector3D hi) {
    Object3D* m = g.addMesh(name);
    m->vertices.push_back(at(lo.x, lo.y, lo.z));
    m->vertices.push_back(at(hi.x, hi.y, hi.z));
    return m;
}

TEST(Normalise, CentresAndScalesTheSelectedMeshes) {
    Group3D g;
    Object3D* m = boxCorners(g, L"track", {-1, -2, -3}, {3, 2, 1});
    // The box is 4 units long on each axis, so its half extent already equals the radius of 2 and
    // the scale is 1. Only the move to the centre shows in the vertices: x = -1 becomes -2, stored
    // as -4096.
    g.normalise(2.0f, nullptr, nullptr);
    EXPECT_FLOAT_EQ(g.radius, 2.0f);
    EXPECT_FLOAT_EQ(g.size.x, 4.0f);
    EXPECT_FLOAT_EQ(g.size.y, 4.0f);
    // Centre (1, 0, -1) is (2048, 0, -2047) in fixed point: +0.5 then truncation toward zero.
    EXPECT_EQ(m->vertices[0].x, -2048 - 2048);
    EXPECT_EQ(m->vertices[0].y, -4096);
    EXPECT_EQ(m->vertices[0].z, -6144 + 2047);
    EXPECT_EQ(m->vertices[1].x, 6144 - 2048);
    EXPECT_EQ(m->vertices[1].z, 2048 + 2047);
}

TEST(Normalise, OnlyWantedMeshesMeasureButAllMove) {
    Group3D g;
    Object3D* track = boxCorners(g, L"track", {0, 0, 0}, {2, 2, 2});
    Object3D* tree = boxCorners(g, L"tree", {100, 100, 100}, {101, 101, 101});
    Object3D* flow = boxCorners(g, L"flow", {0, 0, 0}, {1, 1, 1});
    g.normalise(1.0f, L"track flow", nullptr);
    // The box of track and flow is (0..2): centre 1, scale 1.
    EXPECT_EQ(track->vertices[0].x, -2048);
    EXPECT_EQ(track->vertices[1].x, 2048);
    EXPECT_EQ(flow->vertices[1].x, 0);
    // The tree lies outside the measured box but still moves with the model: 100 - 1 = 99. Leaving
    // it in place would tear the model apart.
    EXPECT_EQ(tree->vertices[0].x, toFixed11Saturated(99));
    // Unwanted text removes a mesh from the measure.
    Group3D h;
    Object3D* a = boxCorners(h, L"a", {0, 0, 0}, {2, 2, 2});
    boxCorners(h, L"b", {0, 0, 0}, {20, 20, 20});
    // With b excluded the box is 0..2, so the corner at 2 lands at 1, or 2048. Had b been
    // measured, the centre would be 10 and the scale 0.1. The name c matches no mesh and has no
    // effect.
    h.normalise(1.0f, nullptr, L"b c");
    EXPECT_EQ(a->vertices[1].x, 2048);
}

TEST(Normalise, ModelsWithoutMeshesOrExtentAreSafe) {
    Group3D empty;
    empty.normalise(3.0f, nullptr, nullptr);
    EXPECT_FLOAT_EQ(empty.radius, 3.0f);
    Group3D point;
    Object3D* m = boxCorners(point, L"p", {1, 1, 1}, {1, 1, 1});
    // All extents are zero, so there is no size to divide the radius by. The mesh is still
    // centred, which puts its x at 0.
    point.normalise(3.0f, nullptr, nullptr);
    EXPECT_EQ(m->vertices[0].x, 0);
    Group3D none;
    Object3D* n = boxCorners(none, L"p", {1, 1, 1}, {2, 2, 2});
    // No mesh matches the wanted name, so nothing is measured and the vertices stay as they were:
    // 1 is still 2048. Measuring this box would have given centre 1.5 and scale 6, taking the
    // corner to -3.
    none.normalise(3.0f, L"other", nullptr);
    EXPECT_EQ(n->vertices[0].x, 2048);
}

// A square in the x-z plane at height 0 made of two faces, in the file's winding after the
// axis mirroring (normals point down, i.e. inward).
Object3D* square(Group3D& g, const std::wstring& name) {
    Object3D* m = g.addMesh(name);
    m->vertices = {at(0, 0, 0), at(1, 0, 0), at(1, 0, 1), at(0, 0, 1)};
    m->addFace(0, 1, 2);
    m->addFace(2, 3, 0);
    return m;
}

TEST(MeshPreparation, FaceAndVertexNormals) {
    Group3D g;
    Object3D* m = square(g, L"sq");
    // The second argument asks for centre and radius as well as normals. A mesh without a material
    // is given one with the default colour.
    prepareMesh(*m, true);
    ASSERT_NE(m->material, nullptr);
    EXPECT_EQ(m->material->color, DEFAULT_MATERIAL_COLOR);
    // (b - a) x (c - b) = (1,0,0) x (0,0,1) = (0,-1,0).
    EXPECT_EQ(m->faces[0].nx, 0);
    EXPECT_EQ(m->faces[0].ny, -2048);
    EXPECT_EQ(m->faces[1].ny, -2048);
    for (const Vertex3D& v : m->vertices) {
        EXPECT_EQ(v.nx, 0);
        EXPECT_EQ(v.ny, -2048);
        EXPECT_EQ(v.nz, 0);
    }
    // The radius is half the longest side of the box, here 1 / 2, and not the distance from the
    // centre to a corner, which would be about 0.707.
    EXPECT_FLOAT_EQ(m->radius, 0.5f);
    EXPECT_FLOAT_EQ(m->centre.x, 0.5f);
    EXPECT_FLOAT_EQ(m->centre.z, 0.5f);
    // Idempotent.
    m->vertices[0].ny = 7;
    // The marker 7 survives because a prepared mesh is not computed again. Code that edits
    // vertices after preparation therefore cannot count on a second call to refresh the normals.
    prepareMesh(*m, true);
    EXPECT_EQ(m->vertices[0].ny, 7);
}

TEST(MeshPreparation, VertexNormalsAreIntegerNormalisedSums) {
    Group3D g;
    Object3D* m = g.addMesh(L"corner");
    // Two faces at right angles sharing vertices 0 and 1.
    m->vertices = {at(0, 0, 0), at(1, 0, 0), at(1, 0, 1), at(1, 1, 0)};
    m->addFace(0, 1, 2); // normal (0,-1,0)
    m->addFace(0, 3, 1); // (1,1,0)x(0,-1,0) -> (0,0,-1)
    prepareMesh(*m, false);
    EXPECT_EQ(m->faces[1].nz, -2048);
    // Sum (0,-2048,-2048), isqrt(2 * 2048^2) = 2896, (-2048 << 11) / 2896 = -1448.
    EXPECT_EQ(m->vertices[0].ny, -1448);
    EXPECT_EQ(m->vertices[0].nz, -1448);
    // Vertex 2 belongs to the first face alone, so its normal is that face's normal, unblended and
    // at full length.
    EXPECT_EQ(m->vertices[2].ny, -2048);
    EXPECT_FLOAT_EQ(m->radius, 0.0f); // no bounds asked
}

TEST(MeshPreparation, FlatAndLevelOneMaterialsGetFaceNormalsOnly) {
    // Variant 0 sets the flat flag and variant 1 sets detail level 1. Either one is enough to skip
    // the vertex normals, which then keep their initial 0 while the face normals are still filled
    // in.
    for (int variant = 0; variant < 2; ++variant) {
        Group3D g;
        Material3D* mat = g.addMaterial(L"m");
        if (variant == 0)
            mat->flat = true;
        else
            mat->detailLevel = 1;
        Object3D* m = square(g, L"sq");
        m->material = mat;
        g.prepare(false);
        EXPECT_EQ(m->faces[0].ny, -2048);
        EXPECT_EQ(m->vertices[0].ny, 0);
    }
}

TEST(DetailLevels, DistancesPickLevels) {
    DetailLevelSet set;
    set.segment = 100.0f;
    set.levels.resize(3);
    // The level is the whole number of segments in the distance, less one, with the sign ignored
    // and the last level as the limit. So 50 gives 0 - 1 = -1, meaning the model's own meshes;
    // -250 gives 2 - 1 = 1; 1000 gives 10 - 1 = 9, cut to 2.
    EXPECT_EQ(detailLevelFor(set, 50.0f), -1);
    EXPECT_EQ(detailLevelFor(set, 150.0f), 0);
    EXPECT_EQ(detailLevelFor(set, -250.0f), 1);
    EXPECT_EQ(detailLevelFor(set, 1000.0f), 2);
}

TEST(DetailLevels, TakesOverLevelMeshesAndUnknownMaterials) {
    Group3D model;
    model.addMaterial(L"shared");
    square(model, L"own");
    Group3D l0, l1;
    Object3D* a = square(l0, L"a");
    a->material = l0.addMaterial(L"shared");
    Object3D* b = square(l1, L"b");
    b->material = l1.addMaterial(L"extra");
    Group3D* levels[] = {&l0, &l1};
    // A count of zero, or a segment length of zero as further down, installs no levels at all; the
    // segment is a divisor when a level is picked.
    model.setDetailLevels(levels, 0, 10.0f);
    EXPECT_EQ(model.detailLevels(), nullptr);
    model.setDetailLevels(levels, 2, 0.0f);
    EXPECT_EQ(model.detailLevels(), nullptr);
    model.setDetailLevels(levels, 2, 10.0f);
    ASSERT_NE(model.detailLevels(), nullptr);
    ASSERT_EQ(model.detailLevels()->count(), 2);
    EXPECT_EQ(model.detailLevels()->levels[0][0]->name, L"a");
    // The model already has a material named "shared", so only "extra" is added: 1 + 1 = 2. The
    // level mesh must then refer to the entry in the model's own list.
    EXPECT_EQ(model.materials.size(), 2u);
    EXPECT_EQ(model.detailLevels()->levels[1][0]->material, model.findMaterial(L"extra"));
    // Preparing the model reaches its level meshes too, although they are not in its main mesh
    // list.
    model.prepare(false);
    EXPECT_TRUE(model.detailLevels()->levels[1][0]->prepared);
}

TEST(ModelCopy, ModesShareOrDuplicate) {
    auto source = std::make_unique<Group3D>();
    source->name = L"boat";
    source->billboard = 2;
    Material3D* mat = source->addMaterial(L"paint");
    Object3D* hull = square(*source, L"hull");
    hull->material = mat;
    Group3D l0;
    square(l0, L"far");
    Group3D* levels[] = {&l0};
    source->setDetailLevels(levels, 1, 5.0f);

    // Mode 0 copies no content: meshes, materials and levels are the source's own objects, so the
    // source must outlive this copy.
    auto shared = source->copy(0);
    EXPECT_TRUE(shared->isCopy);
    EXPECT_EQ(shared->meshes[0], hull);
    EXPECT_EQ(shared->materials[0], mat);
    EXPECT_EQ(shared->detailLevels(), source->detailLevels());

    auto three = source->copy(2); // counts as 3
    EXPECT_EQ(three->name, L"boat");
    EXPECT_EQ(three->billboard, 2);
    EXPECT_NE(three->meshes[0], hull);
    EXPECT_NE(three->materials[0], mat);
    // Pointers inside a duplicate must lead to the duplicate's own parts. A mesh still tied to the
    // source's material, or a face to the source's mesh, would be left dangling once the source is
    // gone.
    EXPECT_EQ(three->meshes[0]->material, three->materials[0]);
    EXPECT_EQ(three->meshes[0]->faces[0].owner, three->meshes[0]);
    EXPECT_EQ(three->detailLevels(), source->detailLevels());

    // Mode 7 duplicates the detail levels as well, while mode 3 still shares the source's set.
    auto seven = source->copy(7);
    EXPECT_NE(seven->detailLevels(), source->detailLevels());
    EXPECT_EQ(seven->detailLevels()->levels[0][0]->name, L"far");

    // Destroying copies leaves the source whole (checked under the address sanitizer too).
    three->meshes[0]->vertices[0].x = 99;
    three.reset();
    seven.reset();
    EXPECT_EQ(hull->vertices[0].x, 0);
    EXPECT_EQ(source->materials[0]->name, L"paint");
    EXPECT_EQ(source->detailLevels()->levels[0][0]->name, L"far");
    // The sharing copy goes first, because it still points at the source's meshes, materials and
    // levels.
    shared.reset();
    source.reset();
}

TEST(Chip3D, VerticesByOrientationAndMirror) {
    struct Case {
        int orientation;
        bool mirror;
        float v0[3];
        Fixed16 u0;
    };
    const Case cases[] = {
        {2, false, {2, 1, 0}, 0},
        {1, false, {2, 0, 1}, 0},
        {0, false, {0, 1, 2}, 0},
        {7, true, {2, 1, 0}, UV_ONE},
    };
    // The orientation picks the plane: 2 is x-y, 1 is x-z, and 0 is y-z with the width along z.
    // The out-of-range value 7 gives the same corner as 2. Mirroring leaves the corners in place
    // and swaps u, so the first vertex gets UV_ONE instead of 0.
    for (const Case& c : cases) {
        Chip3DSettings s;
        s.width = 2;
        s.height = 1;
        s.orientation = c.orientation;
        s.mirror = c.mirror;
        Chip3D chip(s);
        ASSERT_EQ(chip.meshes.size(), 1u);
        const Object3D& m = *chip.meshes[0];
        EXPECT_EQ(m.name, L"chip");
        EXPECT_EQ(chip.materials[0]->name, L"chipMtl");
        EXPECT_TRUE(chip.materials[0]->flat);
        EXPECT_TRUE(chip.materials[0]->twoSided);
        EXPECT_EQ(m.vertices[0].x, toFixed11Saturated(c.v0[0]));
        EXPECT_EQ(m.vertices[0].y, toFixed11Saturated(c.v0[1]));
        EXPECT_EQ(m.vertices[0].z, toFixed11Saturated(c.v0[2]));
        EXPECT_EQ(m.vertices[0].u, c.u0);
        EXPECT_EQ(m.vertices[2].v, UV_ONE);
        ASSERT_EQ(m.faces.size(), 2u);
        EXPECT_EQ(m.faces[1].a, 2);
        EXPECT_EQ(m.faces[1].c, 0);
    }
    Chip3DSettings s;
    s.width = 2;
    s.height = 1;
    Chip3D chip(s);
    const Object3D& m = *chip.meshes[0];
    // Width and height count from the centre: x runs from -2 to 2 and y from -1 to 1, so the chip
    // is 4 by 2 units in all.
    EXPECT_EQ(m.vertices[1].x, toFixed11Saturated(2));
    EXPECT_EQ(m.vertices[1].y, toFixed11Saturated(-1));
    EXPECT_EQ(m.vertices[2].x, toFixed11Saturated(-2));
    EXPECT_EQ(m.vertices[3].y, toFixed11Saturated(1));
}

TEST(TemplateSettings, SwitchesAndModelLists) {
    Group3D g;
    g.addMaterial(L"a");
    square(g, L"m");
    Group3DSettings s;
    s.detailLevel = 4;
    s.environmentEnabled = false;
    s.billboard = 1;
    s.cullingPolicy = 2;
    // The group-wide settings have to reach the existing materials and meshes one by one, so they
    // are applied after both were added.
    applyGroup3DSettings(g, s);
    EXPECT_EQ(g.materials[0]->detailLevel, 4);
    EXPECT_FALSE(g.meshes[0]->environmentEnabled);
    EXPECT_EQ(g.billboard, 1);
    EXPECT_EQ(g.cullingPolicy, 2);
    // Outer brackets and the spaces and tabs around names are dropped, and an empty entry between
    // two semicolons yields no name.
    EXPECT_EQ(parseModelList(L" (a.3ds;\tb.3ds ; ;c.3ds) "),
              (std::vector<std::wstring>{L"a.3ds", L"b.3ds", L"c.3ds"}));
    EXPECT_TRUE(parseModelList(L"()").empty());
}

} // namespace
} // namespace qn
