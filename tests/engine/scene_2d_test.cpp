#include "engine/scene/group2d.h"
#include "engine/scene/quad_rasterizer.h"
#include "engine/scene/scene2d.h"
#include "engine/texture/texture.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace qn::test {
namespace {

class Scene2DTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        makeCanvas();
    }
    // The back buffer keeps 5, 6 and 5 bits per channel, so full red or blue reads back as 0xF8
    // and full green as 0xFC.
    uint32_t pixel(int x, int y) { return canvas().backBufferBitmap()->getPixel(x, y); }
};

TEST_F(Scene2DTest, RectangleOfAPictureAtScaleTwo) {
    writeBmp("wide.bmp", 64, 32, [](int x, int) { return x < 32 ? 0xFF0000u : 0x0000FFu; });
    write("flat.properties", "flat=type:Scene2D\n"
                             "rect=type:Group2D, container:flat, texture:wide.bmp, scale:2.0\n");
    ASSERT_TRUE(canvas().loadTemplate(folder(), L"flat.properties", true));
    canvas().draw(true);
    // 128 x 64 pixels centred on (120, 160); the left half of the picture is red.
    EXPECT_EQ(pixel(56, 128), 0xF80000u);
    // Edges are half open: x runs from 120 - 64 = 56 to 183 and y from 160 - 32 = 128 to 191. The
    // colour changes between 119 and 120.
    EXPECT_EQ(pixel(119, 191), 0xF80000u);
    EXPECT_EQ(pixel(120, 128), 0x0000F8u);
    EXPECT_EQ(pixel(183, 191), 0x0000F8u);
    EXPECT_EQ(pixel(55, 128), 0u);
    EXPECT_EQ(pixel(184, 128), 0u);
    EXPECT_EQ(pixel(56, 127), 0u);
    EXPECT_EQ(pixel(56, 192), 0u);
}

TEST_F(Scene2DTest, MatrixLayoutScaleAndClones) {
    writeBmp("sq.bmp", 16, 16, [](int, int) { return 0x00FF00u; });
    // Set before the template is loaded, so that loading and drawing both work at scale 2.
    setLayoutScale(2.0f);
    write("flat.properties", "flat=type:Scene2D\n"
                             "sq=type:Group2D, container:flat, texture:sq.bmp, number:2\n");
    ASSERT_TRUE(canvas().loadTemplate(folder(), L"flat.properties", true));
    auto* second = static_cast<Group2D*>(canvas().findNode(L"sq1"));
    ASSERT_NE(second, nullptr);
    second->matrix.setTranslation(40.0f, 0.0f); // 40 units right, 80 pixels at scale 2
    // Both copies start at the centre; hiding the first leaves (120, 160) black and shows that
    // visibility belongs to each copy.
    canvas().findNode(L"sq0")->visible = false;
    canvas().draw(true);
    EXPECT_EQ(pixel(120, 160), 0u);
    // The centre is 120 + 80 = 200, and 16 pixels at scale 2 reach 16 to each side, with the far
    // edge left out.
    EXPECT_EQ(pixel(200 - 16, 160 - 16), 0x00FC00u);
    EXPECT_EQ(pixel(200 + 15, 160 + 15), 0x00FC00u);
    EXPECT_EQ(pixel(200 + 16, 160), 0u);
    // The clone owns copies of the mesh and material.
    auto* first = static_cast<Group2D*>(canvas().findNode(L"sq0"));
    EXPECT_NE(first->meshes()[0].get(), second->meshes()[0].get());
    // The cloned mesh must point at the clone's own material; a pointer kept from the first node
    // would tie the two together. The texture stays shared.
    EXPECT_EQ(second->meshes()[0]->material, second->materials()[0].get());
    EXPECT_EQ(second->materials()[0]->texture, first->materials()[0]->texture);
}

