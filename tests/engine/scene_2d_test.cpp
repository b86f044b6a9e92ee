#include "engine/scene/group2d.h"
#include "engine/scene/quad_rasterizer.h"
#include "engine/scene/scene2d.h"
#include "engine/texture/texture.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>

namespace qn::test {
namespace {

class Scene2DTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        makeCanvas();
    }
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
    setLayoutScale(2.0f);
    write("flat.properties", "flat=type:Scene2D\n"
                             "sq=type:Group2D, container:flat, texture:sq.bmp, number:2\n");
    ASSERT_TRUE(canvas().loadTemplate(folder(), L"flat.properties", true));
    auto* second = static_cast<Group2D*>(canvas().findNode(L"sq1"));
    ASSERT_NE(second, nullptr);
    second->matrix.setTranslation(40.0f, 0.0f); // 40 units right, 80 pixels at scale 2
    canvas().findNode(L"sq0")->visible = false;
    canvas().draw(true);
    EXPECT_EQ(pixel(120, 160), 0u);
    EXPECT_EQ(pixel(200 - 16, 160 - 16), 0x00FC00u);
    EXPECT_EQ(pixel(200 + 15, 160 + 15), 0x00FC00u);
    EXPECT_EQ(pixel(200 + 16, 160), 0u);
    // The clone owns copies of the mesh and material.
    auto* first = static_cast<Group2D*>(canvas().findNode(L"sq0"));
    EXPECT_NE(first->meshes()[0].get(), second->meshes()[0].get());
    EXPECT_EQ(second->meshes()[0]->material, second->materials()[0].get());
    EXPECT_EQ(second->materials()[0]->texture, first->materials()[0]->texture);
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
        QuadVertex quad[4] = {
            {0, 0, 0, 0}, {4, 0, 1 << 16, 0}, {4, 4, 1 << 16, 1 << 16}, {0, 4, 0, 1 << 16}};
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
    empty.normalize(3.0f);
    EXPECT_TRUE(empty.meshes().empty());
}

} // namespace
} // namespace qn::test
