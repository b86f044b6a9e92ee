// tests/render3d/scene3d_reference_test.cpp - small scenes drawn at 16 and 32 bits and compared
// pixel for pixel with stored pictures (tests/render3d/expected; QN_RENEW_REFERENCES=1 renews
// them)
#include "render3d/model/texture_map.h"
#include "render3d/render/scene3d_painter.h"
#include "tests/render3d/vertex_fixture.h"
#include "tests/support/reference_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace qn {
namespace {

// Wider than high, so that swapped or flipped screen axes show.
constexpr int VIEW_W = 96;
constexpr int VIEW_H = 72;
constexpr int SPARE = 3; // columns right of the view that must stay untouched
constexpr std::uint32_t BACKGROUND = 0x203048;

std::uint32_t inDepth(std::uint32_t rgb, int bpp) {
    return bpp == 16 ? toRgb565(rgb) : rgb;
}

// A texture whose every texel differs from its neighbours: red grows along x, green along y.
struct Texture {
    Texture(int w, int h, int bpp, std::uint32_t tint = 0x000000) {
        bitmap = createBitmapOfDepth(w, h, bpp);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t rgb = (((x * 255 / (w - 1)) & 0xF8) << 16) |
                                          (((y * 255 / (h - 1)) & 0xFC) << 8) |
                                          ((x + y) % 2 != 0 ? 0xF8 : 0x40);
                const std::uint32_t c = inDepth(rgb ^ tint, bpp);
                if (bpp == 16)
                    bitmap->row16(y)[x] = static_cast<std::uint16_t>(c);
                else
                    bitmap->row32(y)[x] = c;
            }
        map = std::make_unique<BitmapTextureMap>(bitmap.get());
    }
    // Sets texel (x, y) to an exact colour (e.g. the key colour of a mask).
    void set(int x, int y, std::uint32_t rgb, int bpp) {
        if (bpp == 16)
            bitmap->row16(y)[x] = static_cast<std::uint16_t>(inDepth(rgb, bpp));
        else
            bitmap->row32(y)[x] = rgb;
    }
    std::unique_ptr<Bitmap> bitmap;
    std::unique_ptr<BitmapTextureMap> map;
};

// A view of VIEW_W x VIEW_H in 16 or 32 bits with the camera at (0, 0, -10) looking at the
// origin, y up.
struct ReferenceScene {
    explicit ReferenceScene(int bpp) : bitsPerPixel(bpp), painter(VIEW_W, VIEW_H) {
        const int bytes = bpp == 16 ? 2 : 4;
        stride = (VIEW_W + SPARE) * bytes;
        pixels.assign(static_cast<std::size_t>(stride * VIEW_H), 0);
        for (int y = 0; y < VIEW_H; ++y)
            for (int x = 0; x < VIEW_W + SPARE; ++x)
                put(x, y, inDepth(BACKGROUND, bpp));
        frame.target.base = pixels.data();
        frame.target.width = VIEW_W + SPARE; // the view, not the bitmap, limits the drawing
        frame.target.height = VIEW_H;
        frame.target.xPitch = bytes;
        frame.target.yPitch = stride;
        frame.target.bitsPerPixel = bpp;
        frame.viewWidth = VIEW_W;
        frame.viewHeight = VIEW_H;
        CameraView3D& c = frame.camera;
        c.view = Matrix3D::lookAt(Vector3D{0, 0, -10}, Vector3D{0, 0, 0}, Vector3D{0, 1, 0}, true);
        c.width = VIEW_W;
        c.height = VIEW_H;
        c.halfWidth = VIEW_W / 2;
        c.halfHeight = VIEW_H / 2;
        c.tangentTerm = 424;
        c.focalLength = (VIEW_H << 10) / 424;
    }

