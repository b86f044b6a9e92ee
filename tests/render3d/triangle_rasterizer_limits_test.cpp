// tests/render3d/triangle_rasterizer_limits_test.cpp - what limits the filler: the depth
// buffer's rows, empty views, one-texel-wide textures, and each edge of the edge mask
#include "raster_fixture.h"

#include <gtest/gtest.h>

namespace qn {
namespace {

using test::RasterFixture;
using test::TestTexture;

// A depth buffer with fewer rows than the view: the rows it has no entries for are not drawn.
TEST(TriangleRasterizerLimits, RowsBeyondTheDepthBufferAreNotDrawn) {
    RasterFixture r(8, 8, 32);
    DepthBuffer shortDepth(8, 5);
    r.rasterizer.beginFrame(&r.lights, &shortDepth, &r.extra);
    EXPECT_EQ(r.rasterizer.clipHeight(), 5);
    r.triangle(r.vertex(0, 0), r.vertex(0, 8), r.vertex(16, 8));
    // Row 0 has no width; rows 1 to 4 are drawn, the rest not.
    for (int y = 1; y < 8; ++y)
        EXPECT_EQ(r.pixel(0, y) != 0, y < 5) << y;
    for (std::size_t i = 0; i < shortDepth.entryCount(); ++i)
        ASSERT_NE(shortDepth.data()[i], 0u);
}

// A view of no width or no height, or no pixels at all, draws nothing (and divides by nothing).
TEST(TriangleRasterizerLimits, EmptyViewsDrawNothing) {
    struct Case {
        int viewW, viewH;
        bool noPixels;
    } cases[] = {{0, 8, false}, {8, 0, false}, {0, 0, false}, {8, 8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.viewW << " x " << c.viewH << (c.noPixels ? " no pixels" : ""));
        RasterFixture r(8, 8, 16);
        RasterTarget t;
        t.base = c.noPixels ? nullptr : r.pixels.data();
        t.width = 8;
        t.height = 8;
        t.xPitch = 2;
        t.yPitch = (8 + RasterFixture::SPARE) * 2;
        t.bitsPerPixel = 16;
        r.rasterizer.setTarget(t, c.viewW, c.viewH);
        r.begin();
        EXPECT_EQ(r.rasterizer.clipWidth() * r.rasterizer.clipHeight(), 0);
        r.material.edgeMask = EDGE_AB | EDGE_FILL;
        r.triangle(r.vertex(0, 0), r.vertex(0, 8), r.vertex(8, 8));
        EXPECT_EQ(r.countNot(0), 0);
        EXPECT_EQ(r.rasterizer.pixelsWritten(), 0u);
    }
}

// A texture one texel wide (a row shift of 0 in 32 bits) is drawn like any other.
TEST(TriangleRasterizerLimits, OneTexelWideTextureIsDrawn) {
    TestTexture tex(1, 4, 32,
                    [](int, int y) { return 0x101010u * static_cast<std::uint32_t>(y + 1); });
    RasterFixture r(8, 8, 32);
    r.material.texture = tex.map.get();
    r.material.color = 0xFF0000;
    r.begin();
    // v runs 0..4 texels down the 8 rows: row y shows texel y / 2.
    r.triangle(r.vertex(0, 0, 10, 0, 0), r.vertex(0, 8, 10, 0, 4), r.vertex(16, 8, 10, 0, 4));
    for (int y = 1; y < 8; ++y)
        EXPECT_EQ(r.pixel(0, y), 0x101010u * static_cast<std::uint32_t>(y / 2 + 1)) << y;
}

// Each edge bit draws its own edge: a (1, 1), b (20, 3), c (5, 18).
TEST(TriangleRasterizerLimits, EachEdgeBitDrawsItsOwnEdge) {
    struct Case {
        int mask;
        bool ab, bc, ca;
    } cases[] = {{EDGE_AB, true, false, false},
                 {EDGE_BC, false, true, false},
                 {EDGE_CA, false, false, true},
                 {EDGE_AB | EDGE_BC | EDGE_CA, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        RasterFixture r(24, 24, 32);
        r.material.edgeMask = c.mask;
        r.material.color = 0x00FF00;
        r.triangle(r.vertex(1, 1), r.vertex(20, 3), r.vertex(5, 18));
        // Points on each edge (x-major AB, y-major BC and CA) and one inside.
        EXPECT_EQ(r.pixel(11, 2) == 0x00FF00u, c.ab);
        EXPECT_EQ(r.pixel(12, 11) == 0x00FF00u || r.pixel(13, 11) == 0x00FF00u, c.bc);
        EXPECT_EQ(r.pixel(3, 10) == 0x00FF00u || r.pixel(3, 9) == 0x00FF00u, c.ca);
        EXPECT_EQ(r.pixel(8, 8), 0u); // no fill bit
        EXPECT_EQ(r.pixel(20, 18), 0u);
    }
}

// A line whose ends are one pixel draws that pixel.
TEST(TriangleRasterizerLimits, ALineOfNoLengthDrawsItsPixel) {
    RasterFixture r(8, 8, 32);
    const int a = r.vertex(3, 5), b = r.vertex(3, 5);
    r.rasterizer.drawLine(r.mesh.vertices[a], r.mesh.vertices[b], 0x00FF00, 0);
    EXPECT_EQ(r.pixel(3, 5), 0x00FF00u);
    EXPECT_EQ(r.countNot(0), 1);
}

} // namespace
} // namespace qn
