// render3d/math/scalar.h - public: render3d and above
#pragma once

#include <cstdint>

namespace qn {

int clampInt(int value, int lo, int hi);
float clampFloat(float value, float lo, float hi);
// Above hi becomes lo, below lo becomes hi.
int wrapInt(int value, int lo, int hi);

// floor(sqrt(n)) for every 32-bit n, without multiplication or division.
std::uint32_t isqrt(std::uint32_t n);
// sqrt(v) to precision / 2 fractional bits through isqrt; 2^precision v must fit in 32 bits.
float sqrtViaIsqrt(float v, int precision);

// The smallest power of two at least n (n <= 1 gives 2^0).
struct PowerOfTwo {
    int exponent;
    int value;
};
PowerOfTwo powerOfTwoAtLeast(int n);
// Exponent of the power of two closest to n, ties to the smaller (0 gives -1).
int nearestPowerOfTwo(int n);

} // namespace qn
