// "Group3D", "Chip3D" and "LOD" template entries: what they load into a Scene3D and how it draws.
#include "engine/scene/model_node.h"
#include "engine/scene/scene3d.h"
#include "engine/texture/texture.h"
#include "engine_test_support.h"
#include "render3d/model/group3d.h"
#include "render3d/model/object3d.h"
#include "tools/writers/max3ds_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qn::test {
namespace {

// 16-bit back-buffer values of the pure colours the fixtures use.
constexpr uint32_t RED = 0xF80000;
constexpr uint32_t GREEN = 0x00FC00;
constexpr uint32_t BLACK = 0;

// A two-sided rectangle x in [left, right], y in [-1, 1] in the plane z = 0 (facing the
// default camera), with a material of its own name and colour.
struct Panel {
    std::string name;
    float left, right;
    uint32_t colour;
};

std::vector<uint8_t> model3ds(const std::vector<Panel>& panels) {
    writers::Model3ds model;
    for (const Panel& panel : panels) {
        writers::ModelMaterial material;
        material.name = panel.name;
        material.diffuse = panel.colour;
        material.twoSided = true;
        model.materials.push_back(material);
        writers::ModelMesh mesh;
        mesh.name = panel.name;
        mesh.material = panel.name;
        mesh.vertices = {
            {panel.left, -1, 0}, {panel.right, -1, 0}, {panel.right, 1, 0}, {panel.left, 1, 0}};
        mesh.faces = {{0, 1, 2}, {2, 3, 0}};
        model.meshes.push_back(mesh);
    }
    std::vector<uint8_t> bytes = writers::encodeMax3ds(model);
    EXPECT_FALSE(bytes.empty());
    return bytes;
}

// Which pure colour a lit pixel leans to: 'r', 'g', 'b', or 0 for black.
char dominant(uint32_t pixel) {
    int r = static_cast<int>((pixel >> 16) & 0xFF);
    int g = static_cast<int>((pixel >> 8) & 0xFF);
    int b = static_cast<int>(pixel & 0xFF);
    if (r == 0 && g == 0 && b == 0) {
        return 0;
    }
    return r >= g && r >= b ? 'r' : (g >= b ? 'g' : 'b');
}

// A 240 x 240 Scene3D "world" on a 240 x 320 canvas; the default camera looks from (0, 0, -10)
// at the origin, so a unit at the origin spans 57.9 pixels around (120, 120).
class ModelTemplateTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        makeCanvas();
        // A red hull of half-width 1 with a green mast beside it, reaching to x = 3.
        write("ship.3ds", model3ds({{"hull", -1, 1, 0xFF0000}, {"mast", 1, 3, 0x00FF00}}));
    }
    Scene3D& world(const std::string& entries, const std::string& sceneKeys = "") {
        write("w.properties", "world=type:Scene3D, width:240, height:240, bkgColor:(0;0;0)" +
                                  sceneKeys + "\n" + entries);
        EXPECT_TRUE(canvas().loadTemplate(folder(), L"w.properties", true));
        auto* scene = static_cast<Scene3D*>(canvas().findScene(L"world"));
        EXPECT_NE(scene, nullptr);
        return *scene;
    }
    Group3D* modelOf(const wchar_t* nodeName) {
        Node* node = canvas().findNode(nodeName);
        return node && node->kind == NODE_GROUP3D ? static_cast<ModelNode*>(node)->model()
                                                  : nullptr;
    }
    // Prepares the scene and draws one static frame.
    uint32_t pixelAfterDraw(Scene3D& scene, int x, int y) {
        scene.prepare(true);
        canvas().draw(true);
        return canvas().backBufferBitmap()->getPixel(x, y);
    }
};

