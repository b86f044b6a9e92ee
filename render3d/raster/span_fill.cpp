// render3d/raster/span_fill.cpp - the span loops of every shading, and the cutting of a span
// where the fog begins and ends
#include "render3d/raster/span_fill.h"

#include "render3d/raster/light_tables.h"
#include "render3d/raster/pixel_channels.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qn {

namespace {

// The weight of a pixel's own colour against the fog colour at depth f (world units): 256 in
// front of the fog, 0 beyond it, falling linearly between.
[[gnu::always_inline]] inline int fogWeight(int f, int front, int back, int factor) {
    if (f <= front)
        return 256;
    if (f > back)
        return 0;
    return ((back - f) * factor) >> 8;
}

// What a span does with the texture and the opacity map: nothing (every texel is the base
// colour), a texture fetch, or a mask that only keys pixels out, or keys out and blends.
enum { TEX_NONE, TEX_PLAIN, TEX_KEYED, TEX_BLENDED };

// Vertex light coordinates run 0..254 in 16.16: a table cell spans four of them, so a pixel's
// cell is its coordinate >> (16 + 2), column from s, row from t.
constexpr int LIGHT_CELL_SHIFT = 18;
[[gnu::always_inline]] inline std::uint32_t lightCell(std::uint32_t s, std::uint32_t t) {
    constexpr std::uint32_t CELL_MASK = LIGHT_TABLE_SIDE - 1;
    return ((s >> LIGHT_CELL_SHIFT) & CELL_MASK) +
           ((t >> LIGHT_CELL_SHIFT) & CELL_MASK) * LIGHT_TABLE_SIDE;
}

// A pseudo detail level for spans that lie wholly beyond the fog: every pixel is the fog colour.
constexpr int LEVEL_FOG_ONLY = 0;

template <class P> struct Filler {
    using C = PixelChannels<P>;

    // The per-span constants of the shading.
    struct Shading {
        std::uint32_t base, flatColor, flatShine, fogColor;
        int transparency, shininess;
    };

    // Level 5: base or flat colour, the texture weighed in by its strength, the second colour
    // added, the transparency blend, and the specular term with the reflection map weighed in.
    template <bool TEXTURED, bool LIT, bool BLEND>
    [[gnu::always_inline]] static std::uint32_t
    shadeLevel5(const Shading& k, const MaterialState& m, std::uint32_t texel, std::uint32_t old,
                std::uint32_t diffuseTerm, std::uint32_t specularTerm, std::uint32_t s,
                std::uint32_t t) {
        std::uint32_t b = LIT ? C::modulate(k.base, diffuseTerm) : k.flatColor;
        if constexpr (TEXTURED)
            b = C::blend(b, C::modulate(diffuseTerm, texel), m.textureStrength);
        if (m.second != 0) // rare enough to test per pixel
            b = C::addSaturated(b, m.second);
        if constexpr (BLEND)
            b = C::blend(b, old, k.transparency);
        if (LIT && m.reflection) {
            const std::uint32_t r = static_cast<const P*>(
                m.reflection)[((s >> 16) & m.reflectionMask) +
                              (((t >> 16) & m.reflectionMask) << m.reflectionRowShift)];
            specularTerm =
                C::blend(specularTerm, C::addSaturated(specularTerm, r), m.reflectionStrength);
        }
        return C::addSaturated(b, C::scale(specularTerm, k.shininess));
    }

    // A pixel's colour by detail level, before fog and mask: `texel` the texel (or the base
    // colour), `old` the pixel below (read only when a blend needs it), the light terms of
    // the pixel (or the face's flat ones), s and t its light coordinates.
    template <int LEVEL, bool TEXTURED, bool LIT, bool BLEND>
    [[gnu::always_inline]] static std::uint32_t
    shade(const Shading& k, const MaterialState& m, std::uint32_t texel, std::uint32_t old,
          std::uint32_t diffuseTerm, std::uint32_t specularTerm, std::uint32_t s, std::uint32_t t) {
        const std::uint32_t lit = LIT ? C::modulate(k.base, diffuseTerm) : k.flatColor;
        if constexpr (LEVEL == LEVEL_FOG_ONLY) {
            return k.fogColor; // the whole span lies beyond the fog's back distance
        } else if constexpr (LEVEL == 1) {
            return texel;
        } else if constexpr (LEVEL == 2) {
            return TEXTURED ? C::modulate(diffuseTerm, texel) : lit;
        } else if constexpr (LEVEL == 3) {
            std::uint32_t b = TEXTURED ? C::modulate(diffuseTerm, texel) : lit;
            if constexpr (BLEND)
                b = C::blend(b, old, k.transparency);
            return C::addSaturated(b, LIT ? C::scale(specularTerm, k.shininess) : k.flatShine);
        } else if constexpr (LEVEL == 4) {
            return BLEND ? C::blend(texel, old, k.transparency) : texel;
        } else {
            return shadeLevel5<TEXTURED, LIT, BLEND>(k, m, texel, old, diffuseTerm, specularTerm, s,
                                                     t);
        }
    }

    // One span of one shading: LEVEL (or LEVEL_FOG_ONLY), fog per pixel or not, the texture
    // use TEX, light looked up per pixel (LIT) or the face's flat light, and the material's
    // transparency blend (BLEND). Everything the template fixes is decided once per face, so
    // the loop carries only the interpolants its shading reads (the compiler drops the steps
    // of the others).
    // Invariant: at the top of the loop z, s, t, u and the row coordinate belong to pixel i,
    // and `pixel` points at it.
    template <int LEVEL, bool FOG, int TEX, bool LIT, bool BLEND>
    static std::uint64_t span(const SpanContext& ctx, std::uint8_t* pixel, std::uint32_t* depth,
                              int count, const std::uint32_t* a, const std::uint32_t* dx) {
        constexpr bool TEXTURED = TEX != TEX_NONE;
        constexpr bool MASKED = TEX == TEX_KEYED || TEX == TEX_BLENDED;
        const MaterialState& m = ctx.m;
        const int xPitch = ctx.xPitch;
        const P* const texels = static_cast<const P*>(m.texels);
        const P* const opacity = static_cast<const P*>(m.opacity);
        const std::uint32_t texelIndexMask = m.texelIndexMask, widthMask = m.widthMask;
        const std::uint64_t rowMask = m.rowMask;
        const std::uint32_t key = m.key;
        const int front = ctx.fog.front, back = ctx.fog.back, fogFactor = ctx.fogFactor;
        const std::uint32_t* const diffuse = ctx.diffuse;
        const std::uint32_t* const specular = ctx.specular;
        // A flat face has one light entry for all its pixels.
        const std::uint32_t flatLight = diffuse[ctx.face.flatIndex];
        const std::uint32_t flatSpecular = specular[ctx.face.flatIndex];
        const Shading k{m.base,
                        ctx.face.flatColor,
                        C::scale(flatSpecular, m.shininess),
                        ctx.face.fogColor,
                        m.transparency,
                        m.shininess};

        std::uint32_t z = a[IZ], s = a[IS], t = a[IT], u = a[IU];
        const std::uint32_t dz = dx[IZ], ds = dx[IS], dt = dx[IT], du = dx[IU];
        // 64 bits keep every bit of v that the mask can select, whatever the row shift.
        std::uint64_t row = std::uint64_t{a[IV]} << m.rowShift;
        const std::uint64_t drow = std::uint64_t{dx[IV]} << m.rowShift;
        std::uint64_t written = 0;
        for (int i = 0; i < count;
             ++i, pixel += xPitch, z += dz, s += ds, t += dt, u += du, row += drow) {
            if (z >= depth[i])
                continue;
            std::uint32_t texel = k.base;
            std::uint32_t mask = C::OPAQUE_MASK;
            if constexpr (TEXTURED) {
                const std::uint32_t index =
                    ((u >> 16) & widthMask) + static_cast<std::uint32_t>((row >> 16) & rowMask);
                if constexpr (MASKED) {
                    mask = opacity[index];
                    if (mask == key)
                        continue;
                    if constexpr (LEVEL != LEVEL_FOG_ONLY)
                        texel = texels[index & texelIndexMask];
                } else if constexpr (LEVEL != LEVEL_FOG_ONLY) {
                    texel = texels[index];
                }
            }
            P* const dst = reinterpret_cast<P*>(pixel);
            std::uint32_t old = 0;
            if constexpr (BLEND || TEX == TEX_BLENDED)
                old = *dst;
            std::uint32_t diffuseTerm = flatLight, specularTerm = flatSpecular;
            if constexpr (LIT) {
                const std::uint32_t light = lightCell(s, t);
                diffuseTerm = diffuse[light];
                if constexpr (LEVEL == 3 || LEVEL == 5)
                    specularTerm = specular[light];
            }
            std::uint32_t color = shade<LEVEL, TEXTURED, LIT, BLEND>(k, m, texel, old, diffuseTerm,
                                                                     specularTerm, s, t);
            if constexpr (FOG)
                color = C::blend(k.fogColor, color,
                                 fogWeight(static_cast<int>(z >> 16), front, back, fogFactor));
            if constexpr (TEX == TEX_BLENDED) {
                if (mask != C::OPAQUE_MASK)
                    color = C::blend(old, color, C::maskAlpha(mask));
            }
            *dst = static_cast<P>(color);
            depth[i] = z;
            ++written;
        }
        return written;
    }

    template <bool FOG, int TEX> static SpanFunction byLevel(const MaterialState& m) {
        // Flat and transparency are loaded only for the levels that use them.
        const bool lit = !m.flat;
        const bool blend = m.transparency > 0;
        switch (m.level) {
        case 1:
            return &span<1, FOG, TEX, false, false>;
        case 2:
            return lit ? &span<2, FOG, TEX, true, false> : &span<2, FOG, TEX, false, false>;
        case 3:
            if (lit)
                return blend ? &span<3, FOG, TEX, true, true> : &span<3, FOG, TEX, true, false>;
            return blend ? &span<3, FOG, TEX, false, true> : &span<3, FOG, TEX, false, false>;
        case 4:
            return blend ? &span<4, FOG, TEX, false, true> : &span<4, FOG, TEX, false, false>;
        default:
            if (lit)
                return blend ? &span<5, FOG, TEX, true, true> : &span<5, FOG, TEX, true, false>;
            return blend ? &span<5, FOG, TEX, false, true> : &span<5, FOG, TEX, false, false>;
        }
    }

    static int texUse(const MaterialState& m) {
        if (!m.textured)
            return TEX_NONE;
        if (m.opacity == nullptr)
            return TEX_PLAIN;
        return m.maskBlend ? TEX_BLENDED : TEX_KEYED;
    }

    template <bool FOG> static SpanFunction choose(const MaterialState& m) {
        switch (texUse(m)) {
        case TEX_NONE:
            return byLevel<FOG, TEX_NONE>(m);
        case TEX_PLAIN:
            return byLevel<FOG, TEX_PLAIN>(m);
        case TEX_KEYED:
            return byLevel<FOG, TEX_KEYED>(m);
        default:
            return byLevel<FOG, TEX_BLENDED>(m);
        }
    }

    // Level 1 on a target whose pixels are consecutive: the colour is the texel, so the loop
    // holds only depth, u, the row coordinate and the fog and mask constants. FOG: every pixel
    // lies inside the fog band (the caller cut the span there), so its weight needs no clamp.
    // SAME: the mask is the texture itself, one fetch gives both.
    // Invariant: at the top of the loop z, u and row belong to pixel i.
    template <bool FOG, int TEX, bool SAME>
    static std::uint64_t level1(const SpanContext& ctx, std::uint8_t* pixel, std::uint32_t* depth,
                                int count, const std::uint32_t* a, const std::uint32_t* dx) {
        constexpr bool MASKED = TEX == TEX_KEYED || TEX == TEX_BLENDED;
        const MaterialState& m = ctx.m;
        P* const out = reinterpret_cast<P*>(pixel);
        const P* const texels = static_cast<const P*>(m.texels);
        const P* const opacity = static_cast<const P*>(m.opacity);
        const std::uint32_t texelIndexMask = m.texelIndexMask;
        const std::uint32_t widthMask = m.widthMask;
        const std::uint64_t rowMask = m.rowMask;
        const std::uint32_t key = m.key;
        const std::uint64_t fog = C::spread(ctx.face.fogColor);
        const int back = ctx.fog.back, fogFactor = ctx.fogFactor;
        std::uint32_t z = a[IZ], u = a[IU];
        const std::uint32_t dz = dx[IZ], du = dx[IU];
        std::uint64_t row = std::uint64_t{a[IV]} << m.rowShift;
        const std::uint64_t drow = std::uint64_t{dx[IV]} << m.rowShift;
        std::uint64_t written = 0;
        for (int i = 0; i < count; ++i, z += dz, u += du, row += drow) {
            if (z >= depth[i])
                continue;
            const std::uint32_t index =
                ((u >> 16) & widthMask) + static_cast<std::uint32_t>((row >> 16) & rowMask);
            std::uint32_t texel = m.base;
            std::uint32_t mask = C::OPAQUE_MASK;
            if constexpr (MASKED) {
                mask = opacity[index];
                if (mask == key)
                    continue;
                texel = SAME ? mask : texels[index & texelIndexMask];
            } else if constexpr (TEX == TEX_PLAIN) {
                texel = texels[index];
            }
            std::uint32_t color = texel;
            if constexpr (FOG || TEX == TEX_BLENDED) {
                std::uint64_t c = C::spread(texel);
                if constexpr (FOG)
                    c = C::mix(fog, c, ((back - static_cast<int>(z >> 16)) * fogFactor) >> 8);
                if constexpr (TEX == TEX_BLENDED) {
                    if (mask != C::OPAQUE_MASK)
                        c = C::mix(C::spread(out[i]), c, C::maskAlpha(mask));
                }
                color = C::unspread(c);
            }
            out[i] = static_cast<P>(color);
            depth[i] = z;
            ++written;
        }
        return written;
    }

    template <bool FOG> static SpanFunction level1For(const MaterialState& m) {
        const bool same = m.opacity == m.texels && m.texelIndexMask == ~0u;
        switch (texUse(m)) {
        case TEX_NONE:
            return &level1<FOG, TEX_NONE, false>;
        case TEX_PLAIN:
            return &level1<FOG, TEX_PLAIN, false>;
        case TEX_KEYED:
            return same ? &level1<FOG, TEX_KEYED, true> : &level1<FOG, TEX_KEYED, false>;
        default:
            return same ? &level1<FOG, TEX_BLENDED, true> : &level1<FOG, TEX_BLENDED, false>;
        }
    }

    // The fillers of a material: with fog, for spans wholly in front of the fog, and for spans
    // wholly beyond it (only the mask still matters there). Level 1 textured without fog is the
    // fast path: its span reads no light and no fog.
    static SpanFunctions chooseAll(const MaterialState& m, int xPitch) {
        SpanFunctions f;
        f.anyFog = choose<true>(m);
        f.fogged = f.anyFog;
        f.clear = choose<false>(m);
        if (m.level == 1 && xPitch == static_cast<int>(sizeof(P))) {
            f.fogged = level1For<true>(m);
            f.clear = level1For<false>(m);
        }
        switch (texUse(m)) {
        case TEX_KEYED:
            f.solid = &span<LEVEL_FOG_ONLY, false, TEX_KEYED, false, false>;
            break;
        case TEX_BLENDED:
            f.solid = &span<LEVEL_FOG_ONLY, false, TEX_BLENDED, false, false>;
            break;
        default:
            f.solid = &span<LEVEL_FOG_ONLY, false, TEX_NONE, false, false>;
        }
        return f;
    }
};

#if defined(__SSE2__)
// Eight pixels of either format as three vectors of 16-bit channel lanes, and back.
template <class P> struct Lanes8;

template <> struct Lanes8<std::uint16_t> {
    struct Pixels {
        __m128i p; // eight RGB565 pixels
    };
    static Pixels gather(const std::uint16_t* texels, const std::uint32_t* index) {
        __m128i t = _mm_cvtsi32_si128(texels[index[0]]);
        t = _mm_insert_epi16(t, texels[index[1]], 1);
        t = _mm_insert_epi16(t, texels[index[2]], 2);
        t = _mm_insert_epi16(t, texels[index[3]], 3);
        t = _mm_insert_epi16(t, texels[index[4]], 4);
        t = _mm_insert_epi16(t, texels[index[5]], 5);
        t = _mm_insert_epi16(t, texels[index[6]], 6);
        return {_mm_insert_epi16(t, texels[index[7]], 7)};
    }
    static Pixels load(const std::uint16_t* at) {
        return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))};
    }
    static void store(std::uint16_t* at, Pixels v) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v.p);
    }
    // Lanes equal to `value` (a 16-bit word), as 16-bit lane masks.
    static __m128i equal(Pixels v, std::uint32_t value) {
        return _mm_cmpeq_epi16(v.p, _mm_set1_epi16(static_cast<short>(value)));
    }
    static void split(Pixels v, __m128i& r, __m128i& g, __m128i& b) {
        r = _mm_srli_epi16(v.p, 11);
        g = _mm_and_si128(_mm_srli_epi16(v.p, 5), _mm_set1_epi16(63));
        b = _mm_and_si128(v.p, _mm_set1_epi16(31));
    }
    static Pixels join(__m128i r, __m128i g, __m128i b) {
        return {_mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b)};
    }
    static Pixels select(__m128i mask, Pixels yes, Pixels no) {
        return {_mm_or_si128(_mm_and_si128(mask, yes.p), _mm_andnot_si128(mask, no.p))};
    }
    // Mask weight 2 (R5 + G6 + B5).
    static __m128i maskWeight(__m128i r, __m128i g, __m128i b) {
        const __m128i sum = _mm_add_epi16(_mm_add_epi16(r, g), b);
        return _mm_add_epi16(sum, sum);
    }
    static std::uint32_t channel(std::uint32_t c, int ch) {
        return ch == 0 ? (c >> 11) & 31 : (ch == 1 ? (c >> 5) & 63 : c & 31);
    }
};

