// The layout of a WAV file: the canonical header at fixed offsets, else its RIFF chunks.
#include "platform/sound/wave_file.h"

#include "platform/core/little_endian.h"

#include <algorithm>
#include <cstring>

namespace qn {

namespace {

constexpr std::size_t CANONICAL_HEADER_BYTES = 44;
constexpr std::size_t RIFF_HEADER_BYTES = 12; // "RIFF", size, "WAVE"
constexpr std::size_t CHUNK_HEADER_BYTES = 8; // identifier, size
constexpr std::size_t FORMAT_BYTES = 16;      // the PCM format record

bool hasId(const std::uint8_t* bytes, std::size_t size, std::size_t at, const char* id) {
    return at + 4 <= size && std::memcmp(bytes + at, id, 4) == 0;
}

WaveFormat formatAt(const std::uint8_t* record) {
    WaveFormat format;
    format.formatTag = readLittle16(record);
    format.channels = readLittle16(record + 2);
    format.samplesPerSecond = readLittle32(record + 4);
    format.averageBytesPerSecond = readLittle32(record + 8);
    format.blockAlignment = readLittle16(record + 12);
    format.bitsPerSample = readLittle16(record + 14);
    format.extraSize = 0;
    return format;
}

bool isCanonical(const std::uint8_t* bytes, std::size_t size) {
    return size >= CANONICAL_HEADER_BYTES && hasId(bytes, size, 0, "RIFF") &&
           hasId(bytes, size, 8, "WAVE") && hasId(bytes, size, 12, "fmt ") &&
           readLittle32(bytes + 16) == FORMAT_BYTES && hasId(bytes, size, 36, "data");
}

// Fixed offsets: format at 20, samples from 44 to the end of the file.
WaveLayout fixedLayout(const std::uint8_t* bytes, std::size_t size) {
    WaveLayout layout;
    if (size < CANONICAL_HEADER_BYTES) {
        return layout;
    }
    layout.format = formatAt(bytes + 20);
    layout.dataOffset = CANONICAL_HEADER_BYTES;
    layout.dataSize = size - CANONICAL_HEADER_BYTES;
    return layout;
}

// Walks the chunks of a RIFF "WAVE" file; false when "fmt " or "data" is missing. A data
// chunk that claims more than the file holds keeps what is there.
bool walkChunks(const std::uint8_t* bytes, std::size_t size, WaveLayout& layout) {
    if (!hasId(bytes, size, 0, "RIFF") || !hasId(bytes, size, 8, "WAVE")) {
        return false;
    }
    bool format = false;
    bool data = false;
    std::size_t at = RIFF_HEADER_BYTES;
    while (at + CHUNK_HEADER_BYTES <= size && !(format && data)) {
        const std::size_t body = at + CHUNK_HEADER_BYTES;
        const std::size_t length = readLittle32(bytes + at + 4);
        const std::size_t inFile = std::min(length, size - body);
        if (!format && hasId(bytes, size, at, "fmt ") && inFile >= FORMAT_BYTES) {
            layout.format = formatAt(bytes + body);
            format = true;
        } else if (!data && hasId(bytes, size, at, "data")) {
            layout.dataOffset = body;
            layout.dataSize = inFile;
            data = true;
        }
        if (length > size - body) {
            break; // the chunk runs past the end of the file
        }
        at = body + length + (length & 1); // chunks are padded to an even size
    }
    return format && data;
}

} // namespace

WaveLayout readWaveLayout(const std::uint8_t* bytes, std::size_t size) {
    if (isCanonical(bytes, size)) {
        return fixedLayout(bytes, size);
    }
    WaveLayout layout;
    if (walkChunks(bytes, size, layout)) {
        return layout;
    }
    return fixedLayout(bytes, size);
}

} // namespace qn
