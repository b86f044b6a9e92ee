// engine/scene/scene3d_backend.h - public: any layer
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "render3d/model/group3d.h"

namespace qn {

class FaceRecorder;
class Group3D;
class ModelCache;
class ModelNode;
class Scene3D;
class Texture;
class TextureCache;
class TextureLoader;
class TextureMap;

// The keys "Group3D" and "Chip3D" entries share ("visible" belongs to the scene node).
struct Model3DEntry {
    std::wstring folder; // template folder
    float radius = 1.0f;
    int detailLevel = DETAIL_LIT;
    bool environmentEnabled = true;
    int billboard = BILLBOARD_NONE;
    int cullingPolicy = CULL_PER_MODEL;
};

// The keys of a "Group3D" template entry.
struct Group3DEntry : Model3DEntry {
    std::wstring modelFile; // "model"
    std::wstring wantedObjects, unwantedObjects;
};

// The keys of a "Chip3D" template entry.
struct Chip3DEntry : Model3DEntry {
    int width = 1, height = 1;
    int orientation = 2;
    std::wstring textureFile, alphaFile;
    bool mirror = false;
};

// The keys of a "LOD" template entry.
struct LodEntry {
    std::wstring folder;
    float radius = 1.0f;
    int levelNum = 1;
    float segment = 1.0f;
    std::wstring models; // "(a.3ds; b.3ds)" as written; the 3D engine splits it
    std::wstring wantedObjects, unwantedObjects;
};

// Draws one Scene3D; kept by the scene's painter.
class Scene3DRenderer {
public:
    virtual ~Scene3DRenderer() = default;
    // Prepares every model node and builds the light tables and rasteriser state.
    virtual void prepare(Scene3D& scene, bool computeBounds) = 0;
    virtual void paint(Scene3D& scene, float seconds) = 0;
    // Depth buffer value at (x, y) >> 16, -1 outside or without a view.
    virtual int depthAt(int x, int y) const = 0;
    // Whether transparent faces are sorted far to near (on at creation).
    virtual void setTransparentSort(bool on) = 0;
    // Pixels the rasteriser wrote in the last frame (speed figures).
    virtual std::uint64_t pixelsWritten() const { return 0; }
    // Shows the faces of the following frames to `recorder` (nullptr: none; benchmarks).
    virtual void setFaceRecorder(FaceRecorder* /*recorder*/) {}
};

// What the scene graph and the template loader need of the 3D engine: models through the model
// cache, chips, detail levels, and a renderer per 3D scene. A canvas without a backend creates
// no 3D models and its 3D scenes draw nothing.
class Scene3DBackend {
public:
    virtual ~Scene3DBackend() = default;
    virtual std::unique_ptr<ModelNode> buildGroup3D(const Group3DEntry& settings,
                                                    TextureCache& textures) = 0;
    virtual std::unique_ptr<ModelNode> buildChip3D(const Chip3DEntry& settings,
                                                   TextureCache& textures) = 0;
    virtual void setupDetailLevels(ModelNode& node, const LodEntry& settings,
                                   TextureCache& textures) = 0;
    virtual std::unique_ptr<Scene3DRenderer> createRenderer(Scene3D& scene) = 0;
    // Destroys every cached model (replacing load, tear-down).
    virtual void clearModels() = 0;
    // A node for a model made by the application (river meshes, decorations).
    virtual std::unique_ptr<ModelNode> wrapModel(std::unique_ptr<Group3D> model) = 0;
    // The model cache, and the texture loader that feeds models from the canvas's textures.
    virtual ModelCache* modelCache() = 0;
    virtual TextureLoader* textureLoader(TextureCache& textures) = 0;
    // The 3D engine's view of a texture (kept until the models are cleared); none for none.
    virtual TextureMap* textureMapOf(Texture* texture) = 0;
};

} // namespace qn