template <> struct Lanes8<std::uint32_t> {
    static __m128i gather4(const std::uint32_t* texels, const std::uint32_t* index) {
        return _mm_setr_epi32(
            static_cast<int>(texels[index[0]]), static_cast<int>(texels[index[1]]),
            static_cast<int>(texels[index[2]]), static_cast<int>(texels[index[3]]));
    }
    struct Pixels {
        __m128i lo, hi; // four 0x00RRGGBB pixels each
    };
    static Pixels gather(const std::uint32_t* texels, const std::uint32_t* index) {
        return {gather4(texels, index), gather4(texels, index + 4)};
    }
    static Pixels load(const std::uint32_t* at) {
        return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 4))};
    }
    static void store(std::uint32_t* at, Pixels v) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v.lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 4), v.hi);
    }
    static __m128i equal(Pixels v, std::uint32_t value) {
        const __m128i w = _mm_set1_epi32(static_cast<int>(value));
        return _mm_packs_epi32(_mm_cmpeq_epi32(v.lo, w), _mm_cmpeq_epi32(v.hi, w));
    }
    static void split(Pixels v, __m128i& r, __m128i& g, __m128i& b) {
        const __m128i byte = _mm_set1_epi32(255);
        r = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(v.lo, 16), byte),
                            _mm_and_si128(_mm_srli_epi32(v.hi, 16), byte));
        g = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(v.lo, 8), byte),
                            _mm_and_si128(_mm_srli_epi32(v.hi, 8), byte));
        b = _mm_packs_epi32(_mm_and_si128(v.lo, byte), _mm_and_si128(v.hi, byte));
    }
    static Pixels join(__m128i r, __m128i g, __m128i b) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i rg = _mm_or_si128(_mm_slli_epi16(g, 8), b); // G:B in each 16-bit lane
        return {_mm_or_si128(_mm_unpacklo_epi16(rg, zero),
                             _mm_slli_epi32(_mm_unpacklo_epi16(r, zero), 16)),
                _mm_or_si128(_mm_unpackhi_epi16(rg, zero),
                             _mm_slli_epi32(_mm_unpackhi_epi16(r, zero), 16))};
    }
    static Pixels select(__m128i mask, Pixels yes, Pixels no) {
        const __m128i lo = _mm_unpacklo_epi16(mask, mask), hi = _mm_unpackhi_epi16(mask, mask);
        return {_mm_or_si128(_mm_and_si128(lo, yes.lo), _mm_andnot_si128(lo, no.lo)),
                _mm_or_si128(_mm_and_si128(hi, yes.hi), _mm_andnot_si128(hi, no.hi))};
    }
    // Mask weight (R + G + B) / 3: the sum is at most 765, where (x 43691) >> 17 is x / 3.
    static __m128i maskWeight(__m128i r, __m128i g, __m128i b) {
        const __m128i sum = _mm_add_epi16(_mm_add_epi16(r, g), b);
        return _mm_srli_epi16(_mm_mulhi_epu16(sum, _mm_set1_epi16(static_cast<short>(43691))), 1);
    }
    static std::uint32_t channel(std::uint32_t c, int ch) { return (c >> (16 - 8 * ch)) & 255; }
};

