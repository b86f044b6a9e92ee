// render3d/render/scene3d_painter.cpp - the per-frame pipeline of a 3D scene
#include "render3d/render/scene3d_painter.h"

#include "render3d/model/texture_map.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace qn {

namespace {

// Working state of one frame, shared by all painters (they paint one after another).
// Storage with stable addresses that keeps its blocks when emptied, so that a frame reuses
// what earlier frames needed instead of allocating again.
template <class T> class StablePool {
public:
    // A new element, copied from `from`.
    T& add(const T& from) {
        const std::size_t block = used_ / BLOCK;
        if (block == blocks_.size())
            blocks_.push_back(std::make_unique<T[]>(BLOCK));
        T& slot = blocks_[block][used_ % BLOCK];
        slot = from;
        ++used_;
        return slot;
    }
    void clear() { used_ = 0; }

private:
    static constexpr std::size_t BLOCK = 256;
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t used_ = 0;
};

struct FrameScratch {
    std::vector<Face3D*> opaque;
    std::vector<Face3D*> transparent;
    std::vector<Vertex3D*> extra;      // the frame's extra vertices, by index
    StablePool<Vertex3D> extraPool;    // their storage
    StablePool<Face3D> temporaryFaces; // faces made by near-plane clipping

    // Per node / mesh.
    Fixed11 nearZ = 0, farZ = 0;
    Fixed14 rotation[9] = {};    // model to camera, 14 fractional bits
    Fixed11 translation[3] = {}; // model to camera
    Fixed11 lighting[9] = {};    // model to world rotation for normals
    bool vertexLighting = false;
    Fixed16 offsetU = 0, offsetV = 0;
    int widthShift = 0, heightShift = 0;
    const Material3D* material = nullptr;
    int viewWidth = 0, viewHeight = 0;
    int halfWidth = 0, halfHeight = 0;
    std::int64_t focal = 0;
    int tangentTerm = 0;

    // Clearing a vector keeps its capacity, so this space is reused from frame to frame.
    FrameScratch() {
        opaque.reserve(1024);
        transparent.reserve(1024);
        extra.reserve(256);
    }
};

// One static instance serves every painter, so two paint calls must not overlap, and each has to
// leave the lists empty for the next.
FrameScratch& scratch() {
    static FrameScratch s;
    return s;
}

std::int32_t clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

bool sphereRejects(const FrameScratch& f, const Vector3D& c, float r) {
    const std::int64_t R = toFixed11Saturated64(r);
    const std::int64_t Z = toFixed11Saturated64(c.z);
    if (Z > f.farZ + R || Z < f.nearZ - R)
        return true;
    const std::int64_t k = static_cast<std::int64_t>(f.tangentTerm) * (std::llabs(Z + R) >> 10);
    return std::llabs(toFixed11Saturated64(c.x)) - R > k ||
           std::llabs(toFixed11Saturated64(c.y)) - R > k;
}

// Screen position and clip code of a vertex whose camera-space position is set.
void projectVertex(const FrameScratch& f, Vertex3D& v, std::uint8_t code) {
    // Must be positive: transformVertex returns early for anything nearer than nearZ, and
    // edgePoint places its point exactly on nearZ, which is at least 1.
    const std::int64_t cz = v.cz;
    v.sx = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(f.halfWidth + (v.cx * f.focal) / cz, -4096, 4095));
    // Screen y runs downward while camera y runs upward, hence the subtraction. The clamp bounds
    // the coordinates the rasteriser receives from far off-screen vertices.
    v.sy = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(f.halfHeight - (v.cy * f.focal) / cz, -4096, 4095));
    if (v.sx < 0)
        code |= CLIP_LEFT;
    if (v.sx > f.viewWidth)
        code |= CLIP_RIGHT;
    if (v.sy < 0)
        code |= CLIP_TOP;
    if (v.sy > f.viewHeight)
        code |= CLIP_BOTTOM;
    if (v.cz > f.farZ)
        code |= CLIP_FAR;
    if (v.cz < f.nearZ)
        code |= CLIP_NEAR;
    // The caller's starting bits survive, which is how edgePoint passes CLIP_CLIPPED through.
    v.clipCode = code;
}

