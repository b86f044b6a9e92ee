// render3d/grid/triangle_grid.cpp - uniform grid over mesh faces and surface searches
#include "render3d/grid/triangle_grid.h"

#include "render3d/prepare/mesh_preparation.h"

#include <algorithm>
#include <cmath>

namespace qn {

namespace {

// Files mesh faces into a uniform grid and finds the nearest surface along an axis. The build step
// takes the bounds of the selected meshes, settles the cell counts, then enters faces under three
// families of keys, one per axis, with that axis's index set to -1. A search forms the same kind
// of key from its point, so it reads a single list and projects the point onto each candidate. The
// y-axis wrappers take their answer from the hit record that the search has just overwritten.
constexpr int MAX_CELLS = 1000;

float axisOf(const Vector3D& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}
void setAxis(Vector3D& v, int axis, float value) {
    if (axis == 0)
        v.x = value;
    else if (axis == 1)
        v.y = value;
    else
        v.z = value;
}

Vector3D positionOf(const Vertex3D& v) {
    return {fromFixed11(v.x), fromFixed11(v.y), fromFixed11(v.z)};
}

void report(GridProgressListener* progress, const Group3D& model, int percent) {
    if (progress != nullptr)
        progress->onProgress(L"Analyzing 3D Models", model.name, percent);
}

// Truncation of a float cell coordinate that stays defined for any value.
int truncatedCell(float f) {
    // NaN is the only value unequal to itself.
    if (!(f == f))
        return 0;
    // Keeps the cast inside int range, infinities included.
    f = std::clamp(f, -1.0e6f, 1.0e6f);
    return static_cast<int>(f);
}

} // namespace

TriangleGrid::~TriangleGrid() = default;

int TriangleGrid::cellIndex(float coordinate, int axis) const {
    float cs = axisOf(cellSize, axis);
    // A grid that is flat along this axis has cells of about zero size; everything goes to cell 0
    // instead of dividing by zero.
    if (cs < 1e-5f)
        return 0;
    // Truncation is toward zero, so a point half a cell below min gives 0, not -1.
    return truncatedCell((coordinate - axisOf(min, axis)) / cs);
}

const std::vector<Face3D*>* TriangleGrid::cell(int i, int j, int k) const {
    // Uses find rather than operator[], so a query never adds an empty cell.
    auto it = cells_.find(cellKey(i, j, k));
    return it == cells_.end() ? nullptr : &it->second;
}

void TriangleGrid::build(const Group3D& model, const wchar_t* wanted, const wchar_t* unwanted,
                         int cx, int cy, int cz, GridProgressListener* progress,
                         GridFaceFilter* filter) {
    // A rebuild starts from nothing: old face lists and hit records point into the previous model.
    cells_.clear();
    down_ = GroundHit{};
    up_ = GroundHit{};
    report(progress, model, 0);

    Fixed11 lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    bool any = false;
    for (const Object3D* mesh : model.meshes) {
        Fixed11 mlo[3], mhi[3];
        if (!isMeshSelected(mesh->name, wanted, unwanted) || !meshBounds(*mesh, mlo, mhi))
            continue;
        for (int a = 0; a < 3; ++a) {
            // The first mesh replaces the initial zeros; otherwise the origin would always be
            // inside the bounds. With no usable mesh the box stays at zero.
            lo[a] = any ? std::min(lo[a], mlo[a]) : mlo[a];
            hi[a] = any ? std::max(hi[a], mhi[a]) : mhi[a];
        }
        any = true;
    }
    min = vectorFromFixed(lo[0], lo[1], lo[2]);
    max = vectorFromFixed(hi[0], hi[1], hi[2]);
    size = max - min;
    report(progress, model, 25);

    // One negative count is enough to recompute all three.
    if (cx < 0 || cy < 0 || cz < 0) {
        // Automatic counts: cells about the size of an average face.
        std::int64_t sum[3] = {0, 0, 0};
        std::int64_t faces = 0;
        for (const Object3D* mesh : model.meshes) {
            if (!isMeshSelected(mesh->name, wanted, unwanted))
                continue;
            for (const Face3D& f : mesh->faces) {
                const Vertex3D& a = mesh->vertices[static_cast<std::size_t>(f.a)];
                const Vertex3D& b = mesh->vertices[static_cast<std::size_t>(f.b)];
                const Vertex3D& c = mesh->vertices[static_cast<std::size_t>(f.c)];
                const Fixed11 xs[3][3] = {{a.x, b.x, c.x}, {a.y, b.y, c.y}, {a.z, b.z, c.z}};
                // Adds the face's extent along each axis, widened to 64 bits before subtracting so
                // that distant coordinates cannot overflow.
                for (int ax = 0; ax < 3; ++ax)
                    sum[ax] +=
                        static_cast<std::int64_t>(std::max({xs[ax][0], xs[ax][1], xs[ax][2]})) -
                        std::min({xs[ax][0], xs[ax][1], xs[ax][2]});
                ++faces;
            }
        }
        int counts[3];
        for (int ax = 0; ax < 3; ++ax) {
            // Integer average in engine units; 0 (no faces, or all flat on this axis) leads to one
            // cell. With a size of 100 and an average of 4096, which is 2.0, the count is 50.
            std::int64_t average = faces > 0 ? sum[ax] / faces : 0;
            counts[ax] = average == 0
                             ? 1
                             : truncatedCell(axisOf(size, ax) /
                                             (static_cast<float>(average) / FIXED_ONE_FLOAT));
        }
        cx = counts[0];
        cy = counts[1];
        cz = counts[2];
    }
    // At least 1 keeps the divisions below valid; at most 1000 keeps index + 1 within the ten bits
    // cellKey gives each index.
    nx = std::clamp(cx, 1, MAX_CELLS);
    ny = std::clamp(cy, 1, MAX_CELLS);
    nz = std::clamp(cz, 1, MAX_CELLS);
    cellSize = {size.x / static_cast<float>(nx), size.y / static_cast<float>(ny),
                size.z / static_cast<float>(nz)};
    report(progress, model, 50);

    const int m = static_cast<int>(model.meshes.size());
    for (int i = 0; i < m; ++i) {
        Object3D* mesh = model.meshes[static_cast<std::size_t>(i)];
        if (!isMeshSelected(mesh->name, wanted, unwanted))
            continue;
        for (Face3D& f : mesh->faces)
            insertFace(f, filter);
        // Since i stays below m, this stays under 100: four meshes give 50, 62, 75, 87.
        report(progress, model, 50 + (50 * i) / m);
    }
    // The grid lives as long as the course: no growth room left in its cells.
    for (auto& cell : cells_)
        cell.second.shrink_to_fit();
    report(progress, model, 100);
}

void TriangleGrid::insertFace(Face3D& face, GridFaceFilter* filter) {
    const Object3D& mesh = *face.owner;
    int lo[3], hi[3];
    const std::int32_t idx[3] = {face.a, face.b, face.c};
    // Collects the cell range of the face's bounding box, which may include cells the triangle
    // itself does not touch.
    for (int v = 0; v < 3; ++v) {
        Vector3D p = positionOf(mesh.vertices[static_cast<std::size_t>(idx[v])]);
        for (int a = 0; a < 3; ++a) {
            int c = cellIndex(axisOf(p, a), a);
            lo[a] = v == 0 ? c : std::min(lo[a], c);
            hi[a] = v == 0 ? c : std::max(hi[a], c);
        }
    }
    if (filter != nullptr && !filter->acceptFace(face))
        return;
    // Faces on the maximum boundary land in cell n; keys have room up to 1022, beyond that a
    // coordinate could spill into the next field, so ranges are kept inside -1..1022.
    for (int a = 0; a < 3; ++a) {
        // The lower end is 0 because index -1 is reserved for the collapsed axis in a key.
        lo[a] = std::clamp(lo[a], 0, 1022);
        hi[a] = std::clamp(hi[a], 0, 1022);
    }
    // Lists for searches along x: a face spanning 2 cells in y and 3 in z is entered six times.
    // The next two loops do the same for y and z.
    for (int j = lo[1]; j <= hi[1]; ++j)
        for (int k = lo[2]; k <= hi[2]; ++k)
            cells_[cellKey(-1, j, k)].push_back(&face);
    for (int i = lo[0]; i <= hi[0]; ++i)
        for (int k = lo[2]; k <= hi[2]; ++k)
            cells_[cellKey(i, -1, k)].push_back(&face);
    for (int i = lo[0]; i <= hi[0]; ++i)
        for (int j = lo[1]; j <= hi[1]; ++j)
            cells_[cellKey(i, j, -1)].push_back(&face);
}

bool projectOntoTriangle(const Vector3D& q, const Vector3D& a, const Vector3D& b, const Vector3D& c,
                         int axis, Vector3D& result) {
    Vector3D fq = q, fa = a, fb = b, fc = c;
    setAxis(fq, axis, 0.0f);
    setAxis(fa, axis, 0.0f);
    setAxis(fb, axis, 0.0f);
    setAxis(fc, axis, 0.0f);
    // With the axis flattened, the sign of each product tells on which side of an edge q lies.
    float c1 = axisOf(cross(fq - fa, fb - fa), axis);
    float c2 = axisOf(cross(fq - fb, fc - fb), axis);
    float c3 = axisOf(cross(fq - fc, fa - fc), axis);
    // Comparing with the sign of c1 accepts either winding; the negated form also rejects NaN.
    if (!(c2 * c1 >= -1e-10f && c3 * c1 >= -1e-10f))
        return false;
    Vector3D m = cross(b - a, c - b);
    float d = -dot(m, a);
    float len = std::sqrt(std::fabs(dot(m, m)));
    if (len < 1e-10f)
        return false;
    // Scaling normal and offset together keeps the plane unchanged and makes the parallel test
    // below independent of triangle size.
    m *= 1.0f / len;
    d /= len;
    float ma = axisOf(m, axis);
    if (std::fabs(ma) < 1e-10f)
        return false;
    float others = dot(m, q) - ma * axisOf(q, axis);
    result = q;
    // Solves the plane equation for the one unknown coordinate: for the plane y = 3, m = (0, 1, 0)
    // and d = -3, giving 3.
    setAxis(result, axis, (-d - others) / ma);
    return true;
}

Object3D* TriangleGrid::search(GridAxis axis, bool downward, const Vector3D& p) {
    GroundHit& hit = downward ? down_ : up_;
    // Only the object is cleared, so after a miss the point and normal are still those of an
    // earlier hit.
    hit.object = nullptr;
    // Downward searches start from the top of the grid, upward ones from the point itself.
    Vector3D q = p;
    if (downward)
        setAxis(q, axis, axisOf(max, axis));
    const int counts[3] = {nx, ny, nz};
    int index[3] = {-1, -1, -1};
    // The searched axis keeps -1 to match the keys made by insertFace; points outside the grid use
    // the nearest border cell.
    for (int a = 0; a < 3; ++a)
        if (a != axis)
            index[a] = std::clamp(cellIndex(axisOf(q, a), a), 0, counts[a] - 1);
    const std::vector<Face3D*>* list = cell(index[0], index[1], index[2]);
    if (list == nullptr)
        return nullptr;
    float best = downward ? -1e38f : 1e38f;
    for (Face3D* f : *list) {
        // Stored normals point inward (the file's axes are mirrored): negate for outward.
        Vector3D n = -vectorFromFixed(f->nx, f->ny, f->nz);
        float na = axisOf(n, axis);
        // Keeps only faces whose outward normal points against the search direction; faces
        // parallel to the axis drop out too.
        if (downward ? !(na > 1e-10f) : !(na < -1e-10f))
            continue;
        const Object3D& mesh = *f->owner;
        Vector3D r;
        if (!projectOntoTriangle(q, positionOf(mesh.vertices[static_cast<std::size_t>(f->a)]),
                                 positionOf(mesh.vertices[static_cast<std::size_t>(f->b)]),
                                 positionOf(mesh.vertices[static_cast<std::size_t>(f->c)]), axis,
                                 r))
            continue;
        float h = axisOf(r, axis);
        float qa = axisOf(q, axis);
        // A surface exactly at the start counts; at equal heights the face inserted first wins.
        bool better = downward ? (h <= qa && h > best) : (h >= qa && h < best);
        if (!better)
            continue;
        best = h;
        hit.point = r;
        hit.normal = n;
        hit.object = f->owner;
    }
    return hit.object;
}

Object3D* TriangleGrid::groundBelow(Vector3D& p, Vector3D& normal) {
    Object3D* hit = search(GRID_Y, true, p);
    if (hit != nullptr) {
        p.y = down_.point.y;
        normal = down_.normal;
    } else {
        // A miss also changes p.y, so callers must test the returned pointer to tell it from a hit
        // at the top.
        p.y = max.y;
    }
    return hit;
}

// Unlike groundBelow, the incoming p.y matters here: surfaces lower than it are ignored.
Object3D* TriangleGrid::groundAbove(Vector3D& p, Vector3D& normal) {
    Object3D* hit = search(GRID_Y, false, p);
    if (hit != nullptr) {
        p.y = up_.point.y;
        normal = up_.normal;
    } else {
        p.y = min.y;
    }
    return hit;
}

} // namespace qn
