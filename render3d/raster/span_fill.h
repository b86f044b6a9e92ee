// render3d/raster/span_fill.h - render3d-internal (the rasteriser and its tests)
#pragma once

#include "render3d/raster/fog3d.h"

#include <cstdint>

namespace qn {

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
    // The colour fetch of a mask without a texture: the base colour at index 0 (texelIndexMask
    // 0), so that a masked span fetches its colour without asking whether there is a texture.
    const void* texels = nullptr; // nullptr: every fetch is the base colour
    std::uint32_t texelIndexMask = ~0u;
    std::uint16_t base16 = 0;
    std::uint32_t base32 = 0;
    const void* opacity = nullptr; // nullptr: no mask
    std::uint32_t widthMask = 0;
    int rowShift = 0;
    // Row part of the texel index: ((v >> 16) & heightMask) << rowShift equals
    // ((v << rowShift) >> 16) & rowMask when v << rowShift is taken in 64 bits.
    std::uint64_t rowMask = 0;
    std::uint32_t key = 0;
    bool maskBlend = false;
    bool textured = false;
    const void* reflection = nullptr;
    std::uint32_t reflectionMask = 0;
    int reflectionRowShift = 0;
    int reflectionStrength = 255;
};

// Per-face colours.
struct FaceColors {
    std::uint32_t flatColor = 0;
    std::uint32_t fogColor = 0;
    bool fog = false;
    int flatIndex = 0;
};

// Everything one span needs; the span functions read it into locals so that the pixel and
// depth stores cannot be taken to alias it.
struct SpanContext {
    MaterialState m;
    FaceColors face;
    Fog3D fog;
    int fogFactor = 0;
    const std::uint32_t* diffuse = nullptr;
    const std::uint32_t* specular = nullptr;
    int xPitch = 2;
};

// Fills `count` pixels from `pixel` (xPitch apart) with their depth entries from `depth`;
// a[] holds the interpolants of the first pixel, dx[] their steps. Returns the pixels written.
using SpanFunction = std::uint64_t (*)(const SpanContext&, std::uint8_t*, std::uint32_t*, int,
                                       const std::uint32_t*, const std::uint32_t*);

// The fillers of one material: for spans inside the fog band, with fog at any depth, for
// spans in front of the fog, and for spans wholly beyond it (every pixel the fog colour; only
// the mask still matters there).
struct SpanFunctions {
    SpanFunction fogged = nullptr;
    SpanFunction anyFog = nullptr;
    SpanFunction clear = nullptr;
    SpanFunction solid = nullptr;
};

// The instructions the fillers may use: the best the processor has, or its architecture's
// baseline (the tests hold both against the plain pixel rules).
enum class SpanCode { BEST, BASELINE };

SpanFunctions chooseSpanFunctions(const MaterialState& m, int bitsPerPixel, int xPitch,
                                  SpanCode code = SpanCode::BEST);

// One span of a face: with the face's fog on, it is cut where the fog begins and where it is
// complete (depth is linear along a span), and each part goes to the cheapest filler.
std::uint64_t fillSpan(const SpanContext& context, const SpanFunctions& functions,
                       std::uint8_t* pixel, std::uint32_t* depth, int count, const std::uint32_t* a,
                       const std::uint32_t* dx);

} // namespace qn
