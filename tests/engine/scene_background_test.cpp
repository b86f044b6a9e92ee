// tests/engine/scene_background_test.cpp - a scene's background picture: copied when it has
// the scene's size, stretched when not, its key colour left out, or drawn across depths
#include "engine/scene/scene_sprite.h"
#include "engine/texture/texture.h"
#include "platform/image/bitmap.h"

#include <gtest/gtest.h>

#include <memory>

namespace qn {
namespace {

// A different colour for every picture pixel: red along x, green along y, some blue.
std::uint32_t pictureColour(int x, int y) {
    return (static_cast<std::uint32_t>(40 + x * 24) << 16) |
           (static_cast<std::uint32_t>(32 + y * 20) << 8) | static_cast<std::uint32_t>(8 * (x ^ y));
}

constexpr std::uint32_t BEFORE = 0x2040F8; // what the back buffer held
constexpr std::uint32_t KEY = 0xF800F8;    // exact in both depths

struct BackgroundCase {
    const char* what;
    int pictureW, pictureH;
    int pictureBits, targetBits;
    bool keyed;
};

class SceneBackground : public testing::TestWithParam<BackgroundCase> {};

// The scene is 8 x 6 at (3, 2) of a 16 x 12 back buffer; the picture's pixel shown at scene
// pixel (x, y) is (x * pictureW / 8, y * pictureH / 6).
TEST_P(SceneBackground, DrawsThePictureOverTheSceneRectangleOnly) {
    const BackgroundCase& c = GetParam();
    auto back = createBitmapOfDepth(16, 12, c.targetBits);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            back->setPixel(x, y, BEFORE);
    Texture picture;
    picture.createBlank(c.pictureW, c.pictureH, 0, false, c.pictureBits);
    Bitmap* p = picture.bitmap();
    for (int y = 0; y < c.pictureH; ++y)
        for (int x = 0; x < c.pictureW; ++x)
            p->setPixel(x, y, c.keyed && (x + y) % 3 == 0 ? KEY : pictureColour(x, y));
    p->transparent = c.keyed;
    p->keyColour = KEY;

    SceneSprite scene;
    scene.x = 3;
    scene.y = 2;
    scene.width = 8;
    scene.height = 6;
    scene.bkgColor = 0x00FF00; // a picture takes the colour's place
    scene.bkgTexture = &picture;
    SceneView view{3, 2, 8, 6, back.get()};
    scene.painter()->attachView(view);
    scene.paint(0.1f);

    // What one pixel of the given colour reads back as in the target's depth.
    auto stored = [&](std::uint32_t rgb) {
        auto one = createBitmapOfDepth(1, 1, c.targetBits);
        auto inPicture = createBitmapOfDepth(1, 1, c.pictureBits);
        inPicture->setPixel(0, 0, rgb);
        one->setPixel(0, 0, inPicture->getPixel(0, 0));
        return one->getPixel(0, 0);
    };
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            std::uint32_t want = stored(BEFORE);
            if (x >= 3 && x < 11 && y >= 2 && y < 8) {
                const int px = (x - 3) * c.pictureW / 8, py = (y - 2) * c.pictureH / 6;
                const bool key = c.keyed && (px + py) % 3 == 0;
                if (!key)
                    want = stored(pictureColour(px, py));
            }
            ASSERT_EQ(back->getPixel(x, y), want) << c.what << " at (" << x << ", " << y << ")";
        }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, SceneBackground,
    testing::Values(BackgroundCase{"same size, 16 bits", 8, 6, 16, 16, false},
                    BackgroundCase{"same size, 32 bits", 8, 6, 32, 32, false},
                    BackgroundCase{"same size keyed, 16 bits", 8, 6, 16, 16, true},
                    BackgroundCase{"same size keyed, 32 bits", 8, 6, 32, 32, true},
                    BackgroundCase{"stretched up", 4, 3, 16, 16, false},
                    BackgroundCase{"stretched up keyed", 4, 3, 32, 32, true},
                    BackgroundCase{"shrunk", 16, 12, 16, 16, false},
                    BackgroundCase{"shrunk keyed", 16, 12, 16, 16, true},
                    BackgroundCase{"another depth", 8, 6, 32, 16, false},
                    BackgroundCase{"another depth stretched", 4, 3, 16, 32, false}));

TEST(SceneBackgroundColour, FillsTheSceneRectangleWithoutAPicture) {
    auto back = createBitmapOfDepth(10, 10, 32);
    SceneSprite scene;
    scene.x = 1;
    scene.y = 4;
    scene.width = 5;
    scene.height = 3;
    scene.bkgColor = 0x123456;
    SceneView view{1, 4, 5, 3, back.get()};
    scene.painter()->attachView(view);
    scene.paint(0.1f);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(back->getPixel(x, y), x >= 1 && x < 6 && y >= 4 && y < 7 ? 0x123456u : 0u)
                << x << ", " << y;
}

} // namespace
} // namespace qn