// Model to camera in integers: coordinates with 6 fractional bits times the 14-bit rotation.
void transformVertex(const FrameScratch& f, Vertex3D& v) {
    // Marks the shading as stale; testFace computes it later, only for vertices of faces that
    // survive its tests.
    v.depth = DEPTH_NOT_COMPUTED;
    // Drops 5 of the 11 fractional bits. The product with a 14-bit entry then has 20, and >> 9
    // returns to 11: 1.0 is 2048 >> 5 = 64, times 16384, >> 9 = 2048.
    const std::int64_t x = v.x >> 5, y = v.y >> 5, z = v.z >> 5;
    const Fixed14* r = f.rotation;
    v.cx = clamp32(((x * r[0] + y * r[1] + z * r[2]) >> 9) + f.translation[0]);
    v.cy = clamp32(((x * r[3] + y * r[4] + z * r[5]) >> 9) + f.translation[1]);
    v.cz = clamp32(((x * r[6] + y * r[7] + z * r[8]) >> 9) + f.translation[2]);
    // No screen position is computed here, as the divisor could be zero or negative. The camera
    // position is already set, which the back-face test and edgePoint rely on.
    if (v.cz < f.nearZ) {
        v.nearFlag = 1;
        v.clipCode = CLIP_NEAR;
        return;
    }
    v.nearFlag = 0;
    projectVertex(f, v, 0);
}

// Row `row` of a fixed-point 3 x 3 rotation applied to (x, y, z), shifted right by `shift`: the
// normals are rotated this way for the light tables and the back-face test. 64 bits, because
// an 11-bit normal times a 14-bit rotation entry can pass 32 bits in the sum.
std::int64_t rotatedRow(const std::int32_t* m, int row, std::int32_t x, std::int32_t y,
                        std::int32_t z, int shift) {
    return (static_cast<std::int64_t>(x) * m[row * 3] +
            static_cast<std::int64_t>(y) * m[row * 3 + 1] +
            static_cast<std::int64_t>(z) * m[row * 3 + 2]) >>
           shift;
}

// Depth, light-table coordinates and texel coordinates of a vertex.
void shadeVertex(const FrameScratch& f, Vertex3D& v) {
    // Moves from 11 to 16 fractional bits, so the upper half holds whole units: z = 10 is 20480 <<
    // 5 = 655360, and >> 16 gives 10. Points behind the eye become 0.
    v.depth = static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(static_cast<std::int64_t>(v.cz) << 5, 0, 0x7FFFFFFF));
    if (f.vertexLighting) {
        const std::int64_t s = rotatedRow(f.lighting, 0, v.nx, v.ny, v.nz, 11);
        const std::int64_t t = rotatedRow(f.lighting, 1, v.nx, v.ny, v.nz, 11);
        // Maps a normal component from -1..1 to 0..254: -2048 gives 0, 0 gives 127 and 2048 gives
        // 254. The clamp catches normals that scaling has made longer than 1.
        v.ls = static_cast<std::int32_t>(std::clamp<std::int64_t>(((s * 127) >> 11) + 127, 0, 254));
        v.lt = static_cast<std::int32_t>(std::clamp<std::int64_t>(((t * 127) >> 11) + 127, 0, 254));
    }
    // 16.16 texels; the shifts wrap like the texture does.
    v.tu = static_cast<Fixed16>(static_cast<std::uint32_t>(v.u + f.offsetU) << f.widthShift);
    // The shift multiplies by the texture size: a coordinate of 0x8000 with a shift of 8 becomes
    // 0x800000, which is texel 128 in 16.16.
    v.tv = static_cast<Fixed16>(static_cast<std::uint32_t>(v.v + f.offsetV) << f.heightShift);
}

// Negative indices name extra vertices: -1 is slot 0 and -3 is slot 2. The caller must pass an
// index that exists, since nothing is checked here.
Vertex3D& vertexOf(Object3D& mesh, FrameScratch& f, std::int32_t i) {
    if (i >= 0)
        return mesh.vertices[static_cast<std::size_t>(i)];
    return *f.extra[static_cast<std::size_t>(-1 - static_cast<std::int64_t>(i))];
}

