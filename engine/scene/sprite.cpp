// Sprite nodes: pictures, fills, frame and label.
#include "engine/scene/sprite.h"

#include "engine/font/bitmap_font.h"
#include "engine/texture/texture.h"
#include "platform/draw/drawing_context.h"
#include "platform/image/bitmap.h"

namespace qn {

namespace {

// Copies (sx, sy, sw, sh) of source onto (x, y, w, h) of target with a raster operation.
void combine(Bitmap& target, Bitmap& source, int x, int y, int w, int h, int sx, int sy, int sw,
             int sh, uint32_t rop) {
    if (source.empty() || target.empty()) {
        return;
    }
    target.drawingContext().stretchBlt(x, y, w, h, source.drawingContext(), sx, sy, sw, sh, rop);
}

} // namespace

void Sprite::setText(const wchar_t* text, bool forceNewBuffer) {
    if (!text) {
        return;
    }
    std::wstring copy(text);
    int needed = static_cast<int>(copy.size()) + 1;
    if (forceNewBuffer || needed > textCapacity_) {
        textCapacity_ = needed;
    }
    // Both escapes are two characters wide, so the text keeps its length.
    for (size_t i = 0; i + 1 < copy.size(); ++i) {
        if (copy[i] == L'\\' && copy[i + 1] == L'n') {
            copy[i] = L'\n';
            copy[i + 1] = L'\r';
            ++i;
        } else if (copy[i] == L'^' && copy[i + 1] == L'c') {
            copy[i] = L':';
            copy[i + 1] = L' ';
            ++i;
        }
    }
    text_ = std::move(copy);
}

void Sprite::attachPictures(Texture* normal, Texture* brightPicture, Texture* maskPicture, int cx,
                            int cy, int cw, int ch) {
    Texture* first = normal ? normal : (brightPicture ? brightPicture : maskPicture);
    if (!first) {
        return;
    }
    texture = normal;
    bright = brightPicture;
    mask = maskPicture;
    const Bitmap* picture = first->bitmap();
    int pw = picture ? picture->width : 0;
    int ph = picture ? picture->height : 0;
    if (width < 0 || height < 0) {
        width = pw;
        height = ph;
    }
    if (cx >= 0 && cy >= 0 && cw >= 0 && ch >= 0) {
        clipX = cx;
        clipY = cy;
        clipW = cw;
        clipH = ch;
    } else {
        clipX = 0;
        clipY = 0;
        clipW = pw;
        clipH = ph;
    }
}

std::unique_ptr<Sprite> Sprite::clone() const {
    // Every field is copied, so one added later cannot be forgotten; the two a copy does not
    // take (its group or link, and its font face) are cleared.
    auto copy = std::make_unique<Sprite>(*this);
    copy->guiParameter.clear();
    copy->textFont_.clear();
    return copy;
}

void Sprite::draw(Bitmap& target, int x, int y, float seconds, uint32_t frameCounter) {
    if (target.empty()) {
        return;
    }
    int w = width;
    int h = height;
    bool sameSize = w == clipW && h == clipH;
    Texture* picture = status != 0 ? bright : texture;
    if (picture) {
        picture->animateOnce(seconds, frameCounter);
    }
    // An unset (negative) size fills nothing: to the pixel operations it would mean everything.
    bool hasArea = w > 0 && h > 0;
    if (!picture && !mask) {
        if (hasArea && status == 0 && color != -1) {
            drawRect(target, static_cast<uint32_t>(color), x, y, w, h, true);
        } else if (hasArea && status == 1 && brightColor != -1) {
            drawRect(target, static_cast<uint32_t>(brightColor), x, y, w, h, true);
        }
    } else {
        if (mask) {
            mask->animateOnce(seconds, frameCounter);
        }
        Bitmap* pic = picture ? picture->currentBitmap() : nullptr;
        if (pic && pic->empty()) {
            pic = nullptr;
        }
        Bitmap* maskBitmap = mask ? mask->currentBitmap() : nullptr;
        if (maskBitmap && (!pic || !pic->transparent)) {
            // Mask black where the sprite is opaque: AND clears those pixels, and the
            // picture, black where transparent, is then XORed in.
            combine(target, *maskBitmap, x, y, w, h, clipX, clipY, clipW, clipH, ROP_SRCAND);
            if (pic) {
                combine(target, *pic, x, y, w, h, clipX, clipY, clipW, clipH, ROP_SRCINVERT);
            }
        } else if (pic) {
            // A picture with its own transparency flag leaves its key colour out; the mask is
            // not used then.
            copyPicture(target, *pic, x, y, sameSize, pic->transparent ? pic->keyColour : NO_KEY);
        }
    }
    if (frame != -1 && w + 2 > 0 && h + 2 > 0) {
        drawRect(target, static_cast<uint32_t>(frame), x - 1, y - 1, w + 2, h + 2, false);
    }
    drawLabel(target, x, y);
}

void Sprite::copyPicture(Bitmap& target, Bitmap& pic, int x, int y, bool sameSize,
                         uint32_t key) const {
    if (pic.bitsPerPixel != target.bitsPerPixel) {
        // Different depths go through the converting copy (no key colour there).
        combine(target, pic, x, y, width, height, clipX, clipY, clipW, clipH, ROP_SRCCOPY);
    } else if (sameSize) {
        copyRect(target, pic, x, y, clipX, clipY, clipW, clipH, key);
    } else if (width > 0 && height > 0 && clipW > 0 && clipH > 0) {
        copyScaled(target, pic, x, y, width, height, clipX, clipY, clipW, clipH, key);
    }
}

void Sprite::drawLabel(Bitmap& target, int x, int y) {
    if (text_.empty()) {
        return;
    }
    int size = textSize == 0 ? 16 : textSize;
    int tx = x + textOffsetX;
    int ty = y + textOffsetY;
    Rect rect{tx + 1, ty, tx + width - 2, ty + height};
    BitmapFont* font = nullptr;
    if (bitmapFontNormal && status == 0) {
        font = bitmapFontNormal;
    } else if (bitmapFontBright && status == 1) {
        font = bitmapFontBright;
    }
    if (font) {
        if (textFormatted) {
            font->drawInRect(target, rect.left, rect.top, rect.right, rect.bottom, text_, size,
                             textAlignment);
        } else {
            font->drawLine(target, tx + 1, ty, text_, size);
        }
        return;
    }
    DrawingContext& dc = target.drawingContext();
    dc.setTextColour(static_cast<uint32_t>(textColor));
    dc.setBackgroundMode(BackgroundMode::Transparent);
    const wchar_t* face = textFont_.empty() ? nullptr : textFont_.c_str();
    if (!fontMatches(dc, size, textWeight, textItalic, textUnderline, face)) {
        dc.selectFont(createFont(size, textWeight, textItalic, textUnderline, face));
    }
    if (textFormatted) {
        unsigned format = TEXT_WORD_WRAP;
        if (textAlignment == ALIGN_CENTER) {
            format |= TEXT_CENTRE;
        } else if (textAlignment == ALIGN_RIGHT) {
            format |= TEXT_RIGHT;
        }
        dc.drawTextInRect(rect, text_, format);
    } else {
        dc.drawText(tx + 1, ty, text_);
    }
}

} // namespace qn
