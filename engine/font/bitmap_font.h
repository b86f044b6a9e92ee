// engine/font/bitmap_font.h - public: any layer
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace qn {

class Bitmap;

// A font drawn from a picture holding a grid of equally sized character cells.
class BitmapFont {
public:
    static constexpr int TEXT_MAX = 256;

    // Loads the picture; transparentColor is used unless the picture has its own key colour.
    BitmapFont(const std::wstring& picturePath, int columns, int rows, int caseConvertion,
               int startCode, uint32_t transparentColor);
    // Takes a picture already in memory (tests, generated fonts).
    BitmapFont(std::unique_ptr<Bitmap> picture, int columns, int rows, int caseConvertion,
               int startCode, uint32_t transparentColor);
    virtual ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // One line from (x, y): no clipping, no line breaks.
    void drawLine(Bitmap& target, int x, int y, const std::wstring& text, int height);
    // Word-wrapped and aligned (0 left, 1 centre, 2 right) in (left, top, right, bottom).
    void drawInRect(Bitmap& target, int left, int top, int right, int bottom,
                    const std::wstring& text, int height, int alignment);

    // Cell index of a byte (taken as signed); out-of-range codes give 0.
    int cellIndex(char code) const;

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    int startCode() const { return startCode_; }
    int caseConvertion() const { return caseConvertion_; }
    uint32_t transparentColor() const { return transparentColor_; }
    int cellCount() const { return cellCount_; }
    int cellWidth() const { return cellWidth_; }
    int cellHeight() const { return cellHeight_; }
    const Bitmap* picture() const { return picture_.get(); }

private:
    void init(int columns, int rows, int caseConvertion, int startCode, uint32_t transparentColor);
    // Converts to single bytes (at most 256) and applies the case conversion; returns the length.
    int prepareText(const std::wstring& text);
    void drawChar(Bitmap& target, int x, int y, char code, int drawnW, int drawnH);
    int drawnWidth(int height) const;

    int columns_ = 0;
    int rows_ = 0;
    int startCode_ = 32;
    int caseConvertion_ = 1;
    uint32_t transparentColor_ = 0;
    int cellCount_ = 0;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    std::unique_ptr<Bitmap> picture_;
    std::array<char, TEXT_MAX + 1> text_{};
};

} // namespace qn
