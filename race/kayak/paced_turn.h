// race/kayak/paced_turn.h - public: race
#pragma once

#include "render3d/math/matrix3d.h"
#include "render3d/math/quaternion.h"

namespace qn {

// Turns a matrix in world space by a fraction t of the turn q per 40 ms frame (t < 0 turns the
// other way). At the reference frame this is the table-based slerp as it stands; at any other
// frame time the turn per second is the same: the share of q that the reference slerp turns by
// (its table sine truncates, so below one table step it does not turn at all) is converted to
// the frame time and turned exactly.
void pacedTurn(Matrix3D& matrix, Quaternion q, float t, float dt);

// The share of q's angle that the table-based slerp from the identity turns by for t (signed
// like t).
float referenceTurnShare(Quaternion q, float t);

} // namespace qn
