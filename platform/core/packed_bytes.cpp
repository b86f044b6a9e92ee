// Deflated byte blocks: one pass through zlib each way, with output room grown in steps so
// that the packed copy never needs a second buffer of the input's size.
#include "platform/core/packed_bytes.h"

#include <array>
#include <climits>
#include <zlib.h>

namespace qn {

std::vector<std::uint8_t> packBytes(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> packed;
    if (bytes.size() > UINT_MAX) {
        return packed;
    }
    z_stream z{};
    // Level 1: most of what level 9 saves on model files, at a fraction of the time.
    if (deflateInit(&z, 1) != Z_OK) {
        return packed;
    }
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = static_cast<uInt>(bytes.size());
    std::array<std::uint8_t, 8192> block;
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = block.data();
        z.avail_out = static_cast<uInt>(block.size());
        status = deflate(&z, Z_FINISH);
        packed.insert(packed.end(), block.data(), block.data() + (block.size() - z.avail_out));
    }
    deflateEnd(&z);
    if (status != Z_STREAM_END) {
        return {};
    }
    packed.shrink_to_fit();
    return packed;
}

bool unpackBytes(std::span<const std::uint8_t> packed, std::size_t size,
                 std::vector<std::uint8_t>& out) {
    out.clear();
    if (packed.size() > UINT_MAX || size > UINT_MAX) {
        return false;
    }
    out.resize(size);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        out.clear();
        return false;
    }
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = static_cast<uInt>(packed.size());
    // One byte of spare room tells a stream that is longer than `size` from an exact one.
    std::uint8_t spare = 0;
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(size);
    int status = inflate(&z, Z_FINISH);
    if (status == Z_BUF_ERROR && z.avail_out == 0) {
        z.next_out = &spare;
        z.avail_out = 1;
        status = inflate(&z, Z_FINISH);
    }
    const bool whole = status == Z_STREAM_END && z.total_out == size && z.avail_in == 0;
    inflateEnd(&z);
    if (!whole) {
        out.clear();
        out.shrink_to_fit();
    }
    return whole;
}

} // namespace qn
