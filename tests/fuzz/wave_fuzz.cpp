// Feeds arbitrary bytes to the WAV layout reader. The samples it points at must lie inside
// the file, and the canonical header must keep its fixed-offset reading.
#include "platform/sound/wave_file.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so that a read past it shows.
    std::vector<uint8_t> file(data, data + size);
    const qn::WaveLayout layout = qn::readWaveLayout(file.data(), file.size());
    if (layout.dataOffset > size || layout.dataSize > size - layout.dataOffset) {
        qn::fuzz::fail("samples outside the file");
    }
    if (layout.dataSize > 0) {
        volatile uint8_t last = file[layout.dataOffset + layout.dataSize - 1];
        (void)last;
    }
    const bool canonical = size >= 44 && std::memcmp(data, "RIFF", 4) == 0 &&
                           std::memcmp(data + 8, "WAVEfmt ", 8) == 0 && data[16] == 16 &&
                           data[17] == 0 && data[18] == 0 && data[19] == 0 &&
                           std::memcmp(data + 36, "data", 4) == 0;
    if (canonical && (layout.dataOffset != 44 || layout.dataSize != size - 44)) {
        qn::fuzz::fail("canonical header not read at its fixed offsets");
    }
    return 0;
}
