/*
 * Packs generated buffers with packBytes and checks that unpackBytes restores them when it is told
 * the right size. The same calls are then repeated with a wrong size or altered packed bytes,
 * where the return value must be false. The size travels outside the packed bytes, so the caller
 * has to keep it.
 */
#include "platform/core/packed_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace qn {
namespace {

std::vector<std::uint8_t> modelLikeBytes(std::size_t n) {
    // Repeating records with some noise, as model files are; plus a random tail.
    std::vector<std::uint8_t> bytes(n);
    // The fixed seed makes the bytes the same on each run, because the standard defines the output
    // of mt19937.
    std::mt19937 random(7);
    // The first half repeats a 12-byte record, adding 1 to about a quarter of the bytes: i = 13
    // gives 3 or 4.
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = i < n / 2 ? static_cast<std::uint8_t>((i % 12) * 3 + (random() % 4 == 0))
                             : static_cast<std::uint8_t>(random());
    return bytes;
}

TEST(PackedBytesTest, UnpackGivesTheBytesBack) {
    const std::size_t sizes[] = {0, 1, 17, 8192, 8193, 200000};
    for (std::size_t n : sizes) {
        const std::vector<std::uint8_t> bytes = modelLikeBytes(n);
        const std::vector<std::uint8_t> packed = packBytes(bytes);
        ASSERT_FALSE(packed.empty()) << n;
        EXPECT_EQ(packed.capacity(), packed.size()) << n;
        // The three old bytes must be replaced, not appended to, even when n is 0.
        std::vector<std::uint8_t> out = {1, 2, 3};
        ASSERT_TRUE(unpackBytes(packed, n, out)) << n;
        EXPECT_EQ(out, bytes) << n;
    }
}

TEST(PackedBytesTest, RepetitiveBytesTakeLessRoom) {
    const std::vector<std::uint8_t> bytes(100000, 0x42);
    // The limit is 100000 / 50 = 2000 bytes.
    EXPECT_LT(packBytes(bytes).size(), bytes.size() / 50);
}

TEST(PackedBytesTest, WrongSizeOrDamagedBytesGiveNothing) {
    const std::vector<std::uint8_t> bytes = modelLikeBytes(5000);
    const std::vector<std::uint8_t> packed = packBytes(bytes);
    std::vector<std::uint8_t> out;
    EXPECT_FALSE(unpackBytes(packed, bytes.size() - 1, out)); // longer than said
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(unpackBytes(packed, bytes.size() + 1, out)); // shorter than said
    EXPECT_TRUE(out.empty());
    std::vector<std::uint8_t> cut(packed.begin(), packed.end() - 4);
    EXPECT_FALSE(unpackBytes(cut, bytes.size(), out));
    std::vector<std::uint8_t> damaged = packed;
    // XOR with a nonzero value is certain to change the byte.
    damaged[packed.size() / 2] ^= 0x5A;
    EXPECT_FALSE(unpackBytes(damaged, bytes.size(), out));
    EXPECT_TRUE(out.empty());
    std::vector<std::uint8_t> trailing = packed;
    // One byte after a complete stream is already an error, so the input must be used up exactly.
    trailing.push_back(0);
    EXPECT_FALSE(unpackBytes(trailing, bytes.size(), out));
}

} // namespace
} // namespace qn
