// Textures: still and animated pictures, their power-of-two resizing and frame animation.
#include "engine/texture/texture.h"

#include "engine/templates/template_file_path.h"
#include "platform/image/image_loader.h"

#include <algorithm>
#include <cstdlib>

namespace qn {

namespace {

// Depths other than 16 and 32, such as 0 or 24, fall back to the depth of the screen.
int depthOrScreen(int bitsPerPixel) {
    return bitsPerPixel == 16 || bitsPerPixel == 32 ? bitsPerPixel : screenDepth();
}

// A new bitmap like source (size aside) carrying its transparency, key and display time.
std::unique_ptr<Bitmap> bitmapLike(const Bitmap& source, int width, int height) {
    // Pixels are left to the caller. Without the three values below, a resized or copied frame
    // would lose its key colour and the display time animate() compares against.
    auto bitmap = createBitmapOfDepth(width, height, source.bitsPerPixel, source.followsScreen);
    bitmap->transparent = source.transparent;
    bitmap->keyColour = source.keyColour;
    bitmap->frameTime = source.frameTime;
    return bitmap;
}

// The text after the last '\', else after the last '/'.
std::wstring nameOf(const std::wstring& path) {
    size_t cut = path.rfind(L'\\');
    if (cut == std::wstring::npos) {
        cut = path.rfind(L'/');
    }
    return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

} // namespace

Texture::Texture() = default;
Texture::~Texture() = default;

int Texture::paddedExponent(int size) {
    int e = 0;
    // Finds the smallest e with 2^e >= size: 100 and 128 both give 7, and 1 or less gives 0. The
    // limit of 30 keeps the shift inside int.
    while (e < 30 && (1 << e) < size) {
        ++e;
    }
    return e;
}

int Texture::nearestExponent(int size) {
    // Without this exit a size of 0 would come out as exponent -1.
    if (size < 2) {
        return 0;
    }
    const int e = paddedExponent(size);
    // For 100, p is 128 and 56 < 72 keeps 7; for 90, 76 < 52 fails and gives 6; for 96 both sides
    // are 64, so it is 6 again.
    const int64_t p = int64_t{1} << e;
    // |p - size| < |p / 2 - size|, doubled to stay in integers; a tie goes down.
    return std::llabs(2 * p - 2 * int64_t{size}) < std::llabs(p - 2 * int64_t{size}) ? e : e - 1;
}

bool Texture::load(const std::wstring& path, bool powerOfTwo, bool pad, int bitsPerPixel) {
    const int depth = depthOrScreen(bitsPerPixel);
    name = nameOf(path);
    frames_.clear();
    if (path.find(L".gif") != std::wstring::npos || path.find(L".GIF") != std::wstring::npos) {
        frames_ = loadGifFramesOfDepth(path, depth, true);
        // An empty frame keeps frames_ filled, since front() is dereferenced below; a failed load
        // thus leaves one empty bitmap and returns false.
        if (frames_.empty()) {
            frames_.push_back(std::make_unique<Bitmap>());
        }
    } else {
        frames_.push_back(loadImageOfDepth(path, depth, true));
    }
    frameCount = static_cast<int>(frames_.size());
    // This reference must not be used after resizeToPowerOfTwo, because resize() replaces the
    // bitmap behind it. sourceWidth and sourceHeight keep the size from before that step.
    const Bitmap& first = *frames_.front();
    width = sourceWidth = first.width;
    height = sourceHeight = first.height;
    widthExponent = heightExponent = 0;
    animationEnabled = loop = frameCount >= 2;
    currentFrame = 0;
    timeInFrame = 0.0f;
    lastAnimatedFrame = 0;
    if (first.empty()) {
        return false;
    }
    if (powerOfTwo) {
        resizeToPowerOfTwo(pad);
    }
    return true;
}

void Texture::resizeToPowerOfTwo(bool pad) {
    // A 90 x 40 picture becomes 128 x 64 when padded, with its pixels unscaled, and is shrunk to
    // 64 x 32 otherwise.
    widthExponent = pad ? paddedExponent(width) : nearestExponent(width);
    heightExponent = pad ? paddedExponent(height) : nearestExponent(height);
    const int w = 1 << widthExponent;
    const int h = 1 << heightExponent;
    if (w != width || h != height) {
        resize(w, h, pad);
    }
}

void Texture::createBlank(int w, int h, uint32_t colour, bool powerOfTwo, int bitsPerPixel) {
    frames_.clear();
    frames_.push_back(createBitmapOfDepth(w, h, depthOrScreen(bitsPerPixel), true));
    drawRect(*frames_.front(), colour, 0, 0, -1, -1, true);
    name.clear();
    frameCount = 1;
    width = sourceWidth = frames_.front()->width;
    height = sourceHeight = frames_.front()->height;
    widthExponent = heightExponent = 0;
    animationEnabled = loop = false;
    currentFrame = 0;
    timeInFrame = 0.0f;
    lastAnimatedFrame = 0;
    if (powerOfTwo) {
        // Blank textures are always scaled to the nearest powers of two.
        resizeToPowerOfTwo(false);
    }
}

std::unique_ptr<Texture> Texture::copy() const {
    auto texture = std::make_unique<Texture>();
    texture->width = width;
    texture->height = height;
    texture->sourceWidth = sourceWidth;
    texture->sourceHeight = sourceHeight;
    texture->widthExponent = widthExponent;
    texture->heightExponent = heightExponent;
    texture->frameCount = frameCount;
    texture->animationEnabled = animationEnabled;
    texture->loop = loop;
    texture->name = name;
    texture->lastAnimatedFrame = lastAnimatedFrame;
    texture->currentFrame = currentFrame;
    texture->timeInFrame = timeInFrame;
    for (const auto& frame : frames_) {
        auto bitmap = bitmapLike(*frame, frame->width, frame->height);
        // NO_KEY makes this a full copy, key-coloured pixels included.
        copyRect(*bitmap, *frame, 0, 0, 0, 0, -1, -1, NO_KEY);
        texture->frames_.push_back(std::move(bitmap));
    }
    return texture;
}

void Texture::resize(int w, int h, bool pad) {
    for (auto& frame : frames_) {
        auto bitmap = bitmapLike(*frame, w, h);
        if (pad) {
            copyRect(*bitmap, *frame, 0, 0, 0, 0, -1, -1, NO_KEY);
        } else {
            copyScaled(*bitmap, *frame, 0, 0, bitmap->width, bitmap->height, -1, -1, -1, -1,
                       NO_KEY);
        }
        frame = std::move(bitmap);
    }
    width = frames_.empty() ? 0 : frames_.front()->width;
    height = frames_.empty() ? 0 : frames_.front()->height;
}

Bitmap* Texture::currentBitmap() {
    if (frames_.empty()) {
        return nullptr;
    }
    return frameCount >= 2 ? frames_[static_cast<size_t>(currentFrame)].get()
                           : frames_.front().get();
}

const Bitmap* Texture::currentBitmap() const {
    return const_cast<Texture*>(this)->currentBitmap();
}

void Texture::setFrame(int index) {
    currentFrame = frameCount >= 2 ? std::clamp(index, 0, frameCount - 1) : 0;
}

void Texture::animate(float seconds) {
    if (frameCount <= 1) {
        return;
    }
    // A negative time means one frame per call. Otherwise at most one step is taken and the
    // surplus is dropped: with a frameTime of 0.1, calls of 0.04 reach 0.12 on the third, move on
    // and restart from 0.
    if (seconds >= 0.0f) {
        timeInFrame += seconds;
        if (timeInFrame > currentBitmap()->frameTime) {
            timeInFrame = 0.0f;
            advance();
        }
    } else {
        advance();
    }
}

void Texture::animateOnce(float seconds, uint32_t painterFrame) {
    // A texture shared by several sprites would run too fast if each draw advanced it; the
    // painter's frame number lets the first draw of a frame do so and stops the rest.
    if (animationEnabled && lastAnimatedFrame != painterFrame) {
        animate(seconds);
        lastAnimatedFrame = painterFrame;
    }
}

void Texture::advance() {
    int next = currentFrame + 1;
    if (next >= frameCount) {
        if (!loop) {
            return; // the animation stops on its last frame
        }
        next = 0;
    }
    setFrame(next);
}

TextureCache::TextureCache() = default;
TextureCache::~TextureCache() = default;

Texture* TextureCache::load(const std::wstring& folder, const wchar_t* fileName, bool powerOfTwo,
                            bool pad) {
    if (fileName == nullptr) {
        return nullptr;
    }
    const std::wstring key(fileName);
    // The file name alone is the key, so the first load settles folder, size and padding, and
    // later calls get that texture whatever they pass.
    if (Texture* cached = entries_.get(key)) {
        lastWasPresent_ = true;
        return cached;
    }
    lastWasPresent_ = false;
    auto texture = std::make_unique<Texture>();
    // The result is not tested: a texture that failed to load is cached with its empty bitmap, and
    // the file is not read again while the entry stays.
    texture->load(templateFilePath(folder, key), powerOfTwo, pad, bitsPerPixel);
    Texture* result = texture.get();
    // entries_ only finds textures and owned_ keeps them alive, so the two have to change
    // together.
    entries_.put(key, result);
    owned_.push_back(std::move(texture));
    return result;
}

Texture* TextureCache::find(const std::wstring& fileName) const {
    return entries_.get(fileName);
}

// Destroys the texture, so pointers to it held by sprites or other users must be gone by then.
// Null, or a texture the cache does not hold, gives false.
bool TextureCache::release(Texture* texture) {
    if (texture == nullptr) {
        return false;
    }
    for (const std::wstring& key : entries_.keys()) {
        if (entries_.get(key) == texture) {
            const std::wstring found = key; // the key list changes on removal
            entries_.remove(found);
            std::erase_if(owned_, [texture](const auto& t) { return t.get() == texture; });
            return true;
        }
    }
    return false;
}

void TextureCache::clear() {
    // Every pointer load() or find() has handed out is invalid after this.
    entries_.clear();
    owned_.clear();
}

} // namespace qn
