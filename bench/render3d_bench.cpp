// bench/render3d_bench.cpp - fill rate, a river-like frame, and the triangle grid
#include "render3d/grid/triangle_grid.h"
#include "render3d/model/texture_map.h"
#include "render3d/prepare/chip3d.h"
#include "render3d/render/scene3d_painter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace qn {
namespace {

// A texture of side x side pixels with a deterministic pattern in the given depth.
struct PatternTexture {
    // The generator starts from a fixed seed, so textures of the same side, depth and key carry
    // the same pixels on every run. A key of -1 leaves the whole square patterned.
    PatternTexture(int side, int bpp, std::int32_t key = -1) {
        bitmap = createBitmapOfDepth(side, side, bpp);
        std::uint32_t seed = 12345;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                seed = seed * 1103515245u + 12345u;
                std::uint32_t c = (seed >> 8) & 0xFFFFFF;
                // With a key, texels outside a centred circle take the key colour. For side 32 the
                // limit is 1024 / 5 = 204: in the middle row x = 2 gives 196 and keeps its
                // pattern, x = 1 gives 225 and becomes key.
                if (key >= 0 && ((x - side / 2) * (x - side / 2) +
                                 (y - side / 2) * (y - side / 2)) > side * side / 5)
                    c = static_cast<std::uint32_t>(key);
                bitmap->setPixel(x, y, c);
            }
        map = std::make_unique<BitmapTextureMap>(bitmap.get(), key);
    }
    // The map is built on a plain pointer to this bitmap. Members are destroyed in reverse order,
    // so declaring the bitmap first keeps it alive until the map is gone.
    std::unique_ptr<Bitmap> bitmap;
    std::unique_ptr<BitmapTextureMap> map;
};

struct Target {
    Target(int w, int h, int bpp) : bitmap(createBitmapOfDepth(w, h, bpp)) {}
    RasterTarget raster() { return rasterTargetOf(*bitmap, 0, 0); }
    std::unique_ptr<Bitmap> bitmap;
};

// Fill rate: two triangles covering a 240 x 320 view, per detail level.
void BM_FillRate(benchmark::State& state) {
    // The four ranges are read in the order given to ArgsProduct below: level, tex, fog, bpp.
    // Changing one list means changing the other.
    const int level = static_cast<int>(state.range(0));
    const bool textured = state.range(1) != 0;
    const bool fogged = state.range(2) != 0;
    const int bpp = static_cast<int>(state.range(3));
    const int w = 240, h = 320;
    Target target(w, h, bpp);
    PatternTexture texture(64, bpp);
    DepthBuffer depth(w, h);
    LightTables lights;
    Light3D light;
    light.direction = Vector3D{0.3f, 0.5f, 0.8f};
    lights.build({light}, 0x202020, bpp);
    Material3D material;
    material.detailLevel = level;
    material.texture = textured ? texture.map.get() : nullptr;
    material.shininessStrength = 128;
    material.secondColor = level == DETAIL_FULL ? 0x101010 : 0;
    material.textureStrength = 200;
    Object3D mesh;
    mesh.material = &material;
    auto vertex = [&](int x, int y, int z, int s, int t) {
        Vertex3D v;
        v.sx = x;
        v.sy = y;
        // Depth is shifted into the upper 16 bits; the largest value here, 220 << 16, still fits
        // in 32 unsigned bits.
        v.depth = static_cast<std::uint32_t>(z) << 16;
        // Texture coordinates are 16.16 fixed point and advance 0.75 texel per pixel, the step
        // 0xC000 that plainTexelLoop uses across a row. At x = 240 this gives 180 texels, almost
        // three widths of the 64-texel texture.
        v.tu = x * 3 * 65536 / 4;
        v.tv = y * 3 * 65536 / 4;
        v.ls = s;
        v.lt = t;
        mesh.vertices.push_back(v);
    };
    vertex(0, 0, 50, 20, 30);
    vertex(w, 0, 120, 200, 60);
    vertex(w, h, 220, 230, 240);
    vertex(0, h, 150, 40, 200);
    // The two faces share the diagonal from corner 0 at (0, 0) to corner 2 at (w, h), so together
    // they cover the full rectangle.
    mesh.addFace(0, 1, 2);
    mesh.addFace(2, 3, 0);
    TriangleRasterizer raster;
    raster.setTarget(target.raster(), w, h);
    // The corner depths 50, 120, 220 and 150 lie on both sides of 100 and of 200, so they are not
    // all on one side of either fog number.
    Fog3D fog{100, 200, 0x8090A0};
    raster.prepareFog(fogged ? &fog : nullptr);
    std::vector<Vertex3D*> extra;
    std::uint64_t pixels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The same two faces are drawn at the same depths in every iteration, so each one starts
        // from a cleared depth buffer. Clearing is paused out of the timing because only the fill
        // is measured.
        depth.clear();
        state.ResumeTiming();
        raster.beginFrame(&lights, &depth, &extra);
        raster.drawFace(mesh.faces[0]);
        raster.drawFace(mesh.faces[1]);
        pixels += raster.pixelsWritten();
    }
    benchmark::DoNotOptimize(target.bitmap->pixels[0]);
    // The counter gets the sum over all iterations; kIsRate divides it by the measured time, which
    // leaves out the paused clearing.
    state.counters["pixels/s"] =
        benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsRate);
}
// The product gives 5 x 2 x 2 x 2 = 40 separate runs.
BENCHMARK(BM_FillRate)
    ->ArgNames({"level", "tex", "fog", "bpp"})
    ->ArgsProduct({{1, 2, 3, 4, 5}, {0, 1}, {0, 1}, {16, 32}});