TEST_F(Scene2DTest, EveryQuadOfAMeshIsDrawn) {
    writeBmp("sq.bmp", 16, 16, [](int, int) { return 0x00FF00u; });
    write("flat.properties", "flat=type:Scene2D\n"
                             "sq=type:Group2D, container:flat, texture:sq.bmp\n");
    ASSERT_TRUE(canvas().loadTemplate(folder(), L"flat.properties", true));
    auto* group = static_cast<Group2D*>(canvas().findNode(L"sq"));
    ASSERT_NE(group, nullptr);
    // A second quad in the same mesh, 40 units to the right of the first.
    Mesh2D& mesh = *group->meshes()[0];
    ASSERT_EQ(mesh.vertices.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        Vertex2D moved = mesh.vertices[static_cast<size_t>(i)];
        moved.x += 40.0f;
        mesh.vertices.push_back(moved);
        mesh.quads.push_back(4 + i);
    }
    canvas().draw(true);
    EXPECT_EQ(pixel(120, 160), 0x00FC00u);
    EXPECT_EQ(pixel(160, 160), 0x00FC00u);
    EXPECT_EQ(pixel(140, 160), 0u);
}

TEST(QuadRasterizerTest, MaskKeyAndBlendInBothDepths) {
    for (int bits : {16, 32}) {
        auto target = createBitmapOfDepth(8, 4, bits);
        Texture texture;
        texture.createBlank(4, 4, 0xFF0000, false, bits);
        Texture mask;
        mask.createBlank(4, 4, 0xFFFFFF, false, bits);
        mask.bitmap()->setPixel(1, 0, 0xFF00FF); // the key: not drawn
        mask.bitmap()->setPixel(2, 0, 0x000000); // black mask: the picture stays
        Material2D material;
        material.texture = &texture;
        material.mask = &mask;
        material.keyColor = 0xFF00FF;
        QuadRasterizer raster;
        raster.begin(*target, 0, 0, 8, 4);
        // Texture coordinates are fixed point with 16 fraction bits, so 1 << 16 is the full width
        // or height of the picture.
        QuadVertex quad[4] = {
            {0, 0, 0, 0}, {4, 0, 1 << 16, 0}, {4, 4, 1 << 16, 1 << 16}, {0, 4, 0, 1 << 16}};
        // Blue is put down first so that a masked pixel left alone can be told from one painted
        // black.
        target->setPixel(2, 0, 0x0000FF);
        raster.drawQuad(quad, material);
        EXPECT_EQ(target->getPixel(0, 0), bits == 16 ? 0xF80000u : 0xFF0000u) << bits;
        EXPECT_EQ(target->getPixel(1, 0), 0u) << bits;
        EXPECT_EQ(target->getPixel(2, 0), bits == 16 ? 0x0000F8u : 0x0000FFu) << bits;
        EXPECT_EQ(target->getPixel(3, 3), bits == 16 ? 0xF80000u : 0xFF0000u) << bits;
        EXPECT_EQ(target->getPixel(4, 0), 0u) << bits;
        // Clip codes: a quad entirely left of the view shares the bit.
        EXPECT_EQ(raster.clipCode(-1, 2) & raster.clipCode(-5, 9), QUAD_CLIP_LEFT);
    }
}

TEST(QuadRasterizerTest, OpacityModeOneKeysTheTextureItself) {
    // A text strip: colour 0 everywhere but one grey shadow texel and one white text texel.
    for (int bits : {16, 32}) {
        auto target = createBitmapOfDepth(4, 4, bits);
        Texture strip;
        strip.createBlank(4, 4, 0x000000, false, bits);
        strip.bitmap()->setPixel(1, 1, 0x323232);
        strip.bitmap()->setPixel(2, 1, 0xFFFFFF);
        Material2D material;
        material.texture = &strip;
        material.opacityMode = 1;
        material.keyColor = 0;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                target->setPixel(x, y, 0x00FF00); // the view below
            }
        }
        QuadRasterizer raster;
        raster.begin(*target, 0, 0, 4, 4);
        QuadVertex quad[4] = {
            {0, 0, 0, 0}, {4, 0, 1 << 16, 0}, {4, 4, 1 << 16, 1 << 16}, {0, 4, 0, 1 << 16}};
        raster.drawQuad(quad, material);
        const uint32_t green = bits == 16 ? 0x00FC00u : 0x00FF00u;
        EXPECT_EQ(target->getPixel(0, 0), green) << bits;
        EXPECT_EQ(target->getPixel(3, 3), green) << bits;
        EXPECT_EQ(target->getPixel(1, 1), bits == 16 ? 0x303030u : 0x323232u) << bits;
        EXPECT_EQ(target->getPixel(2, 1), bits == 16 ? 0xF8FCF8u : 0xFFFFFFu) << bits;
    }
}

