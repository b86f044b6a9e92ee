#include "render3d/math/engine_math.h"

#include "render3d/math/random.h"
#include "render3d/math/trig_table.h"

#include <optional>

namespace qn {

namespace {

struct EngineMathState {
    bool ready = false;
    std::optional<unsigned> fixedSeed;
};

EngineMathState& state() {
    static EngineMathState shared;
    return shared;
}

} // namespace

void fixRandomSeed(unsigned seed) {
    state().fixedSeed = seed;
}

void initEngineMath(unsigned tickCount) {
    EngineMathState& s = state();
    if (s.ready) {
        return;
    }
    seedRandom(s.fixedSeed.value_or(tickCount));
    (void)SinTable[0]; // the tables are filled on first use; touch them now, not mid-frame
    s.ready = true;
}

bool engineMathReady() {
    return state().ready;
}

} // namespace qn
