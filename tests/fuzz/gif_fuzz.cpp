// Feeds arbitrary bytes to the GIF reader in first-frame and all-frames mode. It must never
// read or write outside its buffers; every frame it gives has the logical screen's size.
#include "platform/image/image_decoders.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int depth = size > 0 && (data[size - 1] & 1) ? 16 : 32;
    for (bool allFrames : {false, true}) {
        qn::DecodeTarget target;
        target.bitsPerPixel = depth;
        target.path = L"fuzz.gif";
        target.byteLimit = qn::fuzz::FUZZ_IMAGE_BYTES;
        qn::MemoryByteSource source(data, size);
        auto frames = qn::decodeGif(source, allFrames, target);
        if (!allFrames && frames.size() > 1) {
            std::abort();
        }
        for (const auto& frame : frames) {
            if (frame->width != frames.front()->width || frame->height != frames.front()->height) {
                std::abort();
            }
        }
    }
    return 0;
}
