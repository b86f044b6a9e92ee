// tests/render3d/triangle_rasterizer_test.cpp - reference pixels of the triangle filler
#include "raster_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace qn {
namespace {

using test::RasterFixture;
using test::TestTexture;

// Draws small triangles and lines through a RasterFixture and compares pixels, depth entries and
// recorded faces with values worked out by hand; the light tables are also built and read
// directly. A test sets up the material, lights or fog first, then adds vertices, hands over a
// face and reads the result back. The target has SPARE columns to the right of the view, so a span
// that runs too far shows up there. Tests on this class take the bits per pixel from GetParam(),
// while the plain ones fix their own format.
class BothDepths : public testing::TestWithParam<int> {};

// The left edge is column 0 and the right edge moves one pixel per row, so row y covers x from 0
// to y - 1. Row 0 is therefore empty, and row 4, where the triangle ends, is not drawn: 1 + 2 + 3
// = 6 pixels.
TEST_P(BothDepths, SmallTriangleCoversExactlyItsReferencePixels) {
    RasterFixture r(8, 8, GetParam());
    r.material.color = 0x00FF00;
    r.triangle(r.vertex(0, 0), r.vertex(0, 4), r.vertex(4, 4));
    const std::set<std::pair<int, int>> expected = {{0, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}, {2, 3}};
    const std::uint32_t green = GetParam() == 16 ? 0x07E0u : 0x00FF00u;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8 + RasterFixture::SPARE; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(r.pixel(x, y), expected.count({x, y}) ? green : 0u);
            if (x < 8) {
                // A depth of 10 is stored in the upper 16 bits; an entry that was not drawn keeps
                // all bits set, the farthest value.
                EXPECT_EQ(r.depth.data()[y * 8 + x], expected.count({x, y}) ? 10u << 16 : ~0u);
            }
        }
    EXPECT_EQ(r.rasterizer.pixelsWritten(), 6u);
}

TEST_P(BothDepths, FlatAndThinTrianglesDrawNothing) {
    RasterFixture r(16, 16, GetParam());
    r.triangle(r.vertex(0, 5), r.vertex(9, 5), r.vertex(4, 5)); // y0 == y2
    // The long edge passes half a pixel right of the middle vertex (w = 32768).
    r.triangle(r.vertex(0, 0), r.vertex(2, 4), r.vertex(5, 8));
    EXPECT_EQ(r.countNot(0), 0);
    // A triangle wholly above or below the clip area.
    r.triangle(r.vertex(0, -9), r.vertex(5, -1), r.vertex(9, -5));
    // The view's last row is 15, so a triangle starting at row 16 lies just past it.
    r.triangle(r.vertex(0, 16), r.vertex(5, 20), r.vertex(9, 18));
    EXPECT_EQ(r.countNot(0), 0);
}

// The right edge moves (12 + 4) / 8 = 2 pixels per row, so row 7 spans [-4, 10) and is cut on both
// sides. Skipping the four hidden pixels on the left must also advance u by 4 texels: otherwise
// pixel 0 would show texel -4, which wraps to 4 and reads 15 instead of 3.
TEST_P(BothDepths, SpansClipToTheViewWithAdvancedTextureCoordinates) {
    const int bpp = GetParam();
    TestTexture tex(8, 1, bpp, [](int x, int) { return static_cast<std::uint32_t>(x + 1) * 3; });
    for (int level : {1, 4}) {
        SCOPED_TRACE(level);
        RasterFixture r(8, 8, bpp);
        r.material.texture = tex.map.get();
        r.material.detailLevel = level;
        r.begin();
        // Rows 0..7 span [-4, -4 + 2 row); u equals the screen x in texels.
        r.triangle(r.vertex(-4, 0, 10, -4), r.vertex(-4, 8, 10, -4), r.vertex(12, 8, 10, 12));
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(r.pixel(x, 7), static_cast<std::uint32_t>(x + 1) * 3) << x;
        // Row 7 reaches x = 9 before clipping, so a missing right clip would write into these
        // columns.
        for (int x = 8; x < 8 + RasterFixture::SPARE; ++x)
            EXPECT_EQ(r.pixel(x, 7), 0u);
        EXPECT_EQ(r.pixel(0, 2), 0u); // row 2 spans [-4, 0)
        // Row 3 spans [-4, 2), which leaves only pixels 0 and 1 visible.
        EXPECT_EQ(r.pixel(0, 3), 1u * 3);
        EXPECT_EQ(r.pixel(1, 3), 2u * 3);
        EXPECT_EQ(r.pixel(2, 3), 0u);
    }
}

