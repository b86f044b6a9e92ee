// render3d/math/engine_math.h - public: render3d and above
#pragma once

namespace qn {

// Seeds the random stream once per process (later calls do nothing): with the fixed seed if
// one was given, else with the tick count passed in.
void initEngineMath(unsigned tickCount);
// Makes runs reproducible: must be called before initEngineMath.
void fixRandomSeed(unsigned seed);
bool engineMathReady();

} // namespace qn
