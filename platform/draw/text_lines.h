// platform/draw/text_lines.h - platform-internal
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace qn {

// One line of a text laid out in a rectangle: the characters [start, start + length).
struct TextLine {
    size_t start = 0;
    size_t length = 0;
    friend bool operator==(const TextLine&, const TextLine&) = default;
};

// Splits text into lines: at every line feed (CR, LF, CR LF and LF CR each end one line) and,
// when wrap is set, before a word that would make the line wider than maxWidth. Lines break
// only at blanks; the blanks at a wrapped break belong to no line, and a word wider than
// maxWidth stands alone on its line. measure gives the pixel width of a piece of text.
std::vector<TextLine> breakTextLines(std::wstring_view text, bool wrap, int maxWidth,
                                     const std::function<int(std::wstring_view)>& measure);

} // namespace qn
