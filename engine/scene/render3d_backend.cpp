// The scene graph's 3D engine: render3d's models, chips and scene painter behind Scene3D.
#include "engine/scene/render3d_backend.h"

#include <algorithm>
#include <unordered_map>

#include "engine/scene/model_node.h"
#include "engine/scene/scene3d.h"
#include "engine/texture/texture.h"
#include "render3d/model/model_cache.h"
#include "render3d/model/texture_map.h"
#include "render3d/prepare/chip3d.h"
#include "render3d/prepare/template_settings.h"
#include "render3d/raster/raster_target.h"
#include "render3d/render/scene3d_painter.h"

namespace qn {

namespace {

// A cached texture as the rasteriser reads it: the current frame's texels and its key colour.
class TextureMapOfTexture : public TextureMap {
public:
    explicit TextureMapOfTexture(Texture* texture) : texture_(texture) {}
    // Reads the current frame at each call, so an animated texture gives different texels after
    // animateOnce() moves it on. With no bitmap or an empty one, the default TexelImage goes back
    // untouched.
    TexelImage texels() const override {
        TexelImage image;
        const Bitmap* bitmap = texture_->currentBitmap();
        if (!bitmap || bitmap->empty()) {
            return image;
        }
        image.pixels = bitmap->pixels;
        image.width = bitmap->width;
        image.height = bitmap->height;
        // The shifts are whole powers of two: a width of 256 gives 8, while 200 would give 7,
        // which stands for 128 columns. They match the real size only for power-of-two pictures.
        image.widthShift = floorLog2(bitmap->width);
        image.heightShift = floorLog2(bitmap->height);
        // The stride counts bytes and rowPixels counts pixels: 1024 bytes at 2 bytes per pixel
        // make 512. The test keeps a bitmap without a pixel size from dividing by zero.
        image.rowPixels = bitmap->bytesPerPixel > 0 ? bitmap->stride / bitmap->bytesPerPixel : 0;
        image.bitsPerPixel = bitmap->bitsPerPixel;
        return image;
    }
    // Taken from bitmap(), not from the current frame that texels() uses; -1 means that no colour
    // is transparent.
    int32_t transparentColor() const override {
        const Bitmap* bitmap = texture_->bitmap();
        return bitmap && bitmap->transparent ? static_cast<int32_t>(bitmap->keyColour) : -1;
    }
    void animateOnce(float seconds, int frame) override {
        texture_->animateOnce(seconds, static_cast<uint32_t>(frame));
    }

private:
    // Not owned: the texture has to outlive this map.
    Texture* texture_;
};

// Pictures of models and chips come from the canvas's texture cache, sized to powers of two.
class CacheTextureLoader : public TextureLoader {
public:
    // Keeps only a pointer, so the cache must live as long as loads may come through this loader.
    // Until the first call, loadTextureMap() returns null.
    void use(TextureCache& cache) { cache_ = &cache; }
    TextureMap* loadTextureMap(const std::wstring& folder, const std::wstring& bareName) override {
        return wrap(cache_ ? cache_->load(folder, bareName, true, false) : nullptr);
    }
    // Gives one map per texture, so asking again for the same texture returns the same pointer.
    // The loader keeps ownership; a missing texture or one without pixels gives null and leaves no
    // entry behind.
    TextureMap* wrap(Texture* texture) {
        if (!texture || !texture->bitmap() || texture->bitmap()->empty()) {
            return nullptr;
        }
        // The lookup inserts a null entry for a texture seen for the first time, filled just
        // below. Later insertions may rehash the table but do not move the maps themselves, so
        // pointers handed out earlier stay valid.
        auto& map = maps_[texture];
        if (!map) {
            map = std::make_unique<TextureMapOfTexture>(texture);
        }
        return map.get();
    }
    // Ends the life of the maps that wrap() handed out; pointers to them must not be used
    // afterwards.
    void clear() { maps_.clear(); }

private:
    TextureCache* cache_ = nullptr;
    std::unordered_map<Texture*, std::unique_ptr<TextureMapOfTexture>> maps_;
};

// Scene node that owns its model; the renderer borrows the raw pointer from model() while it
// collects a scene's nodes.
class Render3DModelNode : public ModelNode {
public:
    explicit Render3DModelNode(std::unique_ptr<Group3D> model) : model_(std::move(model)) {}
    std::unique_ptr<ModelNode> cloneModel() const override {
        // Every part duplicated, so a copy never depends on the node it was made from.
        auto copy = std::make_unique<Render3DModelNode>(
            model_->copy(COPY_MESHES | COPY_MATERIALS | COPY_LEVELS));
        // Assigns the Node part alone, so the copy takes over the common node state and keeps the
        // model duplicated above.
        static_cast<Node&>(*copy) = static_cast<const Node&>(*this);
        return copy;
    }
    void prepare(bool computeBounds) override { model_->prepare(computeBounds); }
    Vector3D worldPosition() const override { return model_->matrix.translation(); }
    Group3D* model() const override { return model_.get(); }

private:
    std::unique_ptr<Group3D> model_;
};

// Appends the models of the scene's model nodes, in list order.
void collectModels(const Scene3D& scene, bool visibleOnly, std::vector<Group3D*>& models) {
    for (const auto& node : scene.nodes()) {
        // The kind test is what permits the cast below: a node marked NODE_GROUP3D has to be a
        // ModelNode.
        if (node->kind == NODE_GROUP3D && (!visibleOnly || node->visible)) {
            models.push_back(static_cast<ModelNode&>(*node).model());
        }
    }
}

// Renders one 3D scene with its own painter, sized once from the scene at construction. prepare()
// hands over models, lights and fog; paint() then refills the frame record from the scene and
// draws it.
class Render3DRenderer : public Scene3DRenderer {
public:
    explicit Render3DRenderer(Scene3D& scene) : painter_(scene.width, scene.height) {}

