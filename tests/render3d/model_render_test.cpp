// tests/render3d/model_render_test.cpp - a 3DS model from a file, lit, textured and fogged
#include "render3d/model/model_cache.h"
#include "render3d/model/texture_map.h"
#include "render3d/render/scene3d_painter.h"

#include "tools/writers/max3ds_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace qn {
namespace {

// Checkerboard textures in the depth of the target.
class CheckerTextures : public TextureLoader {
public:
    explicit CheckerTextures(int bpp) : bpp_(bpp) {}
    // Records the requested name, then rebuilds the checker. The loader keeps ownership of the map
    // it returns, and the next call replaces both bitmap and map, so a returned pointer lasts no
    // longer than that.
    TextureMap* loadTextureMap(const std::wstring&, const std::wstring& name) override {
        names.push_back(name);
        bitmap_ = createBitmapOfDepth(8, 8, bpp_);
        // Odd x + y gives 0xFF2020 and even gives 0x20FF20, so (0, 0) and (1, 0) already differ.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                bitmap_->setPixel(x, y, ((x + y) & 1) ? 0xFF2020 : 0x20FF20);
        map_ = std::make_unique<BitmapTextureMap>(bitmap_.get());
        return map_.get();
    }
    std::vector<std::wstring> names;

private:
    int bpp_;
    // Declared before map_, which was built on its raw pointer, so on destruction the map goes
    // first and the bitmap second.
    std::unique_ptr<Bitmap> bitmap_;
    std::unique_ptr<BitmapTextureMap> map_;
};

// A square in the z = 0 plane facing +z (toward a camera at negative z), with its back pair.
std::vector<std::uint8_t> texturedSquare() {
    writers::Model3ds model;
    writers::ModelMaterial skin;
    skin.name = "skin";
    skin.diffuse = 0xFFFFFF;
    skin.textureMap = "skin.bmp";
    model.materials.push_back(skin);
    writers::ModelMesh panel;
    panel.name = "panel";
    panel.vertices = {{1, -1, 0}, {-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
    panel.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    // The last two faces repeat the first two with reversed winding: 0, 1, 2 becomes 0, 2, 1 and
    // 2, 3, 0 becomes 2, 0, 3. Whichever side is viewed, two of the four faces point away.
    panel.faces = {{0, 1, 2}, {2, 3, 0}, {0, 2, 1}, {2, 0, 3}};
    panel.material = "skin";
    model.meshes.push_back(panel);
    return writers::encodeMax3ds(model);
}

TEST(ModelRender, FileModelIsDrawnLitTexturedAndFoggedInBothDepths) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("qn_render3d_model_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        auto bytes = texturedSquare();
        ASSERT_FALSE(bytes.empty());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the cache opens the file.
        std::ofstream(dir / "panel.3ds", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }
    std::wstring folder = dir.wstring();
    for (wchar_t& c : folder)
        if (c == L'/')
            c = L'\\';

    for (int bpp : {16, 32}) {
        SCOPED_TRACE(bpp);
        // A new loader and cache for each depth make the texture load again at the new bpp. The
        // loader is declared first and so outlives the cache and the model, which may still refer
        // to its map.
        CheckerTextures textures(bpp);
        ModelCache cache;
        auto model = cache.load(folder, L"panel.3ds", 2.0f, &textures, nullptr, nullptr);
        ASSERT_NE(model, nullptr);
        // The one material causes a single request, with the name as written in the file and no
        // folder in front.
        ASSERT_EQ(textures.names, std::vector<std::wstring>{L"skin.bmp"});
        model->setDetailLevel(2);

        // Draws the model into a new target with a new painter, so the clear and fogged pictures
        // share nothing but the model. A null fog means none.
        auto paintWith = [&](const Fog3D* fog, float distance) {
            auto target = createBitmapOfDepth(64, 64, bpp);
            Scene3DPainter painter(64, 64);
            Light3D light;
            light.direction = Vector3D{0, 0, -1};
            std::vector<Group3D*> nodes = {model.get()};
            // Lights, ambient colour, fog and depth are handed over here, before paint; the frame
            // below repeats the same nodes and adds target and camera.
            painter.prepare(nodes, true, {light}, 0x202020, fog, bpp);
            Scene3DFrame frame;
            frame.target = rasterTargetOf(*target, 0, 0);
            frame.viewWidth = frame.viewHeight = 64;
            frame.nodes = nodes;
            CameraView3D& c = frame.camera;
            c.view = Matrix3D::lookAt(Vector3D{0, 0, -distance}, Vector3D{0, 0, 0},
                                      Vector3D{0, 1, 0}, true);
            c.width = c.height = 64;
            c.halfWidth = c.halfHeight = 32;
            // The 64 pixel view size is scaled by 1024 to 65536 and then divided by the camera's
            // own tangent term.
            c.focalLength = (64 << 10) / c.tangentTerm;
            painter.paint(0.0f, frame);
            EXPECT_EQ(painter.statistics().opaqueFaces, 2); // the back pair is culled
            return target;
        };
        auto clear = paintWith(nullptr, 12.0f);
        // Two neighbouring texels differ: the checker is drawn.
        std::uint32_t a = clear->getPixel(30, 30), b = clear->getPixel(38, 30);
        EXPECT_NE(a, 0u);
        EXPECT_NE(a, b);
        // The corner lies outside the drawn square and still has the 0 of the untouched target.
        EXPECT_EQ(clear->getPixel(1, 1), 0u);
        // Lit: one of red / green dominates, but the light leaves it below full strength.
        EXPECT_LT(a & 0xFF, 0xF0u);
        // Fully fogged at this distance.
        const Fog3D fog{1, 3, 0x0000FF};
        auto fogged = paintWith(&fog, 12.0f);
        // Sixteen-bit pixels keep five bits of blue, so 0xFF reads back as 0xF8.
        EXPECT_EQ(fogged->getPixel(30, 30), bpp == 16 ? 0x0000F8u : 0x0000FFu);
        // Fog colours drawn pixels and leaves the empty background at 0.
        EXPECT_EQ(fogged->getPixel(1, 1), 0u);
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace qn
