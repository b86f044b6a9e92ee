// render3d/raster/triangle_rasterizer.h - public: render3d and above
#pragma once

#include "render3d/model/face3d.h"
#include "render3d/model/material3d.h"
#include "render3d/model/vertex3d.h"
#include "render3d/raster/depth_buffer.h"
#include "render3d/raster/face_recorder.h"
#include "render3d/raster/fog3d.h"
#include "render3d/raster/light_tables.h"
#include "render3d/raster/raster_target.h"

#include <cstdint>
#include <vector>

namespace qn {

// Fills projected triangles into a caller-owned target with a per-pixel depth test against a
// caller-owned DepthBuffer, in RGB565 or 0x00RRGGBB. Integer-only per pixel; the per-face and
// per-span state is static scratch, so only one face is rasterised at a time.
class TriangleRasterizer {
public:
    virtual ~TriangleRasterizer() = default;

    // The target and the view size: the clip rectangle is the smaller of the two.
    void setTarget(const RasterTarget& target, int viewWidth, int viewHeight);
    // Remembers the fog (nullptr: none) with its colour, distances and factor.
    void prepareFog(const Fog3D* fog);
    // Starts a frame: borrows the light tables, the depth buffer (row stride = clip width) and
    // the frame's extra-vertex list (for negative indices); forgets the loaded material.
    void beginFrame(const LightTables* lights, DepthBuffer* depth,
                    const std::vector<Vertex3D*>* extraVertices);

    // Draws one face of face.owner (vertices projected, shading values set).
    void drawFace(const Face3D& face);
    // A depth-tested line in `color` (0x00RRGGBB) with the depth moved nearer by `depthBias`.
    void drawLine(const Vertex3D& a, const Vertex3D& b, std::uint32_t color, int depthBias);

    // Shows every face handed to drawFace to `recorder` (nullptr: none); borrowed.
    void setFaceRecorder(FaceRecorder* recorder) { recorder_ = recorder; }
    const RasterTarget& target() const { return target_; }
    const Fog3D* fog() const { return hasFog_ ? &fog_ : nullptr; }
    const LightTables* lightTables() const { return lights_; }

    int clipWidth() const { return clipWidth_; }
    int clipHeight() const { return clipHeight_; }
    // Pixels written since the frame began (depth-test survivors).
    std::uint64_t pixelsWritten() const { return pixelsWritten_; }

    // z, s, t, u and v, stepped along the left edge and across each row.
    static constexpr int EDGE_INTERPOLANTS = 5;

private:
    // The left and right edge x (16.16) of a face at one row, and the interpolants along its
    // left edge there.
    struct EdgeRow {
        std::int64_t xl, xr;
        std::int64_t a[EDGE_INTERPOLANTS];
    };
    struct FaceSetUp;

    void loadMaterial(const Material3D& material);
    const Vertex3D* vertexOf(const Object3D& mesh, std::int32_t index) const;
    // Draws the face's edges; true when that is all of it (wireframe, or edges without fill).
    bool drawOutline(const Face3D& face, const Material3D& mat, const Vertex3D* const (&p)[3]);
    // The geometry of a face whose vertices are sorted by y; false when it covers no pixel.
    bool setUpFace(const Vertex3D* const (&p)[3], FaceSetUp& g) const;
    // The face's fog switch and, for flat faces, its light entry and colour.
    void setFaceColors(const Face3D& face, const Object3D& mesh);
    // Rows [yTop, yBottom) between the edges from `top` (row yTop) to `bottom` (row yBottom).
    void fillPart(std::int64_t yTop, std::int64_t yBottom, const EdgeRow& top,
                  const EdgeRow& bottom, const std::uint32_t* dx);
    // Columns [xs, xe) of one row, the interpolants a[] given at column xs.
    void fillRow(std::int64_t xs, std::int64_t xe, std::uint8_t* row, std::uint32_t* depthRow,
                 const std::uint32_t* a, const std::uint32_t* dx);

    RasterTarget target_;
    int clipWidth_ = 0;
    int clipHeight_ = 0;
    bool hasFog_ = false;
    Fog3D fog_;
    int fogFactor_ = 0;
    const LightTables* lights_ = nullptr;
    DepthBuffer* depth_ = nullptr;
    const std::vector<Vertex3D*>* extra_ = nullptr;
    const Material3D* current_ = nullptr;
    std::uint64_t pixelsWritten_ = 0;
    FaceRecorder* recorder_ = nullptr;
};

} // namespace qn
