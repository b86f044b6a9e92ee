// platform/core/packed_bytes.h - public: any layer
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qn {

// Bytes kept deflated (zlib) while they wait to be needed again, e.g. a model file the cache
// may have to build once more. The result has exactly the room it needs; empty when the
// bytes cannot be packed.
std::vector<std::uint8_t> packBytes(std::span<const std::uint8_t> bytes);

// Inflates packed bytes into `out`, which gets exactly `size` bytes. False, with `out` empty,
// when they do not unpack to that size.
bool unpackBytes(std::span<const std::uint8_t> packed, std::size_t size,
                 std::vector<std::uint8_t>& out);

} // namespace qn
