// tests/render3d/scene3d_painter_test.cpp - the per-frame pipeline of a 3D scene
#include "render3d/model/texture_map.h"
#include "render3d/prepare/chip3d.h"
#include "render3d/render/scene3d_painter.h"
#include "tests/render3d/vertex_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace qn {
namespace {

// Shared by the pixel buffer, the camera and the depth queries, which must agree on the view's
// width.
constexpr int SIDE = 64;

// A 64 x 64 32-bit view with a default camera at (0, 0, -10) looking at the origin.
struct Scene {
    explicit Scene(bool prepareIt = true) : painter(SIDE, SIDE) {
        // Four spare columns follow each row as a guard. The row pitch counts them, 68 * 4 = 272
        // bytes, but the view width does not, so a span that runs too far right lands there
        // instead of in the next row.
        pixels.assign(static_cast<std::size_t>(SIDE + 4) * SIDE, 0u);
        frame.target.base = reinterpret_cast<std::uint8_t*>(pixels.data());
        frame.target.width = SIDE;
        frame.target.height = SIDE;
        frame.target.xPitch = 4;
        frame.target.yPitch = (SIDE + 4) * 4;
        frame.target.bitsPerPixel = 32;
        frame.viewWidth = frame.viewHeight = SIDE;
        CameraView3D& c = frame.camera;
        c.view = Matrix3D::lookAt(Vector3D{0, 0, -10}, Vector3D{0, 0, 0}, Vector3D{0, 1, 0}, true);
        // Without preparation the camera's size and centre are not set here either, and paint()
        // below will not prepare the painter.
        if (prepareIt) {
            c.width = c.height = SIDE;
            c.halfWidth = c.halfHeight = SIDE / 2;
        }
        c.tangentTerm = 424;
        // Integer division: 65536 / 424 = 154. A half size of 2 at depth 10 then reaches about 154
        // * 2 / 10 = 30.8 pixels to each side of column 32, which is where the expected pixel
        // positions in the tests come from.
        c.focalLength = (SIDE << 10) / 424;
        prepared = prepareIt;
    }

    // A white, two-sided, level-1 chip of half size `half` at world (x, y, z).
    Group3D* chip(float half, float x, float y, float z, std::uint32_t colour = 0xFFFFFF) {
        // Width and height stay at 1, so the scale alone sets the half size.
        Chip3DSettings s;
        s.width = s.height = 1;
        s.scale = half;
        auto c = std::make_unique<Chip3D>(s);
        c->setDetailLevel(1);
        c->materials[0]->color = colour;
        c->matrix.setTranslation(Vector3D{x, y, z});
        return add(std::move(c));
    }
    Group3D* add(std::unique_ptr<Group3D> g) {
        // The scene owns the model while the frame holds a plain pointer to it. The pointer stays
        // valid when the vector grows, because only the unique_ptr moves and not the model.
        models.push_back(std::move(g));
        frame.nodes.push_back(models.back().get());
        return models.back().get();
    }
    void paint() {
        // Preparation waits for the first paint because it needs the finished node list, and it is
        // not repeated. Add all models before painting; a test that needs lights calls prepare()
        // itself beforehand, and that call is then kept.
        if (prepared && !painter.isPrepared())
            painter.prepare(frame.nodes, true, {}, 0, nullptr, 32);
        painter.paint(0.04f, frame);
    }
    std::uint32_t pixel(int x, int y) const {
        return pixels[static_cast<std::size_t>(y * (SIDE + 4) + x)];
    }
    int drawn() const {
        int n = 0;
        // Counts the guard columns too. Black counts as not drawn, so models in tests that use
        // this need a colour other than 0.
        for (std::uint32_t p : pixels)
            n += p != 0 ? 1 : 0;
        return n;
    }