// The depth test is strict: a pixel is drawn only when its depth is less than the stored one. The
// second half raises the stored depth by the smallest step, 1, and the same triangle then appears.
TEST_P(BothDepths, EqualDepthIsNotDrawn) {
    RasterFixture r(8, 8, GetParam());
    std::fill(r.depth.data(), r.depth.data() + 64, 10u << 16);
    r.triangle(r.vertex(0, 0), r.vertex(0, 8), r.vertex(8, 8));
    EXPECT_EQ(r.countNot(0), 0);
    std::fill(r.depth.data(), r.depth.data() + 64, (10u << 16) + 1);
    // Reuses the three vertices added by the call above.
    r.triangle(0, 1, 2);
    EXPECT_GT(r.countNot(0), 0);
}

// Coordinates wrap modulo the texture size: 5 mod 4 = 1 and 6 mod 4 = 2, so the texel is 10 * 2 +
// 1 + 1 = 22. All three corners share one coordinate, so interpolation plays no part.
TEST_P(BothDepths, TextureWrapsAtItsSize) {
    TestTexture tex(4, 4, GetParam(),
                    [](int x, int y) { return static_cast<std::uint32_t>(10 * y + x + 1); });
    RasterFixture r(8, 8, GetParam());
    r.material.texture = tex.map.get();
    r.begin();
    // Every pixel at u = 5.5, v = 6.25 texels: column 1, row 2.
    r.triangle(r.vertex(0, 0, 10, 5.5f, 6.25f), r.vertex(0, 8, 10, 5.5f, 6.25f),
               r.vertex(8, 8, 10, 5.5f, 6.25f));
    EXPECT_EQ(r.pixel(0, 7), 22u);
    EXPECT_EQ(r.pixel(3, 6), 22u);
}

TEST_P(BothDepths, KeyColourLeavesPixelAndDepthUntouched) {
    // The texture holds the key in the target's pixel format, while the material takes it as
    // 24-bit colour; the two must still match at 16 bits.
    const std::uint32_t key = GetParam() == 16 ? toRgb565(0xFF00FF) : 0xFF00FFu;
    TestTexture tex(2, 1, GetParam(), [key](int x, int) { return x == 0 ? key : 5u; });
    RasterFixture r(8, 8, GetParam());
    r.fill(7);
    r.material.texture = tex.map.get();
    // One map serves as both colour and opacity, so a texel equal to the key hides itself.
    r.material.opacityMap = tex.map.get();
    r.material.opacityMode = 1;
    r.material.keyColor = 0xFF00FF;
    r.begin();
    // u = x: even columns fetch the key.
    r.triangle(r.vertex(0, 0, 10, 0), r.vertex(0, 8, 10, 0), r.vertex(16, 8, 10, 16));
    EXPECT_EQ(r.pixel(0, 7), 7u);
    // A skipped pixel must not write depth either, or it would hide surfaces drawn later behind
    // the hole.
    EXPECT_EQ(r.depth.data()[7 * 8 + 0], ~0u);
    EXPECT_EQ(r.pixel(1, 7), 5u);
    EXPECT_EQ(r.depth.data()[7 * 8 + 1], 10u << 16);
}

// With opacity mode 0 the mask's brightness acts as alpha. White has to give the exact colour:
// sent through a blend that shifts by 8, even alpha 255 would turn 255 into 255 * 255 >> 8 = 254.
// The 16-bit half is 31 * 128 >> 8 = 15 for red and blue and 63 * 128 >> 8 = 31 for green.
TEST(TriangleRasterizer, WhiteMaskDrawsUnblendedGreyMaskBlendsHalf) {
    struct Case {
        int bpp;
        std::uint32_t white, grey, colour, dst, half;
    };
    const Case cases[] = {
        // 16-bit grey (16, 32, 16): alpha 2 * 64 = 128.
        {16, 0xFFFF, 0x8410, 0xFFFF, 0x0000, toRgb565(0x7B7D7B)},
        // 32-bit grey 0x808080: alpha 128, 255 * 128 >> 8 = 127.
        {32, 0xFFFFFF, 0x808080, 0xFFFFFF, 0x000000, 0x7F7F7F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bpp);
        TestTexture mask(2, 1, c.bpp, [&](int x, int) { return x == 0 ? c.white : c.grey; });
        RasterFixture r(8, 8, c.bpp);
        r.fill(c.dst);
        r.material.opacityMap = mask.map.get();
        r.material.opacityMode = 0;
        // A key that matches neither mask texel, so the results come from the mask's brightness
        // alone.
        r.material.keyColor = 0x123456;
        r.begin();
        r.triangle(r.vertex(0, 0, 10, 0), r.vertex(0, 8, 10, 0), r.vertex(16, 8, 10, 16));
        EXPECT_EQ(r.pixel(0, 7), c.colour);
        EXPECT_EQ(r.pixel(1, 7), c.half);
    }
}

