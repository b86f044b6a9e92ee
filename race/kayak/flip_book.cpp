// The paddler's flip-book: a frame stays up until the accumulated time reaches its start.
#include "race/kayak/flip_book.h"

#include "render3d/model/object3d.h"

namespace qn {

// Plays a looping list of borrowed meshes by switching their visibility, hiding each one as it is
// added. Advancing hides the frame that is up before it shows the next.
void FlipBook::addFrame(Object3D* mesh, bool mirrored, int durationMs) {
    frames_.push_back(Frame{mesh, mirrored, total_});
    total_ += durationMs;
    if (mesh) {
        mesh->visible = false;
    }
}

void FlipBook::advance(int ms) {
    if (frames_.empty()) {
        return;
    }
    elapsed_ += ms;
    if (current_ >= 0) {
        Frame& shown = frames_[static_cast<size_t>(current_)];
        if (elapsed_ < shown.start) {
            return;
        }
        // Overshoot is dropped: with ms = 30, an elapsed time of 230 against a start of 220 goes
        // back to 220, and the next frame begins at 250.
        elapsed_ = shown.start;
        if (shown.mesh) {
            shown.mesh->visible = false;
        }
    }
    elapsed_ += ms;
    current_ += 1;
    if (current_ >= count()) {
        current_ = 0;
        elapsed_ = 0;
    }
    Frame& next = frames_[static_cast<size_t>(current_)];
    if (next.mesh) {
        // Mirroring flips the mesh left to right.
        next.mesh->matrix.m[0] = next.mirror ? -1.0f : 1.0f;
        next.mesh->visible = true;
    }
}

void FlipBook::reset() {
    if (current_ >= 0) {
        Object3D* mesh = frames_[static_cast<size_t>(current_)].mesh;
        if (mesh) {
            mesh->visible = false;
        }
    }
    current_ = -1;
    elapsed_ = 0;
}

} // namespace qn