    // The frame's target points into this buffer, so it must not be resized after construction.
    std::vector<std::uint32_t> pixels;
    Scene3DFrame frame;
    Scene3DPainter painter;
    std::vector<std::unique_ptr<Group3D>> models;
    bool prepared;
};

// A mesh of one two-sided level-1 face with the given world-space corners.
std::unique_ptr<Group3D> face(Vertex3D a, Vertex3D b, Vertex3D c) {
    auto g = std::make_unique<Group3D>();
    g->cullingPolicy = 0;
    Material3D* m = g->addMaterial(L"m");
    m->detailLevel = 1;
    m->twoSided = true;
    m->color = 0xFFFFFF;
    Object3D* mesh = g->addMesh(L"f");
    mesh->material = m;
    mesh->vertices = {a, b, c};
    mesh->addFace(0, 1, 2);
    return g;
}

TEST(Scene3DPainter, NeverPreparedDrawsNothing) {
    Scene s(false);
    s.chip(2, 0, 0, 0);
    // A filled target shows that paint() does not even clear it; on a zeroed buffer that would go
    // unnoticed.
    std::fill(s.pixels.begin(), s.pixels.end(), 0x123456u);
    s.painter.paint(0.04f, s.frame);
    for (std::uint32_t p : s.pixels)
        ASSERT_EQ(p, 0x123456u);
    EXPECT_EQ(s.painter.statistics().nodes, 0);
}

TEST(Scene3DPainter, DrawsAChipAndCountsIt) {
    Scene s;
    s.chip(2, 0, 0, 0);
    s.paint();
    const Scene3DStatistics& st = s.painter.statistics();
    EXPECT_EQ(st.nodes, 1);
    EXPECT_EQ(st.meshes, 1);
    EXPECT_EQ(st.vertices, 4);
    EXPECT_EQ(st.opaqueFaces, 2);
    EXPECT_EQ(s.pixel(32, 32), 0xFFFFFFu);
    EXPECT_EQ(s.pixel(1, 32), 0u); // the chip spans about 2..62
    EXPECT_EQ(s.pixel(4, 32), 0xFFFFFFu);
    // Equality also means that no pixel was counted twice along the diagonal shared by the chip's
    // two faces.
    EXPECT_EQ(st.pixels, static_cast<std::uint64_t>(s.drawn()));
    // Depth at the centre is the camera distance.
    EXPECT_EQ(s.painter.depthAt(32, 32, SIDE), 10);
    // Outside the view, on any side and past the last row, there is no depth: -1.
    for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {SIDE, 0}, {0, SIDE * 64}}) {
        EXPECT_EQ(s.painter.depthAt(x, y, SIDE), -1) << x << ", " << y;
    }
    EXPECT_EQ(s.painter.frameCounter(), 1);
}

TEST(Scene3DPainter, InvisibleMeshIsNeitherDrawnNorCounted) {
    Scene s;
    Group3D* hidden = s.chip(2, 0, 0, 0);
    hidden->meshes[0]->visible = false;
    s.paint();
    const Scene3DStatistics& st = s.painter.statistics();
    EXPECT_EQ(st.nodes, 1); // the node itself is in view
    EXPECT_EQ(st.meshes, 0);
    EXPECT_EQ(st.opaqueFaces, 0);
    EXPECT_EQ(s.drawn(), 0);
}

TEST(Scene3DPainter, ProviderDepthHidesFartherParts) {
    Scene provider;
    // This chip is nearer, at depth 5, and covers about 154 * 0.5 / 5 = 15 pixels each side of the
    // centre. It hides the middle of the second scene's chip, while column 5 lies outside it and
    // stays visible.
    provider.chip(0.5f, 0, 0, -5);
    provider.paint();
    Scene s;
    s.chip(2, 0, 0, 0);
    // The frame keeps a pointer to the provider's depth buffer, so that scene must be painted
    // first and stay alive until this one is painted.
    s.frame.provider = &provider.painter.depthBuffer();
    s.paint();
    EXPECT_EQ(s.pixel(32, 32), 0u);
    EXPECT_EQ(s.pixel(5, 32), 0xFFFFFFu);
}

