// engine/texture/texture.h - public: engine and the layers above
#pragma once

#include "platform/core/hash_map.h"
#include "platform/image/bitmap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qn {

// A picture as the engine draws it: one bitmap, or the frames of an animated GIF with their
// display times, optionally resized to power-of-two sides for the rasterisers.
class Texture {
public:
    Texture();
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width = 0; // size of the current bitmap(s), after any resize
    int height = 0;
    int sourceWidth = 0; // size of the picture as loaded
    int sourceHeight = 0;
    int widthExponent = 0; // chosen for a power-of-two resize; 0 when none was asked
    int heightExponent = 0;
    int frameCount = 0; // 1 for a still picture
    bool animationEnabled = false;
    bool loop = false;
    std::wstring name;              // file name without folder
    uint32_t lastAnimatedFrame = 0; // painter frame number of the last advance
    int currentFrame = 0;
    float timeInFrame = 0.0f; // seconds

    // Loads a picture (every frame of a GIF) in screenDepth(), or in bitsPerPixel when that is
    // 16 or 32. Returns false when the picture could not be read; the texture then holds an
    // empty bitmap of size 0 x 0.
    bool load(const std::wstring& path, bool powerOfTwo, bool pad, int bitsPerPixel = 0);
    // A still texture of the given size filled with colour (0x00RRGGBB).
    void createBlank(int width, int height, uint32_t colour, bool powerOfTwo, int bitsPerPixel = 0);
    // Deep copy: sizes, exponents, flags, name and every frame's pixels, key and time.
    std::unique_ptr<Texture> copy() const;
    // Replaces every frame by one of width x height in the same format; pad copies the old
    // picture into the top-left corner, otherwise it is scaled to fill.
    void resize(int width, int height, bool pad);

    // The still picture or the first frame (never null after load / createBlank).
    Bitmap* bitmap() { return frames_.empty() ? nullptr : frames_.front().get(); }
    const Bitmap* bitmap() const { return frames_.empty() ? nullptr : frames_.front().get(); }
    Bitmap* currentBitmap();
    const Bitmap* currentBitmap() const;
    Bitmap* frame(int index) { return frames_.at(static_cast<size_t>(index)).get(); }
    void setFrame(int index);
    // Advances the animation by a time step in seconds; a negative step advances at once.
    void animate(float seconds);
    // animate, when enabled, at most once per painter frame: a texture drawn by several nodes
    // (or scenes sharing a frame number) still moves one step per frame.
    void animateOnce(float seconds, uint32_t painterFrame);

    // Base-2 exponents for a power-of-two resize: padded (the smallest 2^e >= size) and
    // nearest (ties go down).
    static int paddedExponent(int size);
    static int nearestExponent(int size);

private:
    void resizeToPowerOfTwo(bool pad);
    void advance();

    // frames_[0] is the still picture or first frame; the rest are the animation's frames.
    std::vector<std::unique_ptr<Bitmap>> frames_;
};

// The textures of one canvas by file name, so that a picture named in many places is loaded
// once. Owns its textures and keys.
class TextureCache {
public:
    TextureCache();
    virtual ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // fileName null: none. The path is folder + '\' (unless folder ends in one) + fileName. A
    // name already cached returns its texture whatever the flags of this call.
    Texture* load(const std::wstring& folder, const wchar_t* fileName, bool powerOfTwo, bool pad);
    Texture* load(const std::wstring& folder, const std::wstring& fileName, bool powerOfTwo,
                  bool pad) {
        return load(folder, fileName.c_str(), powerOfTwo, pad);
    }
    // Removes and destroys a cached texture; false when it is not in the cache.
    bool release(Texture* texture);
    // Destroys every texture and key.
    void clear();

    // Whether the last load found its name already present.
    bool wasPresent() const { return lastWasPresent_; }
    int size() const { return entries_.size(); }
    Texture* find(const std::wstring& fileName) const;

    // Depth for loaded textures: 0 is screenDepth(); 16 or 32 force that depth.
    int bitsPerPixel = 0;

private:
    // The table borrows; owned_ holds every texture it names.
    HashMap<std::wstring, Texture*> entries_;
    std::vector<std::unique_ptr<Texture>> owned_;
    bool lastWasPresent_ = false;
};

} // namespace qn
