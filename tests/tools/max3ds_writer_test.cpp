// Round trips through the game's own 3DS reader: what the writer puts in is what the game reads.
#include "render3d/grid/triangle_grid.h"
#include "render3d/model/max3ds_loader.h"
#include "render3d/model/texture_map.h"
#include "tools/writers/max3ds_writer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace qn;
using namespace qn::writers;

// Records the map names the reader asks for and hands out one small picture.
class RecordingTextures : public TextureLoader {
public:
    RecordingTextures() {
        bitmap_ = createBitmapOfDepth(8, 8, 32);
        map_ = std::make_unique<BitmapTextureMap>(bitmap_.get());
    }
    // The returned map stays owned by this object, so the object has to outlive a model that uses
    // it. The mesh test declares it before the model, and locals are destroyed in reverse order.
    TextureMap* loadTextureMap(const std::wstring&, const std::wstring& name) override {
        requests.push_back(name);
        return map_.get();
    }
    std::vector<std::wstring> requests;

private:
    // Must stay declared before map_, which is built from a raw pointer to it: members are
    // destroyed in reverse order, so the map goes first.
    std::unique_ptr<Bitmap> bitmap_;
    std::unique_ptr<BitmapTextureMap> map_;
};

// A floor quad seen from above (clockwise from above, the builder's convention) and a
// second mesh using another material.
Model3ds sampleModel() {
    // The refusal test edits this model by index, so stone and the floor have to stay first and
    // the pane second.
    Model3ds m;
    ModelMaterial stone;
    stone.name = "stone";
    stone.diffuse = 0xFF8000;
    // Strengths and transparency are given in percent and read back on a 0 to 255 scale. Here 50 %
    // is 127.5 and is expected as 127, the fraction dropped, while 20 % is exactly 51.
    stone.shininessStrength = 50;
    stone.transparency = 20;
    stone.textureMap = "stone.bmp";
    stone.textureStrength = 100;
    ModelMaterial glass;
    glass.name = "glass";
    glass.diffuse = 0x102030;
    glass.twoSided = true;
    m.materials = {stone, glass};
    ModelMesh floor;
    floor.name = "floor_with_a_29_byte_name_xyz";
    floor.vertices = {{1, 2, 3}, {-1, 2, 3}, {-1, 2, -3}, {1, 2, -3}};
    floor.uvs = {{0.25f, 0.25f}, {1, 0.25f}, {1, 1}, {0.25f, 1}};
    // (b - a) x (c - a) points down (into the ground) for both triangles.
    floor.faces = {{0, 1, 3}, {1, 2, 3}};
    floor.material = "stone";
    ModelMesh pane;
    pane.name = "pane";
    // The pane leaves uvs empty, which is accepted. A list that is not empty needs one entry per
    // vertex, as the refusal test shows by removing one of the floor's four.
    pane.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    pane.faces = {{0, 1, 2}};
    pane.material = "glass";
    m.meshes = {floor, pane};
    return m;
}

std::unique_ptr<Group3D> readBack(const std::vector<uint8_t>& bytes, TextureLoader* textures) {
    return parseMax3ds(bytes.data(), bytes.size(), L"models\\", textures);
}

TEST(Max3dsWriter, MeshesComeBackWithTheirPointsMappingFacesAndMaterials) {
    RecordingTextures textures;
    std::vector<uint8_t> bytes = encodeMax3ds(sampleModel());
    ASSERT_FALSE(bytes.empty());
    auto model = readBack(bytes, &textures);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->meshes.size(), 2u);
    const Object3D& floor = *model->meshes[0];
    EXPECT_EQ(floor.name, L"floor_with_a_29_byte_name_xyz");
    ASSERT_EQ(floor.vertices.size(), 4u);
    // Points come back in the game's axes and fixed point (2048 = 1.0) exactly as given.
    EXPECT_EQ(floor.vertices[0].x, 2048);
    EXPECT_EQ(floor.vertices[0].y, 4096);
    EXPECT_EQ(floor.vertices[0].z, 6144);
    EXPECT_EQ(floor.vertices[2].x, -2048);
    EXPECT_EQ(floor.vertices[2].z, -6144);
    // Texture coordinates in 16.16 with v measured from the top.
    EXPECT_EQ(floor.vertices[0].u, 16384);
    EXPECT_EQ(floor.vertices[0].v, 16384);
    EXPECT_EQ(floor.vertices[2].u, 65536);
    EXPECT_EQ(floor.vertices[2].v, 65536);
    ASSERT_EQ(floor.faces.size(), 2u);
    EXPECT_EQ(floor.faces[0].a, 0);
    EXPECT_EQ(floor.faces[0].b, 1);
    EXPECT_EQ(floor.faces[0].c, 3);
    ASSERT_NE(floor.material, nullptr);
    EXPECT_EQ(floor.material->name, L"stone");
    EXPECT_EQ(floor.material->color, 0xFF8000u);
    EXPECT_EQ(floor.material->shininessStrength, 127); // 50 % of 255
    EXPECT_EQ(floor.material->transparency, 51);       // 20 % of 255
    EXPECT_EQ(floor.material->textureStrength, 255);
    EXPECT_FALSE(floor.material->twoSided);
    EXPECT_NE(floor.material->texture, nullptr);
    // Two materials yield one request, because glass has no textureMap and so never reaches the
    // loader.
    ASSERT_EQ(textures.requests.size(), 1u);
    EXPECT_EQ(textures.requests[0], L"stone.bmp");

    const Object3D& pane = *model->meshes[1];
    EXPECT_EQ(pane.name, L"pane");
    ASSERT_NE(pane.material, nullptr);
    EXPECT_EQ(pane.material->name, L"glass");
    EXPECT_TRUE(pane.material->twoSided);
    EXPECT_EQ(pane.material->texture, nullptr);
    // A mesh written without mapping keeps u = v = 0.
    EXPECT_EQ(pane.vertices[1].u, 0);
    EXPECT_EQ(pane.vertices[1].v, 0);
}

