// race/pace/reference_frame.h - public: race
#pragma once

namespace qn {

// The race's per-frame factors were set for frames of 40 ms; at that frame time they apply as
// they stand, at any other they are converted so that the motion per second is the same.
constexpr float REFERENCE_FRAME_SECONDS = 0.040f;

// Whether dt is the reference frame (the 40 ms of a fixed step arrive as 40 x 0.001f).
bool isReferenceFrame(float dt);

// A fraction f of the way per reference frame, for a frame of dt: 1 - (1 - f)^(dt / 0.040);
// exactly f at the reference frame.
float frameFraction(float f, float dt);

// A factor k kept per reference frame, for a frame of dt: k^(dt / 0.040); exactly k at the
// reference frame.
float frameFactor(float k, float dt);

} // namespace qn
