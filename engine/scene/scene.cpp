// The scene base: nodes, painter, background and the own buffer of buffered scenes.
#include "engine/scene/scene.h"

#include "engine/texture/texture.h"
#include "platform/draw/drawing_context.h"
#include "platform/image/bitmap.h"

namespace qn {

// Keeps a scene's nodes in list order and chooses the bitmap its painter draws into. Drawing runs
// from paint to the painter, which reaches back for drawBackground and drawTarget, and nothing is
// drawn until the painter has a view. A buffered scene draws into its own bitmap, and renderBuffer
// refreshes that bitmap outside the timed frames.
Scene::Scene(int sceneKind) : kind(sceneKind) {}

// Members go in reverse order of declaration: the buffer and the painter before the nodes.
Scene::~Scene() = default;

void Scene::addNode(const std::wstring& nodeName, std::unique_ptr<Node> node) {
    if (!node) {
        return;
    }
    node->setName(nodeName);
    nodes_.push_back(std::move(node));
}

std::unique_ptr<Node> Scene::removeNode(const std::wstring& nodeName) {
    for (auto it = nodes_.begin(); it != nodes_.end(); ++it) {
        if ((*it)->name == nodeName) {
            // The node is moved out first, because erase destroys whatever the list slot still
            // owns.
            std::unique_ptr<Node> node = std::move(*it);
            nodes_.erase(it);
            return node;
        }
    }
    return nullptr;
}

Node* Scene::findNode(const std::wstring& nodeName) const {
    for (const auto& node : nodes_) {
        if (node->name == nodeName) {
            return node.get();
        }
    }
    return nullptr;
}

void Scene::paint(float seconds) {
    if (painter_ && painter_->hasView()) {
        painter_->paint(seconds);
    }
}

Bitmap* Scene::drawTarget() {
    Bitmap* viewBitmap = painter_ ? painter_->view().bitmap : nullptr;
    if (!buffered) {
        // Switching buffering off frees the bitmap here, so a pointer from an earlier call must
        // not be kept.
        ownBuffer_.reset();
        return viewBitmap;
    }
    if (!viewBitmap) {
        return nullptr;
    }
    if (!ownBuffer_) {
        // The buffer takes the size of the whole view bitmap, not of the scene, so x and y mean
        // the same place in both.
        ownBuffer_ = createBitmapOfDepth(viewBitmap->width, viewBitmap->height,
                                         viewBitmap->bitsPerPixel, viewBitmap->followsScreen);
        // An empty bitmap is kept and returned as well, so callers test empty() besides null.
        if (!ownBuffer_->empty()) {
            ownBuffer_->drawingContext().setBackgroundMode(BackgroundMode::Transparent);
        }
    }
    return ownBuffer_.get();
}

void Scene::drawBackground() {
    Bitmap* target = drawTarget();
    if (!target || target->empty()) {
        return;
    }
    if (!bkgTexture) {
        if (bkgColor != -1) {
            drawRect(*target, static_cast<uint32_t>(bkgColor), x, y, width, height, true);
        }
        return;
    }
    Bitmap* picture = bkgTexture->currentBitmap();
    if (!picture || picture->empty()) {
        return;
    }
    uint32_t key = picture->transparent ? picture->keyColour : NO_KEY;
    if (picture->bitsPerPixel != target->bitsPerPixel) {
        // Different depths go through the converting copy (no key colour there).
        target->drawingContext().stretchBlt(x, y, width, height, picture->drawingContext(), 0, 0,
                                            picture->width, picture->height, ROP_SRCCOPY);
    } else if (picture->width == width && picture->height == height) {
        copyRect(*target, *picture, x, y, 0, 0, width, height, key);
    } else if (width > 0 && height > 0) {
        copyScaled(*target, *picture, x, y, width, height, 0, 0, picture->width, picture->height,
                   key);
    }
}

void Scene::renderBuffer(bool clear) {
    if (!visible || !buffered || !painter_ || !painter_->hasView()) {
        return;
    }
    Bitmap* buffer = drawTarget();
    if (!buffer || buffer->empty()) {
        return;
    }
    // With neither texture nor colour drawBackground leaves the pixels alone, and the previous
    // picture would show through without this fill.
    if (clear && !bkgTexture && bkgColor == -1) {
        drawRect(*buffer, transparentColor, x, y, width, height, true);
    }
    // Zero seconds redraws the scene without advancing the painter's frame counter.
    paint(0.0f);
}

} // namespace qn