// The point where edge P (not nearer than the near plane) - Q (nearer) crosses it; returns
// its index in the extra-vertex list, or 0 when the edge is nearly parallel to the plane.
std::int32_t edgePoint(FrameScratch& f, const Vertex3D& p, const Vertex3D& q) {
    const std::int64_t d = static_cast<std::int64_t>(q.cz) - p.cz;
    if (d == 0 || std::llabs(d) < 128)
        return 0;
    const std::int64_t k = ((static_cast<std::int64_t>(f.nearZ) - p.cz) * 32) / d;
    auto lerp = [k](std::int32_t a, std::int32_t b) {
        return clamp32(a + (((static_cast<std::int64_t>(b) - a) * k) >> 5));
    };
    Vertex3D& x = f.extraPool.add(Vertex3D{});
    x.cx = lerp(p.cx, q.cx);
    x.cy = lerp(p.cy, q.cy);
    x.cz = f.nearZ;
    x.u = lerp(p.u, q.u);
    x.v = lerp(p.v, q.v);
    if (f.vertexLighting) {
        x.nx = lerp(p.nx, q.nx);
        x.ny = lerp(p.ny, q.ny);
        x.nz = lerp(p.nz, q.nz);
    }
    projectVertex(f, x, CLIP_CLIPPED);
    shadeVertex(f, x);
    f.extra.push_back(&x);
    return -static_cast<std::int32_t>(f.extra.size());
}

// Clips a face with one or two vertices nearer than the near plane into temporary faces.
void clipFace(FrameScratch& f, Object3D& mesh, const Face3D& face, int flags,
              std::vector<Face3D*>& list) {
    const std::int32_t a = face.a, b = face.b, c = face.c;
    // (P, Q) of X1 and X2 and the new faces, by the near-plane flags (bits a, b, c).
    struct Case {
        std::int32_t p1, q1, p2, q2;
        int faces; // 2: (X1, s, t), (X2, X1, t); 1: (s, X2, X1)
        std::int32_t s, t;
    };
    Case k{};
    switch (flags) {
    case 1:
        k = {b, a, c, a, 2, b, c};
        break;
    case 2:
        k = {c, b, a, b, 2, c, a};
        break;
    case 4:
        k = {a, c, b, c, 2, a, b};
        break;
    case 3:
        k = {c, b, c, a, 1, c, 0};
        break;
    case 5:
        k = {b, a, b, c, 1, b, 0};
        break;
    case 6:
        k = {a, c, a, b, 1, a, 0};
        break;
    default:
        return;
    }
    const std::int32_t x1 = edgePoint(f, vertexOf(mesh, f, k.p1), vertexOf(mesh, f, k.q1));
    if (x1 == 0)
        return;
    const std::int32_t x2 = edgePoint(f, vertexOf(mesh, f, k.p2), vertexOf(mesh, f, k.q2));
    if (x2 == 0)
        return;
    auto emit = [&](std::int32_t i, std::int32_t j, std::int32_t l) {
        Face3D& t = f.temporaryFaces.add(face);
        t.a = i;
        t.b = j;
        t.c = l;
        t.temporary = 1;
        list.push_back(&t);
    };
    if (k.faces == 2) {
        emit(x1, k.s, k.t);
        emit(x2, x1, k.t);
    } else {
        emit(k.s, x2, x1);
    }
}

// Returns -1 to reject, 0 to accept, or the near-plane flags of a, b, c.
int testFace(FrameScratch& f, Object3D& mesh, Face3D& face) {
    const auto n = static_cast<std::int64_t>(mesh.vertices.size());
    if (face.a < 0 || face.b < 0 || face.c < 0 || face.a >= n || face.b >= n || face.c >= n)
        return -1; // a face naming vertices the mesh does not have is never drawn
    Vertex3D& a = mesh.vertices[static_cast<std::size_t>(face.a)];
    Vertex3D& b = mesh.vertices[static_cast<std::size_t>(face.b)];
    Vertex3D& c = mesh.vertices[static_cast<std::size_t>(face.c)];
    if ((a.clipCode & b.clipCode & c.clipCode) != 0)
        return -1;
    if (mesh.windowEnabled && ((a.clipCode | b.clipCode | c.clipCode) & CLIP_WINDOW) != 0)
        return -1;
    const Material3D& m = *f.material;
    if (!m.twoSided) {
        // The normal in camera space with 9 fractional bits.
        const std::int64_t nx = rotatedRow(f.rotation, 0, face.nx, face.ny, face.nz, 16);
        const std::int64_t ny = rotatedRow(f.rotation, 1, face.nx, face.ny, face.nz, 16);
        const std::int64_t nz = rotatedRow(f.rotation, 2, face.nx, face.ny, face.nz, 16);
        if (!(nx * a.cx + ny * a.cy + nz * a.cz > 0))
            return -1;
    }
    if (m.detailLevel != DETAIL_UNLIT && m.flat) {
        face.ls =
            static_cast<std::int32_t>(rotatedRow(f.lighting, 0, face.nx, face.ny, face.nz, 11));
        face.lt =
            static_cast<std::int32_t>(rotatedRow(f.lighting, 1, face.nx, face.ny, face.nz, 11));
    }
    for (Vertex3D* v : {&a, &b, &c})
        if (v->depth == DEPTH_NOT_COMPUTED)
            shadeVertex(f, *v);
    face.depthKey = static_cast<std::int64_t>(a.depth) + b.depth + c.depth;
    return (a.nearFlag ? 1 : 0) | (b.nearFlag ? 2 : 0) | (c.nearFlag ? 4 : 0);
}

