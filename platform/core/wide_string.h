// platform/core/wide_string.h - public: any layer
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qn {

// Blanks and tabs: the set trimmed around keys, values and items.
inline constexpr std::wstring_view BLANKS = L" \t";

// True when the character occurs in the set.
bool inSet(wchar_t character, std::wstring_view set);

// In-place trimming of every character of the set at the end, the start, or both.
void trimRight(std::wstring& text, std::wstring_view set);
void trimLeft(std::wstring& text, std::wstring_view set);
void trim(std::wstring& text, std::wstring_view set);
std::wstring trimmed(std::wstring_view text, std::wstring_view set);

// Position of the first occurrence of the character if it lies within the first n characters.
std::optional<std::size_t> findWithin(std::wstring_view text, std::size_t n, wchar_t character);

// Cuts the text at every delimiter. Without a required character every segment is a token
// (an empty segment after the last delimiter is dropped; an empty text gives no token). With
// one, segments without it are glued (with their delimiter) onto the previous token, so a
// token's value may itself hold delimiters.
std::vector<std::wstring> split(std::wstring_view text, std::wstring_view delimiters,
                                std::optional<wchar_t> required = std::nullopt);

// Key and value around the first separator, both trimmed of blanks and tabs; none without a
// separator.
std::optional<std::pair<std::wstring, std::wstring>> splitPair(std::wstring_view text,
                                                               wchar_t separator);

void replaceChar(std::wstring& text, wchar_t from, wchar_t to);
// Overwrites every occurrence of from by to; does nothing unless both have the same length.
void replaceText(std::wstring& text, std::wstring_view from, std::wstring_view to);
void removeChar(std::wstring& text, wchar_t character);
void removeChars(std::wstring& text, std::wstring_view set);

// Hash of a string key: 32 samples spread over the key, the last one the terminating zero.
std::uint32_t stringHash(std::wstring_view key);

// Decimal integer: leading blanks skipped, optional sign, digits up to the first other
// character; 0 without digits. Values beyond the int range saturate.
int parseDecimalInt(std::wstring_view text);
// Decimal real (sign, fraction, exponent) up to the first character that does not fit,
// narrowed to single precision; 0 when nothing fits.
float parseDecimalFloat(std::wstring_view text);

// printf-style formatting into a wide string (glibc: "%ls" for a wide-string argument).
std::wstring formatWide(const wchar_t* format, ...);

} // namespace qn
