/*
 * Checks the way from world coordinates to pixels: camera values first, then projection, then
 * models drawn through the 3D backend. Scene tests load a 240 x 240 scene with world() and call
 * prepare() before they expect projection, depth or drawn models. Models come from template
 * entries or are wrapped by the backend and added by hand. The last test removes the backend and
 * expects an empty scene that can still be drawn.
 */
#include "engine/scene/camera.h"
#include "engine/scene/model_node.h"
#include "engine/scene/scene3d.h"
#include "engine/scene/scene3d_backend.h"
#include "engine/texture/texture.h"
#include "engine_test_support.h"
#include "render3d/model/group3d.h"
#include "render3d/model/texture_map.h"

#include <gtest/gtest.h>

namespace qn::test {
namespace {

TEST(CameraTest, DefaultsAndFocalLength) {
    Camera camera;
    EXPECT_EQ(camera.tangentTerm(), 424);
    EXPECT_FALSE(camera.hasViewport());
    EXPECT_EQ(camera.focalLength(), 0);
    camera.setViewport(240, 320);
    EXPECT_EQ(camera.halfWidth(), 120);
    EXPECT_EQ(camera.halfHeight(), 160);
    EXPECT_EQ(camera.viewportMin(), 240);
    EXPECT_EQ(camera.focalLength(), 579);
    EXPECT_FLOAT_EQ(camera.eye().z, -10.0f);
    EXPECT_FLOAT_EQ(camera.up().y, 1.0f);
}

// The camera is given the matrix's address and picks up later moves at the next updateFollow(), so
// the matrix must live as long as it is followed. The offset is added to the target's position: y
// is 1 + 2 = 3.
TEST(CameraTest, FollowMovesTheLookAtPointOnly) {
    Camera camera;
    Matrix3D target;
    target.setTranslation({5.0f, 1.0f, 2.0f});
    camera.setFollow(FOLLOW_LOOK_AT, &target, {0.0f, 2.0f, 0.0f});
    camera.updateFollow(0.1f);
    EXPECT_FLOAT_EQ(camera.lookAt().x, 5.0f);
    EXPECT_FLOAT_EQ(camera.lookAt().y, 3.0f);
    EXPECT_FLOAT_EQ(camera.eye().z, -10.0f);
    target.setTranslation({7.0f, 1.0f, 2.0f});
    camera.updateFollow(0.1f);
    EXPECT_FLOAT_EQ(camera.lookAt().x, 7.0f);
    // Clearing takes no target and leaves the look-at point where it was: x stays 7 while the
    // target moves on to 9.
    camera.setFollow(FOLLOW_CLEAR, nullptr, {});
    target.setTranslation({9.0f, 1.0f, 2.0f});
    camera.updateFollow(0.1f);
    EXPECT_FLOAT_EQ(camera.lookAt().x, 7.0f);
}

class Scene3DTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        makeCanvas();
    }
    // Each call overwrites w.properties and loads it again. The extra text follows the scene's own
    // line, so its entries can name world as their container.
    Scene3D& world(const std::string& extra = "") {
        write("w.properties", "world=type:Scene3D, width:240, height:240\n" + extra);
        EXPECT_TRUE(canvas().loadTemplate(folder(), L"w.properties", true));
        return *static_cast<Scene3D*>(canvas().findScene(L"world"));
    }
};

TEST_F(Scene3DTest, NothingProjectsBeforePreparation) {
    Scene3D& scene = world();
    Projection p;
    EXPECT_FALSE(scene.project(0, 0, 0, p));
    // -1 means there is no depth to read, unlike 0xFFFF, which a prepared and drawn scene gives
    // where nothing was painted.
    EXPECT_EQ(scene.depthAt(0, 0), -1);
    Scene3D loose;
    loose.prepare(true); // no canvas: stays unprepared
    EXPECT_FALSE(loose.isPrepared());
    EXPECT_FALSE(loose.camera.hasViewport());
}

TEST_F(Scene3DTest, ProjectionNearPlaneAndClamping) {
    Scene3D& scene = world();
    scene.prepare(true);
    ASSERT_TRUE(scene.isPrepared());
    EXPECT_EQ(scene.camera.viewportWidth(), 240);
    Projection p;
    ASSERT_TRUE(scene.project(0, 0, 0, p)); // ten units in front of the eye
    EXPECT_EQ(p.screenX, 120);
    EXPECT_EQ(p.screenY, 120);
    EXPECT_EQ(p.depth, 10);
    // The scale is pixels per world unit at this depth: focal length 579 divided by 10.
    EXPECT_FLOAT_EQ(p.scale, 57.9f);
    ASSERT_TRUE(scene.project(1, 1, 0, p));
    // One unit is 57.9 pixels here, and the fraction is cut off.
    EXPECT_EQ(p.screenY, 120 - 57);             // y points up in the world, down on the screen
    ASSERT_TRUE(scene.project(0, 0, -9.5f, p)); // nearer than the front clip distance
    // The call still returns true for a point this near, half a unit from the eye. The depth of
    // -10000 is what marks it, so callers have to look at that as well as the result.
    EXPECT_EQ(p.depth, -10000);
    ASSERT_TRUE(scene.project(1e9f, -1e9f, 0, p));
    // Far-off points are held within -4096 to 4095 on each axis. World y is flipped, so -1e9 ends
    // at the positive limit.
    EXPECT_EQ(p.screenX, 4095);
    EXPECT_EQ(p.screenY, 4095);
    ASSERT_TRUE(scene.project(-1e9f, 1e9f, 0, p));
    EXPECT_EQ(p.screenX, -4096);
    EXPECT_EQ(p.screenY, -4096);
    // The new centre counts at once, without another prepare().
    scene.camera.setProjectionCentre(120, 175);
    ASSERT_TRUE(scene.project(0, 0, 0, p));
    EXPECT_EQ(p.screenY, 175);
    Vector3D point{0, 0, 0};
    scene.worldToCamera(point);
    // The point is changed in place; the eye sits at z = -10, so the origin is 10 units ahead of
    // it.
    EXPECT_FLOAT_EQ(point.z, 10.0f);
}

