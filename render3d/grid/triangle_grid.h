// render3d/grid/triangle_grid.h - public: render3d and above
#pragma once

#include "render3d/math/vector3d.h"
#include "render3d/model/group3d.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace qn {

// Told how far a grid build has come: (text, model name, percent).
class GridProgressListener {
public:
    virtual ~GridProgressListener() = default;
    virtual void onProgress(const std::wstring& text, const std::wstring& modelName,
                            int percent) = 0;
};

// Decides whether a face is inserted into the grid.
class GridFaceFilter {
public:
    virtual ~GridFaceFilter() = default;
    virtual bool acceptFace(const Face3D& face) = 0;
};

// Result of a surface search.
struct GroundHit {
    Vector3D normal;            // outward normal of the face hit
    Vector3D point;             // the hit point
    Object3D* object = nullptr; // the mesh hit, nullptr when nothing was hit
};

enum GridAxis : int { GRID_X = 0, GRID_Y = 1, GRID_Z = 2 };

// Uniform grid over the faces of chosen meshes for fast ground queries. Holds pointers to the
// model's faces and meshes: it must not outlive the model.
class TriangleGrid {
public:
    virtual ~TriangleGrid();

    // A negative count asks for automatic counts; counts are clamped to 1..1000.
    void build(const Group3D& model, const wchar_t* wanted, const wchar_t* unwanted, int nx, int ny,
               int nz, GridProgressListener* progress = nullptr, GridFaceFilter* filter = nullptr);

    // Height of the highest up-facing surface under (p.x, p.z), at most max.y: written to p.y
    // (max.y when there is none); the outward normal is written only on a hit.
    Object3D* groundBelow(Vector3D& p, Vector3D& normal);
    // Lowest down-facing surface at or above p (p.y becomes its height, or min.y when none).
    Object3D* groundAbove(Vector3D& p, Vector3D& normal);
    // The same searches along any axis: toward lower values of `axis` (facing up along the
    // axis) when `downward`, else toward higher values. The result is in downHit()/upHit().
    Object3D* search(GridAxis axis, bool downward, const Vector3D& p);

    const GroundHit& downHit() const { return down_; }
    const GroundHit& upHit() const { return up_; }

    Vector3D min, max, size, cellSize;
    int nx = 1, ny = 1, nz = 1;

    static std::int32_t cellKey(int i, int j, int k) {
        return ((i + 1) << 20) | ((j + 1) << 10) | (k + 1);
    }
    // The face list of a cell, or nullptr when the cell has none.
    const std::vector<Face3D*>* cell(int i, int j, int k) const;

private:
    void insertFace(Face3D& face, GridFaceFilter* filter);
    int cellIndex(float coordinate, int axis) const;

    std::unordered_map<std::int32_t, std::vector<Face3D*>> cells_;
    GroundHit down_;
    GroundHit up_;
};

// Projects q onto triangle (a, b, c) along `axis`; false when q's projection lies outside the
// triangle, the triangle is degenerate or parallel to the axis.
bool projectOntoTriangle(const Vector3D& q, const Vector3D& a, const Vector3D& b, const Vector3D& c,
                         int axis, Vector3D& result);

} // namespace qn
