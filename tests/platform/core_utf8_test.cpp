/*
 * Checks the conversion between wide strings and UTF-8 in both directions, including input that
 * has no valid counterpart and must turn into U+FFFD instead of failing.
 */
#include "platform/core/utf8.h"

#include <gtest/gtest.h>

namespace qn {
namespace {

TEST(Utf8Test, RoundTripsEveryPlane) {
    // The characters take 1, 2, 3, 4 and 1 bytes in UTF-8.
    const std::wstring text = L"a\u00e4\u20ac\U0001F600z";
    const std::string bytes = toUtf8(text);
    EXPECT_EQ(bytes, "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80z");
    EXPECT_EQ(fromUtf8(bytes), text);
}

TEST(Utf8Test, InvalidBytesBecomeReplacementCharacters) {
    const std::pair<std::string, std::wstring> cases[] = {
        {"k=\xFF\xFEok", L"k=\uFFFD\uFFFDok"},
        {"end\xC3", L"end\uFFFD"},       // truncated at the end
        {"\xC3(", L"\uFFFD("},           // missing continuation
        {"\xC0\xAF", L"\uFFFD"},         // overlong form
        {"\xED\xA0\x80", L"\uFFFD"},     // a surrogate
        {"\xF4\x90\x80\x80", L"\uFFFD"}, // beyond U+10FFFF
        {"\x80x", L"\uFFFDx"},           // stray continuation
    };
    // The number of replacements matters: FF FE gives two, but the overlong pair C0 AF gives one.
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(fromUtf8(bytes), expected);
    }
}

TEST(Utf8Test, UnencodableWideCharactersBecomeReplacement) {
    std::wstring text = L"x";
    text += static_cast<wchar_t>(0xD800);
    // This value needs a wchar_t of more than 16 bits.
    text += static_cast<wchar_t>(0x110000);
    EXPECT_EQ(toUtf8(text), "x\xEF\xBF\xBD\xEF\xBF\xBD");
}

} // namespace
} // namespace qn
