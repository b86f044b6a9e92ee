// render3d/raster/triangle_rasterizer.cpp - face set-up, row filling and the pixel paths
#include "render3d/raster/triangle_rasterizer.h"

#include "render3d/model/object3d.h"
#include "render3d/model/texture_map.h"
#include "render3d/raster/pixel_channels.h"

#include <algorithm>
#include <cstdlib>

namespace qn {

namespace {

// Interpolants in the order z, s, t, u, v. They are stepped as uint32_t: the additions wrap
// (defined behaviour) and every use masks or compares the bits it needs.
enum { IZ, IS, IT, IU, IV, INTERPOLANTS };

// The state of the loaded material, in the target's pixel format.
struct MaterialState {
    int level = 1;
    std::uint32_t base = 0;
    bool flat = false;
    int transparency = 0;
    int shininess = 0;
    std::uint32_t second = 0;
    int textureStrength = 255;
    const void* texels = nullptr;  // nullptr: every fetch is the base colour
    const void* opacity = nullptr; // nullptr: no mask
    std::uint32_t widthMask = 0, heightMask = 0;
    int rowShift = 0;
    std::uint32_t key = 0;
    bool maskBlend = false;
    bool textured = false;
    const void* reflection = nullptr;
    std::uint32_t reflectionMask = 0;
    int reflectionRowShift = 0;
    int reflectionStrength = 255;
};

MaterialState material_; // the per-face state block shared by both fillers (single thread)

// Shift of a row of `rowPixels` when it is a power of two at least `width`; -1 otherwise.
int rowShiftFor(const TexelImage& t) {
    if (t.pixels == nullptr || t.width <= 0 || t.height <= 0 || t.rowPixels < t.width)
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

struct FaceColors {
    std::uint32_t flatColor = 0;
    std::uint32_t fogColor = 0;
    bool fog = false;
    bool fast = false;
    int flatIndex = 0;
};

template <class P> struct Filler {
    using C = PixelChannels<P>;

    static P texelAt(const void* map, std::uint32_t index) {
        return static_cast<const P*>(map)[index];
    }

    // One span of `count` pixels starting at `pixel`/`depth`; the interpolants are at the
    // first pixel. Invariant: at the top of the loop, z, s, t, u, v hold the values of the
    // pixel being processed and `pixel` / `depth` point at it.
    static std::uint64_t span(std::uint8_t* pixel, int xPitch, std::uint32_t* depth, int count,
                              const std::uint32_t* a, const std::uint32_t* dx,
                              const std::uint32_t* diffuse, const std::uint32_t* specular,
                              const FaceColors& face, const Fog3D& fog, int fogFactor) {
        const MaterialState& m = material_;
        std::uint32_t z = a[IZ], s = a[IS], t = a[IT], u = a[IU], v = a[IV];
        const std::uint32_t dz = dx[IZ], ds = dx[IS], dt = dx[IT], du = dx[IU], dv = dx[IV];
        std::uint64_t written = 0;
        if (face.fast) {
            // Level 1, textured, no fog: texel, key test, mask blend, write.
            for (int i = 0; i < count; ++i, pixel += xPitch, z += dz, u += du, v += dv) {
                std::uint32_t index =
                    ((u >> 16) & m.widthMask) + (((v >> 16) & m.heightMask) << m.rowShift);
                std::uint32_t mask = m.opacity ? texelAt(m.opacity, index) : C::OPAQUE_MASK;
                if (z >= depth[i] || (m.opacity && mask == m.key))
                    continue;
                std::uint32_t color = m.texels ? texelAt(m.texels, index) : m.base;
                P* dst = reinterpret_cast<P*>(pixel);
                if (m.maskBlend && mask != C::OPAQUE_MASK)
                    color = C::blend(*dst, color, C::maskAlpha(mask));
                *dst = static_cast<P>(color);
                depth[i] = z;
                ++written;
            }
            return written;
        }
        const bool lightPerPixel = !m.flat && (m.level == 2 || m.level == 3 || m.level >= 5);
        for (int i = 0; i < count; ++i, pixel += xPitch, z += dz, s += ds, t += dt) {
            std::uint32_t texel = m.base;
            std::uint32_t mask = C::OPAQUE_MASK;
            if (m.textured) {
                std::uint32_t index =
                    ((u >> 16) & m.widthMask) + (((v >> 16) & m.heightMask) << m.rowShift);
                u += du;
                v += dv;
                if (m.texels)
                    texel = texelAt(m.texels, index);
                if (m.opacity)
                    mask = texelAt(m.opacity, index);
            }
            if (z >= depth[i] || (m.opacity && mask == m.key))
                continue;
            P* dst = reinterpret_cast<P*>(pixel);
            const std::uint32_t old = *dst;
            int index = face.flatIndex;
            if (lightPerPixel)
                index = static_cast<int>(((s >> 18) & 63) + (((t >> 18) & 63) << 6));
            const std::uint32_t L = diffuse[index];
            std::uint32_t color;
            switch (m.level) {
            case 1:
                color = texel;
                break;
            case 2:
                color = m.textured ? C::modulate(L, texel)
                                   : (m.flat ? face.flatColor : C::modulate(m.base, L));
                break;
            case 3: {
                std::uint32_t b = m.flat ? face.flatColor : C::modulate(m.base, L);
                if (m.textured)
                    b = C::modulate(L, texel);
                if (m.transparency > 0)
                    b = C::blend(b, old, m.transparency);
                color = C::addSaturated(b, C::scale(specular[index], m.shininess));
                break;
            }
            case 4:
                color = m.transparency > 0 ? C::blend(texel, old, m.transparency) : texel;
                break;
            default: {
                std::uint32_t b = m.flat ? face.flatColor : C::modulate(m.base, L);
                if (m.textured)
                    b = C::blend(b, C::modulate(L, texel), m.textureStrength);
                if (m.second != 0)
                    b = C::addSaturated(b, m.second);
                if (m.transparency > 0)
                    b = C::blend(b, old, m.transparency);
                std::uint32_t spec = specular[index];
                if (m.reflection) {
                    std::uint32_t r = texelAt(
                        m.reflection, ((s >> 16) & m.reflectionMask) +
                                          (((t >> 16) & m.reflectionMask) << m.reflectionRowShift));
                    spec = C::blend(spec, C::addSaturated(spec, r), m.reflectionStrength);
                }
                color = C::addSaturated(b, C::scale(spec, m.shininess));
                break;
            }
            }
            if (face.fog) {
                int f = static_cast<int>(z >> 16);
                if (f > fog.front) {
                    if (f <= fog.back)
                        color = C::blend(face.fogColor, color, ((fog.back - f) * fogFactor) >> 8);
                    else
                        color = face.fogColor;
                }
            }
            if (m.maskBlend && mask != C::OPAQUE_MASK)
                color = C::blend(old, color, C::maskAlpha(mask));
            *dst = static_cast<P>(color);
            depth[i] = z;
            ++written;
        }
        return written;
    }
};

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
}

void TriangleRasterizer::prepareFog(const Fog3D* fog) {
    hasFog_ = fog != nullptr;
    if (fog != nullptr) {
        fog_ = *fog;
        int range = fog_.back - fog_.front;
        // A fog without depth range switches from clear to full at its front distance.
        fogFactor_ = range > 0 ? 65536 / range : 0;
    }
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
    MaterialState& m = material_;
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
        m.heightMask = static_cast<std::uint32_t>(dims.height - 1);
        m.rowShift = hasTexture ? texShift : opaShift;
        m.texels = hasTexture ? tex.pixels : nullptr;
        m.opacity = hasOpacity ? opa.pixels : nullptr;
    }
    m.key = nativeColor(material.keyColor, bpp);
    m.maskBlend = hasOpacity && material.opacityMode == 0;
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
    if (current_ != &mat)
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
    const std::int64_t t8 = ((y1 - y0) << 8) / (y2 - y0);
    const std::int64_t xLong =
        (x0 << 16) + (((((x2 - x0) << 16) >> 8) * (y1 - y0) / (y2 - y0)) << 8);
    std::int64_t aLong[INTERPOLANTS];
    for (int i = 0; i < INTERPOLANTS; ++i)
        aLong[i] = A[0][i] + ((A[2][i] - A[0][i]) >> 8) * t8;

