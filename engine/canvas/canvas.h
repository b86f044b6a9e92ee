// engine/canvas/canvas.h - public: any layer
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/canvas/frame_timer.h"
#include "engine/canvas/sound_bank.h"
#include "engine/input/key_bits.h"
#include "platform/image/bitmap.h"
#include "platform/properties/properties.h"
#include "platform/window/window.h"

namespace qn {

class BitmapFont;
class ModelCache;
class Node;
class Scene;
class Scene3DBackend;
class Sprite;
class StylusPad;
class TextureCache;
class Transition;
class WaveSound;

constexpr size_t TEMPLATE_FOLDER_MAX = 259;
constexpr size_t TEMPLATE_NAME_MAX = 64;

// Told the progress of template loads.
class ProgressListener {
public:
    virtual ~ProgressListener() = default;
    virtual void progress(const std::wstring& text, const std::wstring& templateName,
                          int percent) = 0;
};

// The engine's drawing surface and owner of one screen page: scenes, caches, template table,
// input routing and the frame cycle. Application pages derive from it and override the hooks.
class Canvas : public Window {
public:
    Canvas(const std::wstring& title, bool buffered = true);
    ~Canvas() override;

    // --- Window slots the canvas gives behaviour to
    void onPaint(const PaintArea* area) override;
    void onMouse(int message, int buttonState, int x, int y, int phase) override;
    void onKey(int message, int keyCode) override;
    void onActivateApp(bool active) override;
    void onDestroyed() override;
    // The back buffer: made on refresh, shown by present (slot 11, the Window behaviour).
    void renewBackBuffer() override;
    void presentBackBuffer(const Rect* area) override;
    Bitmap* paintTarget() override { return logical_.get(); }

    // --- Slots 19 to 26
    virtual void runFrame();
    virtual void drawScenes();
    virtual void update(float seconds) { (void)seconds; }
    virtual void afterDraw(float seconds) { (void)seconds; }
    virtual void onFrameRate(float periodSeconds) { (void)periodSeconds; }
    virtual void onTemplateLoaded() {}
    virtual void onTemplateReplacing() {}
    virtual void onCustomType(Properties& properties, const std::wstring& entryKey) {
        (void)properties;
        (void)entryKey;
    }

    // --- Templates
    bool loadTemplate(const std::wstring& folder, const std::wstring& fileName, bool replace);
    bool saveTemplate();
    Properties& getProperties() { return properties_; }
    int getSelectedIndex(const std::wstring& groupKey);
    void writeStatus(const Sprite& sprite);
    const std::wstring& getTemplateFolder() const { return templateFolder_; }
    const std::wstring& getTemplateName() const { return templateName_; }
    void setProgressListener(ProgressListener* listener) { progressListener_ = listener; }
    ProgressListener* progressListener() const { return progressListener_; }
    const std::vector<std::wstring>& loadedEntries() const { return loadedEntries_; }

    // --- Scenes
    void addScene(const std::wstring& name, std::unique_ptr<Scene> scene);
    void removeAllScenes();
    Scene* findScene(const std::wstring& name) const;
    Node* findNode(const std::wstring& name) const;
    Scene* findSceneOfNode(const std::wstring& nodeName) const;
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    // The logical back-buffer bitmap the scenes draw into (none before the window exists).
    Bitmap* backBufferBitmap() const { return logical_.get(); }
    // The physical bitmap of a rotated window (none when upright).
    Bitmap* physicalBitmap() const { return physical_.get(); }

    // --- Sounds and fonts
    void playSound(Window* notify, const std::wstring& entryName, int mode);
    WaveSound* getSound(const std::wstring& entryName) const;
    BitmapFont* getBitmapFont(const std::wstring& entryName) const;

    // --- Frame cycle
    void setRunning(bool on);
    bool isRunning() const { return running_; }
    void draw(bool force);
    void redrawNow();
    void playTransition(Transition& transition, bool reverse, bool redraw);
    FrameTimer& frameTimer() { return timer_; }
    float frameSeconds() const { return frameSeconds_; }
    bool newRateMeasured() const { return newRateMeasured_; }

    // --- Input
    void enableStylusPad(int penWidth, int radius, int directionsMode);
    void disableStylusPad();
    StylusPad* stylusPad() const { return stylusPad_.get(); }
    uint32_t getKeyState() const { return keyState_; }
    int takeLastKeyUp() {
        int code = lastKeyUp_;
        lastKeyUp_ = 0;
        return code;
    }
    Sprite* getPressedComponent() const { return pressedComponent_; }
    // The application forgets a press (a component it hid or removed).
    void setPressedComponent(Sprite* sprite) { pressedComponent_ = sprite; }
    void setRotateKeys(bool on) { rotateKeys_ = on; }
    bool rotateKeys() const { return rotateKeys_; }
    // Which cursor the last stylus move chose: 0 arrow, 1 text beam, 2 hand.
    int cursorShape() const { return cursorShape_; }
    // Runs the hit test at (x, y) (logical coordinates) and sets pressedComponent.
    Sprite* hitTest(int x, int y);

    // --- Caches
    TextureCache& getTextureCache() { return *textures_; }
    // The 3D engine's model cache (none without a 3D backend).
    ModelCache* getModelCache();
    SoundBank& getSoundBank() { return sounds_; }
    // The 3D engine: model cache, chips, detail levels and scene renderers (render3d by
    // default); none: no 3D models are built and 3D scenes draw nothing.
    void setScene3DBackend(std::unique_ptr<Scene3DBackend> backend);
    Scene3DBackend* scene3DBackend() const { return backend_.get(); }

private:
    friend class TemplateLoader;

    void idle();
    void tearDown();
    // Destroys what templates made: caches, template table, entries, sounds, fonts and scenes.
    void releaseContent();
    void attachView(Scene& scene);
    // Stylus routing in logical coordinates: a move (either phase), and a press or release
    // before the application's mouse listener is told.
    void stylusMoved(int buttonState, int x, int y);
    void stylusPressedOrReleased(bool down, int x, int y);
    HardwareButtonCodes hardwareButtons() const;

    class FrameListener : public IdleHandler {
    public:
        explicit FrameListener(Canvas& canvas) : canvas_(canvas) {}
        void idle(const Message& message, Window* mainWindow) override;

    private:
        Canvas& canvas_;
    };

    FrameListener frameListener_;
    uint32_t keyState_ = 0;
    int lastKeyUp_ = 0;
    bool rotateKeys_ = false;
    FrameTimer timer_;
    std::unordered_map<std::wstring, WaveSound*> waveSounds_;
    std::unordered_map<std::wstring, std::unique_ptr<BitmapFont>> bitmapFonts_;
    // Fonts a merged template replaced; kept until the content is replaced.
    std::vector<std::unique_ptr<BitmapFont>> replacedFonts_;
    bool pausedByDeactivation_ = false;
    float frameSeconds_ = -1.0f;
    bool newRateMeasured_ = false;
    Properties properties_;
    std::vector<std::wstring> loadedEntries_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Sprite* pressedComponent_ = nullptr;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<Scene3DBackend> backend_;
    SoundBank sounds_;
    std::unique_ptr<StylusPad> stylusPad_;
    IdleHandler* previousIdleHandler_ = nullptr;
    bool running_ = false;
    std::wstring templateFolder_;
    std::wstring templateName_;
    ProgressListener* progressListener_ = nullptr;
    int cursorShape_ = 0;
    std::unique_ptr<Bitmap> logical_;
    std::unique_ptr<Bitmap> physical_;
    Point screenOrigin_;
};

} // namespace qn
