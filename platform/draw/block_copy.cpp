// Bit-block and stretched copies between drawing contexts, with the copy, AND and XOR
// raster operations and 16 <-> 32 bit conversion.
#include "platform/draw/drawing_context.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace qn {

namespace {

enum class Combine { Copy, And, Xor };

bool combineOf(uint32_t rop, Combine& combine) {
    switch (rop) {
    case ROP_SRCCOPY:
        combine = Combine::Copy;
        return true;
    case ROP_SRCAND:
        combine = Combine::And;
        return true;
    case ROP_SRCINVERT:
        combine = Combine::Xor;
        return true;
    default:
        return false;
    }
}

// A source pixel in the destination's format.
inline uint32_t convertPixel(const Bitmap& source, int x, int y, int destinationBits) {
    if (source.bitsPerPixel == destinationBits) {
        return destinationBits == 16 ? source.row16(y)[x] : source.row32(y)[x];
    }
    if (destinationBits == 16) {
        return toRgb565(source.row32(y)[x]);
    }
    return fromRgb565(source.row16(y)[x]);
}

inline uint32_t combinePixel(Combine combine, uint32_t destination, uint32_t source) {
    switch (combine) {
    case Combine::And:
        return destination & source;
    case Combine::Xor:
        return destination ^ source;
    default:
        return source;
    }
}

// Writes one destination row from a list of source columns of one source row. The source
// columns are absolute bitmap coordinates already inside the source area.
void writeRow(Bitmap& destination, int dy, int dx, const Bitmap& source, int sy,
              const int* sourceColumns, int count, Combine combine) {
    const int bits = destination.bitsPerPixel;
    if (bits == 16) {
        uint16_t* row = destination.row16(dy) + dx;
        for (int i = 0; i < count; ++i) {
            const uint32_t s = convertPixel(source, sourceColumns[i], sy, 16);
            row[i] = static_cast<uint16_t>(combinePixel(combine, row[i], s));
        }
    } else {
        uint32_t* row = destination.row32(dy) + dx;
        for (int i = 0; i < count; ++i) {
            const uint32_t s = convertPixel(source, sourceColumns[i], sy, 32);
            row[i] = combinePixel(combine, row[i], s);
        }
    }
}

bool usable(const Bitmap& bitmap) {
    return bitmap.pixels != nullptr && (bitmap.bitsPerPixel == 16 || bitmap.bitsPerPixel == 32);
}

} // namespace

void DrawingContext::bitBlt(int x, int y, int w, int h, const DrawingContext& source, int sx,
                            int sy, uint32_t rop) {
    // An unscaled copy is a stretch of equal sizes: the column map is then the identity.
    stretchBlt(x, y, w, h, source, sx, sy, w, h, rop);
}

void DrawingContext::stretchBlt(int x, int y, int w, int h, const DrawingContext& source, int sx,
                                int sy, int sw, int sh, uint32_t rop) {
    Combine combine;
    if (!combineOf(rop, combine) || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) {
        return;
    }
    Bitmap& destination = target;
    const Bitmap& original = source.bitmap();
    if (!usable(destination) || !usable(original)) {
        return;
    }
    // A copy within one bitmap reads from a snapshot, so overlapping blocks copy as if the
    // source were read completely before anything is written.
    std::unique_ptr<Bitmap> snapshot;
    if (&original == &destination) {
        snapshot = createBitmapOfDepth(original.width, original.height, original.bitsPerPixel);
        if (snapshot->empty()) {
            return;
        }
        std::memcpy(snapshot->pixels, original.pixels, static_cast<size_t>(original.imageSize));
    }
    const Bitmap& from = snapshot ? *snapshot : original;
    const Rect destArea = drawArea;
    const Rect srcArea = source.area();
    // Block corners in bitmap coordinates (64-bit so huge values cannot overflow).
    const int64_t dx0 = static_cast<int64_t>(destArea.left) + x;
    const int64_t dy0 = static_cast<int64_t>(destArea.top) + y;
    const int64_t sx0 = static_cast<int64_t>(srcArea.left) + sx;
    const int64_t sy0 = static_cast<int64_t>(srcArea.top) + sy;

    // Visible destination columns: inside the destination area and mapping to a source column
    // inside the source area. Destination column i takes source column sx0 + i * sw / w.
    std::vector<int> columns;
    std::vector<int> sourceColumns;
    const int64_t iFirst = std::max<int64_t>(0, destArea.left - dx0);
    const int64_t iLast = std::min<int64_t>(w, destArea.right - dx0);
    for (int64_t i = iFirst; i < iLast; ++i) {
        const int64_t s = sx0 + i * sw / w;
        if (s >= srcArea.left && s < srcArea.right) {
            columns.push_back(static_cast<int>(dx0 + i));
            sourceColumns.push_back(static_cast<int>(s));
        }
    }
    if (columns.empty()) {
        return;
    }
    const int64_t jFirst = std::max<int64_t>(0, destArea.top - dy0);
    const int64_t jLast = std::min<int64_t>(h, destArea.bottom - dy0);
    // Visible columns are consecutive wherever the map is monotonic without gaps; runs of
    // consecutive destination columns are written together.
    for (int64_t j = jFirst; j < jLast; ++j) {
        const int64_t s = sy0 + j * sh / h;
        if (s < srcArea.top || s >= srcArea.bottom) {
            continue;
        }
        const int dy = static_cast<int>(dy0 + j);
        size_t run = 0;
        // Invariant: columns[run .. k) are consecutive destination columns.
        for (size_t k = 1; k <= columns.size(); ++k) {
            if (k == columns.size() || columns[k] != columns[k - 1] + 1) {
                writeRow(destination, dy, columns[run], from, static_cast<int>(s),
                         sourceColumns.data() + run, static_cast<int>(k - run), combine);
                run = k;
            }
        }
    }
}

} // namespace qn
