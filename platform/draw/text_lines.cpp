// Line breaking of text drawn in a rectangle.
#include "platform/draw/text_lines.h"

namespace qn {

namespace {

bool isLineFeed(wchar_t c) {
    return c == L'\r' || c == L'\n';
}

// Greedy word wrap of one paragraph (no line feeds inside): words are added while the line
// stays within maxWidth; the blanks where a line breaks are dropped.
void wrapParagraph(std::wstring_view text, size_t begin, size_t end, int maxWidth,
                   const std::function<int(std::wstring_view)>& measure,
                   std::vector<TextLine>& lines) {
    size_t lineStart = begin;
    while (true) {
        // lineEnd: end of the last word that fits; pos scans word by word.
        size_t lineEnd = lineStart;
        size_t pos = lineStart;
        bool anyWord = false;
        while (pos < end) {
            size_t wordEnd = pos;
            while (wordEnd < end && text[wordEnd] == L' ') {
                ++wordEnd;
            }
            while (wordEnd < end && text[wordEnd] != L' ') {
                ++wordEnd;
            }
            const int width = measure(text.substr(lineStart, wordEnd - lineStart));
            if (anyWord && width > maxWidth) {
                break;
            }
            lineEnd = wordEnd;
            pos = wordEnd;
            anyWord = true;
        }
        if (pos >= end) {
            lines.push_back({lineStart, end - lineStart});
            return;
        }
        lines.push_back({lineStart, lineEnd - lineStart});
        // The next line starts at the next word; blanks at the break belong to no line.
        lineStart = lineEnd;
        while (lineStart < end && text[lineStart] == L' ') {
            ++lineStart;
        }
        if (lineStart >= end) {
            return;
        }
    }
}

} // namespace

std::vector<TextLine> breakTextLines(std::wstring_view text, bool wrap, int maxWidth,
                                     const std::function<int(std::wstring_view)>& measure) {
    std::vector<TextLine> lines;
    size_t begin = 0;
    while (true) {
        size_t end = begin;
        while (end < text.size() && !isLineFeed(text[end])) {
            ++end;
        }
        if (wrap && end > begin) {
            wrapParagraph(text, begin, end, maxWidth, measure, lines);
        } else {
            lines.push_back({begin, end - begin});
        }
        if (end >= text.size()) {
            break;
        }
        // A CR LF or LF CR pair ends one line; a lone CR or LF too.
        size_t next = end + 1;
        if (next < text.size() && isLineFeed(text[next]) && text[next] != text[end]) {
            ++next;
        }
        if (next >= text.size()) {
            break;
        }
        begin = next;
    }
    return lines;
}

} // namespace qn
