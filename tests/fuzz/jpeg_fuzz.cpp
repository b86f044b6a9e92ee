// Feeds arbitrary bytes to the JPEG loader (libjpeg with the system's error manager). Broken
// files must come back through the error exit with the decompressor released and an empty
// bitmap, never end the process or leak.
#include "platform/image/image_decoders.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    std::FILE* stream = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (stream == nullptr) {
        return 0;
    }
    qn::DecodeTarget target;
    target.bitsPerPixel = (data[0] & 1) ? 16 : 32;
    target.path = L"fuzz.jpg";
    target.byteLimit = qn::fuzz::FUZZ_IMAGE_BYTES;
    qn::Bitmap bitmap;
    if (qn::decodeJpeg(stream, bitmap, target)) {
        if (bitmap.bitsPerPixel != target.bitsPerPixel || bitmap.width <= 0 || bitmap.height <= 0) {
            std::abort();
        }
    } else if (!bitmap.empty()) {
        std::abort();
    }
    std::fclose(stream);
    return 0;
}
