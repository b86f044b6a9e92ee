// render3d/model/material3d.cpp - material helpers
#include "render3d/model/material3d.h"

#include "render3d/model/texture_map.h"

namespace qn {

// Takes the texture's transparent colour as the cut-out mask; without a texture, or with a
// negative key, the material keeps its opacity settings.
void useTextureKeyAsMask(Material3D& material) {
    if (material.texture == nullptr)
        return;
    std::int32_t key = material.texture->transparentColor();
    if (key < 0)
        return;
    material.opacityMap = material.texture;
    material.opacityMode = OPACITY_TRANSPARENT_COLOR;
    material.keyColor = static_cast<std::uint32_t>(key);
}

} // namespace qn
