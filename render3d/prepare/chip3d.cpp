// render3d/prepare/chip3d.cpp - textured quads
#include "render3d/prepare/chip3d.h"

#include <algorithm>
#include <cstdlib>

namespace qn {

namespace {

// Builds a group holding one textured rectangle centred on the origin. The constructor fills a
// material, turns half the width and height into four corners through chipCorner, and joins them
// with two triangles. The group adopts material and mesh before normalise rescales the vertices.
struct ChipCorner {
    float x, y, z;
};

// Corner positions for half sizes (hx, hy) by orientation; anything but 0 and 1 faces z.
ChipCorner chipCorner(int orientation, int i, float hx, float hy) {
    static const int signs[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    float a = hx * static_cast<float>(signs[i][0]);
    float b = hy * static_cast<float>(signs[i][1]);
    if (orientation == 1)
        return {a, 0.0f, b};
    // Width runs along z here and height along y.
    if (orientation == 0)
        return {0.0f, b, a};
    return {a, b, 0.0f};
}

} // namespace

Chip3D::Chip3D(const Chip3DSettings& settings) {
    auto material = std::make_unique<Material3D>();
    material->name = L"chipMtl";
    material->texture = settings.texture;
    material->opacityMap = settings.alpha;
    useTextureKeyAsMask(*material);
    material->flat = true;
    material->twoSided = true;

    auto mesh = std::make_unique<Object3D>();
    mesh->name = L"chip";
    float hx = static_cast<float>(std::abs(settings.width)) * 0.5f;
    float hy = static_cast<float>(std::abs(settings.height)) * 0.5f;
    // u, v per corner (1 = 65536); mirroring swaps the u values.
    static const int uv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        ChipCorner c = chipCorner(settings.orientation, i, hx, hy);
        Vertex3D v;
        v.x = toFixed11Saturated(c.x);
        v.y = toFixed11Saturated(c.y);
        v.z = toFixed11Saturated(c.z);
        int u = settings.mirror ? 1 - uv[i][0] : uv[i][0];
        v.u = u * UV_ONE;
        v.v = uv[i][1] * UV_ONE;
        mesh->vertices.push_back(v);
    }
    // Both triangles share the diagonal 0-2 and wind the same way, so their face normals agree.
    mesh->addFace(0, 1, 2);
    mesh->addFace(2, 3, 0);
    mesh->material = adoptMaterial(std::move(material));
    adoptMesh(std::move(mesh));
    // Sides of 4 and 2 at scale 1 give radius 4; normalise then scales by 4 / (0.5 * 4) = 2, so
    // the quad ends up 8 by 4.
    normalise(static_cast<float>(std::max(settings.width, settings.height)) * settings.scale,
              nullptr, nullptr);
}

Chip3D::~Chip3D() = default;

} // namespace qn
