// Fonts drawn from a grid of character cells in one picture.
#include "engine/font/bitmap_font.h"

#include <algorithm>

#include "platform/core/letter_case.h"
#include "platform/image/bitmap.h"
#include "platform/image/image_loader.h"

namespace qn {

BitmapFont::BitmapFont(const std::wstring& picturePath, int columns, int rows, int caseConvertion,
                       int startCode, uint32_t transparentColor)
    : picture_(loadImage(picturePath, true)) {
    init(columns, rows, caseConvertion, startCode, transparentColor);
}

BitmapFont::BitmapFont(std::unique_ptr<Bitmap> picture, int columns, int rows, int caseConvertion,
                       int startCode, uint32_t transparentColor)
    : picture_(std::move(picture)) {
    init(columns, rows, caseConvertion, startCode, transparentColor);
}

BitmapFont::~BitmapFont() = default;

void BitmapFont::init(int columns, int rows, int caseConvertion, int startCode,
                      uint32_t transparentColor) {
    // The loader never makes a font without cells; one cell stands in so nothing divides by 0.
    // At most one cell per pixel row or column, so the cell count cannot overflow.
    columns_ = std::clamp(columns, 1, 16384);
    rows_ = std::clamp(rows, 1, 16384);
    caseConvertion_ = caseConvertion;
    startCode_ = startCode;
    cellCount_ = columns_ * rows_;
    if (!picture_) {
        picture_ = std::make_unique<Bitmap>();
    }
    transparentColor_ = picture_->transparent ? picture_->keyColour : transparentColor;
    cellWidth_ = picture_->width / columns_;
    cellHeight_ = picture_->height / rows_;
}

int BitmapFont::cellIndex(char code) const {
    int index = static_cast<int>(static_cast<signed char>(code)) - startCode_;
    if (index < 0 || index >= cellCount_) {
        return 0;
    }
    return index;
}

int BitmapFont::prepareText(const std::wstring& text) {
    int length = 0;
    for (wchar_t c : text) {
        if (length >= TEXT_MAX) {
            break;
        }
        // Single-byte code page: Latin-1 maps to itself, anything beyond becomes '?'.
        c = caseConvertion_ == 1 ? asciiUpper(c) : caseConvertion_ == 2 ? asciiLower(c) : c;
        unsigned value = static_cast<unsigned>(c);
        unsigned char byte = value < 256 ? static_cast<unsigned char>(value) : '?';
        text_[static_cast<size_t>(length++)] = static_cast<char>(byte);
    }
    text_[static_cast<size_t>(length)] = '\0';
    text_[TEXT_MAX] = '\0';
    return length;
}

int BitmapFont::drawnWidth(int height) const {
    return cellHeight_ > 0 ? cellWidth_ * height / cellHeight_ : 0;
}

void BitmapFont::drawChar(Bitmap& target, int x, int y, char code, int drawnW, int drawnH) {
    if (code == ' ' || picture_->empty() || target.empty()) {
        return;
    }
    if (target.bitsPerPixel != picture_->bitsPerPixel) {
        // Cells are blitted without conversion; a picture of another depth cannot be drawn.
        return;
    }
    int index = cellIndex(code);
    int sx = (index % columns_) * cellWidth_;
    int sy = (index / columns_) * cellHeight_;
    if (drawnW == cellWidth_ && drawnH == cellHeight_) {
        copyRect(target, *picture_, x, y, sx, sy, cellWidth_, cellHeight_, transparentColor_);
    } else if (drawnW > 0 && drawnH > 0) {
        copyScaled(target, *picture_, x, y, drawnW, drawnH, sx, sy, cellWidth_, cellHeight_,
                   transparentColor_);
    }
}

void BitmapFont::drawLine(Bitmap& target, int x, int y, const std::wstring& text, int height) {
    int length = prepareText(text);
    int drawnW = drawnWidth(height);
    for (int i = 0; i < length; ++i) {
        drawChar(target, x, y, text_[static_cast<size_t>(i)], drawnW, height);
        x += drawnW;
    }
}

void BitmapFont::drawInRect(Bitmap& target, int left, int top, int right, int bottom,
                            const std::wstring& text, int height, int alignment) {
    int length = prepareText(text);
    int drawnW = drawnWidth(height);
    if (length == 0 || height <= 0) {
        // A zero line height would never reach the bottom.
        return;
    }
    auto at = [this](int i) { return text_[static_cast<size_t>(i)]; };
    int start = 0;
    long long y = top; // wide so that a huge rectangle cannot overflow the line position
    while (start < length) {
        // Find where the current line's break is due: w counts every character from start.
        long long w = 0;
        int i = start;
        bool overflow = false;
        bool lineFeed = false;
        for (;; ++i) {
            w += drawnW;
            overflow = left + w > right;
            lineFeed = at(i) == '\n' && i + 1 < length && at(i + 1) == '\r';
            if (overflow || i == length - 1 || lineFeed) {
                break;
            }
        }
        if (y >= bottom) {
            return;
        }
        int end = i;
        if (overflow) {
            // Break after the last blank (or control byte, or byte above 127) that still fits.
            for (int j = i; j >= start + 1; --j) {
                if (static_cast<signed char>(at(j)) <= 32) {
                    end = j + 1;
                    break;
                }
            }
            lineFeed = false;
        }
        if (end == length - 1) {
            end = length; // the last character stays on this line even if it overflows
        }
        if (end == start) {
            // Not even one character fits: every later pass would find this same empty line.
            return;
        }
        int lineWidth = (end - start) * drawnW;
        int x = left;
        if (alignment == 2) {
            x = right - lineWidth;
        } else if (alignment == 1) {
            x = left + ((right - lineWidth - left) >> 1);
        }
        for (int k = start; k < end; ++k) {
            drawChar(target, x, static_cast<int>(y), at(k), drawnW, height);
            x += drawnW;
        }
        start = lineFeed ? end + 2 : end;
        y += height;
    }
}

} // namespace qn