    const std::int64_t w = xLong - (x1 << 16);
    if (w >= 0 && w <= 65535)
        return; // thinner than one pixel at the middle row
    const std::int64_t wPix = w >> 16;
    const std::int64_t inv = 65536 / wPix;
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

    FaceColors colors;
    const bool is16 = target_.bitsPerPixel == 16;
    const MaterialState& m = material_;
    colors.fog = hasFog_ && mesh->environmentEnabled;
    colors.fogColor = nativeColor(fog_.color, is16 ? 16 : 32);
    colors.fast = m.level == 1 && m.textured && !colors.fog;
    if (m.flat && m.level != 1) {
        int index = ((face.lt * 31) >> 11) * 64 + ((face.ls * 31) >> 11) + 2080;
        colors.flatIndex = std::clamp(index, 0, 16383);
        std::uint32_t L = lights_->diffuse[static_cast<std::size_t>(colors.flatIndex)];
        colors.flatColor = is16 ? PixelChannels<std::uint16_t>::modulate(m.base, L)
                                : PixelChannels<std::uint32_t>::modulate(m.base, L);
    }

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
                if (is16)
                    pixelsWritten_ += Filler<std::uint16_t>::span(
                        row, target_.xPitch, depthRow, count, a, f.dx, lights_->diffuse.data(),
                        lights_->specular.data(), colors, fog_, fogFactor_);
                else
                    pixelsWritten_ += Filler<std::uint32_t>::span(
                        row, target_.xPitch, depthRow, count, a, f.dx, lights_->diffuse.data(),
                        lights_->specular.data(), colors, fog_, fogFactor_);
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
            f.dxl = (xl1 - (x0 << 16)) / dy;
            f.dxr = (xr1 - (x0 << 16)) / dy;
            for (int i = 0; i < INTERPOLANTS; ++i)
                f.da[i] = wrap32((al1[i] - A[0][i]) / dy);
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
            f.dxl = ((x2 << 16) - xl1) / dy;
            f.dxr = ((x2 << 16) - xr1) / dy;
            for (int i = 0; i < INTERPOLANTS; ++i)
                f.da[i] = wrap32((A[2][i] - al1[i]) / dy);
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
