// Long player names on the name plate and in the results columns.
#include "app/menu_pages/label_fit.h"

#include "engine/scene/sprite.h"
#include "platform/draw/drawing_context.h"

namespace qn {

namespace {

int textWidth(DrawingContext& context, const Sprite& sprite, int size, const std::wstring& text) {
    const std::wstring& face = sprite.getTextFont();
    const Font previous =
        context.selectFont(createFont(size, sprite.textWeight, sprite.textItalic,
                                      sprite.textUnderline, face.empty() ? nullptr : face.c_str()));
    const int width = context.textExtent(text).width;
    context.selectFont(previous);
    return width;
}

} // namespace

std::wstring fitLabel(Sprite& sprite, const std::wstring& text, DrawingContext& context,
                      int smallestSize) {
    // The label is drawn from one pixel in, up to two pixels before the right edge.
    const int room = sprite.width - 3;
    int size = sprite.textSize == 0 ? 16 : sprite.textSize;
    while (size > smallestSize && textWidth(context, sprite, size, text) > room) {
        --size;
    }
    sprite.textSize = size;
    if (textWidth(context, sprite, size, text) <= room) {
        return text;
    }
    std::wstring cut = text;
    while (!cut.empty() && textWidth(context, sprite, size, cut + L"..") > room) {
        cut.pop_back();
    }
    return cut + L"..";
}

} // namespace qn
