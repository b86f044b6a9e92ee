// Stock objects, font creation and the current-font test.
#include "platform/draw/drawing_context.h"

namespace qn {

Brush stockBrush(StockObject object) {
    switch (object) {
    case StockObject::LightGrayBrush:
        return createSolidBrush(0xC0C0C0);
    case StockObject::GrayBrush:
        return createSolidBrush(0x808080);
    case StockObject::DarkGrayBrush:
        return createSolidBrush(0x404040);
    case StockObject::BlackBrush:
        return createSolidBrush(0x000000);
    case StockObject::HollowBrush:
        // Brush equality compares the colour as well as the style, so a hollow brush built with
        // another colour is not equal to this one.
        return Brush{BrushStyle::Hollow, 0};
    default:
        return createSolidBrush(0xFFFFFF);
    }
}

Pen stockPen(StockObject object) {
    switch (object) {
    case StockObject::WhitePen:
        return createPen(PenStyle::Solid, 1, 0xFFFFFF);
    case StockObject::NullPen:
        return createPen(PenStyle::Null, 1, 0);
    default:
        return createPen(PenStyle::Solid, 1, 0x000000);
    }
}

// The argument is ignored because there is only one stock font: the member defaults of Font,
// height 14, weight 400, Arial.
Font stockFont(StockObject) {
    return Font{};
}

namespace {

// The face a font keeps: "Arial" for none or an empty name, else at most FONT_FACE_MAX
// characters of the name given.
std::wstring fontFace(const wchar_t* face) {
    // The null test has to come first, since face[0] reads through the pointer.
    if (face == nullptr || face[0] == L'\0') {
        return L"Arial";
    }
    std::wstring name(face);
    // A 40-character name keeps its first 31; fontMatches cuts its name the same way, so the full
    // name still matches.
    if (name.size() > static_cast<size_t>(FONT_FACE_MAX)) {
        name.resize(FONT_FACE_MAX);
    }
    return name;
}

} // namespace

Font createFont(int height, int weight, bool italic, bool underline, const wchar_t* face) {
    // Weights 0 and 1000 pass; 1001 drops the height, style and face too.
    if (weight < 0 || weight > 1000) {
        return stockFont(StockObject::SystemFont);
    }
    Font font;
    font.height = height;
    font.weight = weight;
    font.italic = italic;
    font.underline = underline;
    font.face = fontFace(face);
    return font;
}

bool fontMatches(const DrawingContext& context, int height, int weight, bool italic, bool underline,
                 const wchar_t* face, Font* current) {
    const Font& font = context.currentFont();
    // Copied before the comparison, so the caller gets the current font even when the result is
    // false.
    if (current != nullptr) {
        *current = font;
    }
    // Heights are compared as stored: 0 does not match 14, though both mean the same cell height.
    return font.height == height && font.weight == weight && font.italic == italic &&
           font.underline == underline && font.face == fontFace(face);
}

} // namespace qn
