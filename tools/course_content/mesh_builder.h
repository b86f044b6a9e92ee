// tools/course_content/mesh_builder.h - tools-internal (course_content)
#pragma once

#include "tools/writers/max3ds_writer.h"

#include <cmath>
#include <cstdint>

namespace qn::course {

using writers::ModelFace;
using writers::ModelMesh;
using writers::ModelPoint;
using writers::ModelUv;

inline ModelPoint operator+(ModelPoint a, ModelPoint b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline ModelPoint operator-(ModelPoint a, ModelPoint b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline ModelPoint operator*(ModelPoint a, float k) {
    return {a.x * k, a.y * k, a.z * k};
}
inline float dot(ModelPoint a, ModelPoint b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline ModelPoint cross(ModelPoint a, ModelPoint b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline ModelPoint normalised(ModelPoint a) {
    const float l = std::sqrt(dot(a, a));
    return l > 0 ? a * (1.0f / l) : a;
}

// Appends closed solids to a mesh. Every face is wound the way the game expects, which the
// builder works out from a point inside the solid: (b - a) x (c - a) must point inward.
class MeshBuilder {
public:
    explicit MeshBuilder(ModelMesh& mesh) : mesh_(mesh) {}

    uint16_t vertex(ModelPoint p, ModelUv uv) {
        mesh_.vertices.push_back(p);
        mesh_.uvs.push_back(uv);
        return static_cast<uint16_t>(mesh_.vertices.size() - 1);
    }
    // A triangle wound so that its normal points towards `inside`.
    void triangle(uint16_t a, uint16_t b, uint16_t c, ModelPoint inside) {
        const ModelPoint& pa = mesh_.vertices[a];
        const ModelPoint n = cross(mesh_.vertices[b] - pa, mesh_.vertices[c] - pa);
        const ModelPoint centre = (pa + mesh_.vertices[b] + mesh_.vertices[c]) * (1.0f / 3);
        if (dot(n, inside - centre) >= 0)
            mesh_.faces.push_back({a, b, c});
        else
            mesh_.faces.push_back({a, c, b});
    }
    void quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d, ModelPoint inside) {
        triangle(a, b, c, inside);
        triangle(a, c, d, inside);
    }

    // An ellipsoid with radii r about `centre`, `rings` x `segments` facets, its texture
    // coordinates all at `uv` (one colour swatch of a paint picture).
    void ellipsoid(ModelPoint centre, ModelPoint r, int rings, int segments, ModelUv uv);
    // A tapered round rod from a to b (radii ra, rb), capped at both ends.
    void rod(ModelPoint a, ModelPoint b, float ra, float rb, int segments, ModelUv uv);
    // A box given by its centre, half sizes along three orthogonal unit axes.
    void box(ModelPoint centre, ModelPoint ax, ModelPoint ay, ModelPoint az, ModelPoint half,
             ModelUv uv);

private:
    ModelMesh& mesh_;
};

} // namespace qn::course
