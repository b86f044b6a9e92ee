// platform/image/bitmap.h - public: any layer
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace qn {

class DrawingContext;

// Key colour meaning "no key": every source pixel is drawn.
constexpr uint32_t NO_KEY = 0xFFFFFFFFu;

// Raster operations understood by blitToDevice / stretchToDevice.
constexpr uint32_t ROP_SRCCOPY = 0x00CC0020u;

// Bits per pixel of a bitmap compatible with the emulated screen: asked of the host once and
// remembered; from 24 up it is 32, below that 16 (bitmaps exist only in 16 and 32 bits).
int screenDepth();

// Colour conversions between 0x00RRGGBB and RGB565.
constexpr uint16_t toRgb565(uint32_t colour) {
    return static_cast<uint16_t>((((colour >> 19) & 0x1F) << 11) | (((colour >> 10) & 0x3F) << 5) |
                                 ((colour >> 3) & 0x1F));
}
constexpr uint32_t fromRgb565(uint16_t pixel) {
    return ((static_cast<uint32_t>(pixel >> 11) & 0x1F) << 19) |
           ((static_cast<uint32_t>(pixel >> 5) & 0x3F) << 10) |
           ((static_cast<uint32_t>(pixel) & 0x1F) << 3);
}

// Bytes of one pixel row: rows start on 4-byte boundaries, as in BMP files and the drawing
// library's images (worked out in 64 bits so that a size from a file cannot overflow).
constexpr int64_t rowStride(int64_t width, int bitsPerPixel) {
    return ((bitsPerPixel * width + 31) / 32) * 4;
}

// Top-down rows of 16-bit RGB565 or 32-bit 0x00RRGGBB pixels. A bitmap never moves (it is
// handed around as std::unique_ptr) because its drawing context points at its pixels.
class Bitmap {
public:
    Bitmap();
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    uint8_t* pixels = nullptr; // pixel (0, 0); rows follow from top to bottom
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    int stride = 0; // rowStride(width, bitsPerPixel)
    int bitsPerPixel = 0;
    int imageSize = 0; // stride * height
    bool followsScreen = false;
    bool transparent = false;
    uint32_t keyColour = 0; // 0x00RRGGBB
    float frameTime = 0.0f; // display time of a GIF frame in seconds

    // True for a failed load: no pixels, size 0 x 0.
    bool empty() const { return pixels == nullptr; }

    // Gives the bitmap its pixels (all 0) in the given depth (16 or 32); any earlier pixels
    // and drawing context are released. Negative sizes are taken as their absolute values.
    // Returns false (and leaves the bitmap empty) when the size cannot be allocated.
    bool allocate(int width, int height, int bitsPerPixel);
    // Frees the pixels and the drawing context; the bitmap becomes empty.
    void release();
    // Makes the bitmap a view of pixels it does not own (such as the host's screen memory),
    // rows stride bytes apart; the memory must outlive the bitmap or the next allocate/release.
    void attachPixels(uint8_t* external, int width, int height, int bitsPerPixel, int stride);

    uint8_t* pixelAddress(int x, int y) {
        return pixels + static_cast<ptrdiff_t>(x) * bytesPerPixel +
               static_cast<ptrdiff_t>(y) * stride;
    }
    const uint8_t* pixelAddress(int x, int y) const {
        return pixels + static_cast<ptrdiff_t>(x) * bytesPerPixel +
               static_cast<ptrdiff_t>(y) * stride;
    }
    uint16_t* row16(int y) { return reinterpret_cast<uint16_t*>(pixelAddress(0, y)); }
    const uint16_t* row16(int y) const {
        return reinterpret_cast<const uint16_t*>(pixelAddress(0, y));
    }
    uint32_t* row32(int y) { return reinterpret_cast<uint32_t*>(pixelAddress(0, y)); }
    const uint32_t* row32(int y) const {
        return reinterpret_cast<const uint32_t*>(pixelAddress(0, y));
    }

    // 0x00RRGGBB of pixel (x, y); 16-bit pixels read back with the dropped low bits 0.
    uint32_t getPixel(int x, int y) const;
    // Stores a 0x00RRGGBB colour in the bitmap's format.
    void setPixel(int x, int y, uint32_t colour);
    // The key colour reduced to this bitmap's pixel format (RGB565 for 16 bits).
    uint32_t nativeColour(uint32_t colour) const;

    // The platform drawing context over these pixels, made when first asked for so that plain
    // pixel work needs no drawing library. Must not be asked of an empty bitmap.
    DrawingContext& drawingContext();
    bool hasDrawingContext() const { return context != nullptr; }

private:
    std::unique_ptr<uint8_t[]> storage;
    std::unique_ptr<DrawingContext> context;
};

// A bitmap of the given size whose depth is screenDepth() when followsScreen is set, else 32.
// Pixels start as 0. Negative sizes are taken as their absolute values.
std::unique_ptr<Bitmap> createBitmap(int width, int height, bool followsScreen);
// A bitmap of an explicit depth (16 or 32); followsScreen is recorded as given.
std::unique_ptr<Bitmap> createBitmapOfDepth(int width, int height, int bitsPerPixel,
                                            bool followsScreen = false);

// Copies a w x h block of source at (sx, sy) to destination at (dx, dy), clipped to the
// destination; any negative sx, sy, w, h means the whole source. Source pixels equal to key
// are left out (NO_KEY: none). Source and destination share one format.
void copyRect(Bitmap& destination, const Bitmap& source, int dx, int dy, int sx, int sy, int w,
              int h, uint32_t key);
// Nearest-neighbour scaling of the source block (sx, sy, sw, sh) onto (dx, dy, dw, dh) with
// 12-bit fixed-point steps; any negative source value means the whole source.
void copyScaled(Bitmap& destination, const Bitmap& source, int dx, int dy, int dw, int dh, int sx,
                int sy, int sw, int sh, uint32_t key);
// A filled or outlined rectangle; a negative w or h means the whole bitmap.
void drawRect(Bitmap& bitmap, uint32_t colour, int x, int y, int w, int h, bool filled);

// The colour-effect operation: mode 4 multiplies, mode 2 adds with saturation, other modes
// change nothing.
constexpr int COLOUR_EFFECT_ADD = 2;
constexpr int COLOUR_EFFECT_MODULATE = 4;
void colourEffect(Bitmap& bitmap, int mode, uint32_t colour);
inline void modulate(Bitmap& bitmap, uint32_t colour) {
    colourEffect(bitmap, COLOUR_EFFECT_MODULATE, colour);
}
inline void addColour(Bitmap& bitmap, uint32_t colour) {
    colourEffect(bitmap, COLOUR_EFFECT_ADD, colour);
}

// Turns source by a quarter into destination (destination width = source height and vice
// versa, same depth). Clockwise: the source's top row becomes the destination's right column.
void rotateInto(Bitmap& destination, const Bitmap& source, bool clockwise);

// Copies the whole bitmap into a drawing context at (x, y), from the bitmap's (sx, sy).
void blitToDevice(Bitmap& bitmap, DrawingContext& target, int x, int y, uint32_t rop, int sx,
                  int sy);
// Stretches the source block (any negative value: the whole bitmap) onto (x, y, w, h).
void stretchToDevice(Bitmap& bitmap, DrawingContext& target, int x, int y, int w, int h,
                     uint32_t rop, int sx, int sy, int sw, int sh);

} // namespace qn
