// tests/render3d/triangle_grid_test.cpp - grid build, counts and surface searches
#include "render3d/grid/triangle_grid.h"
#include "render3d/prepare/mesh_preparation.h"
#include "tests/render3d/vertex_fixture.h"

#include <gtest/gtest.h>

namespace qn {
namespace {

// A square over x, z in [x0, x1] at height h. With `up` its outward normal points up; the
// stored normal (computed by preparation) then points down, as for a loaded model.
Object3D* square(Group3D& g, const std::wstring& name, float x0, float x1, float h,
                 bool up = true) {
    Object3D* m = g.addMesh(name);
    m->vertices = {at(x0, h, x0), at(x1, h, x0), at(x1, h, x1), at(x0, h, x1)};
    if (up) {
        m->addFace(0, 1, 2);
        m->addFace(2, 3, 0);
    } else {
        m->addFace(0, 2, 1);
        m->addFace(2, 0, 3);
    }
    prepareMesh(*m, true);
    return m;
}

class Progress : public GridProgressListener {
public:
    std::vector<int> percents;
    void onProgress(const std::wstring& text, const std::wstring&, int percent) override {
        EXPECT_EQ(text, L"Analyzing 3D Models");
        percents.push_back(percent);
    }
};

TEST(TriangleGrid, FlatSquare) {
    Group3D g;
    Object3D* sq = square(g, L"track", 0, 10, 2);
    square(g, L"other", 0, 10, 5); // not selected
    TriangleGrid grid;
    Progress progress;
    grid.build(g, L"track flow", nullptr, 4, 1, 4, &progress);
    EXPECT_EQ(progress.percents, (std::vector<int>{0, 25, 50, 50, 100}));
    Vector3D p{5, 0, 5}, n;
    EXPECT_EQ(grid.groundBelow(p, n), sq);
    EXPECT_FLOAT_EQ(p.y, 2.0f);
    EXPECT_FLOAT_EQ(n.y, 1.0f);
    EXPECT_FLOAT_EQ(n.x, 0.0f);
    Vector3D q{20, 0, 5}, m{7, 7, 7};
    EXPECT_EQ(grid.groundBelow(q, m), nullptr);
    EXPECT_FLOAT_EQ(q.y, grid.max.y);
    EXPECT_FLOAT_EQ(m.x, 7.0f); // untouched without a hit
}

// The highest surface lies exactly at the grid's top; rounding in the projection must not
// lift it out of the downward search.
TEST(TriangleGrid, SurfaceAtTheTopOfTheGridIsFound) {
    Group3D g;
    square(g, L"water", 0, 10, 0.5f);
    Object3D* bank = square(g, L"bank", 3, 7, 1.5f);
    TriangleGrid grid;
    grid.build(g, nullptr, nullptr, 8, 1, 8);
    int found = 0;
    for (float x = 3.05f; x < 7.0f; x += 0.37f) {
        for (float z = 3.05f; z < 7.0f; z += 0.41f) {
            Vector3D p{x, 0, z}, n;
            found += grid.groundBelow(p, n) == bank && p.y == 1.5f;
        }
    }
    EXPECT_EQ(found, 11 * 10);
}

TEST(TriangleGrid, StackedSurfacesGiveTheHighest) {
    Group3D g;
    square(g, L"low", 0, 10, 1);
    Object3D* high = square(g, L"high", 0, 10, 3);
    TriangleGrid grid;
    grid.build(g, nullptr, nullptr, 8, 1, 8);
    Vector3D p{2, 0, 7}, n;
    EXPECT_EQ(grid.groundBelow(p, n), high);
    EXPECT_FLOAT_EQ(p.y, 3.0f);
    // The upward search from below finds the lowest down-facing... none here: both face up.
    Vector3D u{2, 0, 7};
    EXPECT_EQ(grid.groundAbove(u, n), nullptr);
}

TEST(TriangleGrid, SharedEdgeIsInsideBothAndTheFirstWins) {
    Group3D g;
    Object3D* sq = square(g, L"sq", 0, 10, 2);
    TriangleGrid grid;
    grid.build(g, nullptr, nullptr, 1, 1, 1);
    Vector3D p{5, 0, 5}, n; // on the diagonal shared by both faces
    EXPECT_EQ(grid.groundBelow(p, n), sq);
    EXPECT_FLOAT_EQ(p.y, 2.0f);
    EXPECT_EQ(grid.downHit().object, sq);
}

TEST(TriangleGrid, CeilingsAreIgnoredDownwardAndFoundUpward) {
    Group3D g;
    Object3D* floor = square(g, L"floor", 0, 10, 0);
    Object3D* ceiling = square(g, L"ceiling", 0, 10, 4, false);
    TriangleGrid grid;
    grid.build(g, nullptr, nullptr, 2, 2, 2);
    Vector3D p{3, 0, 3}, n;
    EXPECT_EQ(grid.groundBelow(p, n), floor);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    Vector3D u{3, 1, 3};
    EXPECT_EQ(grid.groundAbove(u, n), ceiling);
    EXPECT_FLOAT_EQ(u.y, 4.0f);
    EXPECT_FLOAT_EQ(n.y, -1.0f);
    // The same searches along another axis: a wall facing +x.
    Group3D w;
    Object3D* wall = w.addMesh(L"wall");
    wall->vertices = {at(1, 0, 0), at(1, 0, 4), at(1, 4, 4), at(1, 4, 0)};
    wall->addFace(0, 1, 2);
    wall->addFace(2, 3, 0);
    prepareMesh(*wall, true);
    TriangleGrid wg;
    wg.build(w, nullptr, nullptr, 1, 2, 2);
    // Outward normal of this winding: stored (b-a)x(c-b) = (0,0,4)x(0,4,0) = -x; outward +x.
    EXPECT_EQ(wg.search(GRID_X, true, Vector3D{5, 2, 2}), wall);
    EXPECT_FLOAT_EQ(wg.downHit().point.x, 1.0f);
    EXPECT_EQ(wg.search(GRID_X, false, Vector3D{0, 2, 2}), nullptr);
}

TEST(TriangleGrid, AutomaticCounts) {
    Group3D g;
    Object3D* m = g.addMesh(L"plain");
    // 64 x 64 unit squares at height 0.
    for (int z = 0; z <= 64; ++z)
        for (int x = 0; x <= 64; ++x)
            m->vertices.push_back(at(static_cast<float>(x), 0, static_cast<float>(z)));
    for (int z = 0; z < 64; ++z)
        for (int x = 0; x < 64; ++x) {
            int i = z * 65 + x;
            m->addFace(i, i + 1, i + 66);
            m->addFace(i + 66, i + 65, i);
        }
    prepareMesh(*m, true);
    TriangleGrid grid;
    grid.build(g, nullptr, nullptr, -1, 1, 1);
    EXPECT_EQ(grid.nx, 64);
    EXPECT_EQ(grid.ny, 1);
    EXPECT_EQ(grid.nz, 64);
    Vector3D p{10.25f, 0, 33.75f}, n;
    EXPECT_EQ(grid.groundBelow(p, n), m);
    EXPECT_NEAR(p.y, 0.0f, 1e-6f);
    // Counts are clamped to 1..1000.
    TriangleGrid clamped;
    clamped.build(g, nullptr, nullptr, 5000, 0, 3);
    EXPECT_EQ(clamped.nx, 1000);
    EXPECT_EQ(clamped.ny, 1);
    EXPECT_EQ(clamped.nz, 3);
    EXPECT_NE(clamped.cell(999, -1, 2), nullptr);
}

TEST(TriangleGrid, ProjectionRejectsOutsideDegenerateAndParallel) {
    Vector3D r;
    const Vector3D a{0, 0, 0}, b{1, 0, 0}, c{1, 0, 1};
    EXPECT_TRUE(projectOntoTriangle({0.9f, 5, 0.1f}, a, b, c, GRID_Y, r));
    EXPECT_FLOAT_EQ(r.y, 0.0f);
    EXPECT_FALSE(projectOntoTriangle({0.1f, 5, 0.9f}, a, b, c, GRID_Y, r));
    EXPECT_FALSE(projectOntoTriangle({0.5f, 5, 0.0f}, a, b, {2, 0, 0}, GRID_Y, r));
    EXPECT_FALSE(projectOntoTriangle({0.5f, 5, 0.0f}, a, b, {0, 1, 0}, GRID_Y, r));
    // A sloped face gives the height on its plane.
    EXPECT_TRUE(projectOntoTriangle({0.5f, 9, 0.25f}, a, b, {1, 1, 1}, GRID_Y, r));
    EXPECT_NEAR(r.y, 0.25f, 1e-5f);
}

} // namespace
} // namespace qn