// (a (256 - w) + b w) >> 8 per 16-bit lane: a + ((b - a) w) >> 8 exactly; below 2^16 for
// channels up to 255.
inline __m128i mixLanes(__m128i a, __m128i b, __m128i w, __m128i iw) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, iw), _mm_mullo_epi16(b, w)), 8);
}

// The constants of an eight-pixel level-1 span, in lanes.
template <class P> struct Level1Lanes {
    explicit Level1Lanes(const SpanContext& ctx)
        : widthMask(_mm_set1_epi32(static_cast<int>(ctx.m.widthMask))),
          rowMask(_mm_set1_epi32(static_cast<int>(ctx.m.rowMask))),
          rowShift(_mm_cvtsi32_si128(16 - ctx.m.rowShift)), back(_mm_set1_epi32(ctx.fog.back)),
          factor(_mm_set1_epi16(static_cast<short>(ctx.fogFactor))),
          fogR(_mm_set1_epi16(static_cast<short>(Lanes8<P>::channel(ctx.face.fogColor, 0)))),
          fogG(_mm_set1_epi16(static_cast<short>(Lanes8<P>::channel(ctx.face.fogColor, 1)))),
          fogB(_mm_set1_epi16(static_cast<short>(Lanes8<P>::channel(ctx.face.fogColor, 2)))) {}
    // Lanes that the SSE2 path can weigh: the distance into the fog band below 2^15, its
    // factor and the lane counts in 16 bits.
    static bool fit(const SpanContext& ctx, bool fog, int count) {
        return !(fog && (ctx.fogFactor > 0xFFFF || ctx.fog.back - ctx.fog.front > 0x7FFF)) &&
               count >= 8 && count <= 0xFFFF;
    }
    const __m128i bias = _mm_set1_epi32(static_cast<int>(0x80000000u)); // unsigned compares
    const __m128i widthMask, rowMask, rowShift, back, factor;
    const __m128i c256 = _mm_set1_epi16(256);
    const __m128i fogR, fogG, fogB;
};

