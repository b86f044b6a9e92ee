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

// Pixels are 5-6-5 values held in 32 bits. Red is taken with a bare shift, so the upper 16 bits
// must be 0.
template <> struct Channels<uint16_t> {
    static uint32_t native(uint32_t rgb) { return toRgb565(rgb); }
    // Moves each channel from a towards b by f/256: 0 gives a, but 255 does not quite reach a
    // brighter b (0 towards 31 gives 7905 >> 8 = 30). Callers therefore skip the blend where they
    // need the full colour.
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
    // White needs its own test because alpha() tops out at 2 * (31 + 63 + 31) = 250, which would
    // let some background through.
    static bool opaque(uint32_t mask) { return mask == 0xFFFF; }
    // The three fields are summed without scaling, so green, with its six bits, counts about twice
    // as much as red or blue.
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
    // Clearing the lowest bit of red and green leaves room for the carry of the channel below. For
    // blue 0xF0 + 0x20 the sum is 0x110, the carry 0x100 and the overflow 0x100 - 0x1 = 0xFF, so
    // blue becomes 0xFF; the carry itself stays behind as green's lowest bit.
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
    // Points into the texture's bitmap without owning it, so it is valid only as long as those
    // pixels are; null means there is no picture.
    const uint8_t* base = nullptr;
    int stride = 0;
    // Size minus one, used with & to repeat the picture, which works as a modulo only for
    // power-of-two sizes: at width 64, column 65 becomes 1 and column -1 becomes 63.
    int widthMask = 0;
    int heightMask = 0;
};

Texels texelsOf(Texture* texture, int bitsPerPixel) {
    Texels t;
    Bitmap* bitmap = texture ? texture->currentBitmap() : nullptr;
    // The depth must match because fillSpan reads texels directly as the target's pixel type,
    // without converting.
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

// The end with the smaller y comes first, so rows are stepped downwards from top. From (10, 0) to
// (20, 4), dx is 2.5 in 16.16 and row 2 is crossed at x = 15.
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
    // A horizontal edge keeps zero steps, which avoids dividing by zero; its top equals its
    // bottom, so spanOfRow never picks it.
    if (dy > 0) {
        e.dx = ((static_cast<int64_t>(q.x) - p.x) << 16) / dy;
        e.du = (static_cast<int64_t>(q.u) - p.u) / dy;
        e.dv = (static_cast<int64_t>(q.v) - p.v) / dy;
    }
    return e;
}

// The material's pictures and colours in the target's pixel format.
struct QuadStyle {
    Texels texture, mask;
    bool hasKey = false;
    uint32_t key = 0;
    bool maskBlend = false;
    int level = DETAIL_UNLIT;
    uint32_t base = 0, second = 0;
    int strength = 255;
    int transparency = 0;
};

// False when the material has no picture to draw.
template <typename Pixel>
bool loadStyle(const Material2D& material, int bitsPerPixel, QuadStyle& style) {
    using C = Channels<Pixel>;
    style.texture = texelsOf(material.texture, bitsPerPixel);
    // The texture is required: a material with only a mask draws nothing.
    if (!style.texture.base) {
        return false;
    }
    style.mask = texelsOf(material.mask, bitsPerPixel);
    if (!style.mask.base && material.opacityMode == OPACITY_KEY_COLOR) {
        style.mask = style.texture; // the texture's own key colour is see-through
    }
    // Any non-negative value is a key, so black (0) works as one. It is converted to the target's
    // format because it is compared with raw mask pixels.
    style.hasKey = material.keyColor >= 0;
    style.key = style.hasKey ? C::native(static_cast<uint32_t>(material.keyColor)) : 0;
    style.maskBlend = style.mask.base && material.opacityMode == OPACITY_MASK_BLENDS;
    style.level = material.detailLevel;
    style.base = C::native(material.color);
    style.second = C::native(material.secondColor);
    style.strength = material.strength;
    style.transparency = material.transparency;
    return true;
}