TEST(Scene3DPainter, ClipCodesRejectFacesOutsideOneEdge) {
    Scene s;
    // All three corners project far left of the view, x = -20 at about -308 pixels, so one shared
    // edge is enough to reject the face.
    s.add(face(at(-20, 0, 0), at(-18, 1, 0), at(-19, -1, 0)));
    s.paint();
    EXPECT_EQ(s.painter.statistics().opaqueFaces, 0);
    Scene t;
    // The corners lie left, right and in the middle. They have no outside edge in common, so the
    // face must be kept even though two corners are off screen.
    t.add(face(at(-20, 0, 0), at(20, 1, 0), at(0, -1, 0)));
    t.paint();
    EXPECT_EQ(t.painter.statistics().opaqueFaces, 1);
    EXPECT_GT(t.drawn(), 0);
}

TEST(Scene3DPainter, BackFacesAreRejectedUnlessTwoSided) {
    for (bool twoSided : {false, true}) {
        Scene s;
        // Winding whose stored normal points away from the camera.
        auto g = face(at(-1, -1, 0), at(1, -1, 0), at(0, 1, 0));
        g->materials[0]->twoSided = twoSided;
        s.add(std::move(g));
        s.paint();
        Scene r;
        auto h = face(at(-1, -1, 0), at(0, 1, 0), at(1, -1, 0));
        h->materials[0]->twoSided = twoSided;
        r.add(std::move(h));
        r.paint();
        // The two scenes hold the same triangle in opposite windings. Adding their counts tests
        // that exactly one is rejected without depending on which one.
        EXPECT_EQ(s.painter.statistics().opaqueFaces + r.painter.statistics().opaqueFaces,
                  twoSided ? 2 : 1);
    }
}

TEST(Scene3DPainter, NearPlaneClippingMakesTemporaryFaces) {
    // Camera z = world z + 10; near = 1: world z = -9.5 lies in front of the near plane.
    Scene one;
    one.add(face(at(0, 1, -9.5f), at(-2, -1, 0), at(2, -1, 0)));
    one.paint();
    // Cutting off one corner leaves a four-sided shape, drawn as two triangles. The two extra
    // vertices are the points where its edges cross the near plane.
    EXPECT_EQ(one.painter.statistics().opaqueFaces, 2);
    EXPECT_EQ(one.painter.statistics().extraVertices, 2);
    EXPECT_GT(one.drawn(), 0);
    Scene two;
    two.add(face(at(0, 1, -9.5f), at(-2, -1, -9.5f), at(2, -1, 0)));
    two.paint();
    // With two corners cut off, a single smaller triangle remains, again with two new vertices.
    EXPECT_EQ(two.painter.statistics().opaqueFaces, 1);
    EXPECT_EQ(two.painter.statistics().extraVertices, 2);
    // All three nearer: rejected.
    Scene three;
    three.add(face(at(0, 1, -9.5f), at(-2, -1, -9.5f), at(2, -1, -9.8f)));
    three.paint();
    EXPECT_EQ(three.painter.statistics().opaqueFaces, 0);
    // An edge nearly parallel to the near plane cannot be clipped: the face is dropped.
    Scene flat;
    // The depths are 0.99, 1.01 and 1.01, so the crossing edges span only 0.02 in depth. Finding
    // the crossing point means dividing by that small difference.
    flat.add(face(at(0, 1, -9.01f), at(-2, -1, -8.99f), at(2, -1, -8.99f)));
    flat.paint();
    EXPECT_EQ(flat.painter.statistics().opaqueFaces, 0);
}

