/*
 * Draws from the C library's generator, reduces the value to 15 bits and scales it to a float or
 * integer range.
 */
#include "render3d/math/random.h"

#include <cstdlib>

namespace qn {

void seedRandom(unsigned seed) {
    std::srand(seed);
}

int randomRaw() {
    if constexpr (RAND_MAX == RANDOM_MAX) {
        return std::rand();
    } else {
        // A wider generator (glibc: 31 bits): keep its top 15 bits.
        return (std::rand() >> 16) & RANDOM_MAX;
    }
}

float randomFloat(float lo, float hi) {
    return static_cast<float>(randomRaw()) * 3.051851e-5f * (hi - lo) + lo;
}

int randomInt(int lo, int hi) {
    const float f = randomFloat(static_cast<float>(lo), static_cast<float>(hi));
    // The cast truncates, so half is added away from zero first: -1.4 becomes -1.9, then -1.
    return static_cast<int>(f > 0.0f ? f + 0.5f : f - 0.5f);
}

} // namespace qn
