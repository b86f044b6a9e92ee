// tools/writers/byte_writer.h - public: tools and their tests
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qn::writers {

// Little-endian byte sink shared by the binary writers (BMP, GIF, WAV, 3DS chunks).
// Sizes that are known only after the body is written are reserved and patched later.
class ByteWriter {
public:
    void u8(uint8_t v) { bytes_.push_back(v); }
    void u16(uint16_t v);
    void u32(uint32_t v);
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void f32(float v);
    void raw(const void* data, size_t size);
    void text(std::string_view s) { raw(s.data(), s.size()); }
    // Writes the text followed by a terminating zero byte.
    void cstring(std::string_view s);

    // Reserves a 32-bit slot and returns its offset for patchU32.
    size_t reserveU32();
    void patchU32(size_t offset, uint32_t v);

    size_t size() const { return bytes_.size(); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

} // namespace qn::writers
