// tests/render3d/vertex_fixture.h - tests of render3d and the layers above it
#pragma once

#include "render3d/math/fixed_point.h"
#include "render3d/model/vertex3d.h"

namespace qn {

// A model vertex at a position given in world units.
inline Vertex3D at(float x, float y, float z) {
    Vertex3D v;
    v.x = toFixed11Saturated(x);
    v.y = toFixed11Saturated(y);
    v.z = toFixed11Saturated(z);
    return v;
}

} // namespace qn