// Which vertices a mesh's vertex window leaves out get CLIP_WINDOW; the others are
// transformed. Returns the number transformed.
int transformMesh(FrameScratch& f, Object3D& mesh) {
    const auto n = static_cast<std::int32_t>(mesh.vertices.size());
    int count = 0;
    auto inside = [&](std::int32_t i) {
        if (!mesh.windowEnabled)
            return true;
        const std::int32_t s = mesh.windowStart, e = mesh.windowEnd;
        if (s < 0)
            return false; // a window that was never placed shows nothing
        // The end is exclusive: 2 to 5 shows vertices 2, 3 and 4, and equal ends show none.
        if (e >= s)
            return i >= s && i < e;
        // With 10 vertices, start 8 and end 3, this hides 3 to 7 and shows 8, 9, 0, 1 and 2.
        return !(i >= e && i < s); // wraps around the end of the list
    };
    for (std::int32_t i = 0; i < n; ++i) {
        Vertex3D& v = mesh.vertices[static_cast<std::size_t>(i)];
        if (!inside(i)) {
            v.clipCode = CLIP_WINDOW;
            v.depth = DEPTH_NOT_COMPUTED;
            continue;
        }
        v.clipCode = 0;
        transformVertex(f, v);
        ++count;
    }
    return count;
}

void toFixedRotation(const Matrix3D& m, float scale, std::int32_t out[9]) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[r * 3 + c] = truncateSaturated(static_cast<double>(m.m[r * 4 + c]) * scale);
}

// The node's textures (and opacity maps) step their animation once per painter frame.
void animateTextures(Group3D& node, float seconds, int frameCounter) {
    for (auto it = node.materials.rbegin(); it != node.materials.rend(); ++it) {
        if ((*it)->texture != nullptr)
            (*it)->texture->animateOnce(seconds, frameCounter);
        if ((*it)->opacityMap != nullptr && (*it)->opacityMap != (*it)->texture)
            (*it)->opacityMap->animateOnce(seconds, frameCounter);
    }
}

// The node's own clip distances where it has them, else the scene's.
void setClipDistances(FrameScratch& f, const Group3D& node, const Scene3DFrame& frame) {
    const float nearDistance = node.nearClip > 0.0f ? node.nearClip : frame.nearClip;
    const float farDistance = node.farClip > 0.0f ? node.farClip : frame.farClip;
    // The near plane stays in front of the eye so that the projection never divides by 0.
    f.nearZ = std::max<Fixed11>(1, toFixed11Saturated(nearDistance));
    f.farZ = toFixed11Saturated(farDistance);
}

