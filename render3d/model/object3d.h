// render3d/model/object3d.h - public: render3d and above
#pragma once

#include "render3d/math/matrix3d.h"
#include "render3d/math/vector3d.h"
#include "render3d/model/face3d.h"
#include "render3d/model/material3d.h"
#include "render3d/model/vertex3d.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qn {

constexpr std::size_t MAX_MODEL_NAME = 64;

// One mesh of a model: vertices, faces and the material of the whole mesh.
class Object3D {
public:
    virtual ~Object3D() = default;

    std::vector<Vertex3D> vertices;
    std::vector<Face3D> faces;      // every face's owner is this mesh
    Material3D* material = nullptr; // borrowed from the model's list, or defaultMaterial
    Matrix3D matrix;
    bool visible = true;
    float radius = 0.0f; // half the largest extent (filled by preparation with bounds)
    Vector3D centre;
    Vector3D size;
    bool environmentEnabled = true; // fog applies
    // Vertex window: with windowEnabled only the vertices in [windowStart, windowEnd) are drawn;
    // windowStart > windowEnd wraps around the end of the list.
    bool windowEnabled = false;
    std::int32_t windowStart = -1;
    std::int32_t windowEnd = -1;
    std::wstring name;
    bool prepared = false;
    // The material preparation gives a mesh that has none.
    std::unique_ptr<Material3D> defaultMaterial;

    // Appends a face (a, b, c) owned by this mesh.
    void addFace(std::int32_t a, std::int32_t b, std::int32_t c);
    // Duplicates the mesh (vertices, faces, matrix, name, bounds, switches); the material
    // pointer is copied as it is (the caller re-points it when it duplicates materials).
    std::unique_ptr<Object3D> duplicate() const;
};

} // namespace qn
