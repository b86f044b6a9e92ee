/*
 * Helpers on wide strings for trimming by a character set, splitting, replacing, removing,
 * hashing, parsing numbers and formatting. They share no state: the trimming, replacing and
 * removing ones mostly edit the caller's string, while the rest return new values. Splitting runs
 * in two passes, first cutting the text into views and then copying or joining those views into
 * owned strings. Number parsing signals no errors: input without a number gives 0, and a value too
 * large for the type gives the nearest limit.
 */
#include "platform/core/wide_string.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdarg>
#include <cwchar>
#include <cwctype>

namespace qn {

bool inSet(wchar_t character, std::wstring_view set) {
    return set.find(character) != std::wstring_view::npos;
}

void trimRight(std::wstring& text, std::wstring_view set) {
    std::size_t end = text.size();
    while (end > 0 && inSet(text[end - 1], set)) {
        --end;
    }
    text.erase(end);
}

void trimLeft(std::wstring& text, std::wstring_view set) {
    std::size_t start = 0;
    while (start < text.size() && inSet(text[start], set)) {
        ++start;
    }
    text.erase(0, start);
}

// The end goes first, so that erasing the front moves fewer characters. A text made only of set
// characters is already empty when trimLeft runs.
void trim(std::wstring& text, std::wstring_view set) {
    trimRight(text, set);
    trimLeft(text, set);
}

std::wstring trimmed(std::wstring_view text, std::wstring_view set) {
    std::wstring copy(text);
    trim(copy, set);
    return copy;
}

std::optional<std::size_t> findWithin(std::wstring_view text, std::size_t n, wchar_t character) {
    // substr shortens an n beyond the text to its size. The cut starts at 0, so a position found
    // in it is also valid in text.
    const std::size_t at = text.substr(0, n).find(character);
    if (at == std::wstring_view::npos) {
        return std::nullopt;
    }
    return at;
}

namespace {

// The text is a view into the string given to split, so a segment must not outlive it.
struct Segment {
    std::wstring_view text;
    wchar_t delimiterBefore; // 0 for the first segment
};

// n delimiters give n + 1 segments; adjacent delimiters give empty ones.
std::vector<Segment> cutSegments(std::wstring_view text, std::wstring_view delimiters) {
    std::vector<Segment> segments;
    std::size_t start = 0;
    wchar_t before = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (inSet(text[i], delimiters)) {
            segments.push_back({text.substr(start, i - start), before});
            before = text[i];
            start = i + 1;
        }
    }
    // The tail is added even when empty, so there is at least one segment. After a final
    // delimiter, start equals text.size(), which substr still accepts.
    segments.push_back({text.substr(start), before});
    return segments;
}

std::vector<std::wstring> splitPlain(const std::vector<Segment>& segments) {
    std::vector<std::wstring> tokens;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const bool last = i + 1 == segments.size();
        if (last && segments[i].text.empty()) {
            break; // nothing after the last delimiter (or an empty text)
        }
        tokens.emplace_back(segments[i].text);
    }
    return tokens;
}

// With delimiter ',' and required '=', "a=1,2,b=3" is cut into "a=1", "2" and "b=3". The "2" has
// no '=', so it goes back onto its predecessor, giving "a=1,2" and "b=3".
std::vector<std::wstring> splitRequired(std::wstring_view text,
                                        const std::vector<Segment>& segments, wchar_t required) {
    // The last segment does not count here: "x,a=1" comes back whole as one token, and an empty
    // text as one empty token.
    bool anyBeforeLast = false;
    for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
        anyBeforeLast = anyBeforeLast || segments[i].text.find(required) != std::wstring_view::npos;
    }
    if (!anyBeforeLast) {
        return {std::wstring(text)};
    }
    std::vector<std::wstring> tokens;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Segment& segment = segments[i];
        const bool last = i + 1 == segments.size();
        // Only an empty last segment is dropped, along with its delimiter. An empty one in the
        // middle is still glued: "a=1,,b=2" gives "a=1," and "b=2".
        if (last && segment.text.empty()) {
            break;
        }
        if (segment.text.find(required) != std::wstring_view::npos) {
            // A segment without the required character that comes before the first token has
            // nothing to join and is left out: "x,a=1,b=2" gives "a=1" and "b=2".
            tokens.emplace_back(segment.text);
        } else if (!tokens.empty()) {
            tokens.back() += segment.delimiterBefore;
            tokens.back() += segment.text;
        }
    }
    return tokens;
}

} // namespace

std::vector<std::wstring> split(std::wstring_view text, std::wstring_view delimiters,
                                std::optional<wchar_t> required) {
    const std::vector<Segment> segments = cutSegments(text, delimiters);
    if (required) {
        return splitRequired(text, segments, *required);
    }
    return splitPlain(segments);
}

std::optional<std::pair<std::wstring, std::wstring>> splitPair(std::wstring_view text,
                                                               wchar_t separator) {
    // Later separators stay in the value: "k = a=b" gives "k" and "a=b".
    const std::size_t at = text.find(separator);
    if (at == std::wstring_view::npos) {
        return std::nullopt;
    }
    return std::make_pair(trimmed(text.substr(0, at), BLANKS),
                          trimmed(text.substr(at + 1), BLANKS));
}

