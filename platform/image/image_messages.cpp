// The loaders' message texts and the size limit of decoded pictures.
#include "platform/image/image_decoders.h"
#include "platform/image/image_loader.h"

namespace qn {

// Supplies the wording and the size rule the loaders share. The text functions only build strings
// around the path; showing them is up to the callers, as openPicture does with cannotFindText.
const wchar_t* const GIF_CORRUPT_TEXT = L"Image File Corrupt";
const wchar_t* const GIF_PREMATURE_END_TEXT = L"Premature End Of Image File";

std::wstring notSupportedText(const std::wstring& path) {
    return L"Error: " + path + L" is not a supported image.";
}

std::wstring notValidText(const std::wstring& path) {
    return L"Error: " + path + L" is not a valid image.";
}

std::wstring notValidBmpText(const std::wstring& path) {
    return L"Error: " + path + L" is not a valid BMP image.";
}

std::wstring cannotFindText(const std::wstring& path, bool fullStop) {
    return L"Error: can not find the image '" + path + (fullStop ? L"'." : L"'");
}

std::wstring jpegErrorText(const std::wstring& path) {
    return L"Error happened when loading image:\n" + path + L"\n";
}

bool imageSizeAllowed(int64_t width, int64_t height, int bitsPerPixel, std::size_t byteLimit) {
    // Checking the sides first keeps the product below small enough for 64 bits and never
    // negative, so the unsigned cast is exact. Zero sides pass this test.
    if (width < 0 || height < 0 || width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE) {
        return false;
    }
    const int64_t stride = rowStride(width, bitsPerPixel);
    return static_cast<uint64_t>(stride * height) <= byteLimit;
}

} // namespace qn
