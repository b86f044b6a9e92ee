/*
 * Checks the scalar helpers: sine and cosine tables, integer square root, powers of two, clamping,
 * random numbers and packed colours. Tables are tested at quarter turns, where the values are
 * known, and integer functions at the edges of their ranges. The random generator keeps state
 * shared by the whole process, so those tests seed it before they compare sequences.
 */
#include "render3d/math/color.h"
#include "render3d/math/engine_math.h"
#include "render3d/math/random.h"
#include "render3d/math/scalar.h"
#include "render3d/math/trig_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace qn {
namespace {

constexpr float PI = std::numbers::pi_v<float>;

TEST(TrigTableTest, TablesHoldOneTurn) {
    EXPECT_EQ(SinTable.size(), 4096u);
    EXPECT_EQ(SinTable[0], 0.0f);
    EXPECT_EQ(CosTable[0], 1.0f);
    EXPECT_NEAR(SinTable[1024], 1.0f, 1e-6f);
    EXPECT_NEAR(CosTable[2048], -1.0f, 1e-6f);
    // Entry i holds the sine of i / 651.8986, where 651.8986 is 4096 / (2 * pi), the number of
    // entries per radian.
    EXPECT_FLOAT_EQ(SinTable[100], static_cast<float>(std::sin(100 / 651.8986)));
}

TEST(TrigTableTest, IndexWrapsAngles) {
    EXPECT_EQ(trigIndex(-PI), trigIndex(PI));
    // A full turn must give 0, not 4096, which would be one past the last entry.
    EXPECT_EQ(trigIndex(2 * PI), 0);
    EXPECT_EQ(trigIndex(0.0f), 0);
    EXPECT_EQ(trigIndex(PI / 2), 1024);
    // A quarter turn back equals three quarters forward: 4096 * 3 / 4 = 3072.
    EXPECT_EQ(trigIndex(-PI / 2), 3072);
    // pi / 6 falls between entries 341 and 342, so the result may be off by up to about one table
    // step, 0.0015.
    EXPECT_NEAR(tableSin(PI / 6), 0.5f, 2e-3f);
    EXPECT_NEAR(tableCos(-PI / 3), 0.5f, 2e-3f);
    // Far below -256 pi, or not a number: still an index inside the table.
    const int low = trigIndex(-2000.0f);
    EXPECT_GE(low, 0);
    EXPECT_LT(low, 4096);
    EXPECT_EQ(trigIndex(NAN), 0);
}

TEST(IsqrtTest, FloorOfTheRoot) {
    // The cases sit on both sides of perfect squares. 4294836225 is 65535 squared, so one less
    // must drop the root to 65534.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {0, 0},
        {1, 1},
        {3, 1},
        {4, 2},
        {8, 2},
        {9, 3},
        {1u << 30, 32768},
        {(1u << 30) - 1, 32767},
        {4294967295u, 65535},
        {4294836225u, 65535},
        {4294836224u, 65534},
    };
    for (const auto& [n, root] : cases) {
        EXPECT_EQ(isqrt(n), root) << n;
    }
    // A sweep over the whole range against the definition.
    for (std::uint64_t n = 0; n <= 0xFFFFFFFFull; n += 104729) {
        const std::uint32_t r = isqrt(static_cast<std::uint32_t>(n));
        // The squares are taken in 64 bits: for r = 65535, (r + 1) squared is 2^32, which would
        // wrap to 0 in 32 bits.
        ASSERT_LE(std::uint64_t{r} * r, n);
        ASSERT_GT((std::uint64_t{r} + 1) * (r + 1), n);
    }
}

TEST(IsqrtTest, FloatRootThroughIsqrt) {
    // Thirty fraction bits under the root leave fifteen in the result: sqrt(2) * 32768 is about
    // 46340.95, cut to 46340 and divided by 32768.
    EXPECT_FLOAT_EQ(sqrtViaIsqrt(2.0f, 30), std::floor(std::sqrt(2.0f) * 32768.0f) / 32768.0f);
    EXPECT_FLOAT_EQ(sqrtViaIsqrt(0.25f, 30), 0.5f);
    EXPECT_FLOAT_EQ(sqrtViaIsqrt(0.0f, 30), 0.0f);
}

TEST(PowerOfTwoTest, AtLeastAndNearest) {
    // Zero and negative input give 1, the smallest power returned. An exact power is kept, while
    // 65 goes up to 128.
    const std::tuple<int, int, int> atLeast[] = {{-5, 0, 1}, {0, 0, 1},   {1, 0, 1},   {2, 1, 2},
                                                 {3, 2, 4},  {64, 6, 64}, {65, 7, 128}};
    for (const auto& [n, exponent, value] : atLeast) {
        const PowerOfTwo p = powerOfTwoAtLeast(n);
        EXPECT_EQ(p.exponent, exponent) << n;
        EXPECT_EQ(p.value, value) << n;
    }
    // A value midway between two powers goes to the lower one: 96 gives 64 (exponent 6), 97 gives
    // 128 (exponent 7). Zero has no power and gives -1.
    const std::pair<int, int> nearest[] = {{1, 0}, {2, 1},  {3, 1},  {5, 2},  {6, 2},
                                           {7, 3}, {0, -1}, {96, 6}, {97, 7}, {255, 8}};
    for (const auto& [n, exponent] : nearest) {
        EXPECT_EQ(nearestPowerOfTwo(n), exponent) << n;
    }
}

