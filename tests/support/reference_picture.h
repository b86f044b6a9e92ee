// tests/support/reference_picture.h - tests only: pictures compared with stored PNG files
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace qn::test {

// A picture as 0x00RRGGBB pixels, row after row.
struct RgbPicture {
    // A default picture is 0 by 0 with no pixels. The three fields must agree, since the functions
    // below index `pixels` by `width` and `height` without checking.
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    RgbPicture() = default;
    // Value-initialising the vector makes a new picture black. The product is formed in int before
    // the cast, so w * h has to fit an int.
    RgbPicture(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h)) {}
    // No bounds check. In a picture 4 wide, (1, 2) is element 2 * 4 + 1 = 9.
    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// RGB565 widened so that each 16-bit value keeps a 24-bit colour of its own: two 16-bit
// pictures are equal exactly when their widened pictures are.
inline std::uint32_t widen565(std::uint32_t c) {
    // Each channel's top bits are repeated in its low bits, so full scale stays full scale: red 31
    // gives 248 | 7 = 255 and green 63 gives 252 | 3 = 255, while 0 stays 0.
    const std::uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// QN_RENEW_REFERENCES=1 in the environment: the comparisons rewrite their PNG files instead.
inline bool renewingReferences() {
    // Unset, empty and "0" all mean compare; other values switch to rewriting.
    const char* v = std::getenv("QN_RENEW_REFERENCES");
    return v != nullptr && *v != '\0' && std::strcmp(v, "0") != 0;
}

inline bool writePng(const RgbPicture& picture, const std::string& path) {
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.width, picture.height);
    // Cairo wants a flush before its pixels are touched directly and a mark_dirty afterwards, so
    // the order of these calls matters.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // Rows are copied one at a time because cairo's stride may exceed width * 4, while `pixels`
    // has no padding.
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(data + y * stride, &picture.pixels[static_cast<std::size_t>(y * picture.width)],
                    static_cast<std::size_t>(picture.width) * 4);
    cairo_surface_mark_dirty(s);
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

inline bool readPng(const std::string& path, RgbPicture& out) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    // On failure `out` keeps its old contents; the surface is destroyed on both paths.
    const bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        out = RgbPicture(cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                // The bytes are copied into an integer, which avoids reading a uint32_t through a
                // byte pointer. The mask clears the top byte, which is not colour, so it cannot
                // make equal pictures differ.
                std::uint32_t v;
                std::memcpy(&v, data + y * stride + x * 4, 4);
                out.at(x, y) = v & 0xFFFFFFu;
            }
    }
    cairo_surface_destroy(s);
    return ok;
}

// Passes when `picture` equals the PNG file `reference` pixel for pixel. A differing picture
// is written under `failedDir` (same file name) to be looked at beside the reference.
inline ::testing::AssertionResult matchesReference(const RgbPicture& picture,
                                                   const std::string& reference,
                                                   const std::string& failedDir) {
    if (renewingReferences()) {
        std::filesystem::create_directories(std::filesystem::path(reference).parent_path());
        if (!writePng(picture, reference))
            return ::testing::AssertionFailure() << "cannot write " << reference;
        return ::testing::AssertionSuccess() << "renewed";
    }
    RgbPicture stored;
    if (!readPng(reference, stored))
        return ::testing::AssertionFailure()
               << "no reference " << reference << " (QN_RENEW_REFERENCES=1 writes it)";
    // `differing` stays 0 when the sizes differ, and the message at the end relies on that to tell
    // a wrong size from wrong pixels.
    int differing = 0, firstX = -1, firstY = -1;
    if (stored.width == picture.width && stored.height == picture.height) {
        for (int i = 0; i < static_cast<int>(picture.pixels.size()); ++i)
            if (picture.pixels[static_cast<std::size_t>(i)] !=
                stored.pixels[static_cast<std::size_t>(i)]) {
                // The post-increment lets only the first mismatch set the position: index 9 in a
                // picture 4 wide gives (1, 2).
                if (differing++ == 0) {
                    firstX = i % picture.width;
                    firstY = i / picture.width;
                }
            }
        if (differing == 0)
            return ::testing::AssertionSuccess();
    }
    std::filesystem::create_directories(failedDir);
    const std::string failed =
        (std::filesystem::path(failedDir) / std::filesystem::path(reference).filename()).string();
    writePng(picture, failed);
    auto result = ::testing::AssertionFailure();
    if (differing == 0)
        result << picture.width << " x " << picture.height << " picture, reference is "
               << stored.width << " x " << stored.height;
    else
        result << differing << " pixels differ, the first at (" << firstX << ", " << firstY << ")";
    return result << "; see " << failed << " beside " << reference;
}

} // namespace qn::test
