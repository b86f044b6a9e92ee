// platform/sound/wave_file.h - platform-internal (and the tests and fuzz targets)
#pragma once

#include "platform/sound/wave_sound.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace qn {

// Where a WAV file keeps its format and its samples.
struct WaveLayout {
    WaveFormat format;
    std::size_t dataOffset = 0; // the first sample byte
    std::size_t dataSize = 0;   // sample bytes from dataOffset, all inside the file
};

// Reads up to count bytes of the file from offset into out; gives the number of bytes read.
using WaveFileReader =
    std::function<std::size_t(std::size_t offset, std::uint8_t* out, std::size_t count)>;

// Reads the layout of a WAV file of size bytes. The canonical 44-byte header is read at its
// fixed offsets with everything after it as samples. Any other RIFF file has its chunks walked
// to "fmt " and "data" (a LIST chunk before the samples, as many tools write, is skipped). A
// file in neither form is read at the fixed offsets like a canonical one; one shorter than the
// header gives no format and no samples. Only the headers are read, never the samples.
WaveLayout readWaveLayout(std::size_t size, const WaveFileReader& read);

// The same over a whole file in memory.
WaveLayout readWaveLayout(const std::uint8_t* bytes, std::size_t size);

} // namespace qn
