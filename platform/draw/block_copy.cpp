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

// A source pixel in the destination's pixel type.
template <typename Dst, typename Src> inline Dst convertPixel(Src pixel) {
    if constexpr (sizeof(Dst) == sizeof(Src)) {
        return static_cast<Dst>(pixel);
    } else if constexpr (sizeof(Dst) == 2) {
        return toRgb565(pixel);
    } else {
        return fromRgb565(pixel);
    }
}

template <Combine C, typename Dst> inline Dst combinePixel(Dst destination, Dst source) {
    if constexpr (C == Combine::And) {
        return static_cast<Dst>(destination & source);
    } else if constexpr (C == Combine::Xor) {
        return static_cast<Dst>(destination ^ source);
    } else {
        return source;
    }
}

// Writes count destination pixels from the source row at the given source columns (absolute
// bitmap coordinates already inside the source area).
template <Combine C, typename Dst, typename Src>
void writeRowAs(Dst* row, const Src* sourceRow, const int* sourceColumns, int count) {
    // Invariant: row[i] takes sourceRow[sourceColumns[i]].
    for (int i = 0; i < count; ++i) {
        row[i] = combinePixel<C, Dst>(row[i], convertPixel<Dst, Src>(sourceRow[sourceColumns[i]]));
    }
}

template <Combine C>
void writeRowCombined(Bitmap& destination, int dy, int dx, const Bitmap& source, int sy,
                      const int* sourceColumns, int count) {
    if (destination.bitsPerPixel == 16) {
        uint16_t* row = destination.row16(dy) + dx;
        if (source.bitsPerPixel == 16) {
            writeRowAs<C>(row, source.row16(sy), sourceColumns, count);
        } else {
            writeRowAs<C>(row, source.row32(sy), sourceColumns, count);
        }
    } else {
        uint32_t* row = destination.row32(dy) + dx;
        if (source.bitsPerPixel == 16) {
            writeRowAs<C>(row, source.row16(sy), sourceColumns, count);
        } else {
            writeRowAs<C>(row, source.row32(sy), sourceColumns, count);
        }
    }
}

void writeRow(Bitmap& destination, int dy, int dx, const Bitmap& source, int sy,
              const int* sourceColumns, int count, Combine combine) {
    // A plain copy of consecutive columns in one format is a block copy. The steps between
    // source columns are all floor or ceil of sw / w, so a span of count - 1 means all are 1.
    if (combine == Combine::Copy && destination.bitsPerPixel == source.bitsPerPixel &&
        sourceColumns[count - 1] - sourceColumns[0] == count - 1) {
        std::memmove(destination.pixelAddress(dx, dy), source.pixelAddress(sourceColumns[0], sy),
                     static_cast<size_t>(count) * destination.bytesPerPixel);
        return;
    }
    switch (combine) {
    case Combine::And:
        writeRowCombined<Combine::And>(destination, dy, dx, source, sy, sourceColumns, count);
        break;
    case Combine::Xor:
        writeRowCombined<Combine::Xor>(destination, dy, dx, source, sy, sourceColumns, count);
        break;
    default:
        writeRowCombined<Combine::Copy>(destination, dy, dx, source, sy, sourceColumns, count);
        break;
    }
}

bool usable(const Bitmap& bitmap) {
    return bitmap.pixels != nullptr && (bitmap.bitsPerPixel == 16 || bitmap.bitsPerPixel == 32);
}

// count pixels of one row from src to dst, converted and combined.
template <Combine C, typename Dst, typename Src>
void combineRow(Dst* dst, const Src* src, int count) {
    for (int i = 0; i < count; ++i) {
        dst[i] = combinePixel<C, Dst>(dst[i], convertPixel<Dst, Src>(src[i]));
    }
}

template <Combine C>
void combineRowOf(Bitmap& destination, int dx, int dy, const Bitmap& source, int sx, int sy,
                  int count) {
    if (destination.bitsPerPixel == 16) {
        uint16_t* row = destination.row16(dy) + dx;
        if (source.bitsPerPixel == 16) {
            combineRow<C>(row, source.row16(sy) + sx, count);
        } else {
            combineRow<C>(row, source.row32(sy) + sx, count);
        }
    } else {
        uint32_t* row = destination.row32(dy) + dx;
        if (source.bitsPerPixel == 16) {
            combineRow<C>(row, source.row16(sy) + sx, count);
        } else {
            combineRow<C>(row, source.row32(sy) + sx, count);
        }
    }
}