// The quad's four edges with texel coordinates (the vertices carry fractions of the picture,
// 1.0 = 65536) and the rows it covers, [top, bottom).
void makeEdges(const QuadVertex* vertices, const Texels& texture, Edge edges[4], int& top,
               int& bottom) {
    QuadVertex corners[4];
    for (int i = 0; i < 4; ++i) {
        corners[i] = vertices[i];
        // Turns a fraction into 16.16 texels: 65536 on a 64-wide texture becomes 64 << 16. The
        // product is formed in 64 bits and clamped, so strongly repeated textures stop at the
        // 32-bit limit instead of wrapping round.
        corners[i].u = static_cast<int32_t>(std::clamp<int64_t>(
            static_cast<int64_t>(vertices[i].u) * (texture.widthMask + 1), INT32_MIN, INT32_MAX));
        corners[i].v = static_cast<int32_t>(std::clamp<int64_t>(
            static_cast<int64_t>(vertices[i].v) * (texture.heightMask + 1), INT32_MIN, INT32_MAX));
    }
    top = vertices[0].y;
    bottom = vertices[0].y;
    for (int i = 0; i < 4; ++i) {
        // The & 3 joins the last corner to the first, so the vertices must follow the outline in
        // order.
        edges[i] = makeEdge(corners[i], corners[(i + 1) & 3]);
        top = std::min(top, vertices[i].y);
        bottom = std::max(bottom, vertices[i].y);
    }
}

// The ends of one row's span, 16.16, with their texel coordinates.
struct Span {
    int64_t xl = 0, xr = 0, ul = 0, vl = 0, ur = 0, vr = 0;
};

// The span of row y: the leftmost and rightmost edge crossing it (the quad is convex). False
// when no edge crosses the row.
bool spanOfRow(const Edge edges[4], int y, Span& span) {
    // Needed because span starts at zero: without this flag, xl would stay 0 for edges that all
    // lie to the right of column 0.
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        const Edge& e = edges[i];
        // The bottom row is excluded, so quads stacked on a common horizontal edge do not both
        // draw that row.
        if (y < e.top || y >= e.bottom) {
            continue;
        }
        int64_t steps = y - e.top;
        int64_t x = e.x + e.dx * steps;
        int64_t u = e.u + e.du * steps;
        int64_t v = e.v + e.dv * steps;
        if (!any || x < span.xl) {
            span.xl = x, span.ul = u, span.vl = v;
        }
        if (!any || x > span.xr) {
            span.xr = x, span.ur = u, span.vr = v;
        }
        any = true;
    }
    return any;
}

// Pixels [xs, xe) of one row; u, v are the texel coordinates of pixel xs, stepped by du, dv.
template <typename Pixel>
inline void fillSpan(const QuadStyle& style, Pixel* row, int xs, int xe, int64_t u, int64_t v,
                     int64_t du, int64_t dv) {
    using C = Channels<Pixel>;
    // Copies, so that the pixel stores cannot make the compiler reload them.
    const Texels texture = style.texture;
    const Texels mask = style.mask;
    const bool hasKey = style.hasKey, maskBlend = style.maskBlend;
    const uint32_t key = style.key, base = style.base, second = style.second;
    const int level = style.level, strength = style.strength, transparency = style.transparency;
    // Invariant: u, v are the texel coordinates of pixel x.
    for (int x = xs; x < xe; ++x, u += du, v += dv) {
        int tx = static_cast<int>(u >> 16) & texture.widthMask;
        int ty = static_cast<int>(v >> 16) & texture.heightMask;
        uint32_t colour = reinterpret_cast<const Pixel*>(texture.base + ty * texture.stride)[tx];
        uint32_t maskPixel = 0;
        if (mask.base) {
            // u and v are scaled to the texture, not the mask, so a smaller mask repeats: texel 70
            // of a 128-wide texture reads column 6 of a 64-wide mask.
            int mx = static_cast<int>(u >> 16) & mask.widthMask;
            int my = static_cast<int>(v >> 16) & mask.heightMask;
            maskPixel = reinterpret_cast<const Pixel*>(mask.base + my * mask.stride)[mx];
            // Applies in both opacity modes and leaves the target pixel untouched.
            if (hasKey && maskPixel == key) {
                continue;
            }
        }
        uint32_t dst = row[x];
        // The order matters: strength mixes the texture with the base colour, the second colour
        // brightens that result, and only then does transparency let the target through. For a
        // 32-bit channel of 200 over 100, transparency 64 gives 200 - 25 = 175.
        if (level != DETAIL_UNLIT) {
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
        // Comes last so that the mask weighs the finished colour, and it also applies to unlit
        // quads. The target is the first argument here, so a black mask pixel keeps it unchanged.
        if (maskBlend && !C::opaque(maskPixel)) {
            colour = C::blend(dst, colour, C::alpha(maskPixel));
        }
        row[x] = static_cast<Pixel>(colour);
    }
}

} // namespace

