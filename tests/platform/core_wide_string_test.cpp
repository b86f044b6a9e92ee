/*
 * Pins down the wide-string helpers: splitting, trimming, replacing, searching, hashing, number
 * parsing and formatting. Most helpers are called with literal text and compared with literal
 * results, so the expectations also serve as the definition of the edge cases. The trim and
 * replace functions change the string they are given, which is why those tests assign a new text
 * before each independent step. Splitting and number parsing run from tables of cases, and a
 * failure there prints the text concerned.
 */
#include "platform/core/wide_string.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>

namespace qn {
namespace {

using Tokens = std::vector<std::wstring>;

struct SplitCase {
    const wchar_t* text;
    const wchar_t* delimiters;
    // Without a value here each segment counts as a token of its own.
    std::optional<wchar_t> required;
    Tokens expected;
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, GivesTheTokens) {
    const SplitCase& c = GetParam();
    EXPECT_EQ(split(c.text, c.delimiters, c.required), c.expected) << "text: " << c.text;
}

// A leading delimiter gives an empty first token, but a trailing one adds nothing: ";a" gives two
// tokens and "a;" one. With a required character, a first segment lacking it is dropped if two
// tokens follow, as in "y,x:1,z:2", while "y,x:1" comes back whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitTest,
    ::testing::Values(
        // Plain cuts.
        SplitCase{L"a;;b", L";", std::nullopt, {L"a", L"", L"b"}},
        SplitCase{L"a;", L";", std::nullopt, {L"a"}}, SplitCase{L"", L";", std::nullopt, {}},
        SplitCase{L"abc", L";", std::nullopt, {L"abc"}},
        SplitCase{L";a", L";", std::nullopt, {L"", L"a"}},
        SplitCase{L"a;b,c", L";,", std::nullopt, {L"a", L"b", L"c"}},
        // With a required character, segments without it are glued onto the previous token.
        SplitCase{L"x:1,y,z:2", L",", L':', {L"x:1,y", L"z:2"}},
        SplitCase{L"y,x:1,z:2", L",", L':', {L"x:1", L"z:2"}},
        SplitCase{L"y,x:1", L",", L':', {L"y,x:1"}}, SplitCase{L"a,b", L",", L':', {L"a,b"}},
        SplitCase{L"x:1, y:2,", L",", L':', {L"x:1", L" y:2"}},
        SplitCase{L"x:1;y", L",;", L':', {L"x:1;y"}},
        SplitCase{L"a:1,b;c:2", L",;", L':', {L"a:1,b", L"c:2"}}));

TEST(SplitPairTest, TrimsKeyAndValue) {
    auto pair = splitPair(L"  key \t=  value  ", L'=');
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->first, L"key");
    EXPECT_EQ(pair->second, L"value");

    // The cut is at the first separator, so later ones stay in the value.
    pair = splitPair(L"a = b = c", L'=');
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->first, L"a");
    EXPECT_EQ(pair->second, L"b = c");

    // Empty key and value still make a pair; the result is empty only when the separator is
    // absent.
    pair = splitPair(L"=", L'=');
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->first, L"");
    EXPECT_EQ(pair->second, L"");

    EXPECT_FALSE(splitPair(L"no separator here", L'='));
}

TEST(TrimTest, RemovesOnlyCharactersOfTheSet) {
    std::wstring text = L" \t a b \t ";
    trimRight(text, BLANKS);
    EXPECT_EQ(text, L" \t a b");
    trimLeft(text, BLANKS);
    EXPECT_EQ(text, L"a b");

    // The second argument is a set of characters, not a sequence, so both kinds of bracket go from
    // both ends.
    text = L"((1;2;3))";
    trim(text, L"()");
    EXPECT_EQ(text, L"1;2;3");

    text = L"   ";
    trim(text, BLANKS);
    EXPECT_EQ(text, L"");

    text = L" x\n";
    trim(text, BLANKS); // a line feed is no blank: it stops the trim at the end
    EXPECT_EQ(text, L"x\n");
}

TEST(ReplaceTest, ReplaceTextNeedsEqualLengths) {
    std::wstring text = L"a\\nb\\n";
    replaceText(text, L"\\n", L"\r\n");
    EXPECT_EQ(text, L"a\r\nb\r\n");

    // Two characters cannot become one here, so the text stays as it was.
    text = L"a\\nb";
    replaceText(text, L"\\n", L"\n");
    EXPECT_EQ(text, L"a\\nb");

    // After the first replacement the text is "baaa"; the search resumes at index 2, not at the
    // "aa" that starts at index 1.
    text = L"aaaa";
    replaceText(text, L"aa", L"ba"); // continues after each replacement
    EXPECT_EQ(text, L"baba");

    // An empty search text would match at each position, so it has to end without a change.
    text = L"abc";
    replaceText(text, L"", L"");
    EXPECT_EQ(text, L"abc");
}

