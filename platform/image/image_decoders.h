// platform/image/image_decoders.h - platform-internal
#pragma once

#include "platform/image/bitmap.h"
#include "platform/image/image_loader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qn {

// Where the decoders take their bytes from: a resource stream or a block of memory (tests and
// fuzzing).
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to size bytes; returns how many were read (fewer only at the end).
    virtual size_t read(void* buffer, size_t size) = 0;
    // Positions at an absolute offset; reading past the end afterwards reads nothing.
    virtual bool seek(uint64_t offset) = 0;
    // One byte, or -1 at the end.
    virtual int readByte() {
        uint8_t b = 0;
        return read(&b, 1) == 1 ? b : -1;
    }
};

class FileByteSource final : public ByteSource {
public:
    explicit FileByteSource(std::FILE* stream) : file(stream) {}
    size_t read(void* buffer, size_t size) override;
    bool seek(uint64_t offset) override;
    int readByte() override;

private:
    std::FILE* file;
};

class MemoryByteSource final : public ByteSource {
public:
    MemoryByteSource(const uint8_t* bytes, size_t count) : data(bytes), size(count) {}
    size_t read(void* buffer, size_t count) override;
    bool seek(uint64_t offset) override;
    int readByte() override { return position < size ? data[position++] : -1; }

private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
};

// Receives the decoders' message boxes (text, title, flags of platform/system/message_box.h).
using ImageMessageSink =
    std::function<void(const std::wstring& text, const std::wstring& title, unsigned flags)>;

// What a decoder is asked to make and whom it tells about failures.
struct DecodeTarget {
    int bitsPerPixel = 32; // 16 or 32
    bool followsScreen = false;
    std::wstring path; // shown in the messages
    ImageMessageSink report;
    // Most bytes of pixels one file may have allocated; fuzzing lowers it to stay fast.
    std::size_t byteLimit = MAX_IMAGE_BYTES;
};

// True when a picture of that size may be allocated in bitsPerPixel within byteLimit bytes.
bool imageSizeAllowed(int64_t width, int64_t height, int bitsPerPixel,
                      std::size_t byteLimit = MAX_IMAGE_BYTES);

// The message texts of the loaders.
std::wstring notSupportedText(const std::wstring& path);
std::wstring notValidText(const std::wstring& path);
std::wstring notValidBmpText(const std::wstring& path);
std::wstring cannotFindText(const std::wstring& path, bool fullStop);
std::wstring jpegErrorText(const std::wstring& path);
extern const wchar_t* const GIF_CORRUPT_TEXT;
extern const wchar_t* const GIF_PREMATURE_END_TEXT;

// BMP: the whole file (headers, colour table or bit-field masks, pixel rows) into bitmap in the
// target depth, top-down. False on failure (bitmap left empty).
bool decodeBmp(ByteSource& source, Bitmap& bitmap, const DecodeTarget& target);

// GIF: the first decoded frame (allFrames false) or every frame (allFrames true).
std::vector<std::unique_ptr<Bitmap>> decodeGif(ByteSource& source, bool allFrames,
                                               const DecodeTarget& target);

// LZW data of one GIF frame (followed by 4 spare zero bytes not counted in size) into bitmap at
// the frame rectangle; colours maps an index to a pixel in the bitmap's format. False when the
// stream is corrupt or no bits were consumed.
struct GifFrameRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlaced = false;
};
bool decodeLzwFrame(const uint8_t* data, size_t size, int minimumCodeSize,
                    const uint32_t (&colours)[256], Bitmap& bitmap, const GifFrameRect& rect);

// JPEG through libjpeg from an open stream. False on failure (bitmap left empty).
bool decodeJpeg(std::FILE* stream, Bitmap& bitmap, const DecodeTarget& target);

} // namespace qn
