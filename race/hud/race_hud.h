// race/hud/race_hud.h - public: race
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/draw/drawing_context.h"
#include "race/hud/console_line.h"

namespace qn {

class Bitmap;
class Group2D;
class Scene;
class Texture;

// The race's text over the view: the console line at the top and the prompt that announces
// events and fades away, each a 128 x 16 text sprite of the 2D scene with its own drawing
// context.
class RaceHud {
public:
    RaceHud();
    ~RaceHud();

    void createFont();
    // The two sprites, named "console" and "prompt", in the 2D scene of a width x height canvas
    // laid out at layoutScale; the prompt starts hidden.
    void createSprites(Scene& scene2D, int width, int height, float layoutScale);
    // Drops the drawing contexts (the sprites themselves belong to the scene).
    void release();

    // Every frame the race runs: the score, pictures and time, or the photo values, kept
    // within the strip's first roomColumns columns (a smaller face when the line would not fit).
    void drawConsole(const ConsoleState& state, int roomColumns);
    // The console strip's width in its own pixels (0 before the sprites exist).
    int consoleColumns() const;
    // Shows text in colour (0xRRGGBB) at full strength, or hides the prompt without text.
    void showPrompt(const wchar_t* text, uint32_t colour);
    // Every frame: the prompt's fade, in whole 40 ms steps at any frame time.
    void fadePrompt(float dt);

    void setConsoleVisible(bool visible);
    Group2D* console() const { return console_; }
    Group2D* prompt() const { return prompt_; }
    // The prompt's text as drawn (null before the sprites exist).
    const Bitmap* promptBitmap() const;
    // The console's text as drawn (null before the sprites exist).
    const Bitmap* consoleBitmap() const;
    const Font& font() const { return font_; }

private:
    void drawText(DrawingContext& context, const Rect* box, int x, int y, const std::wstring& text,
                  uint32_t colour);

    Font font_;
    Group2D* console_ = nullptr;
    Group2D* prompt_ = nullptr;
    std::unique_ptr<Texture> consoleTexture_;
    std::unique_ptr<Texture> promptTexture_;
    std::unique_ptr<DrawingContext> consoleContext_;
    std::unique_ptr<DrawingContext> promptContext_;
    int promptLevel_ = 0;        // the prompt's transparency (its fade level)
    float promptPending_ = 0.0f; // frame time not yet faded by (frames other than 40 ms)
};

} // namespace qn