void replaceChar(std::wstring& text, wchar_t from, wchar_t to) {
    for (wchar_t& c : text) {
        if (c == from) {
            c = to;
        }
    }
}

void replaceText(std::wstring& text, std::wstring_view from, std::wstring_view to) {
    // An empty from would be found at the same position forever, so the loop below would not end.
    if (from.empty() || from.size() != to.size()) {
        return;
    }
    std::size_t at = text.find(from);
    while (at != std::wstring::npos) {
        text.replace(at, from.size(), to);
        // The search goes on behind the replacement, so written text is not matched again: "aa" to
        // "ba" turns "aaa" into "baa".
        at = text.find(from, at + to.size());
    }
}

void removeChar(std::wstring& text, wchar_t character) {
    std::erase(text, character);
}

void removeChars(std::wstring& text, std::wstring_view set) {
    std::erase_if(text, [set](wchar_t c) { return inSet(c, set); });
}

std::uint32_t stringHash(std::wstring_view key) {
    const std::size_t n = key.size() < 65535 ? key.size() : 65535;
    std::uint32_t hash = 0;
    for (std::size_t k = 1; k <= 32; ++k) {
        // With n = 64 the samples are 2, 4, up to 64; with n = 4, index 0 is read seven times, 1
        // to 3 eight times each and 4 once. Keys that differ only at skipped positions hash alike,
        // so equal hashes do not prove equal keys.
        const std::size_t index = (k * n) / 32;
        // The last sample (index n) is the terminating zero.
        const wchar_t c = index < key.size() ? key[index] : L'\0';
        hash = hash * 31u + static_cast<std::uint32_t>(c);
    }
    return hash;
}

int parseDecimalInt(std::wstring_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        // Growth stops once the value passes 2147483648, so it peaks below 21474836490 and cannot
        // overflow. That bound keeps INT_MIN exact, and anything past it still saturates below.
        if (value <= static_cast<long long>(INT_MAX) + 1) {
            value = value * 10 + (text[i] - L'0');
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

namespace {

bool isDigit(std::wstring_view text, std::size_t i) {
    return i < text.size() && text[i] >= L'0' && text[i] <= L'9';
}

std::size_t skipDigits(std::wstring_view text, std::size_t i) {
    while (isDigit(text, i)) {
        ++i;
    }
    return i;
}

// The length of the decimal number at the start of text: blanks, sign, digits, fraction and
// exponent. Hexadecimal, "inf" and "nan" are no decimal numbers, so they give 0.
std::size_t decimalNumberLength(std::wstring_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i]))) {
        ++i;
    }
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        ++i;
    }
    const std::size_t integerStart = i;
    i = skipDigits(text, i);
    bool digits = i > integerStart;
    if (i < text.size() && text[i] == L'.') {
        // A point needs a digit on at least one side: "5." and ".5" both have length 2, a lone "."
        // gives 0.
        const std::size_t fractionStart = i + 1;
        const std::size_t fractionEnd = skipDigits(text, fractionStart);
        if (digits || fractionEnd > fractionStart) {
            i = fractionEnd;
            digits = true;
        }
    }
    if (!digits) {
        return 0;
    }
    if (i < text.size() && (text[i] == L'e' || text[i] == L'E')) {
        // The exponent counts only if a digit follows: "2e+3" has length 4, but "2e+" ends after
        // the "2".
        std::size_t exponent = i + 1;
        if (exponent < text.size() && (text[exponent] == L'+' || text[exponent] == L'-')) {
            ++exponent;
        }
        if (isDigit(text, exponent)) {
            i = skipDigits(text, exponent);
        }
    }
    return i;
}

} // namespace

float parseDecimalFloat(std::wstring_view text) {
    const std::size_t length = decimalNumberLength(text);
    if (length == 0) {
        return 0.0f;
    }
    // The cut also keeps wcstod from reading more than a decimal number: "0x10" is shortened to
    // "0" instead of being read as hexadecimal 16.
    const std::wstring number(text.substr(0, length)); // wcstod needs a terminated text
    const double value = std::wcstod(number.c_str(), nullptr);
    // Beyond the single-precision range the nearest finite value, never an infinity.
    return static_cast<float>(
        std::clamp(value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

// vswprintf returns a negative value for a short buffer without telling the size needed, so the
// buffer grows fourfold from 256 up to 1048576 characters. If that fails too, the result is empty.
std::wstring formatWide(const wchar_t* format, ...) {
    std::wstring out(256, L'\0');
    for (;;) {
        va_list args;
        // Each attempt consumes the argument list, so it has to be started anew for every pass.
        va_start(args, format);
        const int written = std::vswprintf(out.data(), out.size(), format, args);
        va_end(args);
        if (written >= 0 && static_cast<std::size_t>(written) < out.size()) {
            out.resize(static_cast<std::size_t>(written));
            return out;
        }
        if (out.size() >= (1u << 20)) {
            return {}; // a format error, not a short buffer
        }
        out.resize(out.size() * 4);
    }
}

} // namespace qn
