// render3d/math/random.h - public: render3d and above
#pragma once

namespace qn {

// The one pseudo-random stream (the C library's rand), values 0 .. 32767.
inline constexpr int RANDOM_MAX = 32767;
void seedRandom(unsigned seed);
int randomRaw();

// rand / 32767 scaled to [lo, hi].
float randomFloat(float lo, float hi);
// The same, rounded to nearest: the two end values are half as likely as inner ones.
int randomInt(int lo, int hi);

} // namespace qn