// A river like the race's: 400 sections of a 9-vertex bed and a 5-vertex water surface, bent
// and falling, drawn through a vertex window of 80 sections, with fog and 20 billboards.
struct RiverScene {
    static constexpr int SECTIONS = 400;
    static constexpr float SPACING = 2.0f;

    // Materials, nodes and the frame refer to one another by plain pointers. The members are
    // declared textures first, then nodes, then frame, so that destruction in reverse order
    // removes each user before what it points at.
    RiverScene(int w, int h, int bpp)
        : target(w, h, bpp), painter(w, h), bank(64, bpp), water(64, bpp), leaf(32, bpp, 0xFF00FF) {
        auto river = std::make_unique<Group3D>();
        river->name = L"grpTrack";
        river->cullingPolicy = CULL_NONE;
        Material3D* bankMat = river->addMaterial(L"track");
        bankMat->texture = bank.map.get();
        bankMat->detailLevel = DETAIL_LIT;
        Material3D* waterMat = river->addMaterial(L"flow");
        waterMat->texture = water.map.get();
        waterMat->detailLevel = DETAIL_UNLIT_BLENDED;
        waterMat->transparency = 96;
        Object3D* track = river->addMesh(L"track");
        Object3D* flow = river->addMesh(L"flow");
        track->material = bankMat;
        flow->material = waterMat;
        const int across[9] = {-4, -3, -2, -1, 0, 1, 2, 3, 4};
        for (int i = 0; i < SECTIONS; ++i) {
            const float z = static_cast<float>(i) * SPACING;
            // The bend swings 6 units to either side and repeats after about 126 sections (2 pi /
            // 0.05). The billboards, the camera and BM_GroundQuery repeat this formula to stay on
            // the river, so it has to change in all of them together.
            const float bend = 6.0f * std::sin(static_cast<float>(i) * 0.05f);
            const float fall = -0.1f * static_cast<float>(i);
            for (int k = 0; k < 9; ++k) {
                const int a = std::abs(across[k]);
                Vertex3D v;
                v.x = toFixed11Saturated(bend + static_cast<float>(across[k]) * 2.0f);
                // The cross-section is flat in the middle and rises at the sides: offsets up to 2
                // lie 0.5 below the water level, offset 3 lies 1.5 above it and offset 4 lies 3.0
                // above it.
                v.y =
                    toFixed11Saturated(fall + (a >= 3 ? static_cast<float>(a - 2) * 1.5f : -0.5f));
                v.z = toFixed11Saturated(z);
                // Across the bed u runs from 0 to UV_ONE over the 9 vertices, while v gains one
                // UV_ONE every 4 sections.
                v.u = (k * UV_ONE) / 8;
                v.v = i * UV_ONE / 4;
                track->vertices.push_back(v);
            }
            for (int j = 0; j < 5; ++j) {
                Vertex3D v;
                // The water is 6 units wide, from -3 to 3 around the bend, inside the bed's flat
                // part, which reaches from -4 to 4.
                v.x = toFixed11Saturated(bend + static_cast<float>(j - 2) * 1.5f);
                v.y = toFixed11Saturated(fall);
                v.z = toFixed11Saturated(z);
                v.u = (j * UV_ONE) / 4;
                v.v = i * UV_ONE / 4;
                flow->vertices.push_back(v);
            }
        }
        // The loop stops one section early because each quad also needs the next section's
        // vertices.
        for (int i = 0; i + 1 < SECTIONS; ++i) {
            for (int k = 0; k < 8; ++k) {
                // Vertices are stored section by section, so p + 9 is the same column one section
                // on. For i = 1, k = 2, p is 11 and q is 20, giving the triangles (11, 20, 21) and
                // (21, 12, 11).
                const int p = 9 * i + k, q = p + 9;
                track->addFace(p, q, q + 1);
                track->addFace(q + 1, p + 1, p);
            }
            for (int j = 0; j < 4; ++j) {
                const int p = 5 * i + j, q = p + 5;
                flow->addFace(p, q, q + 1);
                flow->addFace(q + 1, p + 1, p);
            }
        }
        for (Material3D* m : river->materials)
            m->twoSided = true;
        // The race shows a window of sections ahead of the player.
        track->windowEnabled = flow->windowEnabled = true;
        // The window is counted in vertices, so each mesh multiplies by its own vertices per
        // section: 90 to 810 for the bed and 50 to 450 for the water both mean sections 10 to 90.
        track->windowStart = 9 * 10;
        track->windowEnd = 9 * 90;
        flow->windowStart = 5 * 10;
        flow->windowEnd = 5 * 90;
        // The river has to stay the first node: BM_GridBuild and BM_GroundQuery take it as
        // nodes[0].
        nodes.push_back(std::move(river));
        for (int b = 0; b < 20; ++b) {
            Chip3DSettings s;
            s.width = 2;
            s.height = 3;
            s.texture = s.alpha = leaf.map.get();
            auto chip = std::make_unique<Chip3D>(s);
            chip->billboard = BILLBOARD_CAMERA_SPACE;
            chip->setDetailLevel(DETAIL_UNLIT);
            chip->materials[0]->opacityMode = OPACITY_TRANSPARENT_COLOR;
            // The billboards stand at sections 14 to 71, inside the window of sections 10 to 90.
            const int section = 14 + b * 3;
            const float z = static_cast<float>(section) * SPACING;
            const float bend = 6.0f * std::sin(static_cast<float>(section) * 0.05f);
            // Odd billboards go 9 units to the positive side and even ones to the negative, just
            // beyond the bed's edge at 8. Their height, fall + 3, equals that of the outermost
            // bank vertices.
            chip->matrix.setTranslation(Vector3D{bend + ((b & 1) ? 9.0f : -9.0f),
                                                 -0.1f * static_cast<float>(section) + 3.0f, z});
            nodes.push_back(std::move(chip));
        }
        for (auto& n : nodes)
            frame.nodes.push_back(n.get());
        Light3D sun;
        sun.direction = Vector3D{0.2f, -0.8f, 0.5f};
        fog = Fog3D{60, 150, 0xA0B0C0};
        // The node list must be complete before it is handed over here. The fog is a member, not a
        // local, so its address stays valid after the constructor returns.
        painter.prepare(frame.nodes, true, {sun}, 0x303030, &fog, bpp);
        painter.setTransparentSort(false);

        frame.target = target.raster();
        frame.viewWidth = w;
        frame.viewHeight = h;
        frame.nearClip = 1.0f;
        frame.farClip = 200.0f;
        CameraView3D& c = frame.camera;
        const float z0 = 10.0f * SPACING;
        // The eye is on the river's centre line at section 10, the first of the window, and 3
        // units above the water there.
        c.view = Matrix3D::lookAt(Vector3D{6.0f * std::sin(0.5f), -1.0f + 3.0f, z0},
                                  Vector3D{6.0f * std::sin(1.0f), -3.0f, z0 + 30.0f},
                                  Vector3D{0, 1, 0}, true);
        c.width = w;
        c.height = h;
        c.halfWidth = w / 2;
        c.halfHeight = h / 2;
        // A 40 degree angle is halved and its tangent scaled by 1024: tan(20 degrees) gives 372.
        // For a 240 x 320 view the focal length is then 245760 / 372 = 660, and for 480 x 640 it
        // is 1321.
        c.tangentTerm = static_cast<int>(std::tan(40.0 * 0.017453292 * 0.5) * 1024);
        c.focalLength = (std::min(w, h) << 10) / c.tangentTerm;
    }