// Eight texel indices from the lanes of u and v (pixels i..i + 3 and i + 4..i + 7).
template <class P>
[[gnu::always_inline]] inline void texelIndices(const Level1Lanes<P>& k, __m128i u0, __m128i u1,
                                                __m128i v0, __m128i v1, std::uint32_t* index) {
    _mm_store_si128(reinterpret_cast<__m128i*>(index),
                    _mm_add_epi32(_mm_and_si128(_mm_srli_epi32(u0, 16), k.widthMask),
                                  _mm_and_si128(_mm_srl_epi32(v0, k.rowShift), k.rowMask)));
    _mm_store_si128(reinterpret_cast<__m128i*>(index + 4),
                    _mm_add_epi32(_mm_and_si128(_mm_srli_epi32(u1, 16), k.widthMask),
                                  _mm_and_si128(_mm_srl_epi32(v1, k.rowShift), k.rowMask)));
}

// The colours of eight level-1 pixels: the texels `t`, with fog by depth (FOG) and blended
// over `old` by their own brightness (BLENDED; a fully opaque mask pixel gets weight 256,
// which leaves the colour as it is).
template <class P, bool FOG, bool BLENDED>
[[gnu::always_inline]] inline typename Lanes8<P>::Pixels
level1Colors(const Level1Lanes<P>& k, typename Lanes8<P>::Pixels t, typename Lanes8<P>::Pixels old,
             __m128i z0, __m128i z1) {
    using L = Lanes8<P>;
    __m128i tr, tg, tb;
    L::split(t, tr, tg, tb);
    __m128i r = tr, g = tg, b = tb;
    if constexpr (FOG) {
        // Fog weight w = ((back - (z >> 16)) factor) >> 8: the distance is below 2^15 and the
        // product below 2^16 inside the band.
        const __m128i dist = _mm_packs_epi32(_mm_sub_epi32(k.back, _mm_srli_epi32(z0, 16)),
                                             _mm_sub_epi32(k.back, _mm_srli_epi32(z1, 16)));
        const __m128i w = _mm_srli_epi16(_mm_mullo_epi16(dist, k.factor), 8);
        const __m128i iw = _mm_sub_epi16(k.c256, w);
        r = mixLanes(k.fogR, tr, w, iw);
        g = mixLanes(k.fogG, tg, w, iw);
        b = mixLanes(k.fogB, tb, w, iw);
    }
    if constexpr (BLENDED) {
        const __m128i isOpaque = L::equal(t, PixelChannels<P>::OPAQUE_MASK);
        const __m128i w = _mm_or_si128(_mm_and_si128(isOpaque, k.c256),
                                       _mm_andnot_si128(isOpaque, L::maskWeight(tr, tg, tb)));
        const __m128i iw = _mm_sub_epi16(k.c256, w);
        __m128i orr, og, ob;
        L::split(old, orr, og, ob);
        r = mixLanes(orr, r, w, iw);
        g = mixLanes(og, g, w, iw);
        b = mixLanes(ob, b, w, iw);
    }
    return L::join(r, g, b);
}

