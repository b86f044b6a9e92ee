// JPEG pictures through libjpeg, with the system's own message output and an error exit that
// returns to the loader instead of ending the game.
#include "platform/image/image_decoders.h"
#include "platform/system/message_box.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace qn {

namespace {

struct JpegErrorManager {
    jpeg_error_mgr standard; // first, so that the library's pointer converts back
    std::jmp_buf recover;
    const DecodeTarget* target;
};

JpegErrorManager& managerOf(j_common_ptr info) {
    return *reinterpret_cast<JpegErrorManager*>(info->err);
}

// Every message the library shows (the first warning, or every one at trace level 3 and
// more, and the fatal error) is the loader's box with the picture's path.
void showMessage(j_common_ptr info) {
    const DecodeTarget& target = *managerOf(info).target;
    if (target.report) {
        target.report(jpegErrorText(target.path), L"Error", MB_ICONERROR);
    }
}

// The message is shown, then control goes back to decodeJpeg, which releases the decompressor
// and gives the empty bitmap; one bad picture does not end the game.
[[noreturn]] void exitOnError(j_common_ptr info) {
    (*info->err->output_message)(info);
    std::longjmp(managerOf(info).recover, 1);
}

// One output row of R, G, B (or grey, or inverted CMYK) samples into the bitmap's format.
template <typename Pixel>
void convertRow(const JSAMPLE* samples, int components, Pixel* out, int width) {
    for (int x = 0; x < width; ++x) {
        const JSAMPLE* s = samples + static_cast<ptrdiff_t>(x) * components;
        uint32_t r;
        uint32_t g;
        uint32_t b;
        if (components >= 4) {
            r = s[0] * s[3] / 255u;
            g = s[1] * s[3] / 255u;
            b = s[2] * s[3] / 255u;
        } else if (components == 3) {
            r = s[0];
            g = s[1];
            b = s[2];
        } else {
            r = g = b = s[0];
        }
        const uint32_t colour = (r << 16) | (g << 8) | b;
        if constexpr (sizeof(Pixel) == 2) {
            out[x] = toRgb565(colour);
        } else {
            out[x] = colour;
        }
    }
}

// Colour pictures come from the library as B, G, R and a spare byte per pixel: straight into
// the rows of a 32-bit bitmap (the spare byte cleared afterwards), or a few rows at a time
// into a buffer packed to RGB565 with the conversion above.
bool decodesIntoRows(const jpeg_decompress_struct& info) {
    return info.num_components == 3 &&
           (info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB);
}

constexpr int ROWS_AT_ONCE = 4;

void readIntoRows(jpeg_decompress_struct& info, Bitmap& bitmap, uint32_t* buffer) {
    const int width = static_cast<int>(info.output_width);
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW rows[ROWS_AT_ONCE];
        const int count =
            std::min(ROWS_AT_ONCE, static_cast<int>(info.output_height - info.output_scanline));
        for (int i = 0; i < count; ++i) {
            rows[i] = bitmap.bitsPerPixel == 32
                          ? static_cast<JSAMPROW>(bitmap.pixelAddress(0, y + i))
                          : reinterpret_cast<JSAMPROW>(buffer + static_cast<ptrdiff_t>(i) * width);
        }
        const int read = static_cast<int>(jpeg_read_scanlines(&info, rows, count));
        if (read <= 0) {
            break;
        }
        for (int i = 0; i < read; ++i) {
            if (bitmap.bitsPerPixel == 32) {
                uint32_t* row = bitmap.row32(y + i);
                for (int x = 0; x < width; ++x) {
                    row[x] &= 0x00FFFFFFu;
                }
            } else {
                const uint32_t* in = buffer + static_cast<ptrdiff_t>(i) * width;
                uint16_t* row = bitmap.row16(y + i);
                for (int x = 0; x < width; ++x) {
                    const uint32_t c = in[x];
                    row[x] = static_cast<uint16_t>(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) |
                                                   ((c >> 3) & 0x001F));
                }
            }
        }
    }
}

// Kept free of objects with destructors: the error exit jumps back into it.
bool decompress(jpeg_decompress_struct& info, JpegErrorManager& errors, std::FILE* stream,
                Bitmap& bitmap, const DecodeTarget& target) {
    if (setjmp(errors.recover) != 0) {
        jpeg_destroy_decompress(&info);
        bitmap.release();
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, stream);
    jpeg_read_header(&info, TRUE);
    if (!imageSizeAllowed(info.image_width, info.image_height, 32, target.byteLimit)) {
        jpeg_destroy_decompress(&info);
        if (target.report) {
            target.report(notValidText(target.path), L"Error", MB_ICONEXCLAMATION);
        }
        return false;
    }
    const bool direct = decodesIntoRows(info);
    if (direct) {
        info.out_color_space = JCS_EXT_BGRX;
    }
    jpeg_start_decompress(&info);
    if (direct) {
        if (!bitmap.allocate(static_cast<int>(info.output_width),
                             static_cast<int>(info.output_height), target.bitsPerPixel)) {
            jpeg_destroy_decompress(&info);
            return false;
        }
        uint32_t* buffer = nullptr;
        if (target.bitsPerPixel == 16) {
            buffer = static_cast<uint32_t*>((*info.mem->alloc_large)(
                reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                static_cast<size_t>(info.output_width) * 4 * ROWS_AT_ONCE));
        }
        readIntoRows(info, bitmap, buffer);
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        return true;
    }
    const int width = static_cast<int>(info.output_width);
    const int components = info.output_components;
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * components, 1);
    if (!bitmap.allocate(width, static_cast<int>(info.output_height), target.bitsPerPixel)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        if (jpeg_read_scanlines(&info, row, 1) != 1) {
            break;
        }
        if (bitmap.bitsPerPixel == 16) {
            convertRow(row[0], components, bitmap.row16(y), width);
        } else {
            convertRow(row[0], components, bitmap.row32(y), width);
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

bool decodeJpeg(std::FILE* stream, Bitmap& bitmap, const DecodeTarget& target) {
    bitmap.release();
    jpeg_decompress_struct info;
    std::memset(&info, 0, sizeof info);
    JpegErrorManager errors;
    std::memset(&errors, 0, sizeof errors);
    errors.target = &target;
    info.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = exitOnError;
    errors.standard.output_message = showMessage;
    const bool ok = decompress(info, errors, stream, bitmap, target);
    if (ok) {
        bitmap.followsScreen = target.followsScreen;
    }
    return ok;
}

} // namespace qn