    void prepare(Scene3D& scene, bool computeBounds) override {
        std::vector<Light3D> lights;
        for (const SceneLight& light : scene.lights) {
            lights.push_back(light.light);
        }
        // The pixel depth comes from the view's bitmap; without a painter or a bitmap, 16 bits are
        // assumed.
        Bitmap* target = scene.painter() ? scene.painter()->view().bitmap : nullptr;
        int bits = target ? target->bitsPerPixel : 16;
        std::vector<Group3D*> models;
        // Hidden nodes are included, so that a node made visible later is already prepared when
        // paint() collects it.
        collectModels(scene, false, models);
        painter_.prepare(models, computeBounds, lights, scene.ambient, scene.fog.get(), bits);
    }

    void paint(Scene3D& scene, float seconds) override {
        // For a buffered scene this is its own buffer, otherwise the view's bitmap.
        Bitmap* target = scene.drawTarget();
        if (!target || target->empty() || !scene.painter()) {
            return;
        }
        const SceneView& view = scene.painter()->view();
        // Kept between frames so that the node list does not allocate every frame.
        Scene3DFrame& frame = frame_;
        Camera& camera = scene.camera;
        frame.camera.view = camera.viewMatrix();
        frame.camera.width = camera.viewportWidth();
        frame.camera.height = camera.viewportHeight();
        frame.camera.halfWidth = camera.halfWidth();
        frame.camera.halfHeight = camera.halfHeight();
        frame.camera.tangentTerm = camera.tangentTerm();
        frame.camera.focalLength = camera.focalLength();
        frame.target = rasterTargetOf(*target, view.x, view.y);
        frame.viewWidth = view.width;
        frame.viewHeight = view.height;
        frame.nearClip = scene.frontClip;
        frame.farClip = scene.backClip;
        // Empties the list but keeps its capacity; without this, last frame's models would be
        // drawn again.
        frame.nodes.clear();
        collectModels(scene, true, frame.nodes);
        // Reset because the frame record survives between calls: a scene that has dropped its
        // provider would otherwise keep using the old depth buffer.
        frame.provider = nullptr;
        if (scene.zBufferProvider) {
            // The cast gives null when the other scene has no renderer or one of another type, and
            // the frame then goes without a provider. Otherwise the buffer is borrowed from that
            // renderer, which must exist while this frame is painted.
            if (auto* provider =
                    dynamic_cast<Render3DRenderer*>(scene.zBufferProvider->renderer())) {
                frame.provider = &provider->painter_.depthBuffer();
            }
        }
        // The depth buffer's rows are as long as the part of the view inside the bitmap.
        viewWidth_ = std::min(view.width, frame.target.width);
        painter_.paint(seconds, frame);
    }

    void setTransparentSort(bool on) override { painter_.setTransparentSort(on); }
    std::uint64_t pixelsWritten() const override { return painter_.statistics().pixels; }
    void setFaceRecorder(FaceRecorder* recorder) override {
        painter_.rasterizer().setFaceRecorder(recorder);
    }