// Turns the node toward the camera as its billboard policy says: W (model to world) and MV
// (model to camera) are per-frame copies, the node's matrix is not changed.
void applyBillboard(const Group3D& node, const Matrix3D& V, Matrix3D& W, Matrix3D& MV) {
    if (node.billboard == BILLBOARD_TURN_ABOUT_Y) {
        Vector3D zAxis = MV.rotateDirection(Vector3D{0.0f, 0.0f, 1.0f});
        const Vector3D up{0.0f, 1.0f, 0.0f};
        Vector3D s = normalizedCross(up, zAxis);
        Vector3D fw = normalizedCross(s, up);
        Matrix3D R;
        const float rows[3][3] = {{s.x, s.y, s.z}, {0.0f, 1.0f, 0.0f}, {fw.x, fw.y, fw.z}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                R.m[r * 4 + c] = rows[r][c];
        W = W * R;
        MV = V * W;
    } else if (node.billboard == BILLBOARD_CAMERA_SPACE) {
        MV.resetRotation();
    }
}

// The meshes drawn at camera depth z: the node's own, or those of the detail level the depth
// picks (gathered into `levelMeshes`).
const std::vector<Object3D*>& meshesAt(const Group3D& node, float z,
                                       std::vector<Object3D*>& levelMeshes) {
    const DetailLevelSet* levels = node.detailLevels();
    if (levels == nullptr)
        return node.meshes;
    const int k = detailLevelFor(*levels, z);
    if (k < 0)
        return node.meshes;
    for (const auto& mesh : levels->levels[static_cast<std::size_t>(k)])
        levelMeshes.push_back(mesh.get());
    return levelMeshes;
}

// The fixed-point transforms and the material state of one mesh.
void loadMeshState(FrameScratch& f, const Matrix3D& MVm, const Matrix3D& Wm, const Material3D& m) {
    toFixedRotation(MVm, 16384.0f, f.rotation);
    const Vector3D t = MVm.translation();
    f.translation[0] = toFixed11Saturated(t.x);
    f.translation[1] = toFixed11Saturated(t.y);
    f.translation[2] = toFixed11Saturated(t.z);
    toFixedRotation(Wm, FIXED_ONE_FLOAT, f.lighting);

    f.material = &m;
    f.vertexLighting = m.detailLevel != DETAIL_UNLIT && !m.flat;
    f.offsetU = m.offsetU;
    f.offsetV = m.offsetV;
    const TextureMap* sizer = m.texture != nullptr ? m.texture : m.opacityMap;
    if (sizer != nullptr) {
        TexelImage image = sizer->texels();
        f.widthShift = std::clamp(image.widthShift, 0, 16);
        f.heightShift = std::clamp(image.heightShift, 0, 16);
    } else {
        f.widthShift = f.heightShift = 0;
    }
}

// Transforms one mesh and puts the faces that survive the face test (clipped at the near
// plane where they cross it) into the opaque or the transparent list.
void collectMesh(FrameScratch& f, Scene3DStatistics& stats, const Matrix3D& MV, const Matrix3D& W,
                 int cullingPolicy, Object3D& mesh) {
    const Matrix3D MVm = MV * mesh.matrix;
    const Matrix3D Wm = W * mesh.matrix;
    const Material3D& m = *mesh.material;
    loadMeshState(f, MVm, Wm, m);
    if (cullingPolicy == CULL_PER_MESH &&
        sphereRejects(f, MVm.transformPoint(mesh.centre), mesh.radius))
        return;
    ++stats.meshes;
    stats.vertices += transformMesh(f, mesh);

    const bool opaque = m.transparency == 0 &&
                        (m.opacityMap == nullptr || m.opacityMode == OPACITY_TRANSPARENT_COLOR);
    std::vector<Face3D*>& list = opaque ? f.opaque : f.transparent;
    for (auto it = mesh.faces.rbegin(); it != mesh.faces.rend(); ++it) {
        const int result = testFace(f, mesh, *it);
        if (result < 0)
            continue;
        if (result == 0)
            list.push_back(&*it);
        else
            clipFace(f, mesh, *it, result, list);
    }
}

// One visible node: its placement, its culling and the faces of its meshes.
void collectNode(FrameScratch& f, Scene3DStatistics& stats, const Scene3DFrame& frame,
                 Group3D& node) {
    setClipDistances(f, node, frame);
    const Matrix3D& V = frame.camera.view;
    Matrix3D W = node.matrix;
    Matrix3D MV = V * W;
    applyBillboard(node, V, W, MV);
    const Vector3D o = MV.translation();
    if (node.cullingPolicy == CULL_PER_MODEL && sphereRejects(f, o, node.radius))
        return;
    ++stats.nodes;

    std::vector<Object3D*> levelMeshes;
    for (Object3D* mesh : meshesAt(node, o.z, levelMeshes)) {
        if (!mesh->visible || mesh->material == nullptr)
            continue;
        collectMesh(f, stats, MV, W, node.cullingPolicy, *mesh);
    }
}

// The camera's projection for this frame.
void loadView(FrameScratch& f, const Scene3DFrame& frame) {
    const CameraView3D& camera = frame.camera;
    f.viewWidth = frame.viewWidth;
    f.viewHeight = frame.viewHeight;
    f.halfWidth = camera.halfWidth;
    f.halfHeight = camera.halfHeight;
    f.focal = camera.focalLength;
    f.tangentTerm = camera.tangentTerm;
}

// Opaque faces last to first, then the transparent ones (farthest first when sorted); the
// frame's lists are emptied for the next frame.
void drawCollected(FrameScratch& f, TriangleRasterizer& rasterizer, bool sortTransparent) {
    for (auto it = f.opaque.rbegin(); it != f.opaque.rend(); ++it)
        rasterizer.drawFace(**it);
    if (sortTransparent)
        std::stable_sort(
            f.transparent.begin(), f.transparent.end(),
            [](const Face3D* a, const Face3D* b) { return a->depthKey > b->depthKey; });
    for (Face3D* face : f.transparent)
        rasterizer.drawFace(*face);

    f.opaque.clear();
    f.transparent.clear();
    f.temporaryFaces.clear();
    f.extra.clear();
    f.extraPool.clear();
}

} // namespace

