// platform/core/letter_case.h - public: any layer
#pragma once

#include <string>
#include <string_view>

namespace qn {

// Two rules of letter case, named by what they fold.
//
// ASCII: only 'A'-'Z' and 'a'-'z' change. The game's own names (template keys, GUI types,
// font faces, key names, file modes, resource patterns) are ASCII, and a process that never
// sets a locale folds no more than this with the C library either.
constexpr wchar_t asciiLower(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}
constexpr wchar_t asciiUpper(wchar_t c) {
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}
constexpr char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
std::wstring asciiLowered(std::wstring_view text);
std::wstring asciiUppered(std::wstring_view text);
std::string asciiLowered(std::string_view text);

// Unicode: every letter by the Unicode tables, whatever the process locale is. For names the
// player's file system holds, which are not the game's own and need not be ASCII.
wchar_t unicodeLower(wchar_t c);

} // namespace qn
