// engine/scene/scene.h - public: any layer
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "platform/image/bitmap.h"

namespace qn {

class Bitmap;
class Canvas;
class Scene;
class Texture;

// Scene kinds.
constexpr int SCENE_SPRITE = 0;
constexpr int SCENE_2D = 1;
constexpr int SCENE_3D = 2;
constexpr int SCENE_AWT = 3;

constexpr size_t SCENE_NAME_MAX = 64;

// The rectangle of a scene and the bitmap (the canvas's logical back buffer) it draws into.
struct SceneView {
    int x = 0, y = 0, width = 0, height = 0;
    Bitmap* bitmap = nullptr; // not owned
};

// Paints one scene.
class ScenePainter {
public:
    explicit ScenePainter(Scene& scene) : scene_(scene) {}
    virtual ~ScenePainter() = default;
    virtual void paint(float seconds) = 0;

    // Called once the view is set (addScene); 2D and 3D painters prepare their drawing state.
    virtual void attachView(const SceneView& view) {
        view_ = view;
        hasView_ = true;
    }
    bool hasView() const { return hasView_; }
    const SceneView& view() const { return view_; }
    uint32_t frameCounter() const { return frameCounter_; }

protected:
    // Advances the frame counter for a positive time step.
    void countFrame(float seconds) {
        if (seconds > 0) {
            ++frameCounter_;
        }
    }

    Scene& scene_;
    SceneView view_;
    bool hasView_ = false;
    uint32_t frameCounter_ = 0;
};

// Base of the four scene kinds: a rectangle of the canvas with its nodes and its painter.
class Scene {
public:
    explicit Scene(int kind);
    virtual ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    bool visible = true;
    bool buffered = false;
    uint32_t transparentColor = 0;
    int kind;
    int x = 0, y = 0, width = 0, height = 0;
    int bkgColor = -1;
    Texture* bkgTexture = nullptr; // owned by the texture cache
    Canvas* canvas = nullptr;
    std::wstring name;

    // Copies the name into the node (at most 64 characters) and appends it (ownership taken).
    void addNode(const std::wstring& nodeName, std::unique_ptr<Node> node);
    // Removes the first node of that name and hands it back (it is not destroyed).
    std::unique_ptr<Node> removeNode(const std::wstring& nodeName);
    Node* findNode(const std::wstring& nodeName) const;
    const std::vector<std::unique_ptr<Node>>& nodes() const { return nodes_; }
    int nodeCount() const { return static_cast<int>(nodes_.size()); }
    Node* nodeAt(int index) const { return nodes_[static_cast<size_t>(index)].get(); }

    void paint(float seconds);
    ScenePainter* painter() const { return painter_.get(); }
    void setPainter(std::unique_ptr<ScenePainter> painter) { painter_ = std::move(painter); }

    // The own buffer of a buffered scene (made on first use), else the view's bitmap.
    Bitmap* drawTarget();
    Bitmap* ownBuffer() const { return ownBuffer_.get(); }
    // Forgets the own buffer (the back buffer it matched was replaced).
    void discardBuffer() { ownBuffer_.reset(); }
    // Fills or pictures the scene's rectangle of drawTarget.
    void drawBackground();
    // A visible buffered scene with a view: optionally clears, then paints with 0 seconds.
    void renderBuffer(bool clear);

    // Called by the canvas when the scene is added (view set) and before it is destroyed.
    virtual void onAdded() {}
    virtual void onRemoving() {}

protected:
    std::vector<std::unique_ptr<Node>> nodes_;
    std::unique_ptr<ScenePainter> painter_;
    std::unique_ptr<Bitmap> ownBuffer_;
};

} // namespace qn
