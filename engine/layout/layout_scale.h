// engine/layout/layout_scale.h - public: engine and above
#pragma once

namespace qn {

// Templates are written for a 240-pixel-wide screen; the layout scale maps their coordinates
// to the real one. 1.0 until set.
float layoutScale();
// Accepts only values above 0 (others leave the scale unchanged).
void setLayoutScale(float scale);

// v unchanged at a scale of exactly 1.0, else trunc(v * scale + 0.5).
int scaleInt(int v);
// v unchanged at a scale of exactly 1.0, else v * scale.
float scaleFloat(float v);
// trunc(v * scale + 0.5) always, even at 1.0 (so -10 becomes -9 there).
int scaleRound(int v);

} // namespace qn
