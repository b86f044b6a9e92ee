#include "render3d/math/trig_table.h"

#include <cmath>
#include <cstdint>

namespace qn {

namespace {

struct TrigTables {
    TrigTable sine{};
    TrigTable cosine{};
    TrigTables() {
        const double stepsPerRadian = TRIG_STEPS_PER_RADIAN;
        for (int i = 0; i < TRIG_TABLE_SIZE; ++i) {
            const double angle = i / stepsPerRadian;
            sine[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(angle));
            cosine[static_cast<std::size_t>(i)] = static_cast<float>(std::cos(angle));
        }
    }
};

const TrigTables& tables() {
    static const TrigTables filled;
    return filled;
}

} // namespace

const TrigTable& SinTable = tables().sine;
const TrigTable& CosTable = tables().cosine;

int trigIndex(float angle) {
    const float biased = (angle + TRIG_INDEX_BIAS) * TRIG_STEPS_PER_RADIAN;
    // The two constants are rounded so that every whole step lands just below its integer
    // (0 would give 524287.95); rounding to the nearest step keeps 0 and 2 pi on index 0.
    // Angles below -256 pi give a negative value; it wraps the same way (two's complement).
    if (!(biased > -9.0e18f && biased < 9.0e18f)) {
        return 0; // NaN or out of any useful range
    }
    return static_cast<int>(std::llround(static_cast<double>(biased)) & TRIG_TABLE_MASK);
}

} // namespace qn