// Writes z into the depth entries of the lanes that `pass` selects (16-bit lane masks).
[[gnu::always_inline]] inline void storeDepth(std::uint32_t* depth, __m128i pass, __m128i z0,
                                              __m128i z1, __m128i d0, __m128i d1) {
    const __m128i sel0 = _mm_unpacklo_epi16(pass, pass);
    const __m128i sel1 = _mm_unpackhi_epi16(pass, pass);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(depth),
                     _mm_or_si128(_mm_and_si128(sel0, z0), _mm_andnot_si128(sel0, d0)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(depth + 4),
                     _mm_or_si128(_mm_and_si128(sel1, z1), _mm_andnot_si128(sel1, d1)));
}

// Level-1 spans of consecutive pixels (FOG: inside the fog band), eight at a time: the same
// integer maths per channel in 16-bit lanes, the depth test and the key as lane masks, and the
// pixels a mask leaves out written back as they were. The texel fetch stays one load per
// pixel. TEX_KEYED and TEX_BLENDED: the mask is the texture itself (the decorations' key
// colour, the water's blend). The last count % 8 pixels, and spans the lanes cannot hold, go
// to `scalar`.
template <class P, bool FOG, int TEX>
[[gnu::always_inline]] inline std::uint64_t
level1Sse2(const SpanContext& ctx, std::uint8_t* pixel, std::uint32_t* depth, int count,
           const std::uint32_t* a, const std::uint32_t* dx, SpanFunction scalar) {
    using L = Lanes8<P>;
    constexpr bool BLENDED = TEX == TEX_BLENDED;
    if (!Level1Lanes<P>::fit(ctx, FOG, count))
        return scalar(ctx, pixel, depth, count, a, dx);
    const Level1Lanes<P> k(ctx);
    P* const out = reinterpret_cast<P*>(pixel);
    const P* const texels = static_cast<const P*>(ctx.m.texels);
    const std::uint32_t key = ctx.m.key;
    // Lane j of z, u and v holds pixel i + j (and i + 4 + j in the second half).
    alignas(16) std::uint32_t start[3][8];
    for (int j = 0; j < 8; ++j) {
        start[0][j] = a[IZ] + dx[IZ] * static_cast<std::uint32_t>(j);
        start[1][j] = a[IU] + dx[IU] * static_cast<std::uint32_t>(j);
        start[2][j] = a[IV] + dx[IV] * static_cast<std::uint32_t>(j);
    }
    auto lanes = [&](int n, int half) {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(start[n] + 4 * half));
    };
    __m128i z0 = lanes(0, 0), z1 = lanes(0, 1), u0 = lanes(1, 0), u1 = lanes(1, 1);
    __m128i v0 = lanes(2, 0), v1 = lanes(2, 1);
    const __m128i dz8 = _mm_set1_epi32(static_cast<int>(dx[IZ] * 8u));
    const __m128i du8 = _mm_set1_epi32(static_cast<int>(dx[IU] * 8u));
    const __m128i dv8 = _mm_set1_epi32(static_cast<int>(dx[IV] * 8u));
    // Pixels written, per lane; a span is at most 65535 pixels, so a lane counts at most 8192.
    __m128i counted = _mm_setzero_si128();
    alignas(16) std::uint32_t index[8];
    int i = 0;
    // Invariant: lane j of z0 (z1) belongs to pixel i + j (i + 4 + j); likewise u and v.
    for (; i + 8 <= count; i += 8) {
        const __m128i d0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(depth + i));
        const __m128i d1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(depth + i + 4));
        // z < depth, unsigned.
        const __m128i pass0 = _mm_cmpgt_epi32(_mm_xor_si128(d0, k.bias), _mm_xor_si128(z0, k.bias));
        const __m128i pass1 = _mm_cmpgt_epi32(_mm_xor_si128(d1, k.bias), _mm_xor_si128(z1, k.bias));
        __m128i pass = _mm_packs_epi32(pass0, pass1);
        if (_mm_movemask_epi8(pass) != 0) {
            texelIndices(k, u0, u1, v0, v1, index);
            const typename L::Pixels t = L::gather(texels, index);
            if constexpr (TEX != TEX_PLAIN)
                pass = _mm_andnot_si128(L::equal(t, key), pass);
            const typename L::Pixels old = L::load(out + i);
            if constexpr (!FOG && !BLENDED)
                L::store(out + i, L::select(pass, t, old)); // the texel as it is
            else
                L::store(out + i,
                         L::select(pass, level1Colors<P, FOG, BLENDED>(k, t, old, z0, z1), old));
            storeDepth(depth + i, pass, z0, z1, d0, d1);
            counted = _mm_sub_epi16(counted, pass); // a written lane is -1
        }
        z0 = _mm_add_epi32(z0, dz8);
        z1 = _mm_add_epi32(z1, dz8);
        u0 = _mm_add_epi32(u0, du8);
        u1 = _mm_add_epi32(u1, du8);
        v0 = _mm_add_epi32(v0, dv8);
        v1 = _mm_add_epi32(v1, dv8);
    }
    alignas(16) std::uint16_t perLane[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(perLane), counted);
    std::uint64_t written = 0;
    for (std::uint16_t n : perLane)
        written += n;
    if (i < count) {
        std::uint32_t at[INTERPOLANTS];
        for (int j = 0; j < INTERPOLANTS; ++j)
            at[j] = a[j] + dx[j] * static_cast<std::uint32_t>(i);
        written += scalar(ctx, pixel + static_cast<std::ptrdiff_t>(sizeof(P)) * i, depth + i,
                          count - i, at, dx);
    }
    return written;
}

