// The loading bar (lightest along its middle) and the loading message page.
#include "race/canvas/progress_display.h"

#include <algorithm>

#include "engine/canvas/canvas.h"
#include "engine/scene/group2d.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/texture/texture.h"
#include "platform/draw/drawing_context.h"
#include "render3d/math/color.h"

namespace qn {

namespace {

// Gives a canvas its loading feedback by two routes. showProgress paints straight into the back
// buffer and presents only the bar's rectangle, sized by progressBarBox and shaded from the shared
// barColour. showMessage draws nothing itself; it sets the text and visibility of a scene.
// releaseMessagePicture lets that scene's background go once shownElsewhere finds no other user of
// the same texture pointer.
uint32_t barColour = 0x808080;

// Per-channel saturating addition of a grey step.
uint32_t lighter(uint32_t colour, uint32_t step) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        // The cap keeps a bright channel from carrying into its neighbour: 0xF0 plus 32 is 0x110
        // and becomes 0xFF.
        const uint32_t channel = std::min<uint32_t>(((colour >> shift) & 0xFF) + step, 255);
        out |= channel << shift;
    }
    return out;
}

constexpr int BAR_HEIGHT = 16;

// Whether a scene other than except, or a sprite or 2D group, shows texture.
bool shownElsewhere(const Canvas& canvas, const Texture* texture, const Scene* except) {
    for (const auto& scene : canvas.scenes()) {
        // The excepted scene is spared only for its background. Its own nodes are still searched
        // below, so a sprite on that page with the same texture also counts as a user.
        if (scene.get() != except && scene->bkgTexture == texture) {
            return true;
        }
        for (const auto& node : scene->nodes()) {
            if (const auto* sprite = dynamic_cast<const Sprite*>(node.get());
                sprite && (sprite->texture == texture || sprite->bright == texture ||
                           sprite->mask == texture)) {
                return true;
            }
            if (const auto* group = dynamic_cast<const Group2D*>(node.get())) {
                for (const auto& material : group->materials()) {
                    if (material->texture == texture || material->mask == texture) {
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

} // namespace

uint32_t progressBarColour() {
    return barColour;
}

void setProgressBarColour(uint32_t colour) {
    barColour = colour;
}

ProgressBarBox progressBarBox(int width, int height, int percent) {
    ProgressBarBox box;
    // Width and fill are whole steps of 8 pixels: a canvas 640 wide gives 600 with left at 20, and
    // 50 percent of that is 300, cut to 296.
    box.width = ((width - 40) / 8) * 8;
    // Canvases 32 pixels wide or less come out negative here.
    if (box.width < 0) {
        box.width = 0;
    }
    box.left = (width - box.width) >> 1;
    box.top = (height - BAR_HEIGHT) >> 1;
    const int p = std::clamp(percent, 0, 100);
    box.filled = ((box.width * p / 100) / 8) * 8;
    return box;
}

void showProgress(Canvas& canvas, const std::wstring& label, int percent) {
    Bitmap* target = canvas.backBufferBitmap();
    if (!target) {
        return;
    }
    const ProgressBarBox box = progressBarBox(canvas.clientWidth(), canvas.clientHeight(), percent);
    DrawingContext& context = target->drawingContext();
    const int left = box.left, top = box.top, right = box.left + box.width;
    // The unfilled part is blacked out first, so that an earlier label or a longer fill leaves no
    // remains in the back buffer.
    context.fillRect({left + box.filled, top, right, top + BAR_HEIGHT}, createSolidBrush(0));
    const struct {
        int from, to;
        uint32_t step;
    } bands[] = {{0, 16, 0}, {1, 12, 32}, {3, 10, 64}, {5, 8, 96}};
    if (box.filled > 0) {
        // Widest band first: each later one covers the middle of the one before, so the default
        // grey 0x80 rises to 0xA0, 0xC0 and 0xE0 towards the centre.
        for (const auto& band : bands) {
            context.fillRect({left, top + band.from, left + box.filled, top + band.to},
                             createSolidBrush(lighter(barColour, band.step)));
        }
    }
    const Pen previousPen = context.selectPen(createPen(PenStyle::Solid, 1, 0xFFFFFF));
    const Brush previousBrush = context.selectBrush(Brush{BrushStyle::Hollow, 0});
    context.rectangle(left, top, right, top + BAR_HEIGHT);
    context.selectPen(previousPen);
    context.selectBrush(previousBrush);
    const BackgroundMode previousMode = context.setBackgroundMode(BackgroundMode::Transparent);
    const Rect clip{left + 5, top, right - 5, top + BAR_HEIGHT};
    const uint32_t previousColour = context.setTextColour(0x000000);
    // The label goes down twice, black one pixel right and below, then white on top, which keeps
    // it readable over both the black and the bright parts.
    context.drawTextInRect({clip.left + 1, clip.top + 1, clip.right, clip.bottom}, label,
                           TEXT_LEFT | TEXT_SINGLE_LINE);
    context.setTextColour(0xFFFFFF);
    context.drawTextInRect(clip, label, TEXT_LEFT | TEXT_SINGLE_LINE);
    context.setTextColour(previousColour);
    context.setBackgroundMode(previousMode);
    const Rect shown{left, top, right, top + BAR_HEIGHT};
    canvas.present(&shown);
}

void showMessage(Canvas& canvas, const wchar_t* text, int textSize) {
    Scene* scene = canvas.findScene(L"sceneMessage");
    if (!scene) {
        return;
    }
    if (text) {
        if (auto* sprite = dynamic_cast<Sprite*>(scene->findNode(L"sptMessage"))) {
            sprite->setText(text);
            sprite->textSize = textSize;
        }
    }
    scene->visible = text != nullptr;
}

void releaseMessagePicture(Canvas& canvas) {
    Scene* scene = canvas.findScene(L"sceneMessage");
    if (!scene || !scene->bkgTexture || shownElsewhere(canvas, scene->bkgTexture, scene)) {
        return;
    }
    canvas.getTextureCache().release(scene->bkgTexture);
    // The pointer must not outlive the release; being null, it also makes a second call return at
    // the check above.
    scene->bkgTexture = nullptr;
}

} // namespace qn