// Fog grows linearly between the near and far depths and is clamped outside them. At 150 it is
// (150 - 100) / (200 - 100) = one half, which turns black into 0x80 per channel; from 200 on only
// the fog colour is left.
TEST(TriangleRasterizer, FogByDepth) {
    const Fog3D fog{100, 200, 0xFFFFFF};
    struct Case {
        int depth;
        std::uint32_t expected;
    };
    const Case cases[] = {{50, 0x000000}, {150, 0x808080}, {250, 0xFFFFFF}, {200, 0xFFFFFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        RasterFixture r(8, 8, 32);
        r.material.color = 0x000000;
        r.rasterizer.prepareFog(&fog);
        r.begin();
        r.triangle(r.vertex(0, 0, c.depth), r.vertex(0, 8, c.depth), r.vertex(8, 8, c.depth));
        EXPECT_EQ(r.pixel(0, 7), c.expected);
    }
    // A mesh with the environment switched off is not fogged.
    RasterFixture r(8, 8, 32);
    r.material.color = 0x000000;
    r.mesh.environmentEnabled = false;
    r.rasterizer.prepareFog(&fog);
    r.begin();
    // The background differs from the expected black, so a 0 below proves that the triangle was
    // drawn and not fogged.
    r.fill(0x010101);
    r.triangle(r.vertex(0, 0, 250), r.vertex(0, 8, 250), r.vertex(8, 8, 250));
    EXPECT_EQ(r.pixel(0, 7), 0u);
}

// Level 3 adds the specular part to the lit colour, and each 5- or 6-bit field must stop at its
// maximum. Unchecked, a full green plus a full green is 63 + 63 = 126, which overflows into the
// lowest red bit.
TEST(TriangleRasterizer, LevelThreeSaturatesPerChannelIn16Bits) {
    RasterFixture r(8, 8, 16);
    std::fill(r.lights.diffuse.begin(), r.lights.diffuse.end(), 0xFFFFu);
    std::fill(r.lights.specular.begin(), r.lights.specular.end(), 0xFFFFu);
    r.material.detailLevel = 3;
    r.material.shininessStrength = 255;
    r.begin();
    r.triangle(r.vertex(0, 0), r.vertex(0, 8), r.vertex(8, 8));
    EXPECT_EQ(r.pixel(0, 7), 0xFFFFu);
    // Green alone saturating does not carry into red.
    RasterFixture g(8, 8, 16);
    std::fill(g.lights.diffuse.begin(), g.lights.diffuse.end(), 0xFFFFu);
    std::fill(g.lights.specular.begin(), g.lights.specular.end(), 0x07E0u);
    g.material.detailLevel = 3;
    g.material.color = 0x00FF00;
    g.begin();
    g.triangle(g.vertex(0, 0), g.vertex(0, 8), g.vertex(8, 8));
    EXPECT_EQ(g.pixel(0, 7), 0x07E0u);
}

TEST(TriangleRasterizer, LevelsShadeWithTheLightTables) {
    RasterFixture r(8, 8, 32);
    std::fill(r.lights.diffuse.begin(), r.lights.diffuse.end(), 0x808080u);
    std::fill(r.lights.specular.begin(), r.lights.specular.end(), 0x202020u);
    struct Case {
        int level;
        int transparency;
        std::uint32_t expected; // over a 0x404040 background
    };
    // C = 0xC8C8C8 (200): level 2 C*L = 100; level 3 adds S*0xFF>>8 = 31 with the packed add
    // (which drops the low bit of red and green: 30 there); level 4 blends T toward dst.
    const Case cases[] = {{2, 0, 0x646464}, {3, 0, 0x828283}, {4, 128, 0x848484}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        r.fill(0x404040);
        // Each level draws the same triangle at the same depth, and equal depth is rejected, so
        // without this reset the second and third cases would draw nothing. The background is
        // refilled as well because level 4 reads it.
        std::fill(r.depth.data(), r.depth.data() + 64, ~0u);
        r.material.color = 0xC8C8C8;
        r.material.detailLevel = c.level;
        r.material.transparency = c.transparency;
        r.material.shininessStrength = 255;
        r.begin();
        r.triangle(r.vertex(0, 0), r.vertex(0, 8), r.vertex(8, 8));
        EXPECT_EQ(r.pixel(0, 7), c.expected);
    }
}

// Entry 32 * 64 + 32 is the middle of a table with 64 entries per row, where the normal faces the
// light with direction (0, 0, 1) directly. At 16 bits the table holds the same colour already
// converted to 565.
TEST(LightTables, StraightOnEntryOfAWhiteLight) {
    LightTables t;
    Light3D white;
    white.direction = Vector3D{0, 0, 1};
    t.build({white}, 0x000000, 32);
    EXPECT_EQ(t.diffuse[32 * 64 + 32], 0xFEFEFEu);
    EXPECT_EQ(t.specular[32 * 64 + 32], 0xFFFFFFu); // 320/255 * 255 saturates
    LightTables s;
    s.build({white}, 0x000000, 16);
    EXPECT_EQ(s.diffuse[32 * 64 + 32], toRgb565(0xFEFEFE));
    // Ambient alone fills every entry; a light from behind adds nothing.
    LightTables a;
    Light3D back;
    back.direction = Vector3D{0, 0, -1};
    a.build({back}, 0x102030, 32);
    EXPECT_EQ(a.diffuse[0], 0x102030u);
    EXPECT_EQ(a.diffuse[32 * 64 + 32], 0x102030u);
    // Ambient light goes into the diffuse table only; the specular entry stays black.
    EXPECT_EQ(a.specular[32 * 64 + 32], 0u);
}

// Lines are clipped to the view, rejected early by clip codes, and include both end pixels, unlike
// a fill, which leaves out its last row.
TEST(TriangleRasterizer, LinesAreDepthTestedAndClipped) {
    RasterFixture r(8, 8, 32);
    Vertex3D a, b;
    a.sx = -2;
    a.sy = 1;
    b.sx = 12;
    b.sy = 1;
    a.depth = b.depth = 10u << 16;
    r.rasterizer.drawLine(a, b, 0xFF0000, 0);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(r.pixel(x, 1), 0xFF0000u);
    EXPECT_EQ(r.pixel(8, 1), 0u);
    // Both ends sharing a clip bit: nothing.
    a.clipCode = b.clipCode = CLIP_LEFT;
    a.sy = b.sy = 3;
    r.rasterizer.drawLine(a, b, 0x00FF00, 0);
    EXPECT_EQ(r.pixel(2, 3), 0u);
    // At 16 bits a line writes its own pixels only: the column beside it keeps its colour.
    RasterFixture h(8, 8, 16);
    // The vertices first: adding one may move the others.
    const int top3 = h.vertex(3, 0), bottom3 = h.vertex(3, 7);
    const int top2 = h.vertex(2, 0, 5), bottom2 = h.vertex(2, 7, 5);
    h.rasterizer.drawLine(h.mesh.vertices[top3], h.mesh.vertices[bottom3], 0xFF0000, 0);
    // The green line is drawn second and is nearer (5 against 10). A write wider than one 16-bit
    // pixel would therefore spill from column 2 over the red already in column 3.
    h.rasterizer.drawLine(h.mesh.vertices[top2], h.mesh.vertices[bottom2], 0x00FF00, 0);
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(h.pixel(2, y), toRgb565(0x00FF00)) << y;
        EXPECT_EQ(h.pixel(3, y), toRgb565(0xFF0000)) << y;
    }
    // Two columns of eight rows each, both ends included.
    EXPECT_EQ(h.countNot(0), 16);
    // A wireframe material draws the edges only.
    RasterFixture w(8, 8, 32);
    w.material.wireframe = true;
    w.triangle(w.vertex(0, 0), w.vertex(0, 7), w.vertex(7, 7));
    EXPECT_EQ(w.pixel(0, 3), 0xFFFFFFu);
    EXPECT_EQ(w.pixel(3, 7), 0xFFFFFFu);
    EXPECT_EQ(w.pixel(4, 4), 0xFFFFFFu); // the closing edge back to the first corner
    EXPECT_EQ(w.pixel(1, 5), 0u);
}