Scene3DPainter::Scene3DPainter(int sceneWidth, int sceneHeight)
    : depth_(std::max(sceneWidth, 8), std::max(sceneHeight, 8)) {}

Scene3DPainter::~Scene3DPainter() = default;

// Has to run before paint, which draws nothing until prepared_ is set. Null models are skipped.
void Scene3DPainter::prepare(const std::vector<Group3D*>& models, bool computeBounds,
                             const std::vector<Light3D>& lights, std::uint32_t ambient,
                             const Fog3D* fog, int bitsPerPixel) {
    for (auto it = models.rbegin(); it != models.rend(); ++it)
        if (*it != nullptr)
            (*it)->prepare(computeBounds);
    lights_.build(lights, ambient, bitsPerPixel);
    hasFog_ = fog != nullptr;
    // The fog is copied and the rasteriser is given the member, so it does not depend on the
    // caller's object staying alive.
    if (fog != nullptr)
        fog_ = *fog;
    rasterizer_.prepareFog(hasFog_ ? &fog_ : nullptr);
    prepared_ = true;
}

// Whole units of depth at a pixel, or -1 outside the buffer. viewWidth serves as the row stride,
// so it must equal the clip width the frame was drawn with.
int Scene3DPainter::depthAt(int x, int y, int viewWidth) const {
    if (x < 0 || y < 0 || viewWidth <= 0 || x >= viewWidth)
        return -1;
    std::size_t i = static_cast<std::size_t>(y) * viewWidth + x;
    if (i >= depth_.entryCount())
        return -1;
    return static_cast<int>(depth_.data()[i] >> 16);
}

void Scene3DPainter::paint(float seconds, const Scene3DFrame& frame) {
    if (seconds > 0.0f)
        ++frameCounter_;
    if (frame.provider != nullptr)
        depth_.copyFrom(*frame.provider);
    else
        depth_.clear();
    if (!prepared_ || frame.camera.width <= 0 || frame.camera.height <= 0)
        return;

    FrameScratch& f = scratch();
    rasterizer_.setTarget(frame.target, frame.viewWidth, frame.viewHeight);
    rasterizer_.beginFrame(&lights_, &depth_, &f.extra);
    loadView(f, frame);
    stats_ = Scene3DStatistics{};
    for (Group3D* node : frame.nodes) {
        if (node == nullptr)
            continue;
        animateTextures(*node, seconds, frameCounter_);
        collectNode(f, stats_, frame, *node);
    }

    stats_.extraVertices = static_cast<int>(f.extra.size());
    stats_.opaqueFaces = static_cast<int>(f.opaque.size());
    stats_.transparentFaces = static_cast<int>(f.transparent.size());
    drawCollected(f, rasterizer_, sortTransparent_);
    stats_.pixels = rasterizer_.pixelsWritten();
}

} // namespace qn