    // Gives -1 until a paint() has reached the view width. That width is the row length for
    // finding (x, y): a view 640 wide with only 600 columns inside the bitmap has rows of 600.
    int depthAt(int x, int y) const override {
        if (viewWidth_ <= 0) {
            return -1;
        }
        return painter_.depthAt(x, y, viewWidth_);
    }

private:
    Scene3DPainter painter_;
    // Its model pointers are borrowed from the scene's nodes and are valid only for the paint that
    // collected them.
    Scene3DFrame frame_;
    int viewWidth_ = 0;
};

// Holds one model cache and one texture loader for all builds. Methods that are given a texture
// cache point the loader at it first, since the loader remembers just the latest one.
class Render3DBackend : public Scene3DBackend {
public:
    std::unique_ptr<ModelNode> buildGroup3D(const Group3DEntry& entry,
                                            TextureCache& textures) override {
        if (entry.modelFile.empty()) {
            return nullptr;
        }
        // Must come before the load, which receives the loader to fetch the model's pictures.
        loader_.use(textures);
        std::unique_ptr<Group3D> model =
            cache_.load(entry.folder, entry.modelFile, entry.radius, &loader_,
                        entry.wantedObjects.c_str(), entry.unwantedObjects.c_str());
        if (!model) {
            return nullptr;
        }
        applyGroup3DSettings(*model, settingsOf(entry));
        return std::make_unique<Render3DModelNode>(std::move(model));
    }

    std::unique_ptr<ModelNode> buildChip3D(const Chip3DEntry& entry,
                                           TextureCache& textures) override {
        loader_.use(textures);
        Chip3DSettings settings;
        settings.width = entry.width;
        settings.height = entry.height;
        settings.orientation = entry.orientation;
        // A chip has no model file to scale, so the entry's radius serves as its scale.
        settings.scale = entry.radius;
        settings.mirror = entry.mirror;
        // Chip pictures are scaled, not padded, to powers of two.
        auto picture = [&](const std::wstring& file) {
            // An empty file name and a picture that fails to load both end as null; the chip is
            // built either way.
            return file.empty() ? nullptr
                                : loader_.wrap(textures.load(entry.folder, file, true, false));
        };
        settings.texture = picture(entry.textureFile);
        settings.alpha = picture(entry.alphaFile);
        auto chip = std::make_unique<Chip3D>(settings);
        applyGroup3DSettings(*chip, settingsOf(entry));
        return std::make_unique<Render3DModelNode>(std::move(chip));
    }

    // Adds the levels to the node's existing model, so the node must hold one: the pointer is
    // dereferenced unchecked.
    void setupDetailLevels(ModelNode& node, const LodEntry& entry,
                           TextureCache& textures) override {
        loader_.use(textures);
        LodSettings settings;
        settings.radius = entry.radius;
        settings.levelNum = entry.levelNum;
        settings.segment = entry.segment;
        settings.models = entry.models;
        settings.wanted = entry.wantedObjects;
        settings.unwanted = entry.unwantedObjects;
        buildDetailLevels(*node.model(), settings, cache_, entry.folder, &loader_);
    }

    std::unique_ptr<Scene3DRenderer> createRenderer(Scene3D& scene) override {
        return std::make_unique<Render3DRenderer>(scene);
    }

    void clearModels() override {
        // Models go first, then the maps they were built with, so no cached model is left pointing
        // at a destroyed map.
        cache_.clear();
        loader_.clear();
    }

    // The model is taken as it stands; unlike the build methods, no group settings are applied.
    std::unique_ptr<ModelNode> wrapModel(std::unique_ptr<Group3D> model) override {
        if (!model) {
            return nullptr;
        }
        return std::make_unique<Render3DModelNode>(std::move(model));
    }

    ModelCache* modelCache() override { return &cache_; }

    // Returns the same loader object each time, still owned by the backend. A later call with
    // another cache redirects it for earlier callers too.
    TextureLoader* textureLoader(TextureCache& textures) override {
        loader_.use(textures);
        return &loader_;
    }

    TextureMap* textureMapOf(Texture* texture) override { return loader_.wrap(texture); }

private:
    // Takes the shared base, so group and chip entries both fit. Folder and radius are left out
    // because the callers pass them on separately.
    static Group3DSettings settingsOf(const Model3DEntry& entry) {
        Group3DSettings settings;
        settings.detailLevel = entry.detailLevel;
        settings.environmentEnabled = entry.environmentEnabled;
        settings.billboard = entry.billboard;
        settings.cullingPolicy = entry.cullingPolicy;
        return settings;
    }

    ModelCache cache_;
    CacheTextureLoader loader_;
};

} // namespace

std::unique_ptr<Scene3DBackend> makeRender3DBackend() {
    return std::make_unique<Render3DBackend>();
}

} // namespace qn