TEST(TriangleRasterizer, EdgeMaskDrawsChosenEdgesAndFillsOnlyWithTheFillBit) {
    struct Case {
        int mask;
        bool temporary;
        bool edgeAB, edgeBC, filled;
    };
    const Case cases[] = {
        {EDGE_BC, false, false, true, false},
        {EDGE_AB | EDGE_FILL, false, true, false, true},
        {EDGE_AB, true, false, false, false}, // faces made by clipping draw no edges
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        RasterFixture r(8, 8, 32);
        r.material.edgeMask = c.mask;
        r.material.color = 0x00FF00;
        // a (0, 0) - b (0, 7): column 0; b - c (7, 7): row 7; the fill lies between.
        const int a = r.vertex(0, 0), b = r.vertex(0, 7), cc = r.vertex(7, 7);
        // The face is filled in by hand because the test needs to set its temporary flag.
        Face3D f;
        f.a = a;
        f.b = b;
        f.c = cc;
        f.owner = &r.mesh;
        f.temporary = c.temporary ? 1 : 0;
        r.rasterizer.drawFace(f);
        // Pixel (0, 3) lies both on edge AB and in the fill, since row 3 spans [0, 3), so either
        // one may colour it.
        EXPECT_EQ(r.pixel(0, 3) == 0x00FF00u, c.edgeAB || c.filled);
        // The fill ends before row 7, so only edge BC can colour this pixel.
        EXPECT_EQ(r.pixel(4, 7) == 0x00FF00u, c.edgeBC);
        EXPECT_EQ(r.pixel(1, 5) == 0x00FF00u, c.filled);
    }
}

