// render3d/model/material3d.h - public: render3d and above
#pragma once

#include "render3d/model/fixed_types.h"

#include <cstdint>
#include <string>

namespace qn {

class TextureMap;

constexpr std::uint32_t DEFAULT_MATERIAL_COLOR = 0x969696;

// Edge-mask bits of a material: which edges are drawn as lines, and whether the face is filled.
enum EdgeMask : int { EDGE_AB = 1, EDGE_BC = 2, EDGE_CA = 4, EDGE_FILL = 8 };

// How a 3D material's opacity map hides pixels (the field keeps its plain numbers).
enum OpacityMode3D : int {
    OPACITY_MAP_BLENDS = 0,        // the map's brightness blends the pixel
    OPACITY_TRANSPARENT_COLOR = 1, // the texture's own transparent colour is the mask
};

// How a material is shaded, from the bare texel to every field; the values are the templates'
// "detailLevel" numbers (the field keeps its plain numbers).
enum DetailLevel : int {
    DETAIL_UNLIT = 1,         // the texel (or the base colour) as it is
    DETAIL_LIT = 2,           // lit through the diffuse light table
    DETAIL_SPECULAR = 3,      // lit, with transparency and the specular highlight
    DETAIL_UNLIT_BLENDED = 4, // the texel, with transparency
    DETAIL_FULL = 5,          // texture strength, second colour and reflection map as well
};

// Surface description of a mesh. The texture maps are borrowed from the canvas's texture cache.
struct Material3D {
    std::uint32_t color = DEFAULT_MATERIAL_COLOR; // 0x00RRGGBB diffuse colour
    std::uint32_t secondColor = 0;
    int transparency = 0; // 0..255
    TextureMap* texture = nullptr;
    int textureStrength = 255;
    TextureMap* opacityMap = nullptr;
    int opacityMode = OPACITY_MAP_BLENDS; // an OpacityMode3D
    std::uint32_t keyColor = 0;
    Fixed16 offsetU = 0, offsetV = 0; // added to every texture coordinate (scrolling)
    int detailLevel = DETAIL_LIT;     // a DetailLevel, as the template gives it
    std::wstring name;                // at most 64 characters
    bool twoSided = false;
    int shininessStrength = 255;
    bool flat = false;
    bool wireframe = false;
    int edgeMask = 0;
    std::uint32_t edgeColor = 0;
    int edgeDepthBias = 0; // subtracted from the depth of edge lines (16.16 world units)
    TextureMap* reflectionMap = nullptr;
    int reflectionStrength = 255;
};

// Makes a texture with a transparent colour its own opacity map (opacity mode 1, key colour).
void useTextureKeyAsMask(Material3D& material);

} // namespace qn
