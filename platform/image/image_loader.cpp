// Picks the picture format by the path's extension, opens the file as a resource and hands it
// to the format's decoder, showing the loaders' message boxes.
#include "platform/image/image_loader.h"

#include "platform/core/path.h"
#include "platform/image/image_decoders.h"
#include "platform/resource/resource_file.h"
#include "platform/system/message_box.h"

namespace qn {

namespace {

// Turns a path into bitmaps. The path is normalised, then depth, path, byte limit and message
// callback are packed into one DecodeTarget that goes along to the decoder. Streams are opened and
// closed here, so decoders only borrow them. Single pictures and GIF frame lists share readGif,
// and the byte limit is one shared setting read when a target is built, so changing it affects
// later loads only.
enum class ImageFormat { Unknown, Jpeg, Bmp, Gif };

// The first matching substring wins, in this order; other letter cases are not recognised.
ImageFormat formatOf(const std::wstring& path) {
    // Matches anywhere in the path, not just at its end: "a.gif.jpg" and "a.jpg.gif" both give
    // Jpeg, because the JPEG test runs first.
    const auto has = [&path](const wchar_t* text) { return path.find(text) != std::wstring::npos; };
    if (has(L".jpg") || has(L".JPG") || has(L".jpeg") || has(L".JPEG")) {
        return ImageFormat::Jpeg;
    }
    if (has(L".bmp") || has(L".BMP")) {
        return ImageFormat::Bmp;
    }
    if (has(L".gif") || has(L".GIF")) {
        return ImageFormat::Gif;
    }
    return ImageFormat::Unknown;
}

// Returning a reference lets the setter, the getter and targetFor share the one static.
size_t& byteLimitSetting() {
    static size_t limit = MAX_IMAGE_BYTES;
    return limit;
}

DecodeTarget targetFor(const std::wstring& path, int bitsPerPixel, bool followsScreen) {
    DecodeTarget target;
    // Any depth other than 16 becomes 32, so a request for 24 decodes at 32.
    target.bitsPerPixel = bitsPerPixel == 16 ? 16 : 32;
    target.followsScreen = followsScreen;
    target.path = path;
    target.byteLimit = byteLimitSetting();
    target.report = [](const std::wstring& text, const std::wstring& title, unsigned flags) {
        messageBox(text, title, flags);
    };
    return target;
}

// Opens the picture, or shows the "can not find" box (BMP's has no full stop).
std::FILE* openPicture(const DecodeTarget& target, bool fullStop) {
    std::FILE* stream = openResource(target.path, "rb");
    if (stream == nullptr) {
        messageBox(cannotFindText(target.path, fullStop), L"Exception", MB_ICONEXCLAMATION);
    }
    return stream;
}

// A failed open has already shown its box, so the empty list needs no further message.
std::vector<std::unique_ptr<Bitmap>> readGif(const DecodeTarget& target, bool allFrames) {
    std::FILE* stream = openPicture(target, true);
    if (stream == nullptr) {
        return {};
    }
    FileByteSource source(stream);
    auto frames = decodeGif(source, allFrames, target);
    closeResource(stream);
    return frames;
}

} // namespace

std::unique_ptr<Bitmap> loadImageOfDepth(const std::wstring& givenPath, int bitsPerPixel,
                                         bool followsScreen) {
    auto bitmap = std::make_unique<Bitmap>();
    // Set before the first early return, so even an empty bitmap carries the flag.
    bitmap->followsScreen = followsScreen;
    std::wstring path = givenPath;
    normalizePath(path);
    const ImageFormat format = formatOf(path);
    if (format == ImageFormat::Unknown) {
        messageBox(notSupportedText(path), L"Error", MB_ICONEXCLAMATION);
        return bitmap;
    }
    const DecodeTarget target = targetFor(path, bitsPerPixel, followsScreen);
    if (format == ImageFormat::Gif) {
        auto frames = readGif(target, false);
        if (!frames.empty()) {
            // front() yields a reference to a unique_ptr, which cannot be copied, so ownership has
            // to be moved out before the list dies.
            return std::move(frames.front());
        }
        return bitmap;
    }
    std::FILE* stream = openPicture(target, format == ImageFormat::Jpeg);
    if (stream == nullptr) {
        return bitmap;
    }
    if (format == ImageFormat::Jpeg) {
        // The result can be ignored: a failed decode leaves the bitmap empty, which is what
        // callers get on failure.
        decodeJpeg(stream, *bitmap, target);
    } else {
        FileByteSource source(stream);
        decodeBmp(source, *bitmap, target);
    }
    closeResource(stream);
    // Set again so that the flag holds whatever the decoder did to the bitmap, also after a
    // failure.
    bitmap->followsScreen = followsScreen;
    return bitmap;
}

std::vector<std::unique_ptr<Bitmap>> loadGifFramesOfDepth(const std::wstring& givenPath,
                                                          int bitsPerPixel, bool followsScreen) {
    std::wstring path = givenPath;
    normalizePath(path);
    // The extension is not checked here; whatever the path names goes to the GIF decoder.
    return readGif(targetFor(path, bitsPerPixel, followsScreen), true);
}

std::unique_ptr<Bitmap> loadImage(const std::wstring& path, bool followsScreen) {
    return loadImageOfDepth(path, followsScreen ? screenDepth() : 32, followsScreen);
}

std::vector<std::unique_ptr<Bitmap>> loadGifFrames(const std::wstring& path, bool followsScreen) {
    return loadGifFramesOfDepth(path, followsScreen ? screenDepth() : 32, followsScreen);
}

void setImageByteLimit(size_t bytes) {
    // Only the upper end is cut; 0 is kept as 0.
    byteLimitSetting() = bytes < MAX_IMAGE_BYTES ? bytes : MAX_IMAGE_BYTES;
}

size_t imageByteLimit() {
    return byteLimitSetting();
}

} // namespace qn