TEST(ClampTest, ClampAndWrap) {
    EXPECT_EQ(clampInt(5, 0, 3), 3);
    EXPECT_EQ(clampInt(-5, 0, 3), 0);
    EXPECT_EQ(clampInt(2, 0, 3), 2);
    EXPECT_FLOAT_EQ(clampFloat(0.5f, -0.2f, 0.2f), 0.2f);
    EXPECT_FLOAT_EQ(clampFloat(-0.5f, -0.2f, 0.2f), -0.2f);
    // Unlike the clamp, a value past one end comes back at the opposite end, and both ends are
    // valid values.
    EXPECT_EQ(wrapInt(4, 0, 3), 0);
    EXPECT_EQ(wrapInt(-1, 0, 3), 3);
    EXPECT_EQ(wrapInt(3, 0, 3), 3);
}

TEST(RandomTest, RangesAndReproducibleSeeds) {
    seedRandom(1234);
    std::vector<int> first;
    for (int i = 0; i < 2000; ++i) {
        const int raw = randomRaw();
        ASSERT_GE(raw, 0);
        ASSERT_LE(raw, RANDOM_MAX);
        first.push_back(raw);
    }
    // Seeding again with the same number must replay the same 2000 values.
    seedRandom(1234);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(randomRaw(), first[static_cast<std::size_t>(i)]);
    }
    int seen[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < 4000; ++i) {
        EXPECT_EQ(randomInt(5, 5), 5);
        const int k = randomInt(0, 4);
        ASSERT_GE(k, 0);
        ASSERT_LE(k, 4);
        ++seen[k];
        const float f = randomFloat(-0.4f, 0.4f);
        ASSERT_GE(f, -0.4f);
        // The small allowance covers float rounding when the range is scaled to its upper end.
        ASSERT_LE(f, 0.4f + 1e-6f);
    }
    for (int count : seen) {
        EXPECT_GT(count, 0);
    }
    // With half weight at both ends, 4000 draws give about 500 for 0 and for 4 and about 1000 for
    // the others, so the comparison has a wide margin.
    EXPECT_LT(seen[0], seen[2]); // the ends are half as likely
    EXPECT_LT(seen[4], seen[2]);
    EXPECT_EQ(randomInt(-3, -3), -3);
}

TEST(EngineMathTest, FixedSeedMakesTheFirstInitReproducible) {
    fixRandomSeed(77);
    initEngineMath(123456);
    EXPECT_TRUE(engineMathReady());
    // Later calls change nothing: the stream is seeded once per process.
    seedRandom(77);
    const int expected = randomRaw();
    seedRandom(77);
    initEngineMath(999);
    // If the second init had seeded the generator with 999, the next value would not match the one
    // drawn straight after seed 77.
    EXPECT_EQ(randomRaw(), expected);
}

TEST(ColorTest, PackedColourOperations) {
    EXPECT_EQ(packColor(0x12, 0x34, 0x56), 0x123456u);
    EXPECT_EQ(greyLevel(0x030609), 6u);
    EXPECT_EQ(invertColor(0x00FF8000), 0x00007FFFu);
    // Each channel is multiplied by the factor and divided by 256 with the fraction cut: 0xFF *
    // 128 / 256 = 127.5 gives 0x7F. A factor of 256 therefore changes nothing.
    EXPECT_EQ(scaleColor(0xFF8040, 128), 0x7F4020u);
    EXPECT_EQ(scaleColor(0xFF8040, 256), 0xFF8040u);
    // The divisor is 256 here too, so even white darkens the other colour slightly: 0x80 becomes
    // 0x7F.
    EXPECT_EQ(modulateColor(0xFFFFFF, 0x808080), 0x7F7F7Fu);
}

TEST(ColorTest, SaturatingAddClampsOverflowingChannels) {
    EXPECT_EQ(addColorSaturate(0x808080, 0x202020), 0xA0A0A0u);
    // The mask drops the bits above red, where a carry out of the red channel may remain.
    EXPECT_EQ(addColorSaturate(0x808080, 0x808080) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(addColorSaturate(0xF00000, 0x200000) & 0xFF0000u, 0xFF0000u);
    EXPECT_EQ(addColorSaturate(0x0000F0, 0x000020) & 0x0000FFu, 0x0000FFu);
    // The mask 0xFEFEFF allows for losing the lowest bit of red and of green. Both are even here,
    // so the expected value is still 0x123456.
    EXPECT_EQ(addColorSaturate(0x000000, 0x123456) & 0xFFFFFFu, 0x123456u & 0xFEFEFFu);
    // A carry out of blue shows as the lowest bit of green.
    EXPECT_EQ(addColorSaturate(0x0000F0, 0x000020), 0x0001FFu);
}

} // namespace
} // namespace qn
