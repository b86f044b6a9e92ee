// platform/core/little_endian.h - platform-internal
#pragma once

#include <cstdint>

namespace qn {

// The file formats the platform reads (BMP, GIF, WAV) store their numbers least significant
// byte first, whatever the host's own byte order.
inline std::uint16_t readLittle16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline std::uint32_t readLittle32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) |
           (static_cast<std::uint32_t>(bytes[3]) << 24);
}

} // namespace qn