// Keeps a pointer to the target, which must outlive the drawQuad calls that follow. The clip size
// is the part of the view that lies on the bitmap: a 100-wide view at x = 200 on a 240-wide target
// clips to 40.
void QuadRasterizer::begin(Bitmap& target, int viewX, int viewY, int viewWidth, int viewHeight) {
    target_ = &target;
    originX_ = viewX;
    originY_ = viewY;
    viewWidth_ = viewWidth;
    viewHeight_ = viewHeight;
    if (target.empty() || viewX < 0 || viewY < 0 || viewX >= target.width ||
        viewY >= target.height) {
        // A zero clip size makes drawQuad return at once, so an origin outside the bitmap is never
        // turned into a pixel address.
        clipWidth_ = clipHeight_ = 0;
        return;
    }
    clipWidth_ = std::min(viewWidth, target.width - viewX);
    clipHeight_ = std::min(viewHeight, target.height - viewY);
}

// Tests against the whole view, not the clipped part, and counts points on the border as inside.
// In a 100 x 80 view, (-5, 90) gives QUAD_CLIP_LEFT | QUAD_CLIP_BOTTOM.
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
    // Every depth other than 16 is handled as four-byte pixels.
    if (target_->bitsPerPixel == 16) {
        fill<uint16_t>(vertices, material);
    } else {
        fill<uint32_t>(vertices, material);
    }
}

template <typename Pixel>
void QuadRasterizer::fill(const QuadVertex* vertices, const Material2D& material) {
    QuadStyle style;
    if (!loadStyle<Pixel>(material, target_->bitsPerPixel, style)) {
        return;
    }
    Edge edges[4];
    int top = 0, bottom = 0;
    makeEdges(vertices, style.texture, edges, top, bottom);
    // Rows above the view can simply be skipped, since spanOfRow computes each row from the edge's
    // own top and not from the previous row.
    int rowStart = std::max(top, 0);
    int rowEnd = std::min(bottom, clipHeight_);
    for (int y = rowStart; y < rowEnd; ++y) {
        Span span;
        if (!spanOfRow(edges, y, span)) {
            continue;
        }
        // The shift rounds down, also for negative positions, and xe is exclusive, so two quads
        // sharing a side do not both draw the column there.
        int xs = static_cast<int>(span.xl >> 16);
        int xe = static_cast<int>(std::min<int64_t>(span.xr >> 16, clipWidth_));
        // Drops empty spans and those entirely to the left or right of the clip area.
        if (xe <= xs || xe < 1) {
            continue;
        }
        // Measured to the unclipped right end so that clipping does not stretch the texture. For a
        // span from -10 to 50 covering 60 texels, du is one texel, and drawing starts at column 0
        // with u advanced by 10 texels.
        int width = static_cast<int>((span.xr >> 16) - xs);
        int64_t du = width > 0 ? (span.ur - span.ul) / width : 0;
        int64_t dv = width > 0 ? (span.vr - span.vl) / width : 0;
        int64_t u = span.ul;
        int64_t v = span.vl;
        if (xs < 0) {
            u += du * -xs;
            v += dv * -xs;
            xs = 0;
        }
        // The address already includes the view's origin, so fillSpan indexes the row with
        // view-relative columns.
        Pixel* row = reinterpret_cast<Pixel*>(target_->pixelAddress(originX_, originY_ + y));
        fillSpan<Pixel>(style, row, xs, xe, u, v, du, dv);
    }
}

// The template's body is in this source file, so it is instantiated here for the two pixel types
// drawQuad uses.
template void QuadRasterizer::fill<uint16_t>(const QuadVertex*, const Material2D&);
template void QuadRasterizer::fill<uint32_t>(const QuadVertex*, const Material2D&);

} // namespace qn
