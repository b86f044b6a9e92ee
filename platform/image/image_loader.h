// platform/image/image_loader.h - public: any layer
#pragma once

#include "platform/image/bitmap.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qn {

// Loads a BMP, JPEG or GIF (first frame) picked by the path's extension, in screenDepth() when
// followsScreen is set, else 32 bits. Never null: a failed load gives an empty bitmap after the
// failure's message box (if it has one).
std::unique_ptr<Bitmap> loadImage(const std::wstring& path, bool followsScreen);
// Every frame of a GIF, each a full logical-screen bitmap with its transparency and delay.
std::vector<std::unique_ptr<Bitmap>> loadGifFrames(const std::wstring& path, bool followsScreen);

// The same with an explicit target depth (16 or 32), for tools that convert pictures.
std::unique_ptr<Bitmap> loadImageOfDepth(const std::wstring& path, int bitsPerPixel,
                                         bool followsScreen = false);
std::vector<std::unique_ptr<Bitmap>>
loadGifFramesOfDepth(const std::wstring& path, int bitsPerPixel, bool followsScreen = false);

// Largest picture the loaders allocate: a side above this or a pixel buffer above
// MAX_IMAGE_BYTES is refused.
constexpr int MAX_IMAGE_SIDE = 16384;
constexpr size_t MAX_IMAGE_BYTES = size_t{64} << 20;

// The pixel bytes the loaders allow one file (MAX_IMAGE_BYTES unless lowered: fuzzing lowers
// it so that a tiny input cannot ask for a huge frame). Values above MAX_IMAGE_BYTES are cut.
void setImageByteLimit(size_t bytes);
size_t imageByteLimit();

} // namespace qn
