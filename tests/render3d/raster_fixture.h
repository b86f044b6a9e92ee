// tests/render3d/raster_fixture.h - render3d tests only
#pragma once

#include "render3d/model/object3d.h"
#include "render3d/model/texture_map.h"
#include "render3d/raster/triangle_rasterizer.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace qn::test {

// A small target (with spare columns right of the view to catch overruns), its depth buffer,
// light tables and one mesh whose vertices the tests place in screen space directly.
struct RasterFixture {
    // Rows are this many pixels wider than the width given to the rasterizer, so a span that runs
    // past the right edge shows up here and not at the start of the next row.
    static constexpr int SPARE = 4;

    RasterFixture(int w, int h, int bpp) : width(w), height(h), bitsPerPixel(bpp), depth(w, h) {
        bytesPerPixel = bpp == 16 ? 2 : 4;
        pixels.assign(static_cast<std::size_t>((w + SPARE) * h * bytesPerPixel), 0);
        RasterTarget t;
        t.base = pixels.data();
        t.width = w;
        t.height = h;
        t.xPitch = bytesPerPixel;
        t.yPitch = (w + SPARE) * bytesPerPixel;
        t.bitsPerPixel = bpp;
        rasterizer.setTarget(t, w, h);
        lights.bitsPerPixel = bpp;
        mesh.material = &material;
        material.detailLevel = 1;
        material.color = 0xFFFFFF;
        rasterizer.prepareFog(nullptr);
        begin();
    }

    // Many tests call this again after changing the material or the fog. The arguments are members
    // declared before the rasterizer, so they outlive it.
    void begin() { rasterizer.beginFrame(&lights, &depth, &extra); }

    // Appends a vertex at screen (x, y) with the given depth (world units) and texels.
    int vertex(int x, int y, int z = 10, float u = 0, float v = 0) {
        // Depth and texels are 16.16 fixed point: z = 10 is stored as 10 << 16 and u = 5.5 as
        // 360448. z must stay below 65536 to fit.
        Vertex3D p;
        p.sx = x;
        p.sy = y;
        p.depth = static_cast<std::uint32_t>(z) << 16;
        p.tu = static_cast<Fixed16>(u * 65536.0f);
        p.tv = static_cast<Fixed16>(v * 65536.0f);
        mesh.vertices.push_back(p);
        // Each call returns the index of its own vertex, so calls nested in triangle(...) stay
        // correct in whatever order they are evaluated.
        return static_cast<int>(mesh.vertices.size()) - 1;
    }
    void triangle(int a, int b, int c) {
        Face3D f;
        f.a = a;
        f.b = b;
        f.c = c;
        f.owner = &mesh;
        rasterizer.drawFace(f);
    }

    // x may run to width + SPARE - 1, which lets tests read the spare columns. memcpy avoids a
    // misaligned or aliased read of the byte buffer.
    std::uint32_t pixel(int x, int y) const {
        const std::uint8_t* p = pixels.data() + (y * (width + SPARE) + x) * bytesPerPixel;
        if (bytesPerPixel == 2) {
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    void fill(std::uint32_t value) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width + SPARE; ++x) {
                std::uint8_t* p = pixels.data() + (y * (width + SPARE) + x) * bytesPerPixel;
                if (bytesPerPixel == 2) {
                    auto v = static_cast<std::uint16_t>(value);
                    std::memcpy(p, &v, 2);
                } else {
                    std::memcpy(p, &value, 4);
                }
            }
    }
    // Spare columns count too, so zero after fill(value) means the whole buffer still holds value.
    // For a 16-bit target value must fit in 16 bits, since fill stores only the low half.
    int countNot(std::uint32_t value) const {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width + SPARE; ++x)
                n += pixel(x, y) != value ? 1 : 0;
        return n;
    }

    int width, height, bitsPerPixel, bytesPerPixel = 2;
    // The raster target keeps the address of this buffer and the mesh that of the material member,
    // so the buffer must not be resized nor the fixture moved.
    std::vector<std::uint8_t> pixels;
    DepthBuffer depth;
    LightTables lights;
    Material3D material;
    Object3D mesh;
    std::vector<Vertex3D*> extra;
    TriangleRasterizer rasterizer;
};

// A texture of w x h pixels in a given depth whose texel (x, y) is colour(x, y).
struct TestTexture {
    template <class F> TestTexture(int w, int h, int bpp, F colour) {
        bitmap = createBitmapOfDepth(w, h, bpp);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint32_t c = colour(x, y);
                if (bpp == 16)
                    bitmap->row16(y)[x] = static_cast<std::uint16_t>(c);
                else
                    bitmap->row32(y)[x] = c;
            }
        map = std::make_unique<BitmapTextureMap>(bitmap.get());
    }
    // Declared before the map, which is built on its raw pointer, so that the map is destroyed
    // first.
    std::unique_ptr<Bitmap> bitmap;
    std::unique_ptr<BitmapTextureMap> map;
};

} // namespace qn::test
