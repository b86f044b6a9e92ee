/*
 * Appends values to one growing byte vector, low byte first whatever the machine's own byte order.
 * Floats go through u32 as their raw bits.
 */
#include "tools/writers/byte_writer.h"

#include <cstring>

namespace qn::writers {

void ByteWriter::u16(uint16_t v) {
    bytes_.push_back(static_cast<uint8_t>(v & 0xFF));
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
}

void ByteWriter::u32(uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes_.push_back(static_cast<uint8_t>((v >> shift) & 0xFF));
}

void ByteWriter::f32(float v) {
    uint32_t bits = 0;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, sizeof bits);
    u32(bits);
}

void ByteWriter::raw(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
}

void ByteWriter::cstring(std::string_view s) {
    text(s);
    u8(0);
}

size_t ByteWriter::reserveU32() {
    size_t at = bytes_.size();
    u32(0);
    return at;
}

// Overwrites in place and does not grow the vector, so all four bytes at the offset must already
// exist, as they do after reserveU32.
void ByteWriter::patchU32(size_t offset, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes_[offset + i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

} // namespace qn::writers
