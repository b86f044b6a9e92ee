/*
 * Integer and float helpers for clamping, wrapping, square roots and powers of two. isqrt() works
 * out the root one binary digit at a time, and sqrtViaIsqrt() scales its input so that the integer
 * root carries fractional bits.
 */
#include "render3d/math/scalar.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace qn {

int clampInt(int value, int lo, int hi) {
    return value < lo ? lo : (value > hi ? hi : value);
}

float clampFloat(float value, float lo, float hi) {
    return value < lo ? lo : (value > hi ? hi : value);
}

int wrapInt(int value, int lo, int hi) {
    // Not a modulo: 12 in the range 0..9 gives 0, not 2.
    return value > hi ? lo : (value < lo ? hi : value);
}

namespace {

// One digit pair of the bit-by-bit root: invariant acc = 2 * (root so far) << k.
template <int K> inline void rootStep(std::uint32_t& rem, std::uint32_t& acc) {
    const std::uint32_t trial = (acc + (1u << K)) << K;
    if (rem >= trial) {
        rem -= trial;
        acc |= 1u << (K + 1);
    }
}

template <int... K>
inline void rootSteps(std::uint32_t& rem, std::uint32_t& acc, std::integer_sequence<int, K...>) {
    // Digits from the top: k = 14 down to 1.
    (rootStep<14 - K>(rem, acc), ...);
}

} // namespace

std::uint32_t isqrt(std::uint32_t n) {
    std::uint32_t rem = n;
    std::uint32_t acc = 0;
    // The top digit is settled here, ahead of the general steps.
    if (rem >= (1u << 30)) {
        rem -= 1u << 30;
        acc = 1u << 16;
    }
    rootSteps(rem, acc, std::make_integer_sequence<int, 14>{});
    // The lowest digit needs no remainder update, as nothing follows it.
    if (rem >= acc + 1) {
        acc |= 2u;
    }
    return acc >> 1;
}

float sqrtViaIsqrt(float v, int precision) {
    // Scaling by 2^(2k) scales the root by 2^k. For v = 2 and precision 16, k is 8, isqrt(131072)
    // is 362, and 362 / 256 gives 1.4140625.
    const int k = precision / 2;
    const double scaled = std::ldexp(static_cast<double>(v), 2 * k);
    std::uint32_t input = 0;
    if (scaled >= 4294967295.0) {
        input = 0xFFFFFFFFu;
    } else if (scaled > 0.0) {
        input = static_cast<std::uint32_t>(scaled);
    }
    return static_cast<float>(std::ldexp(static_cast<double>(isqrt(input)), -k));
}

PowerOfTwo powerOfTwoAtLeast(int n) {
    PowerOfTwo p{0, 1};
    // Capped at 2^30, the largest power an int holds.
    while (p.value < n && p.exponent < 30) {
        ++p.exponent;
        p.value <<= 1;
    }
    return p;
}

int nearestPowerOfTwo(int n) {
    const PowerOfTwo p = powerOfTwoAtLeast(n);
    const long long above = std::llabs(static_cast<long long>(p.value) - n);
    const long long below = std::llabs(static_cast<long long>(p.value / 2) - n);
    // For n = 6 the candidates 8 and 4 are both 2 away, so the tie gives exponent 2.
    return above < below ? p.exponent : p.exponent - 1;
}

} // namespace qn