TEST_F(Scene3DTest, ChipDrawsThroughTheRenderer) {
    writeBmp("red.bmp", 8, 8, [](int, int) { return 0xFF0000u; });
    Scene3D& scene = world("chip=type:Chip3D, container:world, texture:red.bmp, width:1, "
                           "height:1, detailLevel:1, number:2\n");
    ASSERT_NE(canvas().findNode(L"chip0"), nullptr);
    ASSERT_NE(canvas().findNode(L"chip1"), nullptr);
    // Both chips lie in the same place, so the second is hidden to make the pixels below come from
    // chip0.
    canvas().findNode(L"chip1")->visible = false;
    canvas().draw(true);
    EXPECT_EQ(canvas().backBufferBitmap()->getPixel(120, 120), 0u); // not prepared yet
    scene.prepare(true);
    canvas().draw(true);
    EXPECT_EQ(canvas().backBufferBitmap()->getPixel(120, 120), 0xF80000u);
    EXPECT_EQ(canvas().backBufferBitmap()->getPixel(2, 2), 0u);
    EXPECT_GT(scene.depthAt(120, 120), 0);
    // The corner lies outside the chip and keeps the farthest depth value.
    EXPECT_EQ(scene.depthAt(2, 2), 0xFFFF);
    Projection p;
    ASSERT_TRUE(scene.projectNode(*canvas().findNode(L"chip0"), p));
    EXPECT_EQ(p.screenX, 120);
}

TEST_F(Scene3DTest, ApplicationModelsJoinTheScene) {
    Scene3D& scene = world();
    ASSERT_NE(canvas().getModelCache(), nullptr);
    auto model = std::make_unique<Group3D>();
    model->matrix.setTranslation({1.0f, 0.0f, 0.0f});
    std::unique_ptr<ModelNode> node = canvas().scene3DBackend()->wrapModel(std::move(model));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->kind, NODE_GROUP3D);
    // The scene takes ownership here and node is empty afterwards, so the boat is looked up by
    // name from now on.
    scene.addNode(L"boat", std::move(node));
    scene.setTransparentSort(false);
    scene.prepare(true);
    Projection p;
    ASSERT_TRUE(scene.projectNode(*scene.findNode(L"boat"), p));
    // One unit to the right at depth 10 is 57.9 pixels, cut to 57.
    EXPECT_EQ(p.screenX, 120 + 57);
    std::unique_ptr<Node> copy = static_cast<ModelNode*>(scene.findNode(L"boat"))->cloneModel();
    EXPECT_EQ(copy->name, L"boat");
    EXPECT_EQ(canvas().scene3DBackend()->wrapModel(nullptr), nullptr);
    Texture blank;
    blank.createBlank(4, 4, 0x123456, true);
    TextureMap* map = canvas().scene3DBackend()->textureMapOf(&blank);
    ASSERT_NE(map, nullptr);
    // Asking again for the same texture must give the same map, not a second conversion.
    EXPECT_EQ(map, canvas().scene3DBackend()->textureMapOf(&blank));
    EXPECT_EQ(map->texels().width, 4);
    EXPECT_EQ(map->transparentColor(), -1);
    EXPECT_EQ(canvas().scene3DBackend()->textureMapOf(nullptr), nullptr);
    // Called while blank still exists; the local texture is gone before the fixture is torn down.
    canvas().scene3DBackend()->clearModels();
}

TEST_F(Scene3DTest, WithoutABackendNoModelsAreBuilt) {
    // The backend is removed before the template is loaded, because the model entries are built
    // during loading.
    canvas().setScene3DBackend(nullptr);
    Scene3D& scene = world("chip=type:Chip3D, container:world, width:4, height:4\n"
                           "lod=type:LOD, container:chip, model:(a.3ds; b.3ds)\n");
    EXPECT_EQ(scene.nodeCount(), 0);
    scene.prepare(false);
    canvas().draw(true); // draws nothing and does not fail
    EXPECT_EQ(scene.depthAt(1, 1), -1);
}

} // namespace
} // namespace qn::test
