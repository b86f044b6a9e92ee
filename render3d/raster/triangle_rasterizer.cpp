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

// Per-face values handed to the row filler.
struct FaceSpans {
    std::int64_t xl, xr;            // 16.16 edges
    std::int64_t dxl, dxr;          // per row
    std::uint32_t a[INTERPOLANTS];  // left-edge interpolants
    std::uint32_t da[INTERPOLANTS]; // per row along the left edge
    std::uint32_t dx[INTERPOLANTS]; // per pixel
};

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

void TriangleRasterizer::drawFace(const Face3D& face) {
    const Object3D* mesh = face.owner;
    if (mesh == nullptr || mesh->material == nullptr || depth_ == nullptr || lights_ == nullptr ||
        clipWidth_ <= 0 || clipHeight_ <= 0)
        return;
    auto vertexAt = [&](std::int32_t i) -> const Vertex3D* {
        if (i >= 0)
            return static_cast<std::size_t>(i) < mesh->vertices.size()
                       ? &mesh->vertices[static_cast<std::size_t>(i)]
                       : nullptr;
        std::size_t e = static_cast<std::size_t>(-1 - static_cast<std::int64_t>(i));
        return extra_ != nullptr && e < extra_->size() ? (*extra_)[e] : nullptr;
    };
    const Vertex3D* p[3] = {vertexAt(face.a), vertexAt(face.b), vertexAt(face.c)};
    if (!p[0] || !p[1] || !p[2])
        return;
    const Material3D& mat = *mesh->material;
    // Several rasterisers share the state block: reload when another one used it last.
    if (current_ != &mat || materialLoadedBy != this)
        loadMaterial(mat);

    if (!mat.wireframe && mat.edgeMask != 0) {
        if (!face.temporary) {
            if (mat.edgeMask & EDGE_AB)
                drawLine(*p[0], *p[1], mat.color, mat.edgeDepthBias);
            if (mat.edgeMask & EDGE_BC)
                drawLine(*p[1], *p[2], mat.color, mat.edgeDepthBias);
            if (mat.edgeMask & EDGE_CA)
                drawLine(*p[2], *p[0], mat.color, mat.edgeDepthBias);
        }
        if (!(mat.edgeMask & EDGE_FILL))
            return;
    }
    if (mat.wireframe) {
        if (!face.temporary) {
            drawLine(*p[0], *p[1], mat.color, 0);
            drawLine(*p[1], *p[2], mat.color, 0);
            drawLine(*p[2], *p[0], mat.color, 0);
        }
        return;
    }

    // Sort by screen y; equal y never swaps.
    if (p[1]->sy < p[0]->sy)
        std::swap(p[0], p[1]);
    if (p[2]->sy < p[1]->sy)
        std::swap(p[1], p[2]);
    if (p[1]->sy < p[0]->sy)
        std::swap(p[0], p[1]);
    const std::int64_t y0 = p[0]->sy, y1 = p[1]->sy, y2 = p[2]->sy;
    if (y0 >= clipHeight_ || y2 < 0 || y0 == y2)
        return;
    const std::int64_t x0 = p[0]->sx, x1 = p[1]->sx, x2 = p[2]->sx;

    std::int64_t A[3][INTERPOLANTS];
    for (int k = 0; k < 3; ++k) {
        A[k][IZ] = p[k]->depth;
        A[k][IS] = static_cast<std::int64_t>(p[k]->ls) << 16;
        A[k][IT] = static_cast<std::int64_t>(p[k]->lt) << 16;
        A[k][IU] = p[k]->tu;
        A[k][IV] = p[k]->tv;
    }

    // The long edge P0-P2 at row y1.
    const std::int64_t t8 = quotient((y1 - y0) << 8, y2 - y0);
    const std::int64_t xLong =
        (x0 << 16) + (quotient((((x2 - x0) << 16) >> 8) * (y1 - y0), y2 - y0) << 8);
    std::int64_t aLong[INTERPOLANTS];
    for (int i = 0; i < INTERPOLANTS; ++i)
        aLong[i] = A[0][i] + ((A[2][i] - A[0][i]) >> 8) * t8;

    const std::int64_t w = xLong - (x1 << 16);
    if (w >= 0 && w <= 65535)
        return; // thinner than one pixel at the middle row
    const std::int64_t wPix = w >> 16;
    const std::int64_t inv = quotient(65536, wPix);
    FaceSpans f;
    for (int i = 0; i < INTERPOLANTS; ++i)
        f.dx[i] = wrap32((((aLong[i] - A[1][i]) >> 8) * inv) >> 8);

    std::int64_t xl1, xr1, al1[INTERPOLANTS];
    if (wPix < 0) {
        xl1 = xLong;
        xr1 = x1 << 16;
        for (int i = 0; i < INTERPOLANTS; ++i)
            al1[i] = aLong[i];
    } else {
        xl1 = x1 << 16;
        xr1 = xLong;
        for (int i = 0; i < INTERPOLANTS; ++i)
            al1[i] = A[1][i];
    }

    const MaterialState& m = spans_.m;
    FaceColors& colors = spans_.face;
    colors.fog = hasFog_ && mesh->environmentEnabled;
    colors.flatIndex = 0;
    colors.flatColor = 0;
    if (m.flat && m.level != 1) {
        int index = ((face.lt * 31) >> 11) * 64 + ((face.ls * 31) >> 11) + 2080;
        colors.flatIndex = std::clamp(index, 0, 16383);
        std::uint32_t L = lights_->diffuse[static_cast<std::size_t>(colors.flatIndex)];
        colors.flatColor = target_.bitsPerPixel == 16
                               ? PixelChannels<std::uint16_t>::modulate(m.base, L)
                               : PixelChannels<std::uint32_t>::modulate(m.base, L);
    }
    const SpanContext& context = spans_;
    const SpanFunctions& spanFunctions = spanFunctions_;

    auto fillRows = [&](std::int64_t start, std::int64_t end) {
        for (std::int64_t y = start; y < end; ++y) {
            std::int64_t xs = f.xl >> 16;
            std::int64_t xe = std::min<std::int64_t>(f.xr >> 16, clipWidth_);
            if (xe > xs && xe >= 1) {
                std::uint32_t a[INTERPOLANTS];
                for (int i = 0; i < INTERPOLANTS; ++i)
                    a[i] = f.a[i];
                if (xs < 0) {
                    for (int i = 0; i < INTERPOLANTS; ++i)
                        a[i] += f.dx[i] * static_cast<std::uint32_t>(-xs);
                    xs = 0;
                }
                std::uint8_t* row = target_.base + static_cast<std::ptrdiff_t>(y) * target_.yPitch +
                                    static_cast<std::ptrdiff_t>(xs) * target_.xPitch;
                std::uint32_t* depthRow =
                    depth_->data() + static_cast<std::size_t>(y) * clipWidth_ + xs;
                const int count = static_cast<int>(xe - xs);
                pixelsWritten_ += fillSpan(context, spanFunctions, row, depthRow, count, a, f.dx);
            }
            f.xl += f.dxl;
            f.xr += f.dxr;
            for (int i = 0; i < INTERPOLANTS; ++i)
                f.a[i] += f.da[i];
        }
    };
    auto advance = [&](std::int64_t rows) {
        f.xl += f.dxl * rows;
        f.xr += f.dxr * rows;
        for (int i = 0; i < INTERPOLANTS; ++i)
            f.a[i] += f.da[i] * static_cast<std::uint32_t>(rows);
    };

    // Upper part: rows [y0, y1).
    if (y1 >= 0) {
        const std::int64_t dy = y1 - y0;
        f.xl = f.xr = x0 << 16;
        f.dxl = f.dxr = 0;
        for (int i = 0; i < INTERPOLANTS; ++i) {
            f.a[i] = wrap32(A[0][i]);
            f.da[i] = 0;
        }
        if (dy != 0) {
            f.dxl = quotient(xl1 - (x0 << 16), dy);
            f.dxr = quotient(xr1 - (x0 << 16), dy);
            for (int i = 0; i < INTERPOLANTS; ++i)
                f.da[i] = wrap32(quotient(al1[i] - A[0][i], dy));
        }
        std::int64_t start = y0;
        if (y0 < 0) {
            advance(-y0);
            start = 0;
        }
        fillRows(start, std::min<std::int64_t>(y1, clipHeight_));
    }
    // Lower part: rows [y1, y2).
    if (y1 < clipHeight_) {
        const std::int64_t dy = y2 - y1;
        f.xl = xl1;
        f.xr = xr1;
        f.dxl = f.dxr = 0;
        for (int i = 0; i < INTERPOLANTS; ++i) {
            f.a[i] = wrap32(al1[i]);
            f.da[i] = 0;
        }
        if (dy != 0) {
            f.dxl = quotient((x2 << 16) - xl1, dy);
            f.dxr = quotient((x2 << 16) - xr1, dy);
            for (int i = 0; i < INTERPOLANTS; ++i)
                f.da[i] = wrap32(quotient(A[2][i] - al1[i], dy));
        }
        std::int64_t start = y1;
        if (y1 < 0) {
            advance(-y1);
            start = 0;
        }
        fillRows(start, std::min<std::int64_t>(y2, clipHeight_));
    }
}

} // namespace qn
