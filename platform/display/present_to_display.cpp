// Copying a 16-bit bitmap into display memory for each orientation, with the pixel doubling
// of a VGA display that shows 240 x 320 pictures.
#include "platform/display/game_display.h"

#include "platform/image/bitmap.h"

#include <cstddef>
#include <cstring>

namespace qn {

namespace {

// A source block and where its corner lands on the display, in display pixels of the
// picture's own size (half the display's when doubling).
struct DisplayCopy {
    int left = 0; // source block
    int top = 0;
    int cols = 0;
    int rows = 0;
    int x0 = 0; // where the block's corner lands on the display
    int y0 = 0;
};

// Cuts the copy at the display's edges. The block covers cols x rows display pixels upright
// and rows x cols turned; what falls off an edge is taken off the source side that maps there.
bool clipToDisplay(DisplayCopy& c, int orientation, int displayWidth, int displayHeight) {
    // Along the display's x axis: orientation 0 runs the source columns, 1 the rows from the
    // first, 2 the rows from the last.
    if (orientation == 0) {
        if (c.x0 < 0) {
            c.left -= c.x0;
            c.cols += c.x0;
            c.x0 = 0;
        }
        if (c.x0 + c.cols > displayWidth) {
            c.cols = displayWidth - c.x0;
        }
        if (c.y0 < 0) {
            c.top -= c.y0;
            c.rows += c.y0;
            c.y0 = 0;
        }
        if (c.y0 + c.rows > displayHeight) {
            c.rows = displayHeight - c.y0;
        }
    } else if (orientation == 1) {
        // (i, j) -> (x0 + j, y0 + cols - 1 - i)
        if (c.x0 < 0) {
            c.top -= c.x0;
            c.rows += c.x0;
            c.x0 = 0;
        }
        if (c.x0 + c.rows > displayWidth) {
            c.rows = displayWidth - c.x0;
        }
        if (c.y0 < 0) {
            c.cols += c.y0; // the last columns would land above the display
            c.y0 = 0;
        }
        if (c.y0 + c.cols > displayHeight) {
            const int excess = c.y0 + c.cols - displayHeight;
            c.left += excess; // the first columns would land below it
            c.cols -= excess;
        }
    } else {
        // (i, j) -> (x0 + rows - 1 - j, y0 + i)
        if (c.x0 < 0) {
            c.rows += c.x0; // the last rows would land left of the display
            c.x0 = 0;
        }
        if (c.x0 + c.rows > displayWidth) {
            const int excess = c.x0 + c.rows - displayWidth;
            c.top += excess; // the first rows would land right of it
            c.rows -= excess;
        }
        if (c.y0 < 0) {
            c.left -= c.y0;
            c.cols += c.y0;
            c.y0 = 0;
        }
        if (c.y0 + c.cols > displayHeight) {
            c.cols = displayHeight - c.y0;
        }
    }
    return c.cols > 0 && c.rows > 0;
}

struct Display {
    uint8_t* frame;
    ptrdiff_t xPitch;
    ptrdiff_t yPitch;

