// render3d/prepare/normalise.cpp - rescaling a model around the centre of chosen meshes
#include "render3d/model/group3d.h"
#include "render3d/prepare/mesh_preparation.h"

#include <algorithm>
#include <cmath>

namespace qn {

namespace {

// (value - centre) * scale truncated, kept inside the int range.
Fixed11 rescaled(Fixed11 value, Fixed11 centre, float scale) {
    double v = (static_cast<double>(value) - centre) * scale;
    if (!(v == v))
        return 0;
    v = std::clamp(v, -2147483648.0, 2147483647.0);
    return static_cast<Fixed11>(v);
}

} // namespace

void Group3D::normalise(float r, const wchar_t* wanted, const wchar_t* unwanted) {
    radius = r;
    if (meshes.empty())
        return;
    Fixed11 lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    bool any = false;
    for (const Object3D* mesh : meshes) {
        if (!isMeshSelected(mesh->name, wanted, unwanted))
            continue;
        Fixed11 mlo[3], mhi[3];
        if (!meshBounds(*mesh, mlo, mhi))
            continue;
        for (int a = 0; a < 3; ++a) {
            lo[a] = any ? std::min(lo[a], mlo[a]) : mlo[a];
            hi[a] = any ? std::max(hi[a], mhi[a]) : mhi[a];
        }
        any = true;
    }
    // Nothing selected (or no vertices in the selection): nothing to measure the model by.
    if (!any)
        return;
    float fmin[3], fmax[3], ext[3];
    for (int a = 0; a < 3; ++a) {
        fmin[a] = fromFixed11(lo[a]);
        fmax[a] = fromFixed11(hi[a]);
        ext[a] = fmax[a] - fmin[a];
    }
    float largest = std::max({ext[0], ext[1], ext[2]});
    // All selected vertices coincide: the model is centred but not scaled.
    float s = largest > 0.0f ? r / (0.5f * largest) : 1.0f;
    size.x = ext[0] * s;
    size.y = ext[1] * s;
    size.z = ext[2] * s;
    Fixed11 centre[3];
    for (int a = 0; a < 3; ++a)
        centre[a] = static_cast<Fixed11>((fmin[a] + fmax[a]) * 0.5f * FIXED_ONE_FLOAT + 0.5f);
    for (Object3D* mesh : meshes) {
        for (Vertex3D& v : mesh->vertices) {
            v.x = rescaled(v.x, centre[0], s);
            v.y = rescaled(v.y, centre[1], s);
            v.z = rescaled(v.z, centre[2], s);
        }
    }
}

} // namespace qn
