// 3D scenes: camera, clip record, lights, fog and projection.
#include "engine/scene/scene3d.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/canvas.h"
#include "engine/scene/model_node.h"

namespace qn {

namespace {

// A screen coordinate or depth from a real number that may be huge or not a number at all.
int clampToInt(double value, double low, double high) {
    // NaN fails every comparison, so clamp would hand it back unchanged and the cast to int would
    // be undefined.
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<int>(std::clamp(value, low, high));
}

} // namespace

void ModelScenePainter::attachView(const SceneView& view) {
    ScenePainter::attachView(view);
    Canvas* canvas = scene_.canvas;
    // An existing renderer is kept when the view is attached again. Without a canvas or a backend
    // there is none, and paint then stops after the background.
    if (!renderer_ && canvas && canvas->scene3DBackend()) {
        renderer_ = canvas->scene3DBackend()->createRenderer(static_cast<Scene3D&>(scene_));
    }
}

void ModelScenePainter::paint(float seconds) {
    countFrame(seconds);
    auto& scene = static_cast<Scene3D&>(scene_);
    if (!scene.isPrepared() || !scene.camera.hasViewport()) {
        return;
    }
    scene.drawBackground();
    if (renderer_) {
        renderer_->paint(scene, seconds);
    }
}

Scene3D::Scene3D() : Scene(SCENE_3D) {
    setPainter(std::make_unique<ModelScenePainter>(*this));
}

void Scene3D::addLight(const std::wstring& lightName, const Vector3D& direction, uint32_t color) {
    SceneLight entry;
    entry.name = lightName.substr(0, NODE_NAME_MAX);
    entry.light.direction = direction;
    entry.light.direction.normalize();
    entry.light.diffuse = color;
    entry.light.specular = color;
    entry.light.intensity = 320;
    entry.light.sharpness = 120;
    lights.push_back(entry);
}

void Scene3D::setFog(int front, int back, uint32_t color) {
    fog = std::make_unique<Fog3D>();
    fog->front = front;
    fog->back = back;
    fog->color = color;
}

Scene3DRenderer* Scene3D::renderer() const {
    // The unchecked cast relies on the painter set in the constructor; setPainter must not be
    // given another type for a 3D scene.
    auto* painter = static_cast<ModelScenePainter*>(painter_.get());
    return painter ? painter->renderer() : nullptr;
}

void Scene3D::setTransparentSort(bool on) {
    // Without a renderer the choice is dropped, not remembered for one created later.
    if (Scene3DRenderer* r = renderer()) {
        r->setTransparentSort(on);
    }
}

void Scene3D::prepare(bool computeBounds) {
    // The viewport doubles as the mark that preparation has run, so later calls return here even
    // if width or height changed.
    if (camera.hasViewport() || !canvas) {
        return;
    }
    camera.setViewport(width, height);
    if (Scene3DRenderer* r = renderer()) {
        r->prepare(*this, computeBounds);
    } else {
        // With no renderer to do it, the model nodes are prepared directly, from last to first.
        for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
            if ((*it)->kind == NODE_GROUP3D) {
                static_cast<ModelNode&>(**it).prepare(computeBounds);
            }
        }
    }
    prepared_ = true;
}

void Scene3D::worldToCamera(Vector3D& point) {
    if (camera.hasViewport()) {
        point = camera.viewMatrix().transformPoint(point);
    }
}

bool Scene3D::project(float x, float y, float z, Projection& out) {
    if (!camera.hasViewport()) {
        return false;
    }
    Vector3D point{x, y, z};
    worldToCamera(point);
    // Nearer points still return true, with only depth written, so callers must check for -10000
    // before using the screen position or scale. Leaving here also keeps small or negative z out
    // of the division below while frontClip is positive.
    if (point.z < frontClip) {
        out.depth = -10000;
        return true;
    }
    // With a focal length of 500 and z 250 the scale is 2. A camera-space point at x 10, y 10 in a
    // 640 by 480 view then lands at 320 + 20 = 340 and 240 - 20 = 220, as screen y grows
    // downwards.
    out.scale = static_cast<float>(camera.focalLength()) / point.z;
    // Clamped before the conversion: a point far to the side must not overflow an int.
    double sx = camera.halfWidth() + std::trunc(static_cast<double>(out.scale) * point.x);
    double sy = camera.halfHeight() - std::trunc(static_cast<double>(out.scale) * point.y);
    out.screenX = clampToInt(sx, -4096.0, 4095.0);
    out.screenY = clampToInt(sy, -4096.0, 4095.0);
    // The limits of 2e9 lie just inside the range of a 32-bit int.
    out.depth = clampToInt(point.z, -2e9, 2e9);
    return true;
}

bool Scene3D::projectNode(const Node& node, Projection& out) {
    if (node.kind != NODE_GROUP3D) {
        return false;
    }
    Vector3D position = static_cast<const ModelNode&>(node).worldPosition();
    return project(position.x, position.y, position.z, out);
}

int Scene3D::depthAt(int x, int y) const {
    Scene3DRenderer* r = renderer();
    return r ? r->depthAt(x, y) : -1;
}

} // namespace qn