// An unscaled block: rows copied (or converted, or combined) straight across; within one
// bitmap the rows are taken in the order that reads every source row before it is written.
void copyUnscaled(Bitmap& destination, const Rect& destArea, int64_t dx0, int64_t dy0,
                  const Bitmap& source, const Rect& srcArea, int64_t sx0, int64_t sy0, int w, int h,
                  Combine combine) {
    const int64_t iFirst = std::max<int64_t>({0, destArea.left - dx0, srcArea.left - sx0});
    const int64_t iLast = std::min<int64_t>({w, destArea.right - dx0, srcArea.right - sx0});
    const int64_t jFirst = std::max<int64_t>({0, destArea.top - dy0, srcArea.top - sy0});
    const int64_t jLast = std::min<int64_t>({h, destArea.bottom - dy0, srcArea.bottom - sy0});
    if (iFirst >= iLast || jFirst >= jLast) {
        return;
    }
    const int count = static_cast<int>(iLast - iFirst);
    const int dx = static_cast<int>(dx0 + iFirst), sx = static_cast<int>(sx0 + iFirst);
    const bool upward = &destination == &source && dy0 > sy0;
    for (int64_t k = 0; k < jLast - jFirst; ++k) {
        const int64_t j = upward ? jLast - 1 - k : jFirst + k;
        const int dy = static_cast<int>(dy0 + j), sy = static_cast<int>(sy0 + j);
        switch (combine) {
        case Combine::And:
            combineRowOf<Combine::And>(destination, dx, dy, source, sx, sy, count);
            break;
        case Combine::Xor:
            combineRowOf<Combine::Xor>(destination, dx, dy, source, sx, sy, count);
            break;
        default:
            if (destination.bitsPerPixel == source.bitsPerPixel) {
                std::memmove(destination.pixelAddress(dx, dy), source.pixelAddress(sx, sy),
                             static_cast<size_t>(count) * destination.bytesPerPixel);
            } else {
                combineRowOf<Combine::Copy>(destination, dx, dy, source, sx, sy, count);
            }
        }
    }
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
    // The same size both sides (the present of every frame): straight rows, no column map.
    // Only a combining copy within one bitmap needs the snapshot below.
    if (w == sw && h == sh && (&original != &destination || combine == Combine::Copy)) {
        copyUnscaled(destination, drawArea, static_cast<int64_t>(drawArea.left) + x,
                     static_cast<int64_t>(drawArea.top) + y, original, source.area(),
                     static_cast<int64_t>(source.area().left) + sx,
                     static_cast<int64_t>(source.area().top) + sy, w, h, combine);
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
    // inside the source area. Destination column i takes source column sx0 + i * sw / w. The
    // column maps of sprites drawn every frame fit on the stack; only wider ones allocate.
    const int64_t iFirst = std::max<int64_t>(0, destArea.left - dx0);
    const int64_t iLast = std::min<int64_t>(w, destArea.right - dx0);
    if (iFirst >= iLast) {
        return;
    }
    constexpr size_t STACK_COLUMNS = 1024;
    const auto most = static_cast<size_t>(iLast - iFirst);
    int stackColumns[2 * STACK_COLUMNS];
    std::vector<int> wideColumns;
    if (most > STACK_COLUMNS) {
        wideColumns.resize(2 * most);
    }
    int* const columns = most > STACK_COLUMNS ? wideColumns.data() : stackColumns;
    int* const sourceColumns = columns + most;
    size_t visible = 0;
    for (int64_t i = iFirst; i < iLast; ++i) {
        const int64_t s = sx0 + i * sw / w;
        if (s >= srcArea.left && s < srcArea.right) {
            columns[visible] = static_cast<int>(dx0 + i);
            sourceColumns[visible] = static_cast<int>(s);
            ++visible;
        }
    }
    if (visible == 0) {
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
        for (size_t k = 1; k <= visible; ++k) {
            if (k == visible || columns[k] != columns[k - 1] + 1) {
                writeRow(destination, dy, columns[run], from, static_cast<int>(s),
                         sourceColumns + run, static_cast<int>(k - run), combine);
                run = k;
            }
        }
    }
}

} // namespace qn
