// platform/sound/wave_file.h - platform-internal (and the tests and fuzz targets)
#pragma once

#include "platform/sound/wave_sound.h"

#include <cstddef>
#include <cstdint>

namespace qn {

// Where a WAV file keeps its format and its samples.
struct WaveLayout {
    WaveFormat format;
    std::size_t dataOffset = 0; // the first sample byte
    std::size_t dataSize = 0;   // sample bytes from dataOffset, all inside the file
};

// Reads the layout of a whole WAV file. The canonical 44-byte header is read at its fixed
// offsets with everything after it as samples. Any other RIFF file has its chunks walked to
// "fmt " and "data" (a LIST chunk before the samples, as many tools write, is skipped). A file
// in neither form is read at the fixed offsets like a canonical one; one shorter than the
// header gives no format and no samples.
WaveLayout readWaveLayout(const std::uint8_t* bytes, std::size_t size);

} // namespace qn