    Target target;
    Scene3DPainter painter;
    PatternTexture bank, water, leaf;
    Fog3D fog;
    std::vector<std::unique_ptr<Group3D>> nodes;
    Scene3DFrame frame;
};

double plainTexelLoopSeconds(int w, int h);

void BM_RiverFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int bpp = static_cast<int>(state.range(1));
    RiverScene scene(w, w * 4 / 3, bpp);
    std::uint64_t pixels = 0, faces = 0;
    // The frame time is also taken by hand, because the ratio at the end needs it in seconds
    // inside this function.
    std::chrono::steady_clock::duration elapsed{};
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        scene.painter.paint(1.0f / 30.0f, scene.frame);
        elapsed += std::chrono::steady_clock::now() - t0;
        // Statistics are read after the second clock reading, so they do not enter the hand-taken
        // time.
        pixels += scene.painter.statistics().pixels;
        faces += static_cast<std::uint64_t>(scene.painter.statistics().opaqueFaces +
                                            scene.painter.statistics().transparentFaces);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["pixels"] = static_cast<double>(pixels) / n;
    state.counters["faces"] = static_cast<double>(faces) / n;
    state.counters["ns/pixel"] = benchmark::Counter(
        static_cast<double>(pixels), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Frame time over the floor loop's time for the same frame size (both best-case-free:
    // the frame is the mean over the iterations, the floor its fastest run).
    const double frameSeconds =
        state.iterations() > 0 ? std::chrono::duration<double>(elapsed).count() / n : 0.0;
    // The floor is measured after the state loop, so its 300 runs do not count towards the
    // benchmark. It is a 16-bit loop even when the frame is drawn in 32 bits.
    state.counters["xFloor"] = frameSeconds / plainTexelLoopSeconds(w, w * 4 / 3);
}
BENCHMARK(BM_RiverFrame)->ArgNames({"w", "bpp"})->ArgsProduct({{240, 480}, {16, 32}});

