// render3d/raster/depth_buffer.h - public: render3d and above
#pragma once

#include <cstdint>
#include <vector>

namespace qn {

// One unsigned 16.16 world-unit depth per pixel of a scene; smaller is nearer.
class DepthBuffer {
public:
    DepthBuffer(int width, int height)
        : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0),
          entries_(static_cast<std::size_t>(width_) * height_, 0xFFFFFFFFu) {}
    virtual ~DepthBuffer() = default;

    void clear() { entries_.assign(entries_.size(), 0xFFFFFFFFu); }
    // Copies a buffer of the same size (a provider scene's); a different size clears instead.
    void copyFrom(const DepthBuffer& other) {
        if (other.entries_.size() == entries_.size())
            entries_ = other.entries_;
        else
            clear();
    }
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t* data() { return entries_.data(); }
    const std::uint32_t* data() const { return entries_.data(); }
    // The entry at (x, y) with row stride `stride`, or 0xFFFFFFFF outside the buffer.
    std::uint32_t at(int x, int y, int stride) const {
        if (x < 0 || y < 0 || x >= stride)
            return 0xFFFFFFFFu;
        std::size_t i = static_cast<std::size_t>(y) * stride + x;
        return i < entries_.size() ? entries_[i] : 0xFFFFFFFFu;
    }
    std::size_t entryCount() const { return entries_.size(); }

private:
    int width_;
    int height_;
    std::vector<std::uint32_t> entries_;
};

} // namespace qn
