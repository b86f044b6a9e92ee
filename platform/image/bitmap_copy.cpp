// Block copies between bitmaps of one format: straight (copyRect) and scaled (copyScaled).
#include "platform/image/bitmap.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace qn {

namespace {

// Copies a clipped w x h block pixel by pixel, leaving out source pixels equal to key.
template <typename Pixel>
void copyKeyed(Bitmap& destination, const Bitmap& source, int dx, int dy, int sx, int sy, int w,
               int h, Pixel key) {
    for (int j = 0; j < h; ++j) {
        const Pixel* from = reinterpret_cast<const Pixel*>(source.pixelAddress(sx, sy + j));
        Pixel* to = reinterpret_cast<Pixel*>(destination.pixelAddress(dx, dy + j));
        for (int i = 0; i < w; ++i) {
            if (from[i] != key) {
                to[i] = from[i];
            }
        }
    }
}

// Scales with 12-bit steps: visible destination pixel (i, j) takes source pixel
// (sx + (i * stepX >> 12), sy + (j * stepY >> 12)). The column offsets are worked out once; a
// row that repeats the previous source row (enlarging) is a copy of the row above when no key
// leaves pixels out.
template <typename Pixel, bool Keyed>
void scaleRows(Bitmap& destination, const Bitmap& source, int dx, int dy, int visibleW,
               int visibleH, int sx, int sy, int64_t stepX, int64_t stepY, Pixel key) {
    std::vector<int> columns(static_cast<size_t>(visibleW));
    int64_t fx = 0;
    for (int i = 0; i < visibleW; ++i, fx += stepX) {
        columns[static_cast<size_t>(i)] = static_cast<int>(fx >> 12);
    }
    const size_t rowBytes = static_cast<size_t>(visibleW) * sizeof(Pixel);
    int64_t fy = 0;
    int previousRow = -1;
    for (int j = 0; j < visibleH; ++j, fy += stepY) {
        const int sourceRow = sy + static_cast<int>(fy >> 12);
        Pixel* to = reinterpret_cast<Pixel*>(destination.pixelAddress(dx, dy + j));
        if (!Keyed && sourceRow == previousRow) {
            std::memcpy(to, destination.pixelAddress(dx, dy + j - 1), rowBytes);
            continue;
        }
        previousRow = sourceRow;
        const Pixel* from = reinterpret_cast<const Pixel*>(source.pixelAddress(sx, sourceRow));
        for (int i = 0; i < visibleW; ++i) {
            const Pixel p = from[columns[static_cast<size_t>(i)]];
            if (!Keyed || p != key) {
                to[i] = p;
            }
        }
    }
}

template <typename Pixel>
void scaleWithKey(Bitmap& destination, const Bitmap& source, int dx, int dy, int visibleW,
                  int visibleH, int sx, int sy, int64_t stepX, int64_t stepY, uint32_t key) {
    if (key == NO_KEY) {
        scaleRows<Pixel, false>(destination, source, dx, dy, visibleW, visibleH, sx, sy, stepX,
                                stepY, 0);
    } else {
        scaleRows<Pixel, true>(destination, source, dx, dy, visibleW, visibleH, sx, sy, stepX,
                               stepY, static_cast<Pixel>(source.nativeColour(key)));
    }
}

bool sameFormat(const Bitmap& a, const Bitmap& b) {
    return !a.empty() && !b.empty() && a.bitsPerPixel == b.bitsPerPixel;
}

} // namespace

void copyRect(Bitmap& destination, const Bitmap& source, int dx, int dy, int sx, int sy, int w,
              int h, uint32_t key) {
    if (!sameFormat(destination, source)) {
        return;
    }
    if (sx < 0 || sy < 0 || w < 0 || h < 0) {
        sx = 0;
        sy = 0;
        w = source.width;
        h = source.height;
    }
    if (w < 1 || h < 1 || dx >= destination.width || dy >= destination.height || dx < -w ||
        dy < -h) {
        return;
    }
    if (dx < 0) {
        w += dx;
        sx -= dx;
        dx = 0;
    }
    if (dy < 0) {
        h += dy;
        sy -= dy;
        dy = 0;
    }
    w = std::min(w, destination.width - dx);
    h = std::min(h, destination.height - dy);
    // The block is also kept inside the source, so that a rectangle reaching past the source
    // never reads outside its pixels.
    if (sx >= source.width || sy >= source.height) {
        return;
    }
    w = std::min(w, source.width - sx);
    h = std::min(h, source.height - sy);
    if (w < 1 || h < 1) {
        return;
    }
    if (key == NO_KEY) {
        const size_t rowBytes = static_cast<size_t>(w) * static_cast<size_t>(source.bytesPerPixel);
        for (int j = 0; j < h; ++j) {
            std::memmove(destination.pixelAddress(dx, dy + j), source.pixelAddress(sx, sy + j),
                         rowBytes);
        }
    } else if (source.bitsPerPixel == 16) {
        copyKeyed<uint16_t>(destination, source, dx, dy, sx, sy, w, h,
                            static_cast<uint16_t>(source.nativeColour(key)));
    } else {
        copyKeyed<uint32_t>(destination, source, dx, dy, sx, sy, w, h, key);
    }
}

void copyScaled(Bitmap& destination, const Bitmap& source, int dx, int dy, int dw, int dh, int sx,
                int sy, int sw, int sh, uint32_t key) {
    if (!sameFormat(destination, source)) {
        return;
    }
    if (dw < 1 || dh < 1) {
        return;
    }
    if (sx < 0 || sy < 0 || sw < 0 || sh < 0) {
        sx = 0;
        sy = 0;
        sw = source.width;
        sh = source.height;
    }
    // The source block is kept inside the source, so no step can reach past its pixels.
    if (sx >= source.width || sy >= source.height) {
        return;
    }
    sw = std::min(sw, source.width - sx);
    sh = std::min(sh, source.height - sy);
    if (sw < 1 || sh < 1) {
        return;
    }
    if (dx >= destination.width || dy >= destination.height || dx < -dw || dy < -dh) {
        return;
    }
    int visibleW = dw;
    int visibleH = dh;
    if (dx < 0) {
        sx += static_cast<int>((-static_cast<int64_t>(dx) * sw) / dw);
        visibleW = dw + dx;
        dx = 0;
    }
    if (dy < 0) {
        sy += static_cast<int>((-static_cast<int64_t>(dy) * sh) / dh);
        visibleH = dh + dy;
        dy = 0;
    }
    visibleW = std::min(visibleW, destination.width - dx);
    visibleH = std::min(visibleH, destination.height - dy);
    if (visibleW < 1 || visibleH < 1) {
        return;
    }
    const int64_t stepX = (static_cast<int64_t>(sw) * 4096) / dw;
    const int64_t stepY = (static_cast<int64_t>(sh) * 4096) / dh;
    if (source.bitsPerPixel == 16) {
        scaleWithKey<uint16_t>(destination, source, dx, dy, visibleW, visibleH, sx, sy, stepX,
                               stepY, key);
    } else {
        scaleWithKey<uint32_t>(destination, source, dx, dy, visibleW, visibleH, sx, sy, stepX,
                               stepY, key);
    }
}

} // namespace qn
