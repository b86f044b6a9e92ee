// engine/scene/quad_rasterizer.h - public: any layer
#pragma once

#include <cstdint>

namespace qn {

class Bitmap;
struct Material2D;

// A screen vertex of a 2D quad: pixel position in the view; texture coordinates in 16.16
// fractions of the picture (65536 is its whole width or height).
struct QuadVertex {
    int x = 0;
    int y = 0;
    int32_t u = 0;
    int32_t v = 0;
};

// Clip codes of a quad vertex against the view.
constexpr int QUAD_CLIP_LEFT = 1;
constexpr int QUAD_CLIP_RIGHT = 2;
constexpr int QUAD_CLIP_TOP = 4;
constexpr int QUAD_CLIP_BOTTOM = 8;

// Fills textured screen-space quads of a Scene2D into a 16- or 32-bit bitmap, without depth,
// lighting or fog. Rows are filled in bands between the vertex heights; spans are clipped to
// the view.
class QuadRasterizer {
public:
    QuadRasterizer() = default;
    virtual ~QuadRasterizer() = default;

    // Starts drawing into target; the view's top-left pixel is (viewX, viewY).
    void begin(Bitmap& target, int viewX, int viewY, int viewWidth, int viewHeight);
    int clipCode(int x, int y) const;
    // Draws a convex quad (vertices in order around it) with the material's texture.
    void drawQuad(const QuadVertex* vertices, const Material2D& material);

    int clipWidth() const { return clipWidth_; }
    int clipHeight() const { return clipHeight_; }

private:
    template <typename Pixel> void fill(const QuadVertex* vertices, const Material2D& material);

    Bitmap* target_ = nullptr;
    int originX_ = 0;
    int originY_ = 0;
    int viewWidth_ = 0;
    int viewHeight_ = 0;
    int clipWidth_ = 0;
    int clipHeight_ = 0;
};

} // namespace qn
