// Textured quads of 2D scenes, 16 and 32 bits per pixel.
#include "engine/scene/quad_rasterizer.h"

#include <algorithm>
#include <climits>

#include "engine/scene/group2d.h"
#include "engine/texture/texture.h"
#include "platform/image/bitmap.h"

namespace qn {

namespace {

// Channel arithmetic of one pixel format.
template <typename Pixel> struct Channels;

template <> struct Channels<uint16_t> {
    static uint32_t native(uint32_t rgb) { return toRgb565(rgb); }
    static uint32_t blend(uint32_t a, uint32_t b, int f) {
        int ar = static_cast<int>(a >> 11), ag = static_cast<int>((a >> 5) & 0x3F),
            ab = static_cast<int>(a & 0x1F);
        int br = static_cast<int>(b >> 11), bg = static_cast<int>((b >> 5) & 0x3F),
            bb = static_cast<int>(b & 0x1F);
        int r = ar + (((br - ar) * f) >> 8);
        int g = ag + (((bg - ag) * f) >> 8);
        int bl = ab + (((bb - ab) * f) >> 8);
        return static_cast<uint32_t>((r << 11) | (g << 5) | bl);
    }
    static uint32_t addSaturated(uint32_t a, uint32_t b) {
        uint32_t r = std::min<uint32_t>((a >> 11) + (b >> 11), 31);
        uint32_t g = std::min<uint32_t>(((a >> 5) & 0x3F) + ((b >> 5) & 0x3F), 63);
        uint32_t bl = std::min<uint32_t>((a & 0x1F) + (b & 0x1F), 31);
        return (r << 11) | (g << 5) | bl;
    }
    static bool opaque(uint32_t mask) { return mask == 0xFFFF; }
    static int alpha(uint32_t mask) {
        return 2 * static_cast<int>((mask >> 11) + ((mask >> 5) & 0x3F) + (mask & 0x1F));
    }
};

template <> struct Channels<uint32_t> {
    static uint32_t native(uint32_t rgb) { return rgb & 0xFFFFFF; }
    static uint32_t blend(uint32_t a, uint32_t b, int f) {
        uint32_t out = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            int ca = static_cast<int>((a >> shift) & 0xFF);
            int cb = static_cast<int>((b >> shift) & 0xFF);
            out |= static_cast<uint32_t>(ca + (((cb - ca) * f) >> 8)) << shift;
        }
        return out;
    }
    static uint32_t addSaturated(uint32_t a, uint32_t b) {
        // Packed approximation: the carries of each channel are turned into saturation.
        uint32_t sum = ((a & 0x00FEFEFF) + (b & 0x00FEFEFF));
        uint32_t carries = sum & 0x01010100;
        uint32_t overflow = carries - (carries >> 8);
        return (sum | overflow) & 0xFFFFFF;
    }
    static bool opaque(uint32_t mask) { return (mask & 0xFFFFFF) == 0xFFFFFF; }
    static int alpha(uint32_t mask) {
        return static_cast<int>(((mask >> 16) & 0xFF) + ((mask >> 8) & 0xFF) + (mask & 0xFF)) / 3;
    }
};

// The texels of a texture's current frame in the target's format, or none.
struct Texels {
    const uint8_t* base = nullptr;
    int stride = 0;
    int widthMask = 0;
    int heightMask = 0;
};

Texels texelsOf(Texture* texture, int bitsPerPixel) {
    Texels t;
    Bitmap* bitmap = texture ? texture->currentBitmap() : nullptr;
    if (!bitmap || bitmap->empty() || bitmap->bitsPerPixel != bitsPerPixel) {
        return t;
    }
    t.base = bitmap->pixels;
    t.stride = bitmap->stride;
    t.widthMask = bitmap->width - 1;
    t.heightMask = bitmap->height - 1;
    return t;
}

// One edge of the quad crossing rows [top, bottom).
struct Edge {
    int top = 0, bottom = 0;
    int64_t x = 0, u = 0, v = 0;    // 16.16 at row top
    int64_t dx = 0, du = 0, dv = 0; // per row
};

Edge makeEdge(const QuadVertex& a, const QuadVertex& b) {
    const QuadVertex& p = a.y <= b.y ? a : b;
    const QuadVertex& q = a.y <= b.y ? b : a;
    Edge e;
    e.top = p.y;
    e.bottom = q.y;
    e.x = static_cast<int64_t>(p.x) << 16;
    e.u = p.u;
    e.v = p.v;
    int dy = q.y - p.y;
    if (dy > 0) {
        e.dx = ((static_cast<int64_t>(q.x) - p.x) << 16) / dy;
        e.du = (static_cast<int64_t>(q.u) - p.u) / dy;
        e.dv = (static_cast<int64_t>(q.v) - p.v) / dy;
    }
    return e;
}

} // namespace

void QuadRasterizer::begin(Bitmap& target, int viewX, int viewY, int viewWidth, int viewHeight) {
    target_ = &target;
    originX_ = viewX;
    originY_ = viewY;
    viewWidth_ = viewWidth;
    viewHeight_ = viewHeight;
    if (target.empty() || viewX < 0 || viewY < 0 || viewX >= target.width ||
        viewY >= target.height) {
        clipWidth_ = clipHeight_ = 0;
        return;
    }
    clipWidth_ = std::min(viewWidth, target.width - viewX);
    clipHeight_ = std::min(viewHeight, target.height - viewY);
}

