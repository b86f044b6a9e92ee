// The two letter-case rules: ASCII for the game's own names, Unicode for the host's file names.
#include "platform/core/letter_case.h"

#include <gtest/gtest.h>

namespace qn {
namespace {

struct CaseRow {
    wchar_t c;
    wchar_t asciiLower;
    wchar_t asciiUpper;
    wchar_t unicodeLower;
};

TEST(LetterCase, EachRuleFoldsOnlyItsLetters) {
    const CaseRow rows[] = {
        {L'A', L'a', L'A', L'a'},
        {L'Z', L'z', L'Z', L'z'},
        {L'a', L'a', L'A', L'a'},
        {L'z', L'z', L'Z', L'z'},
        // The neighbours of the letters stay what they are.
        {L'@', L'@', L'@', L'@'},
        {L'[', L'[', L'[', L'['},
        {L'`', L'`', L'`', L'`'},
        {L'{', L'{', L'{', L'{'},
        {L'0', L'0', L'0', L'0'},
        // Beyond ASCII only the Unicode rule folds.
        {L'\u00C4', L'\u00C4', L'\u00C4', L'\u00E4'}, // A with diaeresis
        {L'\u00E4', L'\u00E4', L'\u00E4', L'\u00E4'},
        {L'\u03A3', L'\u03A3', L'\u03A3', L'\u03C3'}, // capital sigma
        {L'\u0130', L'\u0130', L'\u0130', L'i'},      // dotted capital I
    };
    for (const CaseRow& row : rows) {
        EXPECT_EQ(asciiLower(row.c), row.asciiLower) << static_cast<int>(row.c);
        EXPECT_EQ(asciiUpper(row.c), row.asciiUpper) << static_cast<int>(row.c);
        EXPECT_EQ(unicodeLower(row.c), row.unicodeLower) << static_cast<int>(row.c);
    }
}

TEST(LetterCase, WholeTextsFoldLetterByLetter) {
    EXPECT_EQ(asciiLowered(std::wstring_view(L"CheckBox \u00C4-Z")), L"checkbox \u00C4-z");
    EXPECT_EQ(asciiUppered(L"Edit_box \u00E4"), L"EDIT_BOX \u00E4");
    EXPECT_EQ(asciiLowered(std::string_view("RB+")), "rb+");
    EXPECT_EQ(asciiLowered(std::wstring_view()), L"");
}

} // namespace
} // namespace qn