TEST_F(ModelTemplateTest, Group3DIsNormalisedByItsSelectedObjects) {
    struct Case {
        const char* keys;
        std::vector<std::pair<int, uint32_t>> row; // (x, colour) along y = 120
    };
    const Case cases[] = {
        // Both objects measured: x in [-1, 3] shrinks to [-1, 1], the hull to its left half.
        {"", {{90, RED}, {150, GREEN}, {200, BLACK}}},
        // Only the hull measured: it keeps half-width 1 and the mast runs off to the right.
        {", wantedObjectsWhenNormalize:hull", {{90, RED}, {150, RED}, {200, GREEN}}},
        {", unwantedObjectsWhenNormalize:mast", {{90, RED}, {150, RED}, {200, GREEN}}},
        // Radius 0.5 halves the hull: [-0.5, 0.5] spans pixels 91 to 149.
        {", radius:0.5, wantedObjectsWhenNormalize:hull",
         {{80, BLACK}, {110, RED}, {180, GREEN}, {220, BLACK}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Scene3D& scene = world(std::string("ship=type:Group3D, container:world, model:ship.3ds, "
                                           "detailLevel:1") +
                               c.keys + "\n");
        scene.prepare(true);
        canvas().draw(true);
        for (const auto& [x, colour] : c.row) {
            EXPECT_EQ(canvas().backBufferBitmap()->getPixel(x, 120), colour) << "x " << x;
        }
    }
}

TEST_F(ModelTemplateTest, ModelSwitchesFromTheTemplate) {
    writeBmp("red6.bmp", 6, 6, [](int, int) { return 0xFF0000u; });
    struct Case {
        std::string entry;
        int detailLevel;
        bool environment;
        int billboard;
        int culling;
        bool visible;
    };
    const std::string group = "m=type:Group3D, container:world, model:ship.3ds";
    const std::string chip = "m=type:Chip3D, container:world, texture:red6.bmp";
    const std::string keys = ", detailLevel:4, environmentEnabled:0, billboard:2, "
                             "cullingPolicy:0, visible:0";
    const Case cases[] = {
        {group, 2, true, 0, 1, true},
        {group + keys, 4, false, 2, 0, false},
        {chip, 2, true, 0, 1, true},
        {chip + keys, 4, false, 2, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        world(c.entry + "\n");
        Group3D* model = modelOf(L"m");
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(canvas().findNode(L"m")->visible, c.visible);
        ASSERT_FALSE(model->materials.empty());
        for (const Material3D* material : model->materials) {
            EXPECT_EQ(material->detailLevel, c.detailLevel);
        }
        for (const Object3D* mesh : model->meshes) {
            EXPECT_EQ(mesh->environmentEnabled, c.environment);
        }
        EXPECT_EQ(model->billboard, c.billboard);
        EXPECT_EQ(model->cullingPolicy, c.culling);
    }
}

TEST_F(ModelTemplateTest, Group3DCopiesAreIndependentModels) {
    Scene3D& scene = world("ship=type:Group3D, container:world, model:ship.3ds, detailLevel:1, "
                           "wantedObjectsWhenNormalize:hull, number:2\n");
    EXPECT_EQ(canvas().findNode(L"ship"), nullptr);
    Group3D* first = modelOf(L"ship0");
    Group3D* second = modelOf(L"ship1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    EXPECT_NE(first->meshes[0], second->meshes[0]);
    EXPECT_NE(first->materials[0], second->materials[0]);
    // The second ship, repainted, sails 1.5 units down: the first stays where and as it was.
    second->matrix.setTranslation({0.0f, -1.5f, 0.0f});
    second->findMaterial(L"hull")->color = 0x00FF00;
    EXPECT_EQ(pixelAfterDraw(scene, 120, 100), RED);
    EXPECT_EQ(canvas().backBufferBitmap()->getPixel(120, 225), GREEN);
}

TEST_F(ModelTemplateTest, Group3DWithoutAModelFileBuildsNothing) {
    std::string messages = capturedMessages([&] {
        Scene3D& scene = world("a=type:Group3D, container:world, model:missing.3ds\n"
                               "b=type:Group3D, container:world\n"
                               "c=type:Group3D, container:nowhere, model:ship.3ds\n");
        EXPECT_EQ(scene.nodeCount(), 0);
    });
    EXPECT_NE(messages.find("missing.3ds"), std::string::npos) << messages;
}

TEST_F(ModelTemplateTest, Chip3DSizeOrientationAndMirror) {
    // Left half red, right half blue, in a 6 x 6 picture: scaled to the nearest power of two.
    writeBmp("halves.bmp", 6, 6, [](int x, int) { return x < 3 ? 0xFF0000u : 0x0000FFu; });
    struct Case {
        const char* keys;
        std::vector<std::pair<std::pair<int, int>, char>> samples; // (x, y) -> colour
    };
    const Case cases[] = {
        // width 2 and the default height 1 at radius 0.5: x in [-1, 1], y in [-0.5, 0.5].
        {"", {{{80, 100}, 'b'}, {{160, 100}, 'r'}, {{80, 155}, 0}, {{40, 100}, 0}}},
        {", mirror:1", {{{80, 100}, 'r'}, {{160, 100}, 'b'}}},
        // Twice as high: y in [-1, 1].
        {", height:2", {{{80, 155}, 'b'}, {{160, 85}, 'r'}, {{80, 185}, 0}, {{80, 55}, 0}}},
        // Turned to face the y or x axis, the chip is seen edge-on: off its middle row, nothing.
        {", orientation:1", {{{80, 100}, 0}, {{160, 140}, 0}}},
        {", orientation:0", {{{80, 100}, 0}, {{160, 140}, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Scene3D& scene = world(std::string("chip=type:Chip3D, container:world, texture:halves.bmp, "
                                           "width:2, radius:0.5, detailLevel:1") +
                               c.keys + "\n");
        Texture* picture = canvas().getTextureCache().find(L"halves.bmp");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width, 4); // 6 is as near 4 as 8: the tie goes down
        scene.prepare(true);
        canvas().draw(true);
        for (const auto& [at, colour] : c.samples) {
            EXPECT_EQ(dominant(canvas().backBufferBitmap()->getPixel(at.first, at.second)), colour)
                << at.first << ", " << at.second;
        }
    }
}

class LodTemplateTest : public ModelTemplateTest {
protected:
    void SetUp() override {
        ModelTemplateTest::SetUp();
        write("near.3ds", model3ds({{"near", -1, 1, 0xFF0000}}));
        write("mid.3ds", model3ds({{"mid", -1, 1, 0x00FF00}}));
        write("far.3ds", model3ds({{"far", -1, 1, 0x0000FF}}));
    }
    Scene3D& worldWithLod(const std::string& lodKeys) {
        return world("boat=type:Group3D, container:world, model:near.3ds\n"
                     "boatLod=type:LOD, container:boat" +
                         lodKeys + "\n",
                     ", ambient:(255;255;255)");
    }
};

TEST_F(LodTemplateTest, LevelsAreBuiltFromTheNamesGiven) {
    struct Case {
        const char* keys;
        int levels;
        float segment;
    };
    const Case cases[] = {
        {", model:( mid.3ds ;\tfar.3ds ), levelNum:2, segment:8", 2, 8.0f},
        {", model:(mid.3ds;far.3ds), levelNum:1, segment:8", 1, 8.0f},
        // Levels beyond the names given are not built.
        {", model:(mid.3ds;far.3ds), levelNum:5, segment:3", 2, 3.0f},
        {", model:mid.3ds", 1, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        worldWithLod(c.keys);
        Group3D* model = modelOf(L"boat");
        ASSERT_NE(model, nullptr);
        ASSERT_NE(model->detailLevels(), nullptr);
        EXPECT_EQ(model->detailLevels()->count(), c.levels);
        EXPECT_FLOAT_EQ(model->detailLevels()->segment, c.segment);
    }
}

TEST_F(LodTemplateTest, DistanceChoosesTheLevelDrawn) {
    // The boat is 10 units from the eye: its own meshes up to one segment, then level 0, ...
    struct Case {
        const char* segment;
        char colour;
    };
    const Case cases[] = {{"20", 'r'}, {"8", 'g'}, {"4", 'b'}, {"1", 'b'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segment);
        Scene3D& scene = worldWithLod(
            std::string(", model:(mid.3ds; far.3ds), levelNum:2, segment:") + c.segment);
        EXPECT_EQ(dominant(pixelAfterDraw(scene, 120, 120)), c.colour);
    }
}

TEST_F(LodTemplateTest, WithoutAModelNodeNothingIsSet) {
    Scene3D& scene = world("boat=type:Group3D, container:world, model:near.3ds\n"
                           "a=type:LOD, container:world, model:mid.3ds\n"
                           "b=type:LOD, container:nothing, model:mid.3ds\n"
                           "c=type:LOD, model:mid.3ds\n");
    ASSERT_EQ(scene.nodeCount(), 1);
    EXPECT_EQ(modelOf(L"boat")->detailLevels(), nullptr);
}

} // namespace
} // namespace qn::test
