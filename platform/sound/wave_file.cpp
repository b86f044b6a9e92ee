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

// The file seen through its reader, with every read kept inside its size.
class WaveSource {
public:
    WaveSource(std::size_t size, const WaveFileReader& read) : size_(size), read_(read) {}

    std::size_t size() const { return size_; }

    // Fills out with the count bytes at at; false when the file does not hold them all.
    bool get(std::size_t at, std::uint8_t* out, std::size_t count) const {
        return at <= size_ && count <= size_ - at && read_(at, out, count) == count;
    }

    bool hasId(std::size_t at, const char* id) const {
        std::uint8_t bytes[4];
        return get(at, bytes, 4) && std::memcmp(bytes, id, 4) == 0;
    }

private:
    std::size_t size_;
    const WaveFileReader& read_;
};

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

bool isCanonical(const WaveSource& file) {
    std::uint8_t header[CANONICAL_HEADER_BYTES];
    return file.get(0, header, CANONICAL_HEADER_BYTES) && std::memcmp(header, "RIFF", 4) == 0 &&
           std::memcmp(header + 8, "WAVE", 4) == 0 && std::memcmp(header + 12, "fmt ", 4) == 0 &&
           readLittle32(header + 16) == FORMAT_BYTES && std::memcmp(header + 36, "data", 4) == 0;
}

// Fixed offsets: format at 20, samples from 44 to the end of the file.
WaveLayout fixedLayout(const WaveSource& file) {
    WaveLayout layout;
    std::uint8_t record[FORMAT_BYTES];
    if (file.size() < CANONICAL_HEADER_BYTES || !file.get(20, record, FORMAT_BYTES)) {
        return layout;
    }
    layout.format = formatAt(record);
    layout.dataOffset = CANONICAL_HEADER_BYTES;
    layout.dataSize = file.size() - CANONICAL_HEADER_BYTES;
    return layout;
}

// Walks the chunks of a RIFF "WAVE" file; false when "fmt " or "data" is missing. A data
// chunk that claims more than the file holds keeps what is there.
bool walkChunks(const WaveSource& file, WaveLayout& layout) {
    if (!file.hasId(0, "RIFF") || !file.hasId(8, "WAVE")) {
        return false;
    }
    const std::size_t size = file.size();
    bool format = false;
    bool data = false;
    std::size_t at = RIFF_HEADER_BYTES;
    std::uint8_t head[CHUNK_HEADER_BYTES];
    while (at + CHUNK_HEADER_BYTES <= size && !(format && data) &&
           file.get(at, head, CHUNK_HEADER_BYTES)) {
        const std::size_t body = at + CHUNK_HEADER_BYTES;
        const std::size_t length = readLittle32(head + 4);
        const std::size_t inFile = std::min(length, size - body);
        std::uint8_t record[FORMAT_BYTES];
        if (!format && std::memcmp(head, "fmt ", 4) == 0 && inFile >= FORMAT_BYTES &&
            file.get(body, record, FORMAT_BYTES)) {
            layout.format = formatAt(record);
            format = true;
        } else if (!data && std::memcmp(head, "data", 4) == 0) {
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

WaveLayout readWaveLayout(std::size_t size, const WaveFileReader& read) {
    const WaveSource file(size, read);
    if (isCanonical(file)) {
        return fixedLayout(file);
    }
    WaveLayout layout;
    if (walkChunks(file, layout)) {
        return layout;
    }
    return fixedLayout(file);
}

WaveLayout readWaveLayout(const std::uint8_t* bytes, std::size_t size) {
    return readWaveLayout(
        size, [bytes, size](std::size_t offset, std::uint8_t* out, std::size_t count) {
            const std::size_t n = offset < size ? std::min(count, size - offset) : 0;
            if (n > 0) {
                std::memcpy(out, bytes + offset, n);
            }
            return n;
        });
}

} // namespace qn
