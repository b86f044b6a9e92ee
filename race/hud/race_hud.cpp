// The race's head-up display: console line, prompt, and the ambient sound around effects.
#include <cstdint>

#include "engine/scene/group2d.h"
#include "engine/texture/texture.h"
#include "race/canvas/game_canvas.h"
#include "race/canvas/race_host.h"
#include "race/hud/console_line.h"
#include "race/hud/prompt_fade.h"

namespace qn {

namespace {

Material2D* materialOf(Group2D* group) {
    return group && !group->materials().empty() ? group->materials().front().get() : nullptr;
}

void clearText(DrawingContext& context) {
    Bitmap& bitmap = context.bitmap();
    context.fillRect({0, 0, bitmap.width, bitmap.height}, createSolidBrush(0));
}

} // namespace

void GameCanvas::drawHudText(DrawingContext& context, const Rect* box, int x, int y,
                             const std::wstring& text, uint32_t colour) {
    const Font previous = context.selectFont(font);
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

void GameCanvas::drawConsole() {
    if (!consoleContext) {
        return;
    }
    ConsoleState state;
    state.photoMode = photoMode;
    state.raceScore = host.raceScore();
    state.picturesTaken = picturesTaken;
    state.raceSeconds = host.raceSeconds();
    state.photoPoints = photoPoints;
    state.quality = quality;
    const ConsoleText line = consoleText(state);
    clearText(*consoleContext);
    drawHudText(*consoleContext, nullptr, 5, 4, line.text, line.colour);
}

void GameCanvas::showPrompt(const wchar_t* text, uint32_t colour) {
    if (!prompt) {
        return;
    }
    if (!text) {
        prompt->visible = false;
        return;
    }
    if (promptContext) {
        clearText(*promptContext);
        const Bitmap& bitmap = promptContext->bitmap();
        const Rect box{0, 2, bitmap.width, bitmap.height};
        drawHudText(*promptContext, &box, 0, 0, text, colour);
    }
    promptLevel = 0;
    promptPending = 0.0f;
    if (Material2D* material = materialOf(prompt)) {
        material->transparency = 0;
    }
    prompt->visible = true;
}

void GameCanvas::fadePrompt(float dt) {
    if (!prompt || !prompt->visible) {
        return;
    }
    if (!fadePromptFor(promptLevel, promptPending, dt)) {
        prompt->visible = false;
    }
    if (Material2D* material = materialOf(prompt)) {
        material->transparency = promptLevel;
    }
}

void GameCanvas::mute(float seconds) {
    envSound.mute(seconds, host.raceSeconds());
}

void GameCanvas::checkUnmute() {
    envSound.checkUnmute(host.raceSeconds());
}

} // namespace qn
