// Feeds arbitrary bytes to the BMP reader in both depths. It must never read or write outside
// its buffers, and a picture it accepts must have the layout of a bitmap of its size.
#include "platform/image/image_decoders.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (int depth : {16, 32}) {
        qn::DecodeTarget target;
        target.bitsPerPixel = depth;
        target.path = L"fuzz.bmp";
        target.byteLimit = qn::fuzz::FUZZ_IMAGE_BYTES;
        qn::MemoryByteSource source(data, size);
        qn::Bitmap bitmap;
        if (qn::decodeBmp(source, bitmap, target)) {
            if (bitmap.bitsPerPixel != depth || bitmap.width <= 0 || bitmap.height <= 0 ||
                bitmap.imageSize != bitmap.stride * bitmap.height) {
                std::abort();
            }
            // Touch the last pixel so that a short buffer shows.
            bitmap.setPixel(bitmap.width - 1, bitmap.height - 1, 0xFFFFFF);
        }
    }
    return 0;
}
