// render3d/math/trig_table.h - public: render3d and above
#pragma once

#include <array>

namespace qn {

// One full turn in 4096 steps: entry i holds sin / cos of i / (4096 / 2 pi).
inline constexpr int TRIG_TABLE_SIZE = 4096;
inline constexpr int TRIG_TABLE_MASK = TRIG_TABLE_SIZE - 1;
inline constexpr float TRIG_STEPS_PER_RADIAN = 651.8986f; // 4096 / (2 pi)
inline constexpr float TRIG_INDEX_BIAS = 804.2477f;       // 256 pi: keeps angles non-negative

using TrigTable = std::array<float, TRIG_TABLE_SIZE>;

// Filled once before use, read-only afterwards.
extern const TrigTable& SinTable;
extern const TrigTable& CosTable;

// Table index of an angle in radians, wrapped to one turn.
int trigIndex(float angle);
inline float tableSin(float angle) {
    return SinTable[static_cast<unsigned>(trigIndex(angle))];
}
inline float tableCos(float angle) {
    return CosTable[static_cast<unsigned>(trigIndex(angle))];
}

} // namespace qn
