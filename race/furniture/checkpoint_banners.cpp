// The twelve banners across the river: start, the distance checkpoints and the finish, each
// with its own copy of the board picture carrying its label.
#include <string>

#include "engine/canvas/canvas.h"
#include "engine/scene/model_node.h"
#include "engine/scene/scene3d.h"
#include "engine/scene/scene3d_backend.h"
#include "engine/texture/texture.h"
#include "platform/core/wide_string.h"
#include "platform/draw/drawing_context.h"
#include "race/furniture/banner_label.h"
#include "race/furniture/track_furniture.h"
#include "race/track/river_track.h"
#include "render3d/grid/triangle_grid.h"
#include "render3d/math/color.h"
#include "render3d/math/quaternion.h"
#include "render3d/model/model_cache.h"
#include "render3d/model/texture_map.h"

namespace qn {

// Produces the marker banners and the text on them. setUpCheckpoints loads the board picture once,
// tints it, and then for each marker turns a model to the river, sets its height from the ground
// and has drawBoardLabel write the text from bannerLabel on a private copy of the picture. The
// main scene takes the node, while the banners list keeps the pictures and a borrowed node
// pointer. The markers, centre line and track length must be ready before it runs.
std::wstring bannerLabel(int k, float trackLength) {
    if (k == 0) {
        return L"START";
    }
    if (k == MARKER_COUNT - 1) {
        return L"FINISH";
    }
    // The factor is 1 / 24000: marker 3 on a track of length 12000 gives 1.5, shown as "km 1.5".
    return formatWide(L"km %.1f",
                      static_cast<double>(static_cast<float>(k) * trackLength * 4.16667e-05f));
}

// Centring rests on an estimate that a character is half as wide as the font is high: "START" at
// height 28 counts as 70 pixels, so on a board 256 wide it begins at x = 93. The drawing settings
// changed here are put back before returning.
void drawBoardLabel(Bitmap& board, const std::wstring& text, uint32_t textColour, int h,
                    uint32_t frameColour, int fw, int dy) {
    if (board.empty()) {
        return;
    }
    DrawingContext& dc = board.drawingContext();
    BackgroundMode oldMode = dc.setBackgroundMode(BackgroundMode::Transparent);
    Font oldFont = dc.selectFont(createFont(h, FONT_WEIGHT_NORMAL, false, false, nullptr));
    const int w = board.width;
    const int bh = board.height;
    if (fw > 0) {
        Pen oldPen = dc.selectPen(createPen(PenStyle::Solid, fw, frameColour));
        Brush oldBrush = dc.selectBrush(Brush{BrushStyle::Hollow, 0});
        // The pen is centred on the outline, so the rectangle is inset by half its width to keep
        // the frame on the board: with fw 4 and w 100 it runs from 2 to 97.
        dc.rectangle(fw / 2, fw / 2, w - fw / 2 - 1, bh - fw / 2 - 1);
        dc.selectBrush(oldBrush);
        dc.selectPen(oldPen);
    }
    uint32_t oldColour = dc.setTextColour(textColour);
    const int length = static_cast<int>(text.size());
    dc.drawText((w - (length * h) / 2) / 2, (bh - h) / 2 + dy, text);
    dc.setTextColour(oldColour);
    dc.selectFont(oldFont);
    dc.setBackgroundMode(oldMode);
}

void TrackFurniture::setUpCheckpoints() {
    Canvas& canvas = *track_.canvas;
    Scene3DBackend* backend = canvas.scene3DBackend();
    ModelCache* models = canvas.getModelCache();
    if (!backend || !models || !track_.mainScene) {
        return;
    }
    const std::wstring folder = track_.resourcesFolder + L"scenes\\common\\";
    TextureCache& textures = canvas.getTextureCache();
    Texture* checkpoint = textures.load(folder, L"checkpoint.jpg", true, false);
    if (checkpoint && checkpoint->bitmap() && !checkpoint->bitmap()->empty()) {
        // Tinted once, before the loop, so every copy inherits it. The board is drawn unlit, so
        // the ambient colour has to be in the pixels.
        modulate(*checkpoint->bitmap(), track_.ambient);
    }
    const uint32_t textColour = modulateColor(0xFF0000, track_.ambient);
    TextureLoader* loader = backend->textureLoader(textures);
    const int n = track_.n;
    for (int k = 0; k < MARKER_COUNT; ++k) {
        // The start banner stands two sections below the start marker.
        const int s = track_.markers[static_cast<size_t>(k)] + (k == 0 ? 2 : 0);
        track_.reportProgress(L"add checkpoints", (k + 1) * 10);
        const Vector3D& at = track_.centreLine[static_cast<size_t>(s)];
        Vector3D d = at - track_.centreLine[static_cast<size_t>((s + 1) % n)];
        // Flattened so that a sloping river turns the banner without tilting it.
        d.y = 0.0f;
        Matrix3D m = Matrix3D::translationMatrix(at) *
                     Matrix3D::fromQuaternion(Quaternion::rotationBetween({0, 0, 1}, d));
        std::unique_ptr<Group3D> model =
            models->load(folder, L"bb_banner.3ds", 2.3f, loader, nullptr, nullptr);
        if (!model) {
            // A skipped marker leaves no entry, so an index into banners need not be the marker
            // number.
            continue;
        }
        Vector3D p = m.translation();
        Vector3D normal;
        if (track_.grid) {
            track_.grid->groundBelow(p, normal);
        }
        // Element 7 is the height of the translation. Only the height is taken from the ground
        // probe; without a grid it stays the centre line's.
        m.m[7] = p.y + 1.2f;
        model->matrix = m;
        model->setFlat(true);
        Banner banner;
        banner.kind = BANNER_KIND;
        banner.section = s;
        banner.label = bannerLabel(k, track_.trackLength);
        if (Material3D* board = model->findMaterial(L"board")) {
            board->detailLevel = DETAIL_UNLIT;
            board->opacityMap = nullptr;
            if (checkpoint && checkpoint->bitmap() && !checkpoint->bitmap()->empty()) {
                banner.board = checkpoint->copy();
                banner.boardMap = std::make_unique<BitmapTextureMap>(banner.board->bitmap());
                // The material borrows this map, so the Banner must live as long as the model is
                // drawn. Moving the Banner into the list is fine, as the map stays at its heap
                // address.
                board->texture = banner.boardMap.get();
                drawBoardLabel(*banner.board->bitmap(), banner.label, textColour, 28, 0, 0, 0);
            } else {
                board->texture = nullptr;
            }
        }
        std::unique_ptr<ModelNode> node = backend->wrapModel(std::move(model));
        banner.node = node.get();
        track_.mainScene->addNode(L"checkpoint_banner", std::move(node));
        banners.push_back(std::move(banner));
    }
    if (checkpoint) {
        textures.release(checkpoint);
    }
}

} // namespace qn
