// render3d/render/scene3d_painter.h - public: render3d and above
#pragma once

#include "render3d/raster/depth_buffer.h"
#include "render3d/raster/fog3d.h"
#include "render3d/raster/light_tables.h"
#include "render3d/raster/triangle_rasterizer.h"
#include "render3d/render/scene3d_frame.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace qn {

// Turns the model nodes of a 3D scene into triangles for the rasteriser, once per frame.
// The engine's Scene3D owns one, prepares it once and calls paint every frame. The per-frame
// working state is static and shared by all painters: not re-entrant.
class Scene3DPainter {
public:
    // The scene's size (at least 8 x 8) fixes the depth buffer's size.
    Scene3DPainter(int sceneWidth, int sceneHeight);
    virtual ~Scene3DPainter();

    // Prepares every model (last to first), builds the light tables for `bitsPerPixel` and
    // takes over the fog (copied; nullptr for none).
    void prepare(const std::vector<Group3D*>& models, bool computeBounds,
                 const std::vector<Light3D>& lights, std::uint32_t ambient, const Fog3D* fog,
                 int bitsPerPixel);
    bool isPrepared() const { return prepared_; }

    // Draws one frame.
    void paint(float seconds, const Scene3DFrame& frame);

    DepthBuffer& depthBuffer() { return depth_; }
    const DepthBuffer& depthBuffer() const { return depth_; }
    // The depth at view pixel (x, y) >> 16, with the view width as row stride; -1 outside.
    int depthAt(int x, int y, int viewWidth) const;

    void setTransparentSort(bool on) { sortTransparent_ = on; }
    bool transparentSort() const { return sortTransparent_; }
    int frameCounter() const { return frameCounter_; }
    const Scene3DStatistics& statistics() const { return stats_; }
    TriangleRasterizer& rasterizer() { return rasterizer_; }
    const LightTables& lightTables() const { return lights_; }

private:
    DepthBuffer depth_;
    TriangleRasterizer rasterizer_;
    LightTables lights_;
    Fog3D fog_;
    bool hasFog_ = false;
    bool prepared_ = false;
    bool sortTransparent_ = true;
    int frameCounter_ = 0;
    Scene3DStatistics stats_;
};

} // namespace qn
