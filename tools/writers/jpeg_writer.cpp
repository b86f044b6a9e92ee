/*
 * Compresses a RasterImage to JPEG bytes in memory, feeding libjpeg one RGB row at a time. libjpeg
 * reports fatal errors through a callback that must not return, so trapErrorExit jumps back to the
 * setjmp point in encodeJpeg, which cleans up and returns the still empty result.
 */
#include "tools/writers/jpeg_writer.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace qn::writers {
namespace {

// manager must stay the first member: libjpeg hands back only info->err, and trapErrorExit casts
// that pointer to the whole struct.
struct ErrorTrap {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void trapErrorExit(j_common_ptr info) {
    auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
    std::longjmp(trap->jump, 1);
}

// Replaces libjpeg's default handler, which prints to stderr.
void silenceMessages(j_common_ptr) {}

} // namespace

std::vector<uint8_t> encodeJpeg(const RasterImage& image, int quality) {
    std::vector<uint8_t> result;
    if (image.width <= 0 || image.height <= 0)
        return result;
    // Everything with a destructor lives outside the region the error exit can jump over.
    std::vector<JSAMPLE> row(static_cast<size_t>(image.width) * 3);

    jpeg_compress_struct info;
    ErrorTrap trap;
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = trapErrorExit;
    trap.manager.output_message = silenceMessages;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;

    if (setjmp(trap.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return result;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, and that is what ends this loop.
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < image.width; ++x) {
            const uint32_t c = image.at(x, y);
            row[static_cast<size_t>(x) * 3 + 0] = static_cast<JSAMPLE>((c >> 16) & 0xFF);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<JSAMPLE>((c >> 8) & 0xFF);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<JSAMPLE>(c & 0xFF);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // jpeg_finish_compress has flushed the last bytes, so buffer and size are final. The buffer is
    // malloc memory that this function must free, hence the copy.
    result.assign(buffer, buffer + size);
    std::free(buffer);
    return result;
}

} // namespace qn::writers