template <class P, bool FOG, int TEX>
std::uint64_t level1Lanes(const SpanContext& ctx, std::uint8_t* pixel, std::uint32_t* depth,
                          int count, const std::uint32_t* a, const std::uint32_t* dx) {
    return level1Sse2<P, FOG, TEX>(ctx, pixel, depth, count, a, dx,
                                   &Filler<P>::template level1<FOG, TEX, TEX != TEX_PLAIN>);
}

// The same eight-pixel steps in the three-operand encoding of processors with AVX2 (fewer
// register copies), chosen at run time.
template <class P, bool FOG, int TEX>
[[gnu::target("avx2")]] std::uint64_t
level1LanesVex(const SpanContext& ctx, std::uint8_t* pixel, std::uint32_t* depth, int count,
               const std::uint32_t* a, const std::uint32_t* dx) {
    return level1Sse2<P, FOG, TEX>(ctx, pixel, depth, count, a, dx,
                                   &Filler<P>::template level1<FOG, TEX, TEX != TEX_PLAIN>);
}

template <class P, int TEX> void useSse2For(SpanFunctions& f, bool vex) {
    constexpr bool SAME = TEX != TEX_PLAIN;
    if (f.fogged == &Filler<P>::template level1<true, TEX, SAME>)
        f.fogged = vex ? &level1LanesVex<P, true, TEX> : &level1Lanes<P, true, TEX>;
    if (f.clear == &Filler<P>::template level1<false, TEX, SAME>)
        f.clear = vex ? &level1LanesVex<P, false, TEX> : &level1Lanes<P, false, TEX>;
}

