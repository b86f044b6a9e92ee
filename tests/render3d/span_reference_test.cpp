// The fast span fillers against a plain per-pixel version of the pixel rules, pixel for pixel,
// over random spans of every detail level, texture and mask use, light, transparency and fog,
// in 16 and 32 bits and on consecutive and spaced targets.
#include "render3d/raster/span_fill.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace qn {
namespace {

// Channel arithmetic written out per channel, as the pixel rules state it.
struct Channels {
    int bpp;
    // Channel 0 is red, 1 green and 2 blue. A 16-bit pixel gives them 5, 6 and 5 bits, a 32-bit
    // one 8 each.
    int width(int ch) const { return bpp == 32 ? 8 : (ch == 1 ? 6 : 5); }
    int shift(int ch) const { return bpp == 32 ? 16 - 8 * ch : (ch == 0 ? 11 : (ch == 1 ? 5 : 0)); }
    int get(std::uint32_t c, int ch) const {
        // The mask drops whatever lies above the channel, so the top byte of a 32-bit value never
        // reaches the arithmetic.
        return static_cast<int>(c >> shift(ch)) & ((1 << width(ch)) - 1);
    }
    // Nothing is masked here: each value must already fit its channel, or its high bits would
    // spill into the neighbouring one.
    std::uint32_t pack(const int v[3]) const {
        std::uint32_t c = 0;
        for (int ch = 0; ch < 3; ++ch)
            c |= static_cast<std::uint32_t>(v[ch]) << shift(ch);
        return c;
    }
    // Shifting by the channel width instead of dividing by the maximum makes full times full fall
    // one short: 255 * 255 >> 8 is 254, and 31 * 31 >> 5 is 30. White is therefore not neutral,
    // and the comparison is exact enough to notice.
    std::uint32_t modulate(std::uint32_t a, std::uint32_t b) const {
        int v[3];
        for (int ch = 0; ch < 3; ++ch)
            v[ch] = (get(a, ch) * get(b, ch)) >> width(ch);
        return pack(v);
    }
    std::uint32_t scale(std::uint32_t a, int k) const {
        int v[3];
        for (int ch = 0; ch < 3; ++ch)
            v[ch] = (get(a, ch) * k) >> 8;
        return pack(v);
    }
    // Moves from a (f = 0) to b (f = 256). With f up to 255, b is approached but its full weight
    // is never given: from 0 to 255 at f = 255 the result is 254.
    std::uint32_t blend(std::uint32_t a, std::uint32_t b, int f) const {
        int v[3];
        for (int ch = 0; ch < 3; ++ch)
            v[ch] = get(a, ch) + (((get(b, ch) - get(a, ch)) * f) >> 8);
        return pack(v);
    }
    std::uint32_t addSaturated(std::uint32_t a, std::uint32_t b) const {
        if (bpp == 32) {
            // Adds all three channels at once. Clearing the low bits of red and green leaves bits
            // 8 and 16 free to catch the carry of the channel below; blue has nothing below it and
            // keeps its low bit. The sum is thus not exact per channel: 0x010000 + 0x010000 gives
            // 0.
            std::uint32_t s = (a & 0x00FEFEFFu) + (b & 0x00FEFEFFu);
            // Each carry bit marks an overflowed channel, and k - (k >> 8) turns it into 0xFF over
            // that channel: a carry at bit 8 gives 0x100 - 0x001 = 0xFF in blue. The final mask
            // removes the carry out of red.
            std::uint32_t k = s & 0x01010100u;
            return (s | (k - (k >> 8))) & 0x00FFFFFFu;
        }
        int v[3];
        for (int ch = 0; ch < 3; ++ch)
            v[ch] = std::min(get(a, ch) + get(b, ch), (1 << width(ch)) - 1);
        return pack(v);
    }
    // Turns a mask texel into a blend weight. At 32 bits it is the channel average, 0 to 255; at
    // 16 bits twice the channel sum, at most 2 * (31 + 63 + 31) = 250.
    int maskAlpha(std::uint32_t m) const {
        int sum = get(m, 0) + get(m, 1) + get(m, 2);
        return bpp == 32 ? sum / 3 : 2 * sum;
    }
    std::uint32_t opaque() const { return bpp == 32 ? 0xFFFFFFu : 0xFFFFu; }
};

// Pixels lie in plain byte buffers, so they are copied out with memcpy, which needs neither
// alignment nor a matching type.
std::uint32_t readPixel(const std::uint8_t* p, int bpp) {
    if (bpp == 16) {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void writePixel(std::uint8_t* p, int bpp, std::uint32_t c) {
    if (bpp == 16) {
        auto v = static_cast<std::uint16_t>(c);
        std::memcpy(p, &v, 2);
    } else {
        std::memcpy(p, &c, 4);
    }
}

// The index counts texels, not bytes, so the same index serves both depths.
std::uint32_t texelAt(const void* texels, std::uint32_t i, int bpp) {
    return bpp == 16 ? static_cast<const std::uint16_t*>(texels)[i]
                     : static_cast<const std::uint32_t*>(texels)[i];
}

// The pixel rules, one pixel at a time, every interpolant recomputed from the span start.
std::uint64_t referenceSpan(const SpanContext& ctx, int bpp, std::uint8_t* pixel,
                            std::uint32_t* depth, int count, const std::uint32_t* a,
                            const std::uint32_t* dx) {
    const Channels c{bpp};
    const MaterialState& m = ctx.m;
    std::uint64_t written = 0;
    for (int i = 0; i < count; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, so start + step * n equals n repeated additions
        // bit for bit, also for negative steps and past the wrap. That is what allows an exact
        // comparison with fillers that step along.
        const auto n = static_cast<std::uint32_t>(i);
        const std::uint32_t z = a[IZ] + dx[IZ] * n, s = a[IS] + dx[IS] * n, t = a[IT] + dx[IT] * n,
                            u = a[IU] + dx[IU] * n, v = a[IV] + dx[IV] * n;
        // The pitch may be negative or skip pixels; the depth entries are consecutive in either
        // case and are indexed by i alone.
        std::uint8_t* p = pixel + static_cast<std::ptrdiff_t>(i) * ctx.xPitch;
        std::uint32_t index = 0;
        std::uint32_t mask = c.opaque();
        if (m.textured) {
            // rowMask is stored already shifted to the row's place, so it is shifted back to mask
            // the row number. With 8 rows and rowShift 4, rowMask is 0x70 and heightMask 7; u = 9
            // << 16 and v = 10 << 16 on a width of 8 wrap to column 1, row 2, index 33.
            const auto heightMask = static_cast<std::uint32_t>(m.rowMask >> m.rowShift);
            index = ((u >> 16) & m.widthMask) + (((v >> 16) & heightMask) << m.rowShift);
            if (m.opacity)
                mask = texelAt(m.opacity, index, bpp);
        }
        // Only a strictly smaller depth passes; an equal one is rejected. A rejected or keyed-out
        // pixel changes neither colour nor depth and is not counted.
        if (z >= depth[i] || (m.opacity && mask == m.key))
            continue;
        // A texelIndexMask of 0 pins every lookup to the first texel, which lets a single colour
        // stand in for a texture while the mask still uses the full index.
        const std::uint32_t texel =
            m.texels ? texelAt(m.texels, index & m.texelIndexMask, bpp) : m.base;
        const std::uint32_t dst = readPixel(p, bpp);
        // Bits 18 to 23 of s and t give a column and a row of 64 each: s = 5 << 18 and t = 2 << 18
        // pick entry 2 * 64 + 5 = 133.
        const int light = m.flat ? ctx.face.flatIndex
                                 : static_cast<int>(((s >> 18) & 63) + ((t >> 18) & 63) * 64);
        const std::uint32_t L = ctx.diffuse[light], S0 = ctx.specular[light];
        const std::uint32_t lit = m.flat ? ctx.face.flatColor : c.modulate(m.base, L);
        std::uint32_t color;
        switch (m.level) {
        case 1:
            // Levels 1 and 4 use no light; without a texture the texel is the base colour.
            color = texel;
            break;
        case 2:
            // With a texture the light falls on the texel alone and the base colour plays no part.
            // Transparency is ignored at this level, even when the case sets one.
            color = m.textured ? c.modulate(L, texel) : lit;
            break;
        case 3: {
            std::uint32_t b = m.textured ? c.modulate(L, texel) : lit;
            if (m.transparency > 0)
                b = c.blend(b, dst, m.transparency);
            // The highlight goes on after the blend with the background, so transparency does not
            // weaken it. It is added even when it is 0, which at 32 bits still clears the low bits
            // of red and green.
            color = c.addSaturated(b, c.scale(S0, m.shininess));
            break;
        }
        case 4:
            color = m.transparency > 0 ? c.blend(texel, dst, m.transparency) : texel;
            break;
        default: {
            std::uint32_t b = lit;
            // Strength 0 leaves the lit base colour; higher values move toward the lit texel.
            if (m.textured)
                b = c.blend(b, c.modulate(L, texel), m.textureStrength);
            // The test for 0 is more than a shortcut: at 32 bits, adding 0 would still clear the
            // low bits of red and green.
            if (m.second != 0)
                b = c.addSaturated(b, m.second);
            if (m.transparency > 0)
                b = c.blend(b, dst, m.transparency);
            std::uint32_t S = S0;
            if (m.reflection) {
                // The reflection is looked up with the same s and t as the light, but from bit 16
                // on. It only changes the highlight colour, so a shininess of 0 hides it too.
                const std::uint32_t r =
                    texelAt(m.reflection,
                            ((s >> 16) & m.reflectionMask) +
                                (((t >> 16) & m.reflectionMask) << m.reflectionRowShift),
                            bpp);
                S = c.blend(S, c.addSaturated(S, r), m.reflectionStrength);
            }
            color = c.addSaturated(b, c.scale(S, m.shininess));
        }
        }
        if (ctx.face.fog) {
            const int f = static_cast<int>(z >> 16);
            // Up to and including front the colour stays clear. With front 100 and back 300 the
            // factor is 65536 / 200 = 327, so depth 200 keeps (100 * 327) >> 8 = 127 of 256 parts
            // of its own colour; at back the weight is 0 and only fog remains.
            if (f > ctx.fog.front) {
                if (f <= ctx.fog.back)
                    color = c.blend(ctx.face.fogColor, color,
                                    ((ctx.fog.back - f) * ctx.fogFactor) >> 8);
                else
                    color = ctx.face.fogColor;
            }
        }
        // Comes after the fog, so the fogged colour is what mixes with the background. A fully
        // opaque mask texel skips the blend, because its weight of 255 or 250 would let some
        // background through.
        if (m.opacity && m.maskBlend && mask != c.opaque())
            color = c.blend(dst, color, c.maskAlpha(mask));
        writePixel(p, bpp, color);
        // Depth is written for transparent pixels as well, and for mask weights of 0 where the
        // colour does not change.
        depth[i] = z;
        ++written;
    }
    return written;
}

// How a case uses pictures: none, a texture, a keying mask, a blending mask, a blending mask
// that is the texture itself (the water), or a mask without a texture.
// SELF_MASK blends by the texture's own brightness (the water); SELF_KEYED only keys it out
// (the texture's transparent colour as its mask, as the decorations have it).
enum Pictures {
    NO_PICTURE,
    TEXTURE,
    KEYED,
    BLENDED,
    SELF_MASK,
    MASK_ONLY,
    SELF_KEYED,
    // Ends the loop in everyCase(). A new kind goes before it and needs a name at the same
    // position in caseName().
    PICTURE_KINDS
};

struct SpanCase {
    int bpp;
    int level;
    Pictures pictures;
    bool fog;
    bool flat;
    bool transparent;
};

class SpanReference : public ::testing::TestWithParam<SpanCase> {
protected:
    // The seed is fixed and each case gets its own fixture, so a failing trial repeats on the next
    // run. An added or removed draw changes all values drawn after it.
    std::mt19937 random{1234};
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }
    std::uint32_t bits() { return static_cast<std::uint32_t>(random()); }
    std::uint32_t colour(int bpp) { return bits() & (bpp == 16 ? 0xFFFFu : 0xFFFFFFu); }
    std::vector<std::uint32_t> picture(int bpp, int n, std::uint32_t key) {
        std::vector<std::uint32_t> p(static_cast<std::size_t>(n));
        for (auto& texel : p) {
            // About a tenth of the texels are the key and a tenth fully opaque; purely random
            // colours would hardly ever hit these two special values.
            int pick = uniform(0, 9);
            texel = pick == 0 ? key : (pick == 1 ? Channels{bpp}.opaque() : colour(bpp));
        }
        return p;
    }
};

// Pictures in the target's own format.
struct Picture {
    // Only the vector of the matching depth is filled, and data() tells them apart by p16 being
    // empty. The pointer it returns lives only as long as the Picture.
    std::vector<std::uint16_t> p16;
    std::vector<std::uint32_t> p32;
    Picture(const std::vector<std::uint32_t>& texels, int bpp) {
        if (bpp == 16)
            p16.assign(texels.begin(), texels.end());
        else
            p32 = texels;
    }
    const void* data() const {
        return p16.empty() ? static_cast<const void*>(p32.data()) : p16.data();
    }
};

TEST_P(SpanReference, FastFillersWriteWhatThePixelRulesSay) {
    const SpanCase k = GetParam();
    const int bpp = k.bpp;
    for (int trial = 0; trial < 40; ++trial) {
        SpanContext ctx;
        MaterialState& m = ctx.m;
        m.level = k.level;
        m.base = colour(bpp);
        m.flat = k.level >= 2 && k.flat;
        m.transparency = k.transparent && k.level >= 2 ? uniform(1, 255) : 0;
        m.shininess = uniform(0, 255);
        m.second = k.level == 5 && uniform(0, 1) ? colour(bpp) : 0;
        m.textureStrength = uniform(0, 255);
        // Drawn before the pictures, because picture() plants this key in them.
        m.key = colour(bpp);
        // Sizes are powers of two from 1 to 64, as the wrap masks require. Rows are sometimes
        // stored twice as wide as the picture, so mixing up width and row length shows.
        const int widthShift = uniform(0, 6), heightShift = uniform(0, 6);
        const int rowShift = widthShift + uniform(0, 1);
        const int w = 1 << widthShift, h = 1 << heightShift;
        const int texelCount = h << rowShift;
        Picture texture(picture(bpp, texelCount, m.key), bpp);
        Picture mask(picture(bpp, texelCount, m.key), bpp);
        m.base16 = static_cast<std::uint16_t>(m.base);
        m.base32 = m.base;
        if (k.pictures != NO_PICTURE) {
            m.textured = true;
            m.widthMask = static_cast<std::uint32_t>(w - 1);
            m.rowShift = rowShift;
            m.rowMask = static_cast<std::uint64_t>(h - 1) << rowShift;
            m.texels = texture.data();
        }
        if (k.pictures == KEYED || k.pictures == BLENDED)
            m.opacity = mask.data();
        if (k.pictures == SELF_MASK || k.pictures == SELF_KEYED)
            m.opacity = texture.data();
        if (k.pictures == MASK_ONLY) {
            m.opacity = mask.data();
            // Points into ctx.m itself, so ctx has to stay in place while the span is drawn.
            m.texels = bpp == 16 ? static_cast<const void*>(&m.base16) : &m.base32;
            m.texelIndexMask = 0;
        }
        // The key test applies to blending masks too; this flag only adds the blend.
        m.maskBlend = m.opacity != nullptr && k.pictures != KEYED && k.pictures != SELF_KEYED;
        Picture reflection(picture(bpp, 32 * 32, m.key), bpp);
        if (k.level == 5 && !m.flat && uniform(0, 1)) {
            m.reflection = reflection.data();
            m.reflectionMask = 30;
            m.reflectionRowShift = 5;
            m.reflectionStrength = uniform(0, 255);
        }
        std::vector<std::uint32_t> diffuse(16384), specular(16384);
        for (std::size_t i = 0; i < diffuse.size(); ++i) {
            diffuse[i] = colour(bpp);
            specular[i] = colour(bpp);
        }
        ctx.diffuse = diffuse.data();
        ctx.specular = specular.data();
        ctx.face.flatIndex = uniform(0, 16383);
        // Needs the filled diffuse table. It is the same product the reference forms per pixel for
        // faces that are not flat.
        ctx.face.flatColor = Channels{bpp}.modulate(m.base, diffuse[ctx.face.flatIndex]);
        ctx.face.fog = k.fog;
        ctx.fog.front = uniform(0, 300);
        // One trial in eight puts back at or before front. The factor is then 0 and is not used:
        // every depth past front is also past back and takes the plain fog colour.
        ctx.fog.back = ctx.fog.front + (uniform(0, 7) == 0 ? uniform(-20, 0) : uniform(1, 400));
        const int range = ctx.fog.back - ctx.fog.front;
        ctx.fogFactor = range > 0 ? 65536 / range : 0;
        ctx.face.fogColor = colour(bpp);

        // The span: depths around and across the fog band (now and then wrapping), every
        // interpolant stepping either way.
        const int count = uniform(1, 160);
        const int bytes = bpp / 8;
        // One span in four is spaced, running backward or leaving every second pixel untouched.
        const int spacing = uniform(0, 3) == 0 ? (uniform(0, 1) ? -1 : 2) : 1;
        ctx.xPitch = bytes * spacing;
        std::uint32_t a[INTERPOLANTS], dx[INTERPOLANTS];
        for (int i = 0; i < INTERPOLANTS; ++i) {
            a[i] = bits();
            dx[i] = static_cast<std::uint32_t>(uniform(-(4 << 16), 4 << 16));
        }
        a[IZ] = static_cast<std::uint32_t>(std::max(0, ctx.fog.front + uniform(-150, 450))) << 16 |
                (bits() & 0xFFFF);
        dx[IZ] = static_cast<std::uint32_t>(uniform(-(6 << 16), 6 << 16));
        // Starting within 4 whole units of either end of the range lets even small steps wrap the
        // depth.
        if (uniform(0, 9) == 0)
            a[IZ] = uniform(0, 1) ? bits() & 0x3FFFF : 0xFFFFFFFFu - (bits() & 0x3FFFF);
        if (uniform(0, 9) == 0)
            dx[IZ] = 0;
        std::vector<std::uint32_t> depth(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const std::uint32_t z = a[IZ] + dx[IZ] * static_cast<std::uint32_t>(i);
            // Equal depth and one less probe both sides of the strict comparison; half of the
            // entries hold the largest value, which nearly every pixel passes.
            const int pick = uniform(0, 5);
            depth[static_cast<std::size_t>(i)] =
                pick == 0 ? z : (pick == 1 ? bits() : (pick == 2 ? z - 1 : 0xFFFFFFFFu));
        }
        // Room for the widest spacing plus 8 guard bytes at each end. For 10 pixels of 4 bytes
        // that is 96 bytes: forward spans start at byte 8, backward ones at 84.
        const std::size_t frameBytes = static_cast<std::size_t>(count) * 2 * bytes + 16;
        std::vector<std::uint8_t> frame(frameBytes);
        for (auto& byte : frame)
            byte = static_cast<std::uint8_t>(bits());
        const std::size_t start = spacing < 0 ? frameBytes - 8 - bytes : 8;

        std::vector<std::uint8_t> fastFrame = frame, refFrame = frame;
        std::vector<std::uint32_t> fastDepth = depth, refDepth = depth;
        // Every other trial takes the baseline instructions where the processor has better.
        const SpanFunctions functions = chooseSpanFunctions(
            m, bpp, ctx.xPitch, trial % 2 != 0 ? SpanCode::BASELINE : SpanCode::BEST);
        const std::uint64_t fastWritten =
            fillSpan(ctx, functions, fastFrame.data() + start, fastDepth.data(), count, a, dx);
        const std::uint64_t refWritten =
            referenceSpan(ctx, bpp, refFrame.data() + start, refDepth.data(), count, a, dx);
        ASSERT_EQ(fastWritten, refWritten) << "trial " << trial;
        ASSERT_EQ(fastDepth, refDepth) << "trial " << trial;
        // Compared pixel by pixel first, so that a failure names its position. A difference left
        // for the whole-frame check below can only lie in the gaps or guard bytes.
        for (int i = 0; i < count; ++i) {
            const std::size_t at = start + static_cast<std::ptrdiff_t>(i) * ctx.xPitch;
            ASSERT_EQ(readPixel(fastFrame.data() + at, bpp), readPixel(refFrame.data() + at, bpp))
                << "trial " << trial << " pixel " << i << " of " << count;
        }
        ASSERT_EQ(fastFrame, refFrame) << "trial " << trial << ": bytes outside the span";
    }
}

// Gives 476 cases: 28 at level 1, where only depth, pictures and fog vary, and 448 for levels 2 to
// 5.
std::vector<SpanCase> everyCase() {
    std::vector<SpanCase> cases;
    for (int bpp : {16, 32})
        for (int level = 1; level <= 5; ++level)
            for (int pictures = 0; pictures < PICTURE_KINDS; ++pictures)
                for (bool fog : {false, true})
                    for (bool flat : {false, true})
                        for (bool transparent : {false, true}) {
                            // Flat and transparency mean nothing at level 1.
                            if (level == 1 && (flat || transparent))
                                continue;
                            cases.push_back({bpp, level, static_cast<Pictures>(pictures), fog, flat,
                                             transparent});
                        }
    return cases;
}

// Builds names such as 16bit_level3_keyed_fog. They must be unique and, for GoogleTest, use only
// letters, digits and underscores.
std::string caseName(const ::testing::TestParamInfo<SpanCase>& info) {
    static const char* const pictures[] = {"none",     "texture",  "keyed",    "blended",
                                           "selfMask", "maskOnly", "selfKeyed"};
    const SpanCase& k = info.param;
    return std::to_string(k.bpp) + "bit_level" + std::to_string(k.level) + "_" +
           pictures[k.pictures] + (k.fog ? "_fog" : "") + (k.flat ? "_flat" : "") +
           (k.transparent ? "_transparent" : "");
}

INSTANTIATE_TEST_SUITE_P(EveryShading, SpanReference, ::testing::ValuesIn(everyCase()), caseName);

} // namespace
} // namespace qn