TEST(Max3dsWriter, FacesWoundAsDocumentedAreHitFromAbove) {
    auto model = readBack(encodeMax3ds(sampleModel()), nullptr);
    ASSERT_NE(model, nullptr);
    model->prepare(true);
    TriangleGrid grid;
    grid.build(*model, L"floor_with_a_29_byte_name_xyz", nullptr, 4, 1, 4);
    // The floor is flat at y = 2 and the probe starts at y = 100, so the top of the grid's bounds
    // is raised to the probe's height before the query.
    grid.max.y = 100.0f;
    // The triangles share the edge z = -3x. At x = 0.2 that edge lies at z = -0.6, so z = 0.5 is
    // clearly inside the first triangle and the hit does not depend on how an edge is treated.
    Vector3D p{0.2f, 100.0f, 0.5f};
    Vector3D normal;
    // p is both input and output: the query moves it down to the hit point, so its y goes from 100
    // to 2.
    Object3D* hit = grid.groundBelow(p, normal);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name, L"floor_with_a_29_byte_name_xyz");
    EXPECT_NEAR(p.y, 2.0f, 1e-3f);
    EXPECT_GT(normal.y, 0.99f); // the outward normal points up
}

TEST(Max3dsWriter, ModelsTheFormatCannotHoldAreRefused) {
    struct Case {
        const char* what;
        void (*spoil)(Model3ds&);
    };
    // Each edit breaks one rule, just past its limit. Index 4 is the first one missing among four
    // vertices, and 26 letters plus ".bmp" make 30 bytes. The vertex count is tried on the pane,
    // whose empty uvs and faces 0, 1, 2 stay valid after the resize.
    const Case cases[] = {
        {"face naming a missing vertex", [](Model3ds& m) { m.meshes[0].faces[0].c = 4; }},
        {"mapping not matching the vertices", [](Model3ds& m) { m.meshes[0].uvs.pop_back(); }},
        {"mesh name over 29 bytes", [](Model3ds& m) { m.meshes[0].name = std::string(30, 'n'); }},
        {"material name over 29 bytes",
         [](Model3ds& m) { m.materials[0].name = std::string(30, 'm'); }},
        {"texture name over 29 bytes",
         [](Model3ds& m) { m.materials[0].textureMap = std::string(26, 't') + ".bmp"; }},
        {"more than 65535 vertices", [](Model3ds& m) { m.meshes[1].vertices.resize(65536); }},
    };
    for (const Case& c : cases) {
        // A fresh model per case keeps one case's damage from causing the next refusal.
        Model3ds m = sampleModel();
        c.spoil(m);
        EXPECT_TRUE(encodeMax3ds(m).empty()) << c.what;
    }
}

TEST(Max3dsWriter, ChunkLengthsCoverTheWholeFile) {
    std::vector<uint8_t> bytes = encodeMax3ds(sampleModel());
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ(bytes[0] | (bytes[1] << 8), 0x4D4D);
    // The length follows the two-byte id, low byte first. The casts come before the shifts because
    // a byte of 128 or more shifted left by 24 would not fit a signed int.
    const uint32_t length =
        static_cast<uint32_t>(bytes[2]) | (static_cast<uint32_t>(bytes[3]) << 8) |
        (static_cast<uint32_t>(bytes[4]) << 16) | (static_cast<uint32_t>(bytes[5]) << 24);
    // The outermost chunk's length counts its own six header bytes too.
    EXPECT_EQ(length, bytes.size());
    // The same model gives the same bytes.
    EXPECT_EQ(encodeMax3ds(sampleModel()), bytes);
}

} // namespace
