// render3d/prepare/mesh_preparation.cpp - normals and bounds of a mesh
#include "render3d/prepare/mesh_preparation.h"

#include "render3d/math/scalar.h"
#include "render3d/model/group3d.h"

#include <algorithm>
#include <cmath>

namespace qn {

// Derives face normals, smoothed vertex normals and bounds from a mesh's raw vertices and faces.
// The order in prepareMesh matters: the material comes first because its flags decide whether
// vertex normals are needed, and face normals come before the vertex normals that sum them.
// Group3D::prepare runs this over the model's meshes and those of its detail levels, and the
// prepared flag on each mesh stops repeated work.
bool meshBounds(const Object3D& mesh, Fixed11 min[3], Fixed11 max[3]) {
    if (mesh.vertices.empty())
        return false;
    const Vertex3D& f = mesh.vertices.front();
    // Starting from a real vertex keeps the origin out of the box: x values from 5 to 9 give 5 and
    // 9, not 0 and 9.
    min[0] = max[0] = f.x;
    min[1] = max[1] = f.y;
    min[2] = max[2] = f.z;
    for (const Vertex3D& v : mesh.vertices) {
        min[0] = std::min(min[0], v.x);
        max[0] = std::max(max[0], v.x);
        min[1] = std::min(min[1], v.y);
        max[1] = std::max(max[1], v.y);
        min[2] = std::min(min[2], v.z);
        max[2] = std::max(max[2], v.z);
    }
    return true;
}

namespace {

// True when the face's three corners are vertices of the mesh; other faces are never drawn,
// and their corners must not be read either.
bool namesOwnVertices(const Object3D& mesh, const Face3D& face) {
    const auto count = static_cast<std::int64_t>(mesh.vertices.size());
    for (std::int32_t i : {face.a, face.b, face.c}) {
        if (i < 0 || i >= count) {
            return false;
        }
    }
    return true;
}

// Unit normal of the triangle, normalise((b - a) x (c - b)), in the engine unit.
void computeFaceNormal(const Object3D& mesh, Face3D& face) {
    if (!namesOwnVertices(mesh, face)) {
        face.nx = face.ny = face.nz = 0;
        return;
    }
    const Vertex3D& a = mesh.vertices[static_cast<std::size_t>(face.a)];
    const Vertex3D& b = mesh.vertices[static_cast<std::size_t>(face.b)];
    const Vertex3D& c = mesh.vertices[static_cast<std::size_t>(face.c)];
    Vector3D pa{fromFixed11(a.x), fromFixed11(a.y), fromFixed11(a.z)};
    Vector3D pb{fromFixed11(b.x), fromFixed11(b.y), fromFixed11(b.z)};
    Vector3D pc{fromFixed11(c.x), fromFixed11(c.y), fromFixed11(c.z)};
    Vector3D n = triangleNormal(pa, pb, pc);
    face.nx = toFixed11Saturated(n.x);
    face.ny = toFixed11Saturated(n.y);
    face.nz = toFixed11Saturated(n.z);
}

// Sums the face normals into the vertices and scales each sum to unit length in integers.
void computeVertexNormals(Object3D& mesh) {
    for (Vertex3D& v : mesh.vertices)
        v.nx = v.ny = v.nz = 0;
    for (const Face3D& f : mesh.faces) {
        if (!namesOwnVertices(mesh, f)) {
            continue;
        }
        for (std::int32_t i : {f.a, f.b, f.c}) {
            Vertex3D& v = mesh.vertices[static_cast<std::size_t>(i)];
            v.nx += f.nx;
            v.ny += f.ny;
            v.nz += f.nz;
        }
    }
    for (Vertex3D& v : mesh.vertices) {
        // Sums of unit normals stay far below 2^16 per component for any real mesh; the
        // square is taken in 64 bits and saturated so that isqrt sees a 32-bit value.
        std::int64_t sq = static_cast<std::int64_t>(v.nx) * v.nx +
                          static_cast<std::int64_t>(v.ny) * v.ny +
                          static_cast<std::int64_t>(v.nz) * v.nz;
        auto len = static_cast<std::int64_t>(
            isqrt(static_cast<std::uint32_t>(std::min<std::int64_t>(sq, 0xFFFFFFFFll))));
        if (len == 0)
            continue;
        v.nx = static_cast<Fixed11>((static_cast<std::int64_t>(v.nx) << 11) / len);
        v.ny = static_cast<Fixed11>((static_cast<std::int64_t>(v.ny) << 11) / len);
        v.nz = static_cast<Fixed11>((static_cast<std::int64_t>(v.nz) << 11) / len);
    }
}

} // namespace

void prepareMesh(Object3D& mesh, bool computeBounds) {
    if (mesh.prepared)
        return;
    if (mesh.material == nullptr) {
        mesh.defaultMaterial = std::make_unique<Material3D>();
        mesh.material = mesh.defaultMaterial.get();
    }
    for (auto it = mesh.faces.rbegin(); it != mesh.faces.rend(); ++it)
        computeFaceNormal(mesh, *it);
    if (mesh.material->detailLevel != DETAIL_UNLIT && !mesh.material->flat)
        computeVertexNormals(mesh);
    Fixed11 lo[3], hi[3];
    if (computeBounds && meshBounds(mesh, lo, hi)) {
        Vector3D mn{fromFixed11(lo[0]), fromFixed11(lo[1]), fromFixed11(lo[2])};
        Vector3D mx{fromFixed11(hi[0]), fromFixed11(hi[1]), fromFixed11(hi[2])};
        mesh.size = Vector3D{mx.x - mn.x, mx.y - mn.y, mx.z - mn.z};
        mesh.radius = 0.5f * std::max({mesh.size.x, mesh.size.y, mesh.size.z});
        mesh.centre = Vector3D{(mn.x + mx.x) * 0.5f, (mn.y + mx.y) * 0.5f, (mn.z + mx.z) * 0.5f};
    }
    mesh.prepared = true;
}

void Group3D::prepare(bool computeBounds) {
    for (Object3D* mesh : meshes)
        prepareMesh(*mesh, computeBounds);
    // The level set may be shared with other copies, in which case its meshes may already be
    // prepared.
    if (levels_ != nullptr)
        for (auto& level : levels_->levels)
            for (auto& mesh : level)
                prepareMesh(*mesh, computeBounds);
}

} // namespace qn
