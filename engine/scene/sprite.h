// engine/scene/sprite.h - public: any layer
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/node.h"

namespace qn {

class Bitmap;
class BitmapFont;
class Texture;

// GUI types of a sprite.
constexpr int GUI_NONE = 0;
constexpr int GUI_BUTTON = 1;
constexpr int GUI_CHECKBOX = 2;
constexpr int GUI_HYPERLINK = 3;
constexpr int GUI_TIPLINK = 4;
constexpr int GUI_EDITBOX = 5;

// Text alignment (the platform's text-drawing alignment values).
constexpr int ALIGN_LEFT = 0;
constexpr int ALIGN_CENTER = 1;
constexpr int ALIGN_RIGHT = 2;

// A picture, fill and label node of a sprite scene; with a GUI type it reacts to the stylus.
class Sprite : public Node {
public:
    Sprite() : Node(NODE_SPRITE) {}
    ~Sprite() override = default;

    Texture* texture = nullptr; // shared through the texture cache
    Texture* bright = nullptr;
    Texture* mask = nullptr;
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    int color = -1, brightColor = -1, frame = -1;
    int textSize = 0; // 0 means 16
    int textWeight = 400;
    int textColor = 0;
    int textAlignment = ALIGN_LEFT;
    bool textItalic = false, textUnderline = false;
    int textOffsetX = 0, textOffsetY = 0;
    bool textFormatted = true;
    int guiType = GUI_NONE;
    BitmapFont* bitmapFontNormal = nullptr; // owned by the canvas
    BitmapFont* bitmapFontBright = nullptr;
    std::wstring guiParameter; // checkbox group name or link target; empty for none

    // Copies the text (nothing for none) and replaces "\n" by line feed + carriage return and
    // "^c" by ": ". The buffer grows to exactly the needed capacity, or is replaced when forced.
    void setText(const wchar_t* text, bool forceNewBuffer = false);
    void setText(const std::wstring& text, bool forceNewBuffer = false) {
        setText(text.c_str(), forceNewBuffer);
    }
    const std::wstring& getText() const { return text_; }
    int textCapacity() const { return textCapacity_; }

    void setTextFont(const std::wstring& face) { textFont_ = face; }
    const std::wstring& getTextFont() const { return textFont_; }

    // Stores the pictures; the first present one sets a negative size and the default clip.
    void attachPictures(Texture* normal, Texture* brightPicture, Texture* maskPicture, int cx,
                        int cy, int cw, int ch);

    // A copy without the GUI parameter and the font face.
    std::unique_ptr<Sprite> clone() const;

    // Draws at (x, y) of target; frameCounter advances animated pictures once per painter frame.
    void draw(Bitmap& target, int x, int y, float seconds, uint32_t frameCounter);

private:
    // The picture's clip rectangle onto (x, y): unscaled when sameSize, else stretched to the
    // sprite's size, leaving out key (NO_KEY: nothing).
    void copyPicture(Bitmap& target, Bitmap& pic, int x, int y, bool sameSize, uint32_t key) const;
    void drawLabel(Bitmap& target, int x, int y);

    std::wstring text_;
    int textCapacity_ = 5;
    std::wstring textFont_;
};

} // namespace qn
