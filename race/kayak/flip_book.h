// race/kayak/flip_book.h - public: race
#pragma once

#include <cstddef>
#include <vector>

namespace qn {

class Object3D;

// A paddler animation: meshes shown one after another, each until the accumulated time reaches
// its start value. Frames may repeat a mesh and may be mirrored left to right.
class FlipBook {
public:
    virtual ~FlipBook() = default;

    // Appends a frame (mesh may be nullptr: the frame shows nothing) lasting durationMs.
    void addFrame(Object3D* mesh, bool mirrored, int durationMs);
    void advance(int ms);
    void reset();

    int count() const { return static_cast<int>(frames_.size()); }
    int current() const { return current_; }
    int elapsed() const { return elapsed_; }
    // Sum of the durations of the frames before `index`.
    int start(int index) const { return frames_[static_cast<std::size_t>(index)].start; }

private:
    struct Frame {
        Object3D* mesh = nullptr;
        bool mirror = false;
        int start = 0;
    };
    std::vector<Frame> frames_;
    int total_ = 0;
    int current_ = -1;
    int elapsed_ = 0;
};

} // namespace qn