// Two rasterisers share one state block: the one drawing again after the other reloads its
// material even though it is still its current one.
TEST(TriangleRasterizer, SecondRasterizerInBetweenMakesTheFirstReloadItsMaterial) {
    // The two fixtures differ in colour, so a stale material would show as a wrong pixel.
    RasterFixture first(8, 8, 32), second(8, 8, 32);
    first.material.color = 0xFF0000;
    second.material.color = 0x0000FF;
    const int a = first.vertex(0, 0), b = first.vertex(8, 0), c = first.vertex(0, 8);
    first.triangle(a, b, c);
    second.triangle(second.vertex(0, 0), second.vertex(8, 0), second.vertex(0, 8));
    // The same frame of the first: its material is still its current one.
    first.fill(0);
    // The second drawing has the same depth as the first, so the depth entries must be cleared for
    // it to pass the test.
    first.depth.clear();
    first.triangle(a, b, c);
    EXPECT_EQ(first.pixel(1, 1), 0xFF0000u);
    EXPECT_EQ(second.pixel(1, 1), 0x0000FFu);
}

// The recorder sees every face handed over, drawn or not, with its vertices resolved (clip
// vertices from the frame's extra list) and the rasteriser's fog; none once it is removed.
TEST(TriangleRasterizer, RecorderSeesEveryFaceWithItsVertices) {
    // Keeps copies of the coordinates it checks, so its entries do not depend on the vertex
    // pointers after the call.
    struct Seen : FaceRecorder {
        void face(const Face3D& f, const Vertex3D* const (&v)[3],
                  const TriangleRasterizer& by) override {
            faces.push_back({f.a, v[0]->sx, v[1]->sx, v[2]->sx, by.fog() != nullptr});
        }
        struct Entry {
            std::int32_t a;
            int x0, x1, x2;
            bool fog;
        };
        std::vector<Entry> faces;
    } seen;
    RasterFixture r(8, 8, 16);
    Fog3D fog;
    r.rasterizer.prepareFog(&fog);
    r.begin();
    Vertex3D clipped;
    clipped.sx = 6;
    clipped.sy = 6;
    clipped.depth = 10u << 16;
    // Face index -1 refers to the first entry of this list. The list holds pointers, so the vertex
    // has to outlive the drawing; it may be added after begin(), as long as it is there before the
    // face is drawn.
    r.extra.push_back(&clipped);
    const int a = r.vertex(0, 0), b = r.vertex(7, 0), c = r.vertex(0, 7);
    r.rasterizer.setFaceRecorder(&seen);
    r.triangle(a, b, c);
    r.triangle(-1, a, b);    // a clip vertex first
    r.triangle(a, a + 1, a); // flat: drawn as nothing, still seen
    r.rasterizer.setFaceRecorder(nullptr);
    r.triangle(a, b, c);
    // The fourth triangle comes after the recorder was removed, so only three faces are seen.
    ASSERT_EQ(seen.faces.size(), 3u);
    EXPECT_EQ(seen.faces[0].x1, 7);
    EXPECT_EQ(seen.faces[1].a, -1);
    EXPECT_EQ(seen.faces[1].x0, 6);
    EXPECT_EQ(seen.faces[2].x2, 0);
    EXPECT_TRUE(seen.faces[0].fog);
    EXPECT_EQ(r.pixel(6, 0), 0xFFFFu); // the faces were still drawn
}

