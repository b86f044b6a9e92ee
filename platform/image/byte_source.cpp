// Byte sources for the decoders: resource streams and memory blocks.
#include "platform/image/image_decoders.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace qn {

// Both sources keep a read position, the FILE's own for streams and position for memory, and show
// the end by a short count or -1.
size_t FileByteSource::read(void* buffer, size_t size) {
    return size == 0 ? 0 : std::fread(buffer, 1, size, file);
}

bool FileByteSource::seek(uint64_t offset) {
    // fseek takes a long, which can be 32 bits wide, so a larger offset is refused before the cast
    // could change it.
    if (offset > static_cast<uint64_t>(std::numeric_limits<long>::max())) {
        return false;
    }
    return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0;
}

int FileByteSource::readByte() {
    const int c = std::getc(file);
    return c == EOF ? -1 : c;
}

size_t MemoryByteSource::read(void* buffer, size_t count) {
    // seek and read keep position at or below size, so this subtraction cannot wrap.
    const size_t n = std::min(count, size - position);
    if (n > 0) {
        std::memcpy(buffer, data + position, n);
    }
    position += n;
    return n;
}

bool MemoryByteSource::seek(uint64_t offset) {
    position = static_cast<size_t>(std::min<uint64_t>(offset, size));
    return true;
}

} // namespace qn