// The level-1 spans that fill most of a race frame (the banks, the water and the decorations,
// in the fog and in front of it) take the eight-pixel path. SSE2 is part of every x86-64
// processor; elsewhere the scalar loops serve.
template <class P> void useSse2(SpanFunctions& f, SpanCode code) {
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    const bool vex = hasAvx2 && code == SpanCode::BEST;
    useSse2For<P, TEX_PLAIN>(f, vex);
    useSse2For<P, TEX_KEYED>(f, vex);
    useSse2For<P, TEX_BLENDED>(f, vex);
}
#endif

// The first pixel of a span whose depth z0 + i dz reaches `limit` (dz > 0), or falls below it
// (dz < 0), within [0, count].
int firstCrossing(std::int64_t z0, std::int64_t dz, std::int64_t limit, int count) {
    std::int64_t i;
    if (dz > 0)
        i = z0 >= limit ? 0 : (limit - z0 + dz - 1) / dz;
    else
        i = z0 < limit ? 0 : (z0 - limit) / -dz + 1;
    return static_cast<int>(std::min<std::int64_t>(i, count));
}

} // namespace

SpanFunctions chooseSpanFunctions(const MaterialState& m, int bitsPerPixel, int xPitch,
                                  [[maybe_unused]] SpanCode code) {
    SpanFunctions f = bitsPerPixel == 16 ? Filler<std::uint16_t>::chooseAll(m, xPitch)
                                         : Filler<std::uint32_t>::chooseAll(m, xPitch);
#if defined(__SSE2__)
    if (bitsPerPixel == 16)
        useSse2<std::uint16_t>(f, code);
    else
        useSse2<std::uint32_t>(f, code);
#endif
    return f;
}

