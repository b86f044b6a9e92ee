// render3d/raster/triangle_rasterizer.cpp - face set-up, row filling and the pixel paths
#include "render3d/raster/triangle_rasterizer.h"

#include "render3d/model/object3d.h"
#include "render3d/model/texture_map.h"
#include "render3d/raster/pixel_channels.h"
#include "render3d/raster/span_fill.h"

#include <algorithm>
#include <cstdlib>

namespace qn {

namespace {

// One in the 16.16 coordinates of screen x and of the interpolants.
constexpr std::int64_t FIXED16_ONE = std::int64_t{1} << 16;
// Flat faces look their light up from their normal in engine units: this many table cells per
// unit either side of the entry of the normal (0, 0, 1), the table's centre.
constexpr int FLAT_LIGHT_CELLS = LIGHT_TABLE_SIDE / 2 - 1;
constexpr int LIGHT_TABLE_CENTRE = (LIGHT_TABLE_SIDE / 2) * LIGHT_TABLE_SIDE + LIGHT_TABLE_SIDE / 2;
static_assert(FLAT_LIGHT_CELLS == 31 && LIGHT_TABLE_CENTRE == 2080);

// Shift of a row of `rowPixels` when it is a power of two at least `width`; -1 otherwise.
int rowShiftFor(const TexelImage& t) {
    // Texel coordinates are 16.16, so neither side may exceed 65536 texels.
    if (t.pixels == nullptr || t.width <= 0 || t.height <= 0 || t.rowPixels < t.width ||
        t.rowPixels > 65536 || t.height > 65536)
        return -1;
    int shift = floorLog2(t.rowPixels);
    return (1 << shift) == t.rowPixels ? shift : -1;
}

std::uint32_t nativeColor(std::uint32_t color, int bpp) {
    return bpp == 16 ? toRgb565(color) : (color & 0xFFFFFFu);
}

// The per-face state block shared by both fillers (single thread): the loaded material, the
// frame's fog and light tables, and the span functions chosen for them. It is rebuilt whenever
// the face's material, the rasteriser or its frame changes, so a face only adds its own colours.
SpanContext spans_;
SpanFunctions spanFunctions_;
const void* materialLoadedBy = nullptr; // the rasteriser whose material spans_ holds

// a / b truncated toward zero (b != 0), with a 32-bit division whenever both fit: 64-bit
// divisions cost several times more and the face set-up does a dozen of them.
std::int64_t quotient(std::int64_t a, std::int64_t b) {
    if (b == -1)
        return -a;
    if (a >= INT32_MIN && a <= INT32_MAX && b >= INT32_MIN && b <= INT32_MAX)
        return static_cast<std::int32_t>(a) / static_cast<std::int32_t>(b);
    return a / b;
}

// Signed 64-bit value to the wrapping 32-bit interpolant form.
std::uint32_t wrap32(std::int64_t v) {
    return static_cast<std::uint32_t>(v);
}

} // namespace

void TriangleRasterizer::setTarget(const RasterTarget& target, int viewWidth, int viewHeight) {
    target_ = target;
    clipWidth_ = std::max(0, std::min(viewWidth, target.width));
    clipHeight_ = std::max(0, std::min(viewHeight, target.height));
    if (target.base == nullptr)
        clipWidth_ = clipHeight_ = 0;
    current_ = nullptr; // the loaded state holds the old target's pitch
}

void TriangleRasterizer::prepareFog(const Fog3D* fog) {
    hasFog_ = fog != nullptr;
    if (fog != nullptr) {
        fog_ = *fog;
        int range = fog_.back - fog_.front;
        // A fog without depth range switches from clear to full at its front distance.
        fogFactor_ = range > 0 ? 65536 / range : 0;
    }
    current_ = nullptr; // the loaded state holds the old fog
}

void TriangleRasterizer::beginFrame(const LightTables* lights, DepthBuffer* depth,
                                    const std::vector<Vertex3D*>* extraVertices) {
    lights_ = lights;
    depth_ = depth;
    extra_ = extraVertices;
    current_ = nullptr;
    pixelsWritten_ = 0;
    // The depth rows are clip width apart: never address beyond the buffer.
    if (depth_ != nullptr && clipWidth_ > 0) {
        auto rows = static_cast<int>(depth_->entryCount() / static_cast<std::size_t>(clipWidth_));
        clipHeight_ = std::min(clipHeight_, rows);
    }
}

void TriangleRasterizer::loadMaterial(const Material3D& material) {
    current_ = &material;
    materialLoadedBy = this;
    MaterialState& m = spans_.m;
    m = MaterialState{};
    const int bpp = target_.bitsPerPixel == 16 ? 16 : 32;
    m.level = std::clamp(material.detailLevel, 1, 5);
    m.base = nativeColor(material.color, bpp);
    if (m.level >= 2) {
        m.flat = material.flat;
        m.transparency = std::clamp(material.transparency, 0, 255);
        m.shininess = std::clamp(material.shininessStrength, 0, 255);
    }
    if (m.level == 5) {
        m.second = nativeColor(material.secondColor, bpp);
        m.textureStrength = std::clamp(material.textureStrength, 0, 255);
    }
    // Texture maps in another pixel format than the target's are not drawn.
    auto usable = [bpp](const TextureMap* map, TexelImage& image, int& shift) {
        if (map == nullptr)
            return false;
        image = map->texels();
        shift = rowShiftFor(image);
        return shift >= 0 && image.bitsPerPixel == bpp;
    };
    TexelImage tex, opa;
    int texShift = 0, opaShift = 0;
    bool hasTexture = usable(material.texture, tex, texShift);
    bool hasOpacity = usable(material.opacityMap, opa, opaShift);
    if (hasTexture && hasOpacity &&
        (opa.width < tex.width || opa.height < tex.height || opaShift != texShift))
        hasOpacity = false; // a mask smaller than the texture would be read outside
    const TexelImage& dims = hasTexture ? tex : opa;
    if (hasTexture || hasOpacity) {
        m.textured = true;
        m.widthMask = static_cast<std::uint32_t>(dims.width - 1);
        m.rowShift = hasTexture ? texShift : opaShift;
        m.rowMask = static_cast<std::uint64_t>(dims.height - 1) << m.rowShift;
        m.opacity = hasOpacity ? opa.pixels : nullptr;
        if (hasTexture) {
            m.texels = tex.pixels;
        } else {
            m.base16 = static_cast<std::uint16_t>(m.base);
            m.base32 = m.base;
            m.texels = bpp == 16 ? static_cast<const void*>(&m.base16) : &m.base32;
            m.texelIndexMask = 0;
        }
    }
    m.key = nativeColor(material.keyColor, bpp);
    m.maskBlend = hasOpacity && material.opacityMode == OPACITY_MAP_BLENDS;
    TexelImage refl;
    int reflShift = 0;
    if (m.level == 5 && !material.flat && usable(material.reflectionMap, refl, reflShift)) {
        int mask = std::min(std::min(refl.width - 1, refl.height) - 1, 255);
        if (mask >= 0) {
            m.reflection = refl.pixels;
            m.reflectionMask = static_cast<std::uint32_t>(mask);
            m.reflectionRowShift = reflShift; // the map's own row stride
            m.reflectionStrength = std::clamp(material.reflectionStrength, 0, 255);
        }
    }
    spans_.fog = fog_;
    spans_.fogFactor = fogFactor_;
    spans_.face.fogColor = nativeColor(fog_.color, bpp);
    spans_.diffuse = lights_->diffuse.data();
    spans_.specular = lights_->specular.data();
    spans_.xPitch = target_.xPitch;
    spanFunctions_ = chooseSpanFunctions(m, bpp, target_.xPitch);
}

void TriangleRasterizer::drawLine(const Vertex3D& a, const Vertex3D& b, std::uint32_t color,
                                  int depthBias) {
    if ((a.clipCode & b.clipCode) != 0 || depth_ == nullptr || clipWidth_ <= 0)
        return;
    const std::uint32_t c = nativeColor(color, target_.bitsPerPixel == 16 ? 16 : 32);
    const int dxAbs = std::abs(a.sx - b.sx), dyAbs = std::abs(a.sy - b.sy);
    const bool xMajor = dxAbs > dyAbs;
    const Vertex3D* p = &a;
    const Vertex3D* q = &b;
    if (xMajor ? a.sx > b.sx : a.sy > b.sy)
        std::swap(p, q);
    const int steps = xMajor ? q->sx - p->sx : q->sy - p->sy;
    const std::int64_t minorDiff = xMajor ? q->sy - p->sy : q->sx - p->sx;
    const std::int64_t minorStep = steps > 0 ? (minorDiff << 16) / steps : 0;
    std::int64_t minor = static_cast<std::int64_t>(xMajor ? p->sy : p->sx) << 16;
    std::int64_t z = static_cast<std::int64_t>(p->depth) - depthBias;
    const std::int64_t zStep =
        steps > 0 ? (static_cast<std::int64_t>(q->depth) - p->depth) / steps : 0;
    int major = xMajor ? p->sx : p->sy;
    // Invariant: `major`, `minor` and `z` describe the point of step i.
    for (int i = 0; i <= steps; ++i, ++major, minor += minorStep, z += zStep) {
        const int x = xMajor ? major : static_cast<int>(minor >> 16);
        const int y = xMajor ? static_cast<int>(minor >> 16) : major;
        if (x < 0 || y < 0 || x >= clipWidth_ || y >= clipHeight_)
            continue;
        std::uint32_t zz = static_cast<std::uint32_t>(std::clamp<std::int64_t>(z, 0, 0xFFFFFFFF));
        std::uint32_t& entry = depth_->data()[static_cast<std::size_t>(y) * clipWidth_ + x];
        if (zz >= entry)
            continue;
        std::uint8_t* px = target_.base + static_cast<std::ptrdiff_t>(x) * target_.xPitch +
                           static_cast<std::ptrdiff_t>(y) * target_.yPitch;
        if (target_.bitsPerPixel == 16)
            *reinterpret_cast<std::uint16_t*>(px) = static_cast<std::uint16_t>(c);
        else
            *reinterpret_cast<std::uint32_t*>(px) = c;
        entry = zz;
        ++pixelsWritten_;
    }
}

const Vertex3D* TriangleRasterizer::vertexOf(const Object3D& mesh, std::int32_t index) const {
    if (index >= 0)
        return static_cast<std::size_t>(index) < mesh.vertices.size()
                   ? &mesh.vertices[static_cast<std::size_t>(index)]
                   : nullptr;
    const auto extra = static_cast<std::size_t>(-1 - static_cast<std::int64_t>(index));
    return extra_ != nullptr && extra < extra_->size() ? (*extra_)[extra] : nullptr;
}

bool TriangleRasterizer::drawOutline(const Face3D& face, const Material3D& mat,
                                     const Vertex3D* const (&p)[3]) {
    // Faces made by clipping have no edges of the model to draw.
    const bool edges = mat.wireframe || mat.edgeMask != 0;
    if (edges && !face.temporary) {
        const int mask = mat.wireframe ? EDGE_AB | EDGE_BC | EDGE_CA : mat.edgeMask;
        const int bias = mat.wireframe ? 0 : mat.edgeDepthBias;
        if (mask & EDGE_AB)
            drawLine(*p[0], *p[1], mat.color, bias);
        if (mask & EDGE_BC)
            drawLine(*p[1], *p[2], mat.color, bias);
        if (mask & EDGE_CA)
            drawLine(*p[2], *p[0], mat.color, bias);
    }
    return mat.wireframe || (edges && !(mat.edgeMask & EDGE_FILL));
}

// The geometry of a face sorted by screen y, P0 on top: its rows, the interpolants at its
// corners and at the middle row, and the per-pixel steps along a row.
static_assert(TriangleRasterizer::EDGE_INTERPOLANTS == INTERPOLANTS);

struct TriangleRasterizer::FaceSetUp {
    std::int64_t y0, y1, y2;
    EdgeRow top, middle, bottom; // the left and right edges at rows y0, y1 and y2
    std::uint32_t dx[INTERPOLANTS];
};

bool TriangleRasterizer::setUpFace(const Vertex3D* const (&p)[3], FaceSetUp& g) const {
    g.y0 = p[0]->sy;
    g.y1 = p[1]->sy;
    g.y2 = p[2]->sy;
    if (g.y0 >= clipHeight_ || g.y2 < 0 || g.y0 == g.y2)
        return false;
    std::int64_t A[3][INTERPOLANTS];
    for (int k = 0; k < 3; ++k) {
        A[k][IZ] = p[k]->depth;
        A[k][IS] = static_cast<std::int64_t>(p[k]->ls) << 16;
        A[k][IT] = static_cast<std::int64_t>(p[k]->lt) << 16;
        A[k][IU] = p[k]->tu;
        A[k][IV] = p[k]->tv;
    }
    const std::int64_t x0 = std::int64_t{p[0]->sx} << 16, x1 = std::int64_t{p[1]->sx} << 16,
                       x2 = std::int64_t{p[2]->sx} << 16;
    // The long edge P0-P2 at row y1, in 8-bit steps of the way down (t8 of 256).
    const std::int64_t rows = g.y2 - g.y0, down = g.y1 - g.y0;
    const std::int64_t t8 = quotient(down << 8, rows);
    const std::int64_t xLong = x0 + (quotient(((x2 - x0) >> 8) * down, rows) << 8);
    std::int64_t aLong[INTERPOLANTS];
    for (int i = 0; i < INTERPOLANTS; ++i)
        aLong[i] = A[0][i] + ((A[2][i] - A[0][i]) >> 8) * t8;

    const std::int64_t w = xLong - x1;
    if (w >= 0 && w < FIXED16_ONE)
        return false;                  // thinner than one pixel at the middle row
    const std::int64_t wPix = w >> 16; // a negative width gives at most -1
    const std::int64_t inv = quotient(FIXED16_ONE, wPix);
    for (int i = 0; i < INTERPOLANTS; ++i)
        g.dx[i] = wrap32((((aLong[i] - A[1][i]) >> 8) * inv) >> 8);

    // The left edge carries the interpolants: the long edge when it lies left of P1.
    const bool longLeft = wPix < 0;
    g.middle.xl = longLeft ? xLong : x1;
    g.middle.xr = longLeft ? x1 : xLong;
    g.top.xl = g.top.xr = x0;
    g.bottom.xl = g.bottom.xr = x2;
    for (int i = 0; i < INTERPOLANTS; ++i) {
        g.top.a[i] = A[0][i];
        g.middle.a[i] = longLeft ? aLong[i] : A[1][i];
        g.bottom.a[i] = A[2][i];
    }
    return true;
}

void TriangleRasterizer::setFaceColors(const Face3D& face, const Object3D& mesh) {
    const MaterialState& m = spans_.m;
    FaceColors& colors = spans_.face;
    colors.fog = hasFog_ && mesh.environmentEnabled;
    colors.flatIndex = 0;
    colors.flatColor = 0;
    if (!m.flat || m.level == 1)
        return;
    // A flat face's light coordinates are its normal in engine units: 31 table cells per unit
    // either side of the entry of the normal (0, 0, 1). The tables hold four times their
    // entries, so the cap keeps any index inside them.
    const int index = ((face.lt * FLAT_LIGHT_CELLS) >> FIXED_SHIFT) * LIGHT_TABLE_SIDE +
                      ((face.ls * FLAT_LIGHT_CELLS) >> FIXED_SHIFT) + LIGHT_TABLE_CENTRE;
    colors.flatIndex = std::clamp(index, 0, LIGHT_TABLE_ALLOCATED - 1);
    const std::uint32_t L = lights_->diffuse[static_cast<std::size_t>(colors.flatIndex)];
    colors.flatColor = target_.bitsPerPixel == 16
                           ? PixelChannels<std::uint16_t>::modulate(m.base, L)
                           : PixelChannels<std::uint32_t>::modulate(m.base, L);
}

void TriangleRasterizer::fillPart(std::int64_t yTop, std::int64_t yBottom, const EdgeRow& top,
                                  const EdgeRow& bottom, const std::uint32_t* dx) {
    if (yBottom < 0 || yTop >= clipHeight_)
        return;
    EdgeRow at = top;
    std::int64_t dxl = 0, dxr = 0;
    std::uint32_t a[INTERPOLANTS], da[INTERPOLANTS] = {};
    for (int i = 0; i < INTERPOLANTS; ++i)
        a[i] = wrap32(top.a[i]);
    if (const std::int64_t dy = yBottom - yTop; dy != 0) {
        dxl = quotient(bottom.xl - top.xl, dy);
        dxr = quotient(bottom.xr - top.xr, dy);
        for (int i = 0; i < INTERPOLANTS; ++i)
            da[i] = wrap32(quotient(bottom.a[i] - top.a[i], dy));
    }
    std::int64_t y = yTop;
    if (y < 0) { // start at row 0
        at.xl += dxl * -y;
        at.xr += dxr * -y;
        for (int i = 0; i < INTERPOLANTS; ++i)
            a[i] += da[i] * static_cast<std::uint32_t>(-y);
        y = 0;
    }
    const std::int64_t end = std::min<std::int64_t>(yBottom, clipHeight_);
    std::uint8_t* row = target_.base + static_cast<std::ptrdiff_t>(y) * target_.yPitch;
    std::uint32_t* depthRow = depth_->data() + static_cast<std::size_t>(y) * clipWidth_;
    // Invariant: at.xl, at.xr and a[] belong to row y; row and depthRow point at its column 0.
    for (; y < end; ++y, row += target_.yPitch, depthRow += clipWidth_) {
        fillRow(at.xl >> 16, std::min<std::int64_t>(at.xr >> 16, clipWidth_), row, depthRow, a, dx);
        at.xl += dxl;
        at.xr += dxr;
        for (int i = 0; i < INTERPOLANTS; ++i)
            a[i] += da[i];
    }
}

void TriangleRasterizer::fillRow(std::int64_t xs, std::int64_t xe, std::uint8_t* row,
                                 std::uint32_t* depthRow, const std::uint32_t* a,
                                 const std::uint32_t* dx) {
    if (xe <= xs || xe < 1)
        return;
    std::uint32_t at[INTERPOLANTS];
    for (int i = 0; i < INTERPOLANTS; ++i)
        at[i] = a[i];
    if (xs < 0) { // start at column 0
        for (int i = 0; i < INTERPOLANTS; ++i)
            at[i] += dx[i] * static_cast<std::uint32_t>(-xs);
        xs = 0;
    }
    pixelsWritten_ += fillSpan(spans_, spanFunctions_, row + xs * target_.xPitch, depthRow + xs,
                               static_cast<int>(xe - xs), at, dx);
}

void TriangleRasterizer::drawFace(const Face3D& face) {
    const Object3D* mesh = face.owner;
    if (mesh == nullptr || mesh->material == nullptr || depth_ == nullptr || lights_ == nullptr ||
        clipWidth_ <= 0 || clipHeight_ <= 0)
        return;
    const Vertex3D* p[3] = {vertexOf(*mesh, face.a), vertexOf(*mesh, face.b),
                            vertexOf(*mesh, face.c)};
    if (!p[0] || !p[1] || !p[2])
        return;
    const Material3D& mat = *mesh->material;
    // Several rasterisers share the state block: reload when another one used it last.
    if (current_ != &mat || materialLoadedBy != this)
        loadMaterial(mat);
    if (recorder_ != nullptr)
        recorder_->face(face, p, *this);
    if (drawOutline(face, mat, p))
        return;
    // Sort by screen y; equal y never swaps.
    if (p[1]->sy < p[0]->sy)
        std::swap(p[0], p[1]);
    if (p[2]->sy < p[1]->sy)
        std::swap(p[1], p[2]);
    if (p[1]->sy < p[0]->sy)
        std::swap(p[0], p[1]);
    FaceSetUp g;
    if (!setUpFace(p, g))
        return;
    setFaceColors(face, *mesh);
    fillPart(g.y0, g.y1, g.top, g.middle, g.dx);
    fillPart(g.y1, g.y2, g.middle, g.bottom, g.dx);
}

} // namespace qn
