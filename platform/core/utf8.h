// platform/core/utf8.h - platform-internal
#pragma once

#include <string>
#include <string_view>

namespace qn {

// Decodes UTF-8; every invalid or truncated sequence becomes one U+FFFD.
std::wstring fromUtf8(std::string_view bytes);
// Encodes to UTF-8; a wchar_t that is no Unicode scalar value is written as U+FFFD.
std::string toUtf8(std::wstring_view text);
// Appends one character's UTF-8 form (U+FFFD for a wchar_t that is no scalar value), for
// callers that build text in a buffer they keep.
void appendUtf8(std::string& out, wchar_t c);

} // namespace qn
