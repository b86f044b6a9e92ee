// The race's head-up display: console line, prompt, and the ambient sound around effects.
#include <algorithm>
#include <cstdint>

#include "engine/scene/group2d.h"
#include "engine/scene/sprite.h"
#include "engine/texture/texture.h"
#include "race/canvas/game_canvas.h"
#include "race/canvas/race_host.h"
#include "race/hud/console_line.h"
#include "race/hud/prompt_fade.h"

namespace qn {

namespace {

constexpr int CONSOLE_TEXT_X = 5;

// The fade level's working value, shared by every prompt of the process.
float promptFade = 0.0f;

Material2D* materialOf(Group2D* group) {
    return group && !group->materials().empty() ? group->materials().front().get() : nullptr;
}

void clearText(DrawingContext& context) {
    Bitmap& bitmap = context.bitmap();
    context.fillRect({0, 0, bitmap.width, bitmap.height}, createSolidBrush(0));
}

int textWidth(DrawingContext& context, const Font& font, const std::wstring& text) {
    const Font previous = context.selectFont(font);
    const int width = context.textExtent(text).width;
    context.selectFont(previous);
    return width;
}

} // namespace

int GameCanvas::consoleRoom() const {
    if (!consoleContext) {
        return 0;
    }
    const int columns = consoleContext->bitmap().width;
    if (!btnExitRacing || !btnExitRacing->visible || width <= 0) {
        return columns;
    }
    // The strip spans the middle 96% of the width; its columns left of the exit button.
    const float stripLeft = static_cast<float>(width) * 0.02f;
    const float stripWidth = static_cast<float>(width) * 0.96f;
    const float room = (static_cast<float>(btnExitRacing->x) - stripLeft) *
                       static_cast<float>(columns) / stripWidth;
    return std::clamp(static_cast<int>(room), 0, columns);
}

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
    // The photo values and long scores would run under the exit button: a face up to two
    // pixels smaller keeps the whole line clear of it (the shadow is one pixel wider).
    const int fullHeight = font.height;
    const int room = consoleRoom() - CONSOLE_TEXT_X - 1;
    while (font.height > fullHeight - 2 && textWidth(*consoleContext, font, line.text) > room) {
        --font.height;
    }
    drawHudText(*consoleContext, nullptr, CONSOLE_TEXT_X, 4, line.text, line.colour);
    font.height = fullHeight;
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
    if (!fadePromptFor(promptLevel, promptFade, promptPending, dt)) {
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