// The two triangles share a long edge along x + y = -1. The first therefore passes just outside
// the view's corner (0, 0), while the second covers the whole view. A depth of 60000 in the upper
// 16 bits sets the top bit, so depths must be handled as unsigned.
TEST(TriangleRasterizer, HugeCoordinatesStayInsideTheTarget) {
    RasterFixture r(8, 8, 16);
    r.triangle(r.vertex(-4096, -4096, 1), r.vertex(4095, -4096, 60000),
               r.vertex(-4096, 4095, 30000));
    r.triangle(r.vertex(4095, 4095, 1), r.vertex(-4096, 4095, 60000), r.vertex(4095, -4096, 5));
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 8 + RasterFixture::SPARE; ++x)
            EXPECT_EQ(r.pixel(x, y), 0u);
    EXPECT_GT(r.countNot(0), 0);
}

// A fixed seed makes the 3000 triangles the same on each run, so a failure can be repeated. What
// is checked is containment, not the exact picture.
TEST_P(BothDepths, RandomTrianglesStayInsideTheTargetAndDepthBuffer) {
    TestTexture tex(16, 16, GetParam(),
                    [](int x, int y) { return static_cast<std::uint32_t>(x * 7 + y); });
    RasterFixture r(24, 16, GetParam());
    r.material.texture = tex.map.get();
    r.material.opacityMap = tex.map.get();
    std::uint32_t seed = 99;
    auto next = [&seed](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        // Computed in 64 bits because the span from -0x7FFFFFFF to 0x7FFFFFFF does not fit in an
        // int.
        const std::int64_t range = static_cast<std::int64_t>(hi) - lo + 1;
        // Moves the seed's top 8 bits to the bottom before the remainder is taken. The lowest bit
        // of this generator simply alternates, so next(0, 1) would otherwise flip on each call;
        // here it uses bit 24. The value is at most 40 bits and not negative, so the result stays
        // within lo..hi.
        const std::int64_t r = (static_cast<std::int64_t>(seed) << 8 | (seed >> 24)) % range;
        return static_cast<int>(lo + r);
    };
    for (int i = 0; i < 3000; ++i) {
        r.material.detailLevel = next(1, 5);
        r.material.flat = next(0, 1) == 1;
        r.material.opacityMode = next(0, 1);
        r.material.transparency = next(0, 1) * 100;
        r.begin();
        // Mixes triangles near the size of the 24 x 16 view, which often cut its borders, with
        // huge ones that stress the edge arithmetic.
        const int span = next(0, 1) ? 40 : 4095;
        Face3D f;
        f.owner = &r.mesh;
        // The face below uses indices 0 to 2, so each round must start with an empty vertex list.
        r.mesh.vertices.clear();
        for (int k = 0; k < 3; ++k) {
            Vertex3D v;
            v.sx = next(-span, span);
            v.sy = next(-span, span);
            v.depth = static_cast<std::uint32_t>(next(0, 0x7FFFFFFF));
            v.tu = next(-0x7FFFFFFF, 0x7FFFFFFF);
            v.tv = next(-0x7FFFFFFF, 0x7FFFFFFF);
            v.ls = next(0, 254);
            v.lt = next(0, 254);
            r.mesh.vertices.push_back(v);
        }
        f.a = 0;
        f.b = 1;
        f.c = 2;
        // These reach far beyond the 0 to 254 given to the vertices, and below zero.
        f.ls = next(-2048, 2048);
        f.lt = next(-2048, 2048);
        r.rasterizer.drawFace(f);
    }
    for (int y = 0; y < 16; ++y)
        for (int x = 24; x < 24 + RasterFixture::SPARE; ++x)
            ASSERT_EQ(r.pixel(x, y), 0u);
    EXPECT_GT(r.countNot(0), 0);
}

// Runs each BothDepths test once at 16 and once at 32 bits per pixel.
INSTANTIATE_TEST_SUITE_P(Depths, BothDepths, testing::Values(16, 32));

} // namespace
} // namespace qn