TEST(Scene3DPainter, WrappedVertexWindow) {
    Scene s;
    auto g = face(at(-1, -1, 0), at(1, -1, 0), at(0, 1, 0));
    Object3D* mesh = g->meshes[0];
    mesh->vertices.resize(108, at(0, 0, 0));
    // A start beyond the end makes the window wrap: vertices 90..107 and 0..17 are active, 18 + 18
    // = 36 in all. The face uses vertices 0..2 and is therefore drawn.
    mesh->windowEnabled = true;
    mesh->windowStart = 90;
    mesh->windowEnd = 18;
    s.add(std::move(g));
    s.paint();
    EXPECT_EQ(s.painter.statistics().vertices, 36);
    EXPECT_NE(mesh->vertices[0].clipCode, CLIP_WINDOW);
    EXPECT_NE(mesh->vertices[17].clipCode, CLIP_WINDOW);
    EXPECT_EQ(mesh->vertices[18].clipCode, CLIP_WINDOW);
    EXPECT_EQ(mesh->vertices[89].clipCode, CLIP_WINDOW);
    EXPECT_NE(mesh->vertices[90].clipCode, CLIP_WINDOW);
    EXPECT_NE(mesh->vertices[107].clipCode, CLIP_WINDOW);
    EXPECT_EQ(s.painter.statistics().opaqueFaces, 1);
    // A plain window [18, 90) leaves the face (vertices 0..2) out.
    mesh->windowStart = 18;
    // Now 90 - 18 = 72 vertices are active and the end is exclusive. The window is read again on
    // each paint, so it can change without preparing the scene again.
    mesh->windowEnd = 90;
    s.paint();
    EXPECT_EQ(s.painter.statistics().vertices, 72);
    EXPECT_EQ(s.painter.statistics().opaqueFaces, 0);
}

TEST(Scene3DPainter, FarNodeIsCulledAndNotCounted) {
    Scene s;
    // At world z = 2000 the chip is 2010 units from the camera and beyond the scene's far limit,
    // so only the second chip is counted.
    s.chip(2, 0, 0, 2000);
    s.chip(2, 0, 0, 0);
    s.paint();
    EXPECT_EQ(s.painter.statistics().nodes, 1);
    // Per-model clip distances replace the scene's.
    Scene t;
    Group3D* g = t.chip(2, 0, 0, 2000);
    g->farClip = 5000.0f;
    t.paint();
    EXPECT_EQ(t.painter.statistics().nodes, 1);
    EXPECT_EQ(t.painter.statistics().opaqueFaces, 2);
}

TEST(Scene3DPainter, BillboardTwoDrawsUnrotated) {
    for (int mode : {0, 2}) {
        Scene s;
        Group3D* g = s.chip(2, 0, 0, 0);
        // Quarter turn about y: the chip is edge-on to the camera.
        float* m = g->matrix.m;
        m[0] = 0;
        m[2] = 1;
        m[8] = -1;
        m[10] = 0;
        g->billboard = mode;
        s.paint();
        // Mode 2 ignores the node's rotation, so the chip faces the camera again. In mode 0 it
        // stays edge-on and may cover at most a thin line; 70 leaves room for little more than one
        // full column of 64 pixels.
        if (mode == 2)
            EXPECT_EQ(s.pixel(32, 32), 0xFFFFFFu);
        else
            EXPECT_LT(s.drawn(), 70);
    }
}

TEST(Scene3DPainter, BillboardOneTurnsTheChipTowardTheCamera) {
    for (int mode : {0, 1}) {
        Scene s;
        Group3D* g = s.chip(2, 0, 0, 0);
        float* m = g->matrix.m;
        m[0] = 0;
        m[2] = 1;
        m[8] = -1;
        m[10] = 0;
        g->billboard = mode;
        s.paint();
        // The centre must be filled in mode 1 and empty in mode 0; one comparison covers both.
        EXPECT_EQ(s.pixel(32, 32) != 0u, mode == 1);
        EXPECT_EQ(g->matrix.m[2], 1.0f); // the node's own matrix is not changed
    }
}

// Counts the animation calls the painter makes.
class CountingTexture : public TextureMap {
public:
    TexelImage texels() const override { return {}; }
    std::int32_t transparentColor() const override { return -1; }
    void animateOnce(float seconds, int frame) override {
        lastSeconds = seconds;
        // Records each call, so a repeated call within one paint would show up as a duplicate
        // frame number.
        frames.push_back(frame);
    }
    float lastSeconds = 0.0f;
    std::vector<int> frames;
};

