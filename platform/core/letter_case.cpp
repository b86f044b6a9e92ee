/*
 * Folds case by two rules: the string functions copy their input and apply the header's ASCII fold
 * to each character, while unicodeLower uses the C library's tables.
 */
#include "platform/core/letter_case.h"

#include <clocale>
#include <cwctype>
#include <locale.h>
#include <wctype.h>

namespace qn {

std::wstring asciiLowered(std::wstring_view text) {
    std::wstring out(text);
    for (wchar_t& c : out) {
        c = asciiLower(c);
    }
    return out;
}

std::wstring asciiUppered(std::wstring_view text) {
    std::wstring out(text);
    for (wchar_t& c : out) {
        c = asciiUpper(c);
    }
    return out;
}

std::string asciiLowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = asciiLower(c);
    }
    return out;
}

wchar_t unicodeLower(wchar_t c) {
    // Created on the first call and kept for later ones; if it cannot be created, the process
    // locale decides instead.
    static const locale_t unicode = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    const auto wide = static_cast<wint_t>(c);
    return static_cast<wchar_t>(unicode != nullptr ? ::towlower_l(wide, unicode)
                                                   : std::towlower(wide));
}

} // namespace qn