// A 4 x 4 picture whose texel (x, y) tells its column in red and its row in green; every value
// is exact in both depths, so one expectation serves 16 and 32 bits.
uint32_t texelColour(int x, int y) {
    return static_cast<uint32_t>(x * 64) << 16 | static_cast<uint32_t>(y * 64) << 8 | 0x20;
}
constexpr uint32_t BELOW = 0x080808; // the view before drawing

// A channel sum that saturates: 0xFF at 32 bits, the widened 31 / 63 at 16.
uint32_t saturatedSum(uint32_t a, uint32_t b, int bits) {
    uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
        uint32_t top = bits == 32 ? 0xFF : (shift == 8 ? 0xFC : 0xF8);
        out |= std::min(((a >> shift) & 0xFF) + ((b >> shift) & 0xFF), top) << shift;
    }
    return out;
}

TEST(QuadRasterizerTest, TexelsOfEveryPixelInBothDepths) {
    constexpr int ONE = 1 << 16;
    struct Case {
        const char* what;
        QuadVertex quad[4];
        int detailLevel;
        uint32_t secondColor;
        int strength; // of the texture over the material's colour, here black
        // The colour seen at (x, y) of the 6 x 6 target, given the depth; the view is its
        // top-left 5 x 5.
        std::function<uint32_t(int x, int y, int bits)> expected;
    };
    const Case cases[] = {
        {"whole picture on 4 x 4 pixels",
         {{0, 0, 0, 0}, {4, 0, ONE, 0}, {4, 4, ONE, ONE}, {0, 4, 0, ONE}},
         1,
         0,
         255,
         [](int x, int y, int) { return x < 4 && y < 4 ? texelColour(x, y) : BELOW; }},
        // The right half of the picture stretched over four columns: two pixels per texel.
        {"right half stretched",
         {{0, 0, ONE / 2, 0}, {4, 0, ONE, 0}, {4, 4, ONE, ONE}, {0, 4, ONE / 2, ONE}},
         1,
         0,
         255,
         [](int x, int y, int) { return x < 4 && y < 4 ? texelColour(2 + x / 2, y) : BELOW; }},
        // Turned a quarter: u runs down the rows, v back along each row (wrapping at its start).
        {"turned a quarter",
         {{0, 0, 0, ONE}, {4, 0, 0, 0}, {4, 4, ONE, 0}, {0, 4, ONE, ONE}},
         1,
         0,
         255,
         [](int x, int y, int) { return x < 4 && y < 4 ? texelColour(y, (4 - x) & 3) : BELOW; }},
        // Two rows and three columns: the pixels beyond the quad's last row and column stay.
        {"two rows of three",
         {{0, 0, 0, 0}, {3, 0, 3 * ONE / 4, 0}, {3, 2, 3 * ONE / 4, ONE / 2}, {0, 2, 0, ONE / 2}},
         1,
         0,
         255,
         [](int x, int y, int) { return x < 3 && y < 2 ? texelColour(x, y) : BELOW; }},
        // Seven texels across seven pixels, wrapping: cut at the view's right and bottom edges.
        {"past the view's right and bottom edges",
         {{0, 0, 0, 0},
          {7, 0, 7 * ONE / 4, 0},
          {7, 7, 7 * ONE / 4, 7 * ONE / 4},
          {0, 7, 0, 7 * ONE / 4}},
         1,
         0,
         255,
         [](int x, int y, int) { return x < 5 && y < 5 ? texelColour(x & 3, y & 3) : BELOW; }},
        // Above level 1 the second colour is added per channel, saturating (column 3's red).
        {"second colour added",
         {{0, 0, 0, 0}, {4, 0, ONE, 0}, {4, 4, ONE, ONE}, {0, 4, 0, ONE}},
         2,
         0x402010,
         255,
         [](int x, int y, int bits) {
             return x < 4 && y < 4 ? saturatedSum(texelColour(x, y), 0x402010, bits) : BELOW;
         }},
        // Half the texture's strength over black: every channel halved (all are even here).
        {"half strength over black",
         {{0, 0, 0, 0}, {4, 0, ONE, 0}, {4, 4, ONE, ONE}, {0, 4, 0, ONE}},
         2,
         0,
         128,
         [](int x, int y, int) {
             return x < 4 && y < 4 ? (texelColour(x, y) >> 1) & 0x7F7F7Fu : BELOW;
         }},
        // A parallelogram leaning right by half a pixel a row: each row's four texels start at
        // the left edge's whole pixel.
        {"slanted sides",
         {{0, 0, 0, 0}, {4, 0, ONE, 0}, {6, 4, ONE, ONE}, {2, 4, 0, ONE}},
         1,
         0,
         255,
         [](int x, int y, int) {
             const int left = y / 2;
             return y < 4 && x >= left && x < left + 4 ? texelColour(x - left, y) : BELOW;
         }},
        {"second colour ignored at level 1",
         {{0, 0, 0, 0}, {4, 0, ONE, 0}, {4, 4, ONE, ONE}, {0, 4, 0, ONE}},
         1,
         0x402010,
         255,
         [](int x, int y, int) { return x < 4 && y < 4 ? texelColour(x, y) : BELOW; }},
    };
    for (int bits : {16, 32}) {
        Texture texture;
        texture.createBlank(4, 4, 0, false, bits);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                texture.bitmap()->setPixel(x, y, texelColour(x, y));
            }
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(bits) + " bits");
            auto target = createBitmapOfDepth(6, 6, bits);
            for (int y = 0; y < 6; ++y) {
                for (int x = 0; x < 6; ++x) {
                    target->setPixel(x, y, BELOW);
                }
            }
            Material2D material;
            material.texture = &texture;
            material.detailLevel = c.detailLevel;
            material.secondColor = c.secondColor;
            material.strength = c.strength;
            material.color = 0;
            QuadRasterizer raster;
            raster.begin(*target, 0, 0, 5, 5);
            raster.drawQuad(c.quad, material);
            for (int y = 0; y < 6; ++y) {
                for (int x = 0; x < 6; ++x) {
                    EXPECT_EQ(target->getPixel(x, y), c.expected(x, y, bits)) << x << ", " << y;
                }
            }
        }
    }
}

