// render3d/model/object3d.cpp - mesh helpers
#include "render3d/model/object3d.h"

namespace qn {

// Appends faces to a mesh and duplicates whole meshes, keeping each face's owner pointer on the
// mesh that holds it.
void Object3D::addFace(std::int32_t a, std::int32_t b, std::int32_t c) {
    Face3D f;
    f.a = a;
    f.b = b;
    f.c = c;
    f.owner = this;
    faces.push_back(f);
}

std::unique_ptr<Object3D> Object3D::duplicate() const {
    auto m = std::make_unique<Object3D>();
    m->vertices = vertices;
    m->faces = faces;
    // The copied faces still name the source mesh as owner and would dangle once it is destroyed.
    for (Face3D& f : m->faces)
        f.owner = m.get();
    m->material = material;
    if (defaultMaterial) {
        m->defaultMaterial = std::make_unique<Material3D>(*defaultMaterial);
        // Only a mesh drawn with its own default material switches to the new one, since the old
        // one dies with the source.
        if (material == defaultMaterial.get())
            m->material = m->defaultMaterial.get();
    }
    m->matrix = matrix;
    m->visible = visible;
    m->radius = radius;
    m->centre = centre;
    m->size = size;
    m->environmentEnabled = environmentEnabled;
    m->windowEnabled = windowEnabled;
    m->windowStart = windowStart;
    m->windowEnd = windowEnd;
    m->name = name;
    // Normals and bounds were copied too, so prepareMesh can skip a duplicate of a prepared mesh.
    m->prepared = prepared;
    return m;
}

} // namespace qn