    uint16_t* at(ptrdiff_t x, ptrdiff_t y) const {
        return reinterpret_cast<uint16_t*>(frame + x * xPitch + y * yPitch);
    }
};

// Writes count pixels from src to dst, stepping dst by step bytes; unrolled by four.
void writePixels(uint8_t* dst, ptrdiff_t step, const uint16_t* src, int count) {
    int i = 0;
    // Invariant: dst addresses the display pixel of src[i].
    for (; i + 4 <= count; i += 4) {
        *reinterpret_cast<uint16_t*>(dst) = src[i];
        *reinterpret_cast<uint16_t*>(dst + step) = src[i + 1];
        *reinterpret_cast<uint16_t*>(dst + 2 * step) = src[i + 2];
        *reinterpret_cast<uint16_t*>(dst + 3 * step) = src[i + 3];
        dst += 4 * step;
    }
    for (; i < count; ++i) {
        *reinterpret_cast<uint16_t*>(dst) = src[i];
        dst += step;
    }
}

// One source row of the block, one to one, written along the display with the step given;
// a step of one pixel forward is a block copy.
void copyRow(uint8_t* dst, ptrdiff_t step, const uint16_t* src, int count) {
    if (step == 2) {
        std::memcpy(dst, src, static_cast<size_t>(count) * 2);
    } else {
        writePixels(dst, step, src, count);
    }
}

// Where the first pixel of block row j lands on the display (in picture pixels), and the
// display step from one pixel of the row to the next.
struct RowPlacement {
    ptrdiff_t x;
    ptrdiff_t y;
    ptrdiff_t stepX;
    ptrdiff_t stepY;
};

RowPlacement placeRow(const DisplayCopy& c, int orientation, int j) {
    switch (orientation) {
    case 0:
        return {c.x0, c.y0 + j, 1, 0};
    case 1:
        // The row runs up the display column x0 + j, from y0 + cols - 1.
        return {c.x0 + j, c.y0 + c.cols - 1, 0, -1};
    default:
        // The row runs down the display column x0 + rows - 1 - j, from y0.
        return {c.x0 + c.rows - 1 - j, c.y0, 0, 1};
    }
}

void copyOneToOne(const Bitmap& bitmap, const DisplayCopy& c, int orientation, const Display& d) {
    for (int j = 0; j < c.rows; ++j) {
        const RowPlacement row = placeRow(c, orientation, j);
        copyRow(reinterpret_cast<uint8_t*>(d.at(row.x, row.y)),
                row.stepX * d.xPitch + row.stepY * d.yPitch, bitmap.row16(c.top + j) + c.left,
                c.cols);
    }
}

// Every source pixel fills the 2 x 2 display block at twice its position.
void copyDoubled(const Bitmap& bitmap, const DisplayCopy& c, int orientation, const Display& d) {
    for (int j = 0; j < c.rows; ++j) {
        const RowPlacement row = placeRow(c, orientation, j);
        const ptrdiff_t step = 2 * (row.stepX * d.xPitch + row.stepY * d.yPitch);
        const uint16_t* src = bitmap.row16(c.top + j) + c.left;
        uint8_t* const first = reinterpret_cast<uint8_t*>(d.at(2 * row.x, 2 * row.y));
        for (int i = 0; i < c.cols; ++i) {
            // The top-left display pixel of src[i]'s block; formed only for pixels that exist.
            uint8_t* const block = first + i * step;
            const uint16_t pixel = src[i];
            *reinterpret_cast<uint16_t*>(block) = pixel;
            *reinterpret_cast<uint16_t*>(block + d.xPitch) = pixel;
            *reinterpret_cast<uint16_t*>(block + d.yPitch) = pixel;
            *reinterpret_cast<uint16_t*>(block + d.xPitch + d.yPitch) = pixel;
        }
    }
}

} // namespace

void GameDisplay::presentToDisplay(const Bitmap& bitmap, int x, int y, const Rect* rect,
                                   int orientation) {
    if (framePointer == nullptr || bitmap.pixels == nullptr || bitmap.bitsPerPixel != 16) {
        return;
    }
    if (orientation != 1 && orientation != 2) {
        orientation = 0;
    }
    Rect part{0, 0, bitmap.width, bitmap.height};
    if (rect != nullptr) {
        part = intersect(*rect, part);
    }
    DisplayCopy c;
    c.left = part.left;
    c.top = part.top;
    c.cols = part.right - part.left;
    c.rows = part.bottom - part.top;
    if (c.cols <= 0 || c.rows <= 0) {
        return;
    }
    switch (orientation) {
    case 0:
        c.x0 = x + part.left;
        c.y0 = y + part.top;
        break;
    case 1:
        c.x0 = x + part.top;
        c.y0 = y + bitmap.width - part.right;
        break;
    default:
        c.x0 = x + bitmap.height - part.bottom;
        c.y0 = y + part.left;
        break;
    }
    // A VGA display showing a 240-wide screen doubles every position and pixel; clipping works
    // on the picture's scale, half the display.
    const bool doubled = isVga && !isNativeVga;
    const int scale = doubled ? 2 : 1;
    if (!clipToDisplay(c, orientation, properties.width / scale, properties.height / scale)) {
        return;
    }
    const Display display{framePointer, static_cast<ptrdiff_t>(properties.xPitch),
                          static_cast<ptrdiff_t>(properties.yPitch)};
    if (doubled) {
        copyDoubled(bitmap, c, orientation, display);
    } else {
        copyOneToOne(bitmap, c, orientation, display);
    }
    devices->displayWritten();
}

} // namespace qn