std::uint64_t fillSpan(const SpanContext& context, const SpanFunctions& functions,
                       std::uint8_t* pixel, std::uint32_t* depth, int count, const std::uint32_t* a,
                       const std::uint32_t* dx) {
    if (!context.face.fog)
        return functions.clear(context, pixel, depth, count, a, dx);
    // Depths (16.16) from which a pixel is fogged, and from which it is all fog colour.
    const std::int64_t fogFrom = (static_cast<std::int64_t>(context.fog.front) + 1) << 16;
    const std::int64_t fogFull =
        (static_cast<std::int64_t>(std::max(context.fog.front, context.fog.back)) + 1) << 16;
    const std::int64_t first = a[IZ];
    const std::int64_t dz = static_cast<std::int32_t>(dx[IZ]);
    const std::int64_t last = first + dz * (count - 1);
    const std::int64_t lo = std::min(first, last), hi = std::max(first, last);
    if (lo < 0 || hi > 0xFFFFFFFFll) // the depth wraps along the span
        return functions.anyFog(context, pixel, depth, count, a, dx);
    if (hi < fogFrom)
        return functions.clear(context, pixel, depth, count, a, dx);
    if (lo >= fogFull)
        return functions.solid(context, pixel, depth, count, a, dx);
    if (lo >= fogFrom && hi < fogFull)
        return functions.fogged(context, pixel, depth, count, a, dx);
    // Up to three parts in the order the depth runs: nearer first when it grows.
    SpanFunction parts[3];
    int ends[3];
    if (dz > 0) {
        parts[0] = functions.clear;
        parts[1] = functions.fogged;
        parts[2] = functions.solid;
        ends[0] = firstCrossing(first, dz, fogFrom, count);
        ends[1] = std::max(ends[0], firstCrossing(first, dz, fogFull, count));
    } else {
        parts[0] = functions.solid;
        parts[1] = functions.fogged;
        parts[2] = functions.clear;
        ends[0] = firstCrossing(first, dz, fogFull, count);
        ends[1] = std::max(ends[0], firstCrossing(first, dz, fogFrom, count));
    }
    ends[2] = count;
    std::uint64_t written = 0;
    int start = 0;
    for (int p = 0; p < 3; ++p) {
        const int n = ends[p] - start;
        if (n <= 0)
            continue;
        std::uint32_t at[INTERPOLANTS];
        for (int i = 0; i < INTERPOLANTS; ++i)
            at[i] = a[i] + dx[i] * static_cast<std::uint32_t>(start);
        written += parts[p](context, pixel + static_cast<std::ptrdiff_t>(start) * context.xPitch,
                            depth + start, n, at, dx);
        start = ends[p];
    }
    return written;
}

} // namespace qn
