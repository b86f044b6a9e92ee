// The race's head-up text: console line and prompt.
#include "race/hud/race_hud.h"

#include <algorithm>

#include "engine/scene/group2d.h"
#include "engine/scene/scene.h"
#include "engine/texture/texture.h"
#include "race/hud/prompt_fade.h"

namespace qn {

namespace {

constexpr int CONSOLE_TEXT_X = 5;

// Null covers both a sprite that does not exist yet and one without materials, so callers need
// just one check before they touch the transparency.
Material2D* materialOf(Group2D* group) {
    return group && !group->materials().empty() ? group->materials().front().get() : nullptr;
}

// Colour 0 is the key colour that createSprites gives the bitmap and the material, so a cleared
// strip is see-through and leaves nothing of the previous text.
void clearText(DrawingContext& context) {
    Bitmap& bitmap = context.bitmap();
    context.fillRect({0, 0, bitmap.width, bitmap.height}, createSolidBrush(0));
}

// The extent depends on the font selected into the context, so the font is selected for the
// measurement and the previous one put back.
int textWidth(DrawingContext& context, const Font& font, const std::wstring& text) {
    const Font previous = context.selectFont(font);
    const int width = context.textExtent(text).width;
    context.selectFont(previous);
    return width;
}

} // namespace

RaceHud::RaceHud() = default;
RaceHud::~RaceHud() = default;

void RaceHud::createFont() {
    font_ = qn::createFont(12, 400, false, false, L"Arial");
}

void RaceHud::createSprites(Scene& scene2D, int width, int height, float layoutScale) {
    // The factor is 1/64: a width of 640 with a layoutScale of 10 gives 64 units and a rectScale
    // of 1.0.
    const float rectScale = (static_cast<float>(width) / layoutScale) * 0.015625f;
    const float unitsHigh = static_cast<float>(height) / layoutScale;
    // The references bind each row to the member fields, so the loop below fills the console's and
    // the prompt's members directly.
    struct Line {
        const wchar_t* name;
        std::unique_ptr<Texture>& texture;
        std::unique_ptr<DrawingContext>& context;
        Group2D*& node;
        float y;
    } lines[] = {{L"console", consoleTexture_, consoleContext_, console_, 0.48f},
                 {L"prompt", promptTexture_, promptContext_, prompt_, 0.3f}};
    for (Line& line : lines) {
        line.texture = std::make_unique<Texture>();
        line.texture->createBlank(128, 16, 0, false);
        // Without a bitmap the context stays null, which drawConsole, consoleColumns and
        // showPrompt test before drawing.
        if (Bitmap* bitmap = line.texture->bitmap()) {
            bitmap->transparent = true;
            bitmap->keyColour = 0;
            line.context = createDrawingContext(*bitmap);
            line.context->setBackgroundMode(BackgroundMode::Transparent);
        }
        auto group = std::make_unique<Group2D>(rectScale, line.texture.get(), nullptr);
        if (!group->materials().empty()) {
            Material2D& material = *group->materials().front();
            material.opacityMode = OPACITY_KEY_COLOR; // colour 0 is see-through
            material.keyColor = 0;
        }
        group->matrix.setScale(0.48f, 0.28f);
        // The height is a fraction of the canvas in layout units: with 480 pixels and a
        // layoutScale of 10 the console sits at 0.48 * 48 = 23.04.
        group->matrix.setTranslation(0.0f, line.y * unitsHigh);
        // The plain pointer is taken before the move; from then on the scene owns the group and
        // console_ and prompt_ only refer to it.
        line.node = group.get();
        scene2D.addNode(line.name, std::move(group));
    }
    prompt_->setDetailLevel(DETAIL_LIT);
    prompt_->visible = false;
}

// After this drawConsole returns at once and consoleColumns gives 0, while the textures and the
// sprite pointers stay as they were.
void RaceHud::release() {
    consoleContext_.reset();
    promptContext_.reset();
}

// With a box the text is centred and x and y are ignored; without one it starts at (x, y). The
// shadow goes first so that the coloured text covers it, and its grey is not 0, the key colour, so
// it stays visible.
void RaceHud::drawText(DrawingContext& context, const Rect* box, int x, int y,
                       const std::wstring& text, uint32_t colour) {
    const Font previous = context.selectFont(font_);
    context.setBackgroundMode(BackgroundMode::Transparent);
    // A one-pixel shadow under the text.
    context.setTextColour(HUD_SHADOW);
    if (box) {
        context.drawTextInRect({box->left + 1, box->top + 1, box->right, box->bottom}, text,
                               TEXT_CENTRE);
    } else {
        context.drawText(x + 1, y + 1, text);
    }
    context.setTextColour(colour);
    if (box) {
        context.drawTextInRect(*box, text, TEXT_CENTRE);
    } else {
        context.drawText(x, y, text);
    }
    context.selectFont(previous);
}

int RaceHud::consoleColumns() const {
    return consoleContext_ ? consoleContext_->bitmap().width : 0;
}

void RaceHud::drawConsole(const ConsoleState& state, int roomColumns) {
    if (!consoleContext_) {
        return;
    }
    const ConsoleText line = consoleText(state);
    clearText(*consoleContext_);
    // The photo values and long scores would run under the exit button: a face up to two
    // pixels smaller keeps the whole line clear of it (the shadow is one pixel wider).
    const int fullHeight = font_.height;
    // With roomColumns 100 on a strip of 128 the text may take 100 - 5 - 1 = 94 pixels.
    const int room = std::min(roomColumns, consoleColumns()) - CONSOLE_TEXT_X - 1;
    // From a height of 12 this measures at 12 and 11 and stops at 10 without measuring again, so a
    // very long line may still be wider than the room.
    while (font_.height > fullHeight - 2 && textWidth(*consoleContext_, font_, line.text) > room) {
        --font_.height;
    }
    drawText(*consoleContext_, nullptr, CONSOLE_TEXT_X, 4, line.text, line.colour);
    // The prompt draws with the same font_, and the next frame has to start again from the full
    // size.
    font_.height = fullHeight;
}

// Null text hides the prompt and leaves its fade state alone; other text replaces what is shown
// and restarts the fade.
void RaceHud::showPrompt(const wchar_t* text, uint32_t colour) {
    if (!prompt_) {
        return;
    }
    if (!text) {
        prompt_->visible = false;
        return;
    }
    if (promptContext_) {
        clearText(*promptContext_);
        const Bitmap& bitmap = promptContext_->bitmap();
        const Rect box{0, 2, bitmap.width, bitmap.height};
        drawText(*promptContext_, &box, 0, 0, text, colour);
    }
    // Both the level and the carried time are cleared, or a prompt shown during another's fade
    // would start partly faded.
    promptLevel_ = 0;
    promptPending_ = 0.0f;
    if (Material2D* material = materialOf(prompt_)) {
        material->transparency = 0;
    }
    prompt_->visible = true;
}

void RaceHud::fadePrompt(float dt) {
    if (!prompt_ || !prompt_->visible) {
        return;
    }
    // One 40 ms step adds 1.6 levels at level 0, stored as 1, and 3.2 at level 32, stored as 35.
    // At 254 the level returns to 0 with false, so the material below is already opaque again
    // while the sprite is hidden.
    if (!fadePromptFor(promptLevel_, promptPending_, dt)) {
        prompt_->visible = false;
    }
    if (Material2D* material = materialOf(prompt_)) {
        material->transparency = promptLevel_;
    }
}

const Bitmap* RaceHud::consoleBitmap() const {
    return consoleTexture_ ? consoleTexture_->bitmap() : nullptr;
}

const Bitmap* RaceHud::promptBitmap() const {
    return promptTexture_ ? promptTexture_->bitmap() : nullptr;
}

void RaceHud::setConsoleVisible(bool visible) {
    if (console_) {
        console_->visible = visible;
    }
}

} // namespace qn