TEST(ReplaceTest, CharOperations) {
    std::wstring text = L"a/b/c";
    replaceChar(text, L'/', L'\\');
    EXPECT_EQ(text, L"a\\b\\c");
    removeChar(text, L'\\');
    EXPECT_EQ(text, L"abc");
    text = L"J:o,h=n/!";
    removeChars(text, L":,=/!");
    EXPECT_EQ(text, L"John");
    EXPECT_TRUE(inSet(L'x', L"xyz"));
    EXPECT_FALSE(inSet(L'a', L"xyz"));
    EXPECT_FALSE(inSet(L'a', L""));
}

TEST(FindWithinTest, OnlyInsideTheFirstCharacters) {
    // The limit is a count of characters: 4 covers indexes 0 to 3 and finds the colon, 3 stops
    // before it. A limit beyond the terminator finds nothing.
    EXPECT_EQ(findWithin(L"abc:d", 5, L':'), 3u);
    EXPECT_EQ(findWithin(L"abc:d", 4, L':'), 3u);
    EXPECT_FALSE(findWithin(L"abc:d", 3, L':'));
    EXPECT_FALSE(findWithin(L"abc", 10, L':'));
}

TEST(StringHashTest, SamplesThirtyTwoCharacters) {
    EXPECT_EQ(stringHash(L""), 0u);

    // "A": 31 samples of 'A', then the terminating zero.
    std::uint32_t expected = 0;
    for (int k = 1; k < 32; ++k) {
        expected = expected * 31u + L'A';
    }
    // The last sample is the terminator, which adds 0 but still multiplies. The sums are unsigned
    // and wrap modulo 2^32.
    expected *= 31u;
    EXPECT_EQ(stringHash(L"A"), expected);

    // For a 320-character key the samples are every tenth character: index 10k.
    std::wstring key(320, L'x');
    const std::uint32_t base = stringHash(key);
    std::wstring notSampled = key;
    notSampled[15] = L'y';
    EXPECT_EQ(stringHash(notSampled), base);
    std::wstring sampled = key;
    // Index 20 is sample k = 2. A difference of 1 there is multiplied by a power of 31, which is
    // odd and so cannot vanish modulo 2^32.
    sampled[20] = L'y';
    EXPECT_NE(stringHash(sampled), base);
    EXPECT_NE(stringHash(L"ab"), stringHash(L"ba"));
}

// One text serves both parsers, which may stop at different places: "1.5e2x" is 1 as an integer
// and 150 as a float.
struct NumberCase {
    const wchar_t* text;
    int integer;
    float real;
};

TEST(ParseDecimalTest, ReadsUpToTheFirstOtherCharacter) {
    const NumberCase cases[] = {
        {L"12abc", 12, 12.0f},
        {L"abc", 0, 0.0f},
        {L"  -7", -7, -7.0f},
        {L"+3", 3, 3.0f},
        {L"", 0, 0.0f},
        {L"1.5e2x", 1, 150.0f},
        {L"-0.25", 0, -0.25f},
        {L" \t42 43", 42, 42.0f},
        {L"-", 0, 0.0f},
        {L".5", 0, 0.5f},
        // Decimal only: no hexadecimal, infinity or not-a-number.
        {L"0x10", 0, 0.0f},
        {L"inf", 0, 0.0f},
        {L"-INFINITY", 0, 0.0f},
        {L"nan", 0, 0.0f},
        {L"NaN(1)", 0, 0.0f},
        {L"3.", 3, 3.0f},
        {L"2e", 2, 2.0f},
        {L"2e+x", 2, 2.0f},
        {L"-.e1", 0, 0.0f},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(parseDecimalInt(c.text), c.integer) << c.text;
        EXPECT_FLOAT_EQ(parseDecimalFloat(c.text), c.real) << c.text;
    }
    // Out-of-range numbers are held at the nearest limit instead of wrapping.
    EXPECT_EQ(parseDecimalInt(L"99999999999999999999"), INT_MAX);
    EXPECT_EQ(parseDecimalInt(L"-99999999999999999999"), INT_MIN);
    // The magnitude 2147483648 does not fit an int, so the sign has to be taken into account
    // before the limit is applied.
    EXPECT_EQ(parseDecimalInt(L"-2147483648"), INT_MIN);
    // The float limit is the largest finite value, not infinity.
    EXPECT_FLOAT_EQ(parseDecimalFloat(L"1e999"), FLT_MAX);
    EXPECT_FLOAT_EQ(parseDecimalFloat(L"-1e999"), -FLT_MAX);
}

TEST(FormatWideTest, FormatsWideArgumentsAndLongOutput) {
    EXPECT_EQ(formatWide(L"%ls=%d", L"key", 5), L"key=5");
    EXPECT_EQ(formatWide(L"%5.2f", -1.0), L"-1.00");
    // The result has 5002 characters and must come back uncut.
    const std::wstring longText(5000, L'z');
    EXPECT_EQ(formatWide(L"<%ls>", longText.c_str()), L"<" + longText + L">");
}

} // namespace
} // namespace qn