// The practical floor: one 16-bit texel-fetched store per pixel of the frame.
void plainTexelLoop(Bitmap& target, const std::uint16_t* texels) {
    for (int y = 0; y < target.height; ++y) {
        std::uint16_t* row = target.row16(y);
        // A row moves v by half a texel (1 << 15), so two neighbouring rows read the same texture
        // row.
        std::uint32_t u = 0, v = static_cast<std::uint32_t>(y) << 15;
        // Invariant: u, v are the 16.16 texel coordinates of pixel x.
        for (int x = 0; x < target.width; ++x, u += 0xC000) {
            // The masks wrap both coordinates and require a 64 x 64 texture without gaps between
            // rows. At x = 100, y = 10, u is 75 and wraps to 11, v is 5, and the index is 11 + 5 *
            // 64 = 331.
            row[x] = texels[((u >> 16) & 63) + (((v >> 16) & 63) << 6)];
        }
    }
    benchmark::DoNotOptimize(target.pixels[0]);
    benchmark::ClobberMemory();
}

// Seconds of the floor loop for a w x h frame: the fastest of a few hundred runs.
double plainTexelLoopSeconds(int w, int h) {
    Target target(w, h, 16);
    PatternTexture texture(64, 16);
    // The pixels are read as one run of 16-bit texels, which is why the texture is created with
    // side 64 and depth 16.
    const auto* texels = reinterpret_cast<const std::uint16_t*>(texture.bitmap->pixels);
    double best = 1e9;
    for (int i = 0; i < 300; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        plainTexelLoop(*target.bitmap, texels);
        auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
    }
    return best;
}

void BM_PlainTexelLoop(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = w * 4 / 3;
    Target target(w, h, 16);
    PatternTexture texture(64, 16);
    const auto* texels = reinterpret_cast<const std::uint16_t*>(texture.bitmap->pixels);
    for (auto _ : state)
        plainTexelLoop(*target.bitmap, texels);
    // No pixel counter is needed here: the loop stores each pixel of the frame exactly once, so
    // iterations * w * h is the exact number.
    state.counters["ns/pixel"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * w * h,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainTexelLoop)->Arg(240)->Arg(480);

void BM_GridBuild(benchmark::State& state) {
    RiverScene scene(240, 320, 16);
    for (auto _ : state) {
        // The grid is local to the iteration, so its construction and destruction are timed along
        // with the build; the scene is made once, outside the timing.
        TriangleGrid grid;
        grid.build(*scene.nodes[0], L"track flow", nullptr, 64, 1, 64);
        benchmark::DoNotOptimize(grid.nx);
    }
}
BENCHMARK(BM_GridBuild)->Unit(benchmark::kMillisecond);

void BM_GroundQuery(benchmark::State& state) {
    RiverScene scene(240, 320, 16);
    TriangleGrid grid;
    grid.build(*scene.nodes[0], L"track flow", nullptr, 64, 1, 64);
    int i = 0;
    for (auto _ : state) {
        // Sections cycle through 20 to 319, well inside the 400 that exist, so successive queries
        // fall on different places.
        const int section = 20 + (i++ % 300);
        // The point lies 0.3 beside the centre line and 0.7 past the section's vertices. Height 0
        // is above the river everywhere in this range: the water is at -2.0 at section 20 and
        // lower further on.
        Vector3D p{6.0f * std::sin(static_cast<float>(section) * 0.05f) + 0.3f, 0.0f,
                   static_cast<float>(section) * RiverScene::SPACING + 0.7f};
        Vector3D n;
        benchmark::DoNotOptimize(grid.groundBelow(p, n));
    }
}
BENCHMARK(BM_GroundQuery);

} // namespace
} // namespace qn
