// The bitmap's drawing context and the copies from a bitmap into a drawing context.
#include "platform/draw/drawing_context.h"
#include "platform/image/bitmap.h"

namespace qn {

// Defined here, where the drawing context is a complete type.
Bitmap::Bitmap() = default;
Bitmap::~Bitmap() = default;

void Bitmap::release() {
    context.reset();
    storage.reset();
    pixels = nullptr;
    width = 0;
    height = 0;
    bytesPerPixel = 0;
    stride = 0;
    bitsPerPixel = 0;
    imageSize = 0;
}

DrawingContext& Bitmap::drawingContext() {
    if (context == nullptr) {
        context = createDrawingContext(*this);
    }
    return *context;
}

void blitToDevice(Bitmap& bitmap, DrawingContext& target, int x, int y, uint32_t rop, int sx,
                  int sy) {
    if (bitmap.empty()) {
        return;
    }
    target.bitBlt(x, y, bitmap.width, bitmap.height, bitmap.drawingContext(), sx, sy, rop);
}

void stretchToDevice(Bitmap& bitmap, DrawingContext& target, int x, int y, int w, int h,
                     uint32_t rop, int sx, int sy, int sw, int sh) {
    if (bitmap.empty()) {
        return;
    }
    if (sx < 0 || sy < 0 || sw < 0 || sh < 0) {
        sx = 0;
        sy = 0;
        sw = bitmap.width;
        sh = bitmap.height;
    }
    target.stretchBlt(x, y, w, h, bitmap.drawingContext(), sx, sy, sw, sh, rop);
}

} // namespace qn