int QuadRasterizer::clipCode(int x, int y) const {
    int code = 0;
    if (x < 0) {
        code |= QUAD_CLIP_LEFT;
    }
    if (x > viewWidth_) {
        code |= QUAD_CLIP_RIGHT;
    }
    if (y < 0) {
        code |= QUAD_CLIP_TOP;
    }
    if (y > viewHeight_) {
        code |= QUAD_CLIP_BOTTOM;
    }
    return code;
}

void QuadRasterizer::drawQuad(const QuadVertex* vertices, const Material2D& material) {
    if (!target_ || clipWidth_ <= 0 || clipHeight_ <= 0) {
        return;
    }
    if (target_->bitsPerPixel == 16) {
        fill<uint16_t>(vertices, material);
    } else {
        fill<uint32_t>(vertices, material);
    }
}

template <typename Pixel>
void QuadRasterizer::fill(const QuadVertex* vertices, const Material2D& material) {
    using C = Channels<Pixel>;
    Texels texture = texelsOf(material.texture, target_->bitsPerPixel);
    if (!texture.base) {
        return;
    }
    Texels mask = texelsOf(material.mask, target_->bitsPerPixel);
    if (!mask.base && material.opacityMode == 1) {
        mask = texture; // the texture's own key colour is see-through
    }
    bool hasKey = material.keyColor >= 0;
    uint32_t key = hasKey ? C::native(static_cast<uint32_t>(material.keyColor)) : 0;
    bool maskBlend = mask.base && material.opacityMode == OPACITY_MASK_BLENDS;
    int level = material.detailLevel;
    uint32_t base = C::native(material.color);
    uint32_t second = C::native(material.secondColor);
    int strength = material.strength;
    int transparency = material.transparency;

    // Vertex texel coordinates are fractions of the picture (1.0 = 65536): in texels here.
    QuadVertex corners[4];
    for (int i = 0; i < 4; ++i) {
        corners[i] = vertices[i];
        corners[i].u = static_cast<int32_t>(std::clamp<int64_t>(
            static_cast<int64_t>(vertices[i].u) * (texture.widthMask + 1), INT32_MIN, INT32_MAX));
        corners[i].v = static_cast<int32_t>(std::clamp<int64_t>(
            static_cast<int64_t>(vertices[i].v) * (texture.heightMask + 1), INT32_MIN, INT32_MAX));
    }
    Edge edges[4];
    int top = vertices[0].y, bottom = vertices[0].y;
    for (int i = 0; i < 4; ++i) {
        edges[i] = makeEdge(corners[i], corners[(i + 1) & 3]);
        top = std::min(top, vertices[i].y);
        bottom = std::max(bottom, vertices[i].y);
    }
    int rowStart = std::max(top, 0);
    int rowEnd = std::min(bottom, clipHeight_);
    for (int y = rowStart; y < rowEnd; ++y) {
        // The span of this row: the leftmost and rightmost edge crossing it (convex quad).
        int64_t xl = 0, xr = 0, ul = 0, vl = 0, ur = 0, vr = 0;
        bool any = false;
        for (const Edge& e : edges) {
            if (y < e.top || y >= e.bottom) {
                continue;
            }
            int64_t steps = y - e.top;
            int64_t x = e.x + e.dx * steps;
            int64_t u = e.u + e.du * steps;
            int64_t v = e.v + e.dv * steps;
            if (!any || x < xl) {
                xl = x, ul = u, vl = v;
            }
            if (!any || x > xr) {
                xr = x, ur = u, vr = v;
            }
            any = true;
        }
        if (!any) {
            continue;
        }
        int xs = static_cast<int>(xl >> 16);
        int xe = static_cast<int>(std::min<int64_t>(xr >> 16, clipWidth_));
        if (xe <= xs || xe < 1) {
            continue;
        }
        int width = static_cast<int>((xr >> 16) - xs);
        int64_t du = width > 0 ? (ur - ul) / width : 0;
        int64_t dv = width > 0 ? (vr - vl) / width : 0;
        int64_t u = ul;
        int64_t v = vl;
        if (xs < 0) {
            u += du * -xs;
            v += dv * -xs;
            xs = 0;
        }
        Pixel* row = reinterpret_cast<Pixel*>(target_->pixelAddress(originX_, originY_ + y));
        // Invariant: u, v are the texel coordinates of pixel x.
        for (int x = xs; x < xe; ++x, u += du, v += dv) {
            int tx = static_cast<int>(u >> 16) & texture.widthMask;
            int ty = static_cast<int>(v >> 16) & texture.heightMask;
            uint32_t colour =
                reinterpret_cast<const Pixel*>(texture.base + ty * texture.stride)[tx];
            uint32_t maskPixel = 0;
            if (mask.base) {
                int mx = static_cast<int>(u >> 16) & mask.widthMask;
                int my = static_cast<int>(v >> 16) & mask.heightMask;
                maskPixel = reinterpret_cast<const Pixel*>(mask.base + my * mask.stride)[mx];
                if (hasKey && maskPixel == key) {
                    continue;
                }
            }
            uint32_t dst = row[x];
            if (level != 1) {
                if (strength < 255) {
                    colour = C::blend(base, colour, strength);
                }
                if (second != 0) {
                    colour = C::addSaturated(colour, second);
                }
                if (transparency > 0) {
                    colour = C::blend(colour, dst, transparency);
                }
            }
            if (maskBlend && !C::opaque(maskPixel)) {
                colour = C::blend(dst, colour, C::alpha(maskPixel));
            }
            row[x] = static_cast<Pixel>(colour);
        }
    }
}

template void QuadRasterizer::fill<uint16_t>(const QuadVertex*, const Material2D&);
template void QuadRasterizer::fill<uint32_t>(const QuadVertex*, const Material2D&);

} // namespace qn
