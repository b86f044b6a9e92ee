// Variable-length-code LZW of one GIF frame, least significant bit first, with a 4096-code
// table and no deferred clear.
#include "platform/core/little_endian.h"
#include "platform/image/image_decoders.h"

#include <algorithm>
#include <array>

namespace qn {

namespace {

constexpr int MAX_CODES = 4096;
constexpr int MAX_CODE_BITS = 12;
constexpr int STACK_SIZE = 4097;

// Walks the frame rectangle row by row (or through the four interlace passes) and writes the
// pixels that fall inside the bitmap.
template <typename Pixel> class PixelPlacer {
public:
    PixelPlacer(Bitmap& target, const GifFrameRect& frame, const uint32_t (&table)[256])
        : bitmap(target), rect(frame), colours(table) {
        const int64_t visible = static_cast<int64_t>(bitmap.width) - rect.left;
        visibleWidth = static_cast<int>(std::clamp<int64_t>(visible, 0, rect.width));
        startRow();
    }

    // Places one pixel; x and y are the position inside the frame rectangle.
    void place(unsigned index) {
        if (x < visibleWidth && row != nullptr) {
            row[x] = static_cast<Pixel>(index < 256 ? colours[index] : 0);
        }
        if (++x == rect.width) {
            x = 0;
            nextRow();
        }
    }

private:
    void nextRow() {
        if (!rect.interlaced) {
            ++y;
        } else {
            // Rows 0, 8, 16, ... then 4, 12, ... then 2, 6, ... then 1, 3, ...
            static constexpr int passStart[4] = {0, 4, 2, 1};
            static constexpr int passStep[4] = {8, 8, 4, 2};
            y += passStep[pass];
            while (y >= rect.height && pass < 3) {
                ++pass;
                y = passStart[pass];
            }
        }
        startRow();
    }

    void startRow() {
        const int64_t screenY = static_cast<int64_t>(rect.top) + y;
        row = (y < rect.height && screenY < bitmap.height && visibleWidth > 0)
                  ? reinterpret_cast<Pixel*>(
                        bitmap.pixelAddress(rect.left, static_cast<int>(screenY)))
                  : nullptr;
    }

    Bitmap& bitmap;
    const GifFrameRect& rect;
    const uint32_t (&colours)[256];
    int visibleWidth = 0;
    int x = 0;
    int y = 0;
    int pass = 0;
    Pixel* row = nullptr;
};

template <typename Pixel>
bool decodeCodes(const uint8_t* data, size_t size, int minimumCodeSize,
                 const uint32_t (&colours)[256], Bitmap& bitmap, const GifFrameRect& rect) {
    const int clear = 1 << minimumCodeSize;
    const int end = clear + 1;
    int firstFree = clear + 2;
    int codeSize = minimumCodeSize + 1;
    int previous = clear;

    // Code c >= clear + 2 stands for the string of prefix[c] followed by suffix[c]; codes below
    // clear are single characters.
    std::array<uint16_t, MAX_CODES> prefix{};
    std::array<uint16_t, MAX_CODES> suffix{};
    std::array<uint16_t, STACK_SIZE> stack{};

    PixelPlacer<Pixel> placer(bitmap, rect, colours);
    const int64_t total = static_cast<int64_t>(rect.width) * rect.height;
    int64_t placed = 0;
    const uint64_t totalBits = static_cast<uint64_t>(size) * 8;
    uint64_t bitPos = 0;

    while (placed < total) {
        if (bitPos + static_cast<uint64_t>(codeSize) > totalBits) {
            break; // the data ran out before the end code
        }
        // A 32-bit little-endian window at the current byte; the 4 spare bytes after the data
        // keep it inside the buffer.
        const uint32_t window = readLittle32(data + (bitPos >> 3));
        const int code = static_cast<int>((window >> (bitPos & 7)) & ((1u << codeSize) - 1));
        bitPos += static_cast<uint64_t>(codeSize);

        if (code == end) {
            break;
        }
        if (code == clear) {
            codeSize = minimumCodeSize + 1;
            firstFree = clear + 2;
            previous = clear;
            continue;
        }
        int sp = 0;
        int current = code;
        if (code >= firstFree) {
            // Only the first free code may appear before it is defined: the previous string
            // followed by its own first character.
            if (code > firstFree || previous == clear) {
                return false;
            }
            current = previous;
            sp = 1; // stack[0] is filled with the first character below
        }
        while (current > end) {
            if (sp >= STACK_SIZE - 1) {
                return false;
            }
            stack[static_cast<size_t>(sp++)] = suffix[static_cast<size_t>(current)];
            current = prefix[static_cast<size_t>(current)];
        }
        const uint16_t firstChar = static_cast<uint16_t>(current);
        stack[static_cast<size_t>(sp++)] = firstChar;
        if (code >= firstFree) {
            stack[0] = firstChar;
        }
        if (previous != clear) {
            if (firstFree >= MAX_CODES) {
                return false;
            }
            prefix[static_cast<size_t>(firstFree)] = static_cast<uint16_t>(previous);
            suffix[static_cast<size_t>(firstFree)] = firstChar;
            ++firstFree;
            if (firstFree >= (1 << codeSize) && codeSize < MAX_CODE_BITS) {
                ++codeSize;
            }
        }
        previous = code;
        // The stack holds the string last character first; pixels past the rectangle are
        // dropped.
        const int64_t count = std::min<int64_t>(sp, total - placed);
        for (int64_t k = 0; k < count; ++k) {
            placer.place(stack[static_cast<size_t>(--sp)]);
        }
        placed += count;
    }
    return bitPos > 0;
}

} // namespace

bool decodeLzwFrame(const uint8_t* data, size_t size, int minimumCodeSize,
                    const uint32_t (&colours)[256], Bitmap& bitmap, const GifFrameRect& rect) {
    // Code sizes beyond 12 bits cannot be held by the table; 0 leaves no room for the codes.
    if (minimumCodeSize < 1 || minimumCodeSize > MAX_CODE_BITS - 1) {
        return false;
    }
    if (bitmap.bitsPerPixel == 16) {
        return decodeCodes<uint16_t>(data, size, minimumCodeSize, colours, bitmap, rect);
    }
    return decodeCodes<uint32_t>(data, size, minimumCodeSize, colours, bitmap, rect);
}

} // namespace qn
