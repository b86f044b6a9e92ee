/*
 * Converts between UTF-8 and wide strings one code point at a time. Decoding moves an index
 * through the bytes, encoding appends to the caller's string, and bad input becomes U+FFFD instead
 * of stopping the conversion. Each wchar_t is taken as a whole code point, so surrogate pairs are
 * never joined.
 */
#include "platform/core/utf8.h"

#include <cstdint>

namespace qn {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Decodes one sequence at bytes[i]; advances i past it (one byte for an invalid lead).
char32_t decodeOne(std::string_view bytes, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int length = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return REPLACEMENT;
    }
    std::size_t j = i + 1;
    for (int k = 1; k < length; ++k, ++j) {
        // The byte that breaks a sequence is not consumed, so it is decoded afresh: E2 82 41 gives
        // U+FFFD, then 'A'.
        if (j >= bytes.size() || !isContinuation(static_cast<unsigned char>(bytes[j]))) {
            i = j; // the bytes read so far form one bad sequence
            return REPLACEMENT;
        }
        code = (code << 6) | (static_cast<unsigned char>(bytes[j]) & 0x3F);
    }
    i = j;
    // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80, and becomes one U+FFFD
    // for both bytes.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return REPLACEMENT;
    }
    return code;
}

// Expects a code the wchar_t overload has already checked. U+20AC takes the three-byte branch and
// gives E2 82 AC.
void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

std::wstring fromUtf8(std::string_view bytes) {
    std::wstring out;
    // Each decoded character uses at least one byte, so this room is always enough.
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        out += static_cast<wchar_t>(decodeOne(bytes, i));
    }
    return out;
}

void appendUtf8(std::string& out, wchar_t c) {
    auto code = static_cast<std::uint32_t>(c);
    // A negative wchar_t has become a huge unsigned value by now, so the upper bound catches it
    // too.
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        code = REPLACEMENT;
    }
    appendUtf8(out, static_cast<char32_t>(code));
}

std::string toUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (const wchar_t c : text) {
        appendUtf8(out, c);
    }
    return out;
}

} // namespace qn
