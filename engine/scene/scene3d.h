// engine/scene/scene3d.h - public: any layer
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene3d_backend.h"
#include "render3d/math/vector3d.h"
#include "render3d/raster/fog3d.h"
#include "render3d/raster/light_tables.h"

namespace qn {

// A named directional light of a 3D scene.
struct SceneLight {
    std::wstring name; // at most 64 characters
    Light3D light;
};

// Where a projected point lands.
struct Projection {
    int screenX = 0;
    int screenY = 0;
    int depth = 0; // -10000 behind the front clip distance
    float scale = 0.0f;
};

// Paints a Scene3D through its renderer; draws nothing until the scene is prepared.
class ModelScenePainter : public ScenePainter {
public:
    explicit ModelScenePainter(Scene& scene) : ScenePainter(scene) {}
    // Also asks the canvas's 3D engine for a renderer.
    void attachView(const SceneView& view) override;
    void paint(float seconds) override;
    void setRenderer(std::unique_ptr<Scene3DRenderer> renderer) { renderer_ = std::move(renderer); }
    Scene3DRenderer* renderer() const { return renderer_.get(); }

private:
    std::unique_ptr<Scene3DRenderer> renderer_;
};

// A 3D scene (kind 2) of model nodes, with camera, clip record, lights and fog.
class Scene3D : public Scene {
public:
    Scene3D();
    ~Scene3D() override = default;

    Camera camera;
    float frontClip = 1.0f;
    float backClip = 1000.0f;
    uint32_t ambient = 0;
    std::unique_ptr<Fog3D> fog; // none: no fog
    std::vector<SceneLight> lights;
    Scene3D* zBufferProvider = nullptr; // the scene whose depth buffer this one shares

    void addLight(const std::wstring& lightName, const Vector3D& direction, uint32_t color);
    void setFog(int front, int back, uint32_t color);

    // Sets the viewport and prepares the models once (needs a canvas and a renderer).
    void prepare(bool computeBounds);
    bool isPrepared() const { return prepared_; }
    // Multiplies the point by the view matrix (only with a viewport).
    void worldToCamera(Vector3D& point);
    // False without a viewport; depth -10000 when the point is nearer than the front clip.
    bool project(float x, float y, float z, Projection& out);
    bool projectNode(const Node& node, Projection& out);
    int depthAt(int x, int y) const;

    Scene3DRenderer* renderer() const;
    // Transparent faces sorted far to near (on at creation); the river turns it off.
    void setTransparentSort(bool on);

private:
    bool prepared_ = false;
};

} // namespace qn