TEST(Scene3DPainter, AnimatesTexturesOncePerNodeWithTheFrameCounter) {
    Scene s;
    Group3D* g = s.chip(2, 0, 0, 0);
    CountingTexture texture, mask;
    g->materials[0]->texture = &texture;
    g->materials[0]->opacityMap = &mask;
    s.paint();
    s.paint();
    // The chip has two faces, yet each map gets one call per paint. The first call already carries
    // 1, so the counter advances before the maps are animated.
    EXPECT_EQ(texture.frames, (std::vector<int>{1, 2}));
    EXPECT_EQ(mask.frames, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(texture.lastSeconds, 0.04f);
}

TEST(Scene3DPainter, TransparentFacesDrawFarthestFirstWhenSorted) {
    for (bool sorted : {true, false}) {
        SCOPED_TRACE(sorted);
        Scene s;
        // The near chip is added first on purpose: without sorting it is also drawn first, which
        // is the wrong order for blending.
        Group3D* nearChip = s.chip(1, 0, 0, -5, 0xFF0000);
        Group3D* farChip = s.chip(2, 0, 0, 0, 0x0000FF);
        for (Group3D* g : {nearChip, farChip}) {
            g->setDetailLevel(4);
            g->materials[0]->transparency = 128;
        }
        s.painter.setTransparentSort(sorted);
        s.paint();
        EXPECT_EQ(s.painter.statistics().transparentFaces, 4);
        // A transparency of 128 halves each colour. Sorted, blue gives 0x7F over black, then red
        // adds 0x7F and halves the blue to 0x3F. Unsorted, the near chip has already claimed the
        // depth, so the far one leaves no trace at the centre, though its faces are still counted.
        EXPECT_EQ(s.pixel(32, 32), sorted ? 0x7F003Fu : 0x7F0000u);
    }
}

TEST(Scene3DPainter, DetailLevelChosenByDepth) {
    for (float segment : {20.0f, 5.0f}) {
        SCOPED_TRACE(segment);
        Scene s;
        Group3D* g = s.chip(2, 0, 0, 0, 0xFF0000);
        Chip3DSettings far;
        Chip3D level(far);
        level.setDetailLevel(1);
        // Chip3D gives its material the same name in each chip, and a level's material is only
        // added to the model when its name is new there. The new name keeps the blue material
        // apart from the model's red one.
        level.materials[0]->name = L"far";
        level.materials[0]->color = 0x0000FF;
        Group3D* levels[] = {&level};
        g->setDetailLevels(levels, 1, segment);
        s.paint();
        // Depth 10: below one segment of 20 the model's own mesh; 10 / 5 - 1 = 1 -> level 0.
        EXPECT_EQ(s.pixel(32, 32), segment > 10.0f ? 0xFF0000u : 0x0000FFu);
    }
}

TEST(Scene3DPainter, HugeCoordinatesStayInsideTheTarget) {
    Scene s;
    s.add(face(at(-1e6f, 0, 0), at(1e6f, 1e6f, 0), at(0, -1e6f, 1)));
    // Two corners of this face, at depths 0.01 and 0.5, lie in front of the near plane, so
    // clipping has to cope with huge coordinates as well as projection.
    s.add(face(at(-500000, 3, -9.99f), at(400000, -70000, 500000), at(0, 1e6f, -9.5f)));
    s.paint();
    // Only the guard columns are examined; what appears inside the view does not matter here.
    for (int y = 0; y < SIDE; ++y)
        for (int x = SIDE; x < SIDE + 4; ++x)
            ASSERT_EQ(s.pixels[static_cast<std::size_t>(y * (SIDE + 4) + x)], 0u);
}

TEST(Scene3DPainter, FlatShadingUsesTheLightTables) {
    Scene s;
    Group3D* g = s.chip(2, 0, 0, 0, 0xFFFFFF);
    g->setDetailLevel(2);
    Light3D light;
    light.direction = Vector3D{0, 0, 1};
    // Called directly because Scene::paint() would prepare with an empty light list.
    s.painter.prepare(s.frame.nodes, true, {light}, 0, nullptr, 32);
    s.painter.paint(0.0f, s.frame);
    // The face index of a normal along z is entry (32, 32): 254 per channel, and the white
    // base colour modulated by it gives (255 * 254) >> 8 = 253.
    EXPECT_EQ(s.pixel(32, 32), 0xFDFDFDu);
    // A paint with zero elapsed seconds draws the scene but does not advance the frame counter.
    EXPECT_EQ(s.painter.frameCounter(), 0);
}

} // namespace
} // namespace qn