TEST(QuadRasterizerTest, ClipCodesOfEverySide) {
    auto target = createBitmapOfDepth(8, 4, 16);
    QuadRasterizer raster;
    raster.begin(*target, 0, 0, 8, 4);
    struct Case {
        int x, y, code;
    };
    const Case cases[] = {
        {0, 0, 0},
        {8, 4, 0}, // the view's edges are inside
        {-1, 2, QUAD_CLIP_LEFT},
        {9, 2, QUAD_CLIP_RIGHT},
        {3, -1, QUAD_CLIP_TOP},
        {3, 5, QUAD_CLIP_BOTTOM},
        {-1, -1, QUAD_CLIP_LEFT | QUAD_CLIP_TOP},
        {9, 5, QUAD_CLIP_RIGHT | QUAD_CLIP_BOTTOM},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(raster.clipCode(c.x, c.y), c.code) << c.x << ", " << c.y;
    }
}

// The box is x 10 to 30 and y 10 to 20, with its centre at (20, 15). The larger half extent, 10,
// becomes 5, so both axes shrink by 0.5 and the shape keeps its proportions: y ends at -2.5 and
// 2.5.
TEST(Group2DTest, NormalizeCentresAndScales) {
    Group2D group;
    auto mesh = std::make_unique<Mesh2D>();
    mesh->vertices = {{10, 10, 0, 0}, {30, 10, 0, 0}, {30, 20, 0, 0}};
    group.addMesh(L"m", std::move(mesh));
    group.normalize(5.0f);
    const auto& v = group.meshes()[0]->vertices;
    EXPECT_FLOAT_EQ(v[0].x, -5.0f);
    EXPECT_FLOAT_EQ(v[0].y, -2.5f);
    EXPECT_FLOAT_EQ(v[1].x, 5.0f);
    EXPECT_FLOAT_EQ(v[2].y, 2.5f);
    Group2D empty;
    // With no vertices there is no extent to scale by, and the group must simply stay empty.
    empty.normalize(3.0f);
    EXPECT_TRUE(empty.meshes().empty());
}

} // namespace
} // namespace qn::test
