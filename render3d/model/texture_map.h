// render3d/model/texture_map.h - public: render3d and above
#pragma once

#include "platform/image/bitmap.h"

#include <cstdint>
#include <string>

namespace qn {

// How materials reach their pictures. render3d sits beside the engine layer and may not
// include it, so a material does not hold the engine's Texture: it borrows a TextureMap, a
// small interface over the current bitmap's texels, its power-of-two exponents, its key colour
// and its animation step. The engine wraps its cached textures in TextureMaps, and hands the
// 3DS loader a TextureLoader that loads the maps a model names through its texture cache.
// Textures whose pixel format differs from the target's are not drawn.

// The texels of one texture frame as the rasteriser reads them. The texture is a power of two
// in each dimension (width == 1 << widthShift); its pixels are in the target's pixel format
// (RGB565 for 16 bits, 0x00RRGGBB for 32) with rows of `rowPixels` pixels.
struct TexelImage {
    const void* pixels = nullptr;
    int width = 0;
    int height = 0;
    int widthShift = 0;
    int heightShift = 0;
    int rowPixels = 0;
    int bitsPerPixel = 16;
};

// A texture as the 3D engine sees it. The engine layer's textures (which render3d may not
// include) implement this interface or are wrapped by an adapter that does; render3d never owns
// a TextureMap - the texture cache of the canvas does.
class TextureMap {
public:
    virtual ~TextureMap() = default;
    // The texels of the current frame.
    virtual TexelImage texels() const = 0;
    // The transparent (key) colour as 0x00RRGGBB, or -1 when the picture has none.
    virtual std::int32_t transparentColor() const = 0;
    // Advances an animated texture by `seconds`, at most once per painter frame `frame`.
    virtual void animateOnce(float seconds, int frame) {
        (void)seconds;
        (void)frame;
    }
};

// Loads the picture files that 3DS materials name. The engine supplies one (backed by its
// texture cache, with power-of-two resizing by scaling); render3d cannot load pictures itself.
class TextureLoader {
public:
    virtual ~TextureLoader() = default;
    // `folder` ends with '\'; `bareName` is the map name as written in the model file.
    // Returns the texture (owned by the loader or its cache) or nullptr when it cannot be loaded.
    virtual TextureMap* loadTextureMap(const std::wstring& folder,
                                       const std::wstring& bareName) = 0;
};

// A TextureMap over one borrowed bitmap (tests, tools, and an engine adapter's building block).
// Its sides should be powers of two; otherwise the largest power of two inside is used.
class BitmapTextureMap : public TextureMap {
public:
    explicit BitmapTextureMap(const Bitmap* bitmap, std::int32_t transparentColor = -1)
        : bitmap_(bitmap), transparent_(transparentColor) {}
    TexelImage texels() const override;
    std::int32_t transparentColor() const override { return transparent_; }
    void setBitmap(const Bitmap* bitmap) { bitmap_ = bitmap; }

private:
    const Bitmap* bitmap_;
    std::int32_t transparent_;
};

// Largest e with 2^e <= n (0 for n <= 1).
int floorLog2(int n);

} // namespace qn