    Group3D* group(int cullingPolicy = 0) {
        models.push_back(std::make_unique<Group3D>());
        Group3D* g = models.back().get();
        g->cullingPolicy = cullingPolicy;
        frame.nodes.push_back(g);
        return g;
    }
    Material3D* material(Group3D* g, int level, std::uint32_t colour, TextureMap* texture) {
        Material3D* m = g->addMaterial(L"m" + std::to_wstring(g->materials.size()));
        m->detailLevel = level;
        m->color = colour;
        m->texture = texture;
        return m;
    }
    // A quad a, b, c, d (faces a b c and a c d) with u across a-b and v across a-d.
    Object3D* quad(Group3D* g, Material3D* m, Vertex3D a, Vertex3D b, Vertex3D c, Vertex3D d,
                   float uMax = 1.0f, float vMax = 1.0f) {
        Object3D* mesh = g->addMesh(L"q" + std::to_wstring(g->meshes.size()));
        mesh->material = m;
        const Fixed16 u1 = static_cast<Fixed16>(uMax * UV_ONE);
        const Fixed16 v1 = static_cast<Fixed16>(vMax * UV_ONE);
        a.u = 0, a.v = 0, b.u = u1, b.v = 0, c.u = u1, c.v = v1, d.u = 0, d.v = v1;
        mesh->vertices = {a, b, c, d};
        mesh->addFace(0, 1, 2);
        mesh->addFace(0, 2, 3);
        return mesh;
    }
    // A dome of radius r bulging toward the camera around (x, y, 0): a grid of n x n cells whose
    // vertex normals (from the preparation) turn in every direction.
    Object3D* dome(Group3D* g, Material3D* m, float x, float y, float r, int n = 6) {
        Object3D* mesh = g->addMesh(L"d" + std::to_wstring(g->meshes.size()));
        mesh->material = m;
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                const float px = -r + 2.0f * r * static_cast<float>(i) / static_cast<float>(n);
                const float py = r - 2.0f * r * static_cast<float>(j) / static_cast<float>(n);
                const float h = std::max(0.0f, 1.0f - (px * px + py * py) / (r * r));
                Vertex3D v = at(x + px, y + py, -0.8f * r * h);
                v.u = static_cast<Fixed16>(UV_ONE * i / n);
                v.v = static_cast<Fixed16>(UV_ONE * j / n);
                mesh->vertices.push_back(v);
            }
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const int k = j * (n + 1) + i;
                // Counter-clockwise on the screen: the side the camera sees.
                mesh->addFace(k, k + n + 2, k + 1);
                mesh->addFace(k, k + n + 1, k + n + 2);
            }
        return mesh;
    }

    void paint(const std::vector<Light3D>& lights, std::uint32_t ambient, const Fog3D* fog) {
        painter.prepare(frame.nodes, true, lights, ambient, fog, bitsPerPixel);
        painter.paint(0.04f, frame);
    }

    void put(int x, int y, std::uint32_t c) {
        std::uint8_t* p = pixels.data() + y * stride + x * (bitsPerPixel == 16 ? 2 : 4);
        if (bitsPerPixel == 16) {
            const auto v = static_cast<std::uint16_t>(c);
            std::memcpy(p, &v, 2);
        } else {
            std::memcpy(p, &c, 4);
        }
    }
    std::uint32_t get(int x, int y) const {
        const std::uint8_t* p = pixels.data() + y * stride + x * (bitsPerPixel == 16 ? 2 : 4);
        if (bitsPerPixel == 16) {
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    // The view as 24-bit colours (16-bit pixels widened one to one).
    test::RgbPicture picture() const {
        test::RgbPicture out(VIEW_W, VIEW_H);
        for (int y = 0; y < VIEW_H; ++y)
            for (int x = 0; x < VIEW_W; ++x)
                out.at(x, y) = bitsPerPixel == 16 ? test::widen565(get(x, y)) : get(x, y);
        return out;
    }
    // Pixels right of the view that were drawn over.
    int spareTouched() const {
        int n = 0;
        for (int y = 0; y < VIEW_H; ++y)
            for (int x = VIEW_W; x < VIEW_W + SPARE; ++x)
                n += get(x, y) != inDepth(BACKGROUND, bitsPerPixel) ? 1 : 0;
        return n;
    }

    int bitsPerPixel;
    int stride = 0;
    std::vector<std::uint8_t> pixels;
    Scene3DFrame frame;
    Scene3DPainter painter;
    std::vector<std::unique_ptr<Group3D>> models;
};

// Two lights of different colours from different sides, so that no two directions of the
// light tables look alike.
std::vector<Light3D> twoLights() {
    Light3D key;
    key.diffuse = 0xF0E0C0;
    key.specular = 0xFFFFFF;
    key.intensity = 300;
    key.sharpness = 400;
    key.direction = Vector3D{-0.5f, 0.6f, 0.6f};
    Light3D rim;
    rim.diffuse = 0x4060FF;
    rim.specular = 0xFF4020;
    rim.intensity = 200;
    rim.sharpness = 120;
    rim.direction = Vector3D{0.7f, -0.4f, 0.3f};
    return {key, rim};
}

class SceneReference : public testing::TestWithParam<int> {
protected:
    int bpp() const { return GetParam(); }
    void expectReference(const ReferenceScene& s, const std::string& name) {
        const std::string file = name + "_" + std::to_string(bpp()) + ".png";
        EXPECT_TRUE(test::matchesReference(s.picture(),
                                           QN_TEST_SOURCE_DIR "/render3d/expected/" + file,
                                           QN_BUILD_DIR "/reference-failures/render3d"));
        EXPECT_EQ(s.spareTouched(), 0);
    }
};

// Facing and orientation: a one-sided textured quad at the upper left with a non-square
// texture (8 x 4) and a scrolled texture offset, the same quad wound the other way at the lower
// right (its back faces the camera: not drawn), a two-sided triangle with a tall texture
// repeated at the lower left and a one-sided one at the upper right.
TEST_P(SceneReference, FacingOrientationAndNonSquareTexture) {
    ReferenceScene s(bpp());
    Texture wide(8, 4, bpp());
    Texture tall(4, 16, bpp(), 0x3000A0);
    Group3D* g = s.group();
    Material3D* front = s.material(g, 1, 0xFFFFFF, wide.map.get());
    front->offsetU = UV_ONE / 16; // half a texel of the 8 wide texture
    // Drawn: its corners run counter-clockwise on the screen.
    s.quad(g, front, at(-2.5f, 1.9f, 0), at(-2.5f, 0.1f, 0), at(-0.3f, 0.1f, 0),
           at(-0.3f, 1.9f, 0));
    // Not drawn: clockwise.
    s.quad(g, front, at(0.3f, -0.1f, 0), at(2.5f, -0.1f, 0), at(2.5f, -1.9f, 0),
           at(0.3f, -1.9f, 0));
    Material3D* twoSided = s.material(g, 1, 0xFFFFFF, tall.map.get());
    twoSided->twoSided = true;
    twoSided->offsetV = UV_ONE / 4;
    // Its mesh is turned about its own corner: the model to camera rotation is not the identity.
    Object3D* t = s.quad(g, twoSided, at(0, 0, 0), at(2.2f, 0.3f, 0), at(1.4f, 1.7f, 0),
                         at(0.2f, 1.5f, 0), 2.0f, 1.5f);
    t->faces.pop_back();
    t->matrix = Matrix3D::rotationY(0.5f) * Matrix3D::rotationZ(-0.2f) * Matrix3D::rotationX(0.3f);
    t->matrix.setTranslation(Vector3D{-2.6f, -1.9f, 0.2f});
    // Two transparent faces over each other, drawn farthest first by the sum of their vertex
    // depths: the tilted one (depths about 5, 20, 5) sums less than the flat one (3 x 12).
    Group3D* glass = s.group();
    glass->nearClip = glass->farClip = 0.0f; // 0: the scene's distances
    Material3D* red = s.material(glass, 4, 0xFF2000, nullptr);
    red->transparency = 120;
    red->twoSided = true;
    Object3D* tilted = s.quad(glass, red, at(0.3f, -0.2f, -5), at(1.2f, -1.6f, 10),
                              at(2.6f, -0.6f, -5), at(0, 0, 0));
    tilted->faces.pop_back();
    Material3D* blue = s.material(glass, 4, 0x2040FF, nullptr);
    blue->transparency = 120;
    blue->twoSided = true;
    Object3D* flat = s.quad(glass, blue, at(0.8f, -0.3f, 2), at(2.5f, -0.4f, 2), at(1.7f, -1.9f, 2),
                            at(0, 0, 0));
    flat->faces.pop_back();
    Material3D* solid = s.material(g, 1, 0xE0A020, nullptr);
    Object3D* u = s.quad(g, solid, at(0.4f, 1.8f, 0), at(1.6f, 0.3f, 0), at(2.4f, 1.9f, 0),
                         at(0.2f, 0.2f, 0));
    u->faces.pop_back();
    s.paint({}, 0, nullptr);
    expectReference(s, "facing");
}

// Every shading level over domes lit by two coloured lights: level 2 plain, textured and flat,
// level 3 shiny and transparent, level 4 textured and transparent, level 5 with a weak
// texture, a second colour and a reflection map, and level 5 flat.
TEST_P(SceneReference, EveryShadingLevelUnderTwoLights) {
    ReferenceScene s(bpp());
    Texture wide(8, 4, bpp());
    Texture reflection(16, 16, bpp(), 0x00FF00);
    Group3D* g = s.group();
    const float xs[4] = {-2.05f, -0.7f, 0.7f, 2.05f};
    const float r = 0.62f;

    Material3D* plain = s.material(g, 2, 0xC08040, nullptr);
    s.dome(g, plain, xs[0], 0.7f, r);
    Material3D* textured2 = s.material(g, 2, 0xFFFFFF, wide.map.get());
    s.dome(g, textured2, xs[1], 0.7f, r);
    Material3D* shiny = s.material(g, 3, 0x80C0E0, wide.map.get());
    shiny->shininessStrength = 180;
    s.dome(g, shiny, xs[2], 0.7f, r);
    Material3D* glass = s.material(g, 3, 0x40FF80, nullptr);
    glass->transparency = 110;
    glass->shininessStrength = 90;
    s.dome(g, glass, xs[3], 0.7f, r);

    Material3D* veil = s.material(g, 4, 0xFFFFFF, wide.map.get());
    veil->transparency = 150;
    s.dome(g, veil, xs[0], -0.7f, r);
    Material3D* rich = s.material(g, 9, 0xD0D0FF, wide.map.get()); // above 5 counts as 5
    rich->textureStrength = 100;
    rich->secondColor = 0x301000;
    rich->reflectionMap = reflection.map.get();
    rich->reflectionStrength = 170;
    rich->shininessStrength = 140;
    s.dome(g, rich, xs[1], -0.7f, r);
    Material3D* flat2 = s.material(g, 2, 0xFFE0A0, wide.map.get());
    flat2->flat = true;
    s.dome(g, flat2, xs[2], -0.7f, r);
    Material3D* flat5 = s.material(g, 5, 0xA0FFA0, nullptr);
    flat5->flat = true;
    flat5->secondColor = 0x200040;
    flat5->shininessStrength = 200;
    flat5->transparency = 70;
    s.dome(g, flat5, xs[3], -0.7f, r);

    s.paint(twoLights(), 0x182030, nullptr);
    expectReference(s, "shading");
}

// Fog over a textured floor running from near the camera into the distance: clear in front of
// the fog, blended inside it, all fog colour beyond (a keyed chip out there keeps its holes), and
// a mesh with its environment off is never fogged.
TEST_P(SceneReference, FogByDepthWithKeyedAndUnfoggedMeshes) {
    ReferenceScene s(bpp());
    Texture checker(16, 16, bpp());
    Texture keyed(4, 4, bpp());
    keyed.set(1, 1, 0xFF00FF, bpp());
    keyed.set(2, 2, 0xFF00FF, bpp());
    Group3D* g = s.group();
    // One-sided and seen from above: the back-face test reads the normal's y.
    Material3D* floor = s.material(g, 2, 0xFFFFFF, checker.map.get());
    // In pieces of 4 units: depth is interpolated along the screen, so long faces would fog
    // by the wrong depth.
    for (float z = -6; z < 70; z += 4)
        s.quad(g, floor, at(-6, -1.5f, z), at(6, -1.5f, z), at(6, -1.5f, z + 4),
               at(-6, -1.5f, z + 4), 3.0f, 1.0f);
    Material3D* far = s.material(g, 1, 0xFFFFFF, keyed.map.get());
    far->twoSided = true;
    far->opacityMap = keyed.map.get();
    far->opacityMode = 1;
    far->keyColor = 0xFF00FF;
    s.quad(g, far, at(-9, 9, 45), at(3, 9, 45), at(3, -1, 45), at(-9, -1, 45));
    Material3D* clear = s.material(g, 1, 0xF0F040, nullptr);
    clear->twoSided = true;
    Object3D* post = s.quad(g, clear, at(6, 6, 40), at(10, 6, 40), at(10, -1, 40), at(6, -1, 40));
    post->environmentEnabled = false;
    // A camera turned a little to the right and down: the view rotation is not the identity.
    s.frame.camera.view = Matrix3D::lookAt(Vector3D{-0.5f, 0.6f, -10}, Vector3D{0.6f, 0, 0},
                                           Vector3D{0.1f, 1, 0}, true);
    Fog3D fog;
    fog.front = 14;
    fog.back = 42;
    fog.color = 0x90A0B0;
    Light3D sun;
    sun.direction = Vector3D{0.0f, -1.0f, 0.3f};
    s.paint({sun}, 0x404040, &fog);
    expectReference(s, "fog");
}

// Clipping: a textured floor reaching behind the camera (cut at the near plane, its new corners
// keeping their texture coordinates), walls reaching past the left and right edges, and
// triangles past the top and the bottom-right corner; no pixel lands outside the view.
TEST_P(SceneReference, NearPlaneAndEveryScreenEdge) {
    ReferenceScene s(bpp());
    Texture checker(16, 8, bpp());
    Texture tall(4, 16, bpp(), 0x00A0FF);
    Group3D* g = s.group();
    Material3D* floor = s.material(g, 1, 0xFFFFFF, checker.map.get());
    floor->twoSided = true;
    s.quad(g, floor, at(-2, -1.2f, -30), at(2, -1.2f, -30), at(2, -1.2f, 8), at(-2, -1.2f, 8), 1.0f,
           4.0f);
    Material3D* wall = s.material(g, 1, 0xFFFFFF, tall.map.get());
    wall->twoSided = true;
    s.quad(g, wall, at(-2.4f, 3, -25), at(-2.4f, 3, 12), at(-2.4f, -3, 12), at(-2.4f, -3, -25),
           3.0f, 1.0f);
    s.quad(g, wall, at(1.6f, 0.4f, -12), at(4.0f, 0.4f, 6), at(4.0f, -0.4f, 6),
           at(1.6f, -0.4f, -12), 2.0f, 1.0f);
    Material3D* solid = s.material(g, 1, 0xE04060, nullptr);
    solid->twoSided = true;
    Object3D* top =
        s.quad(g, solid, at(-1.0f, 1.2f, 0), at(0.6f, 5.0f, 0), at(1.1f, 1.5f, 0), at(0, 0, 0));
    top->faces.pop_back();
    Material3D* corner = s.material(g, 1, 0x60E040, nullptr);
    corner->twoSided = true;
    Object3D* c = s.quad(g, corner, at(1.8f, -0.6f, -2), at(9.0f, -0.9f, -2), at(2.5f, -7.0f, -2),
                         at(0, 0, 0));
    c->faces.pop_back();
    // Textured, with two corners above the top edge: its lower part starts above the view.
    Object3D* hanging = s.quad(g, wall, at(-0.6f, 6.0f, 1), at(1.4f, 4.0f, 1), at(0.4f, 0.6f, 1),
                               at(0, 0, 0), 2.0f, 2.0f);
    hanging->faces.pop_back();
    s.paint({}, 0, nullptr);
    expectReference(s, "clipping");
    // The depth read back at the view's first and last columns is the depth buffer's.
    for (int x : {0, VIEW_W - 1}) {
        int drawn = 0;
        for (int y = 0; y < VIEW_H; ++y) {
            const std::uint32_t entry =
                s.painter.depthBuffer().data()[static_cast<std::size_t>(y * VIEW_W + x)];
            drawn += entry != 0xFFFFFFFFu ? 1 : 0;
            EXPECT_EQ(s.painter.depthAt(x, y, VIEW_W), static_cast<int>(entry >> 16))
                << x << ", " << y;
        }
        EXPECT_GT(drawn, 0) << "the walls and the floor reach column " << x;
    }
    EXPECT_EQ(s.painter.depthAt(-1, 40, VIEW_W), -1);
    EXPECT_EQ(s.painter.depthAt(VIEW_W, 40, VIEW_W), -1);
}

// The next frame after a move is the frame a new painter draws of the moved scene, and counts
// only its own pixels.
TEST(SceneFrames, ASecondFrameForgetsTheFirst) {
    auto build = [](ReferenceScene& s, Texture& tex) {
        Group3D* g = s.group();
        Material3D* m = s.material(g, 2, 0xFFFFFF, tex.map.get());
        s.dome(g, m, 0, 0, 1.2f);
        return g;
    };
    Texture tex(8, 4, 32);
    ReferenceScene moved(32);
    Group3D* g = build(moved, tex);
    moved.paint(twoLights(), 0x101010, nullptr);
    g->matrix = Matrix3D::rotationY(0.4f);
    g->matrix.setTranslation(Vector3D{0.7f, -0.3f, 1.5f});
    moved.pixels.assign(moved.pixels.size(), 0);
    moved.painter.paint(0.04f, moved.frame);
    ReferenceScene fresh(32);
    Group3D* h = build(fresh, tex);
    h->matrix = g->matrix;
    fresh.pixels.assign(fresh.pixels.size(), 0);
    fresh.paint(twoLights(), 0x101010, nullptr);
    EXPECT_EQ(moved.pixels, fresh.pixels);
    EXPECT_EQ(moved.painter.statistics().pixels, fresh.painter.statistics().pixels);
    EXPECT_GT(fresh.painter.statistics().pixels, 0u);
}

// A face naming a vertex its mesh does not have is left out; its neighbours are drawn.
TEST(SceneFaces, FacesNamingMissingVerticesAreNotDrawn) {
    for (int corner = 0; corner < 3; ++corner) {
        SCOPED_TRACE(corner);
        ReferenceScene s(32);
        Group3D* g = s.group();
        Material3D* m = s.material(g, 1, 0xFFFFFF, nullptr);
        m->twoSided = true;
        Object3D* q = s.quad(g, m, at(-1, 1, 0), at(1, 1, 0), at(1, -1, 0), at(-1, -1, 0));
        std::int32_t* index[3] = {&q->faces[0].a, &q->faces[0].b, &q->faces[0].c};
        *index[corner] = static_cast<std::int32_t>(q->vertices.size()); // one past the last
        s.paint({}, 0, nullptr);
        EXPECT_EQ(s.painter.statistics().opaqueFaces, 1);
    }
}

// A camera without a viewport draws nothing.
TEST(SceneFaces, CameraWithoutAViewportDrawsNothing) {
    struct Size {
        int w, h;
    } sizes[] = {{VIEW_W, 0}, {0, VIEW_H}, {0, 0}, {VIEW_W, -1}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.w << " x " << size.h);
        ReferenceScene s(16);
        s.frame.camera.width = size.w;
        s.frame.camera.height = size.h;
        Group3D* g = s.group();
        Material3D* m = s.material(g, 1, 0xFFFFFF, nullptr);
        m->twoSided = true;
        s.quad(g, m, at(-1, 1, 0), at(1, 1, 0), at(1, -1, 0), at(-1, -1, 0));
        s.paint({}, 0, nullptr);
        EXPECT_EQ(s.painter.statistics().pixels, 0u);
        EXPECT_EQ(s.painter.statistics().nodes, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, SceneReference, testing::Values(16, 32),
                         [](const testing::TestParamInfo<int>& i) {
                             return "Bits" + std::to_string(i.param);
                         });

} // namespace
} // namespace qn
