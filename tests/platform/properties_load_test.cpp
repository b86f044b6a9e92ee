/*
 * Feeds raw file bytes to Properties and checks the resulting table. Physical lines are read and
 * joined with their continuations, joined lines become entries in file order, and references such
 * as {base} in a value are expanded when that value is read. Comments and empty lines stay in the
 * table under generated keys that the plain key list leaves out. Reading a value can change what
 * is stored, so the order of load, read and set calls in a test matters.
 */
#include "platform/properties/properties.h"

#include "properties_test_files.h"

namespace qn {
namespace {

using Keys = std::vector<std::wstring>;

class PropertiesLoadTest : public test::PropertiesFiles {
protected:
    // The load is checked with EXPECT because an ASSERT macro returns without a value and does not
    // compile in a function that returns one; after a failed load the test simply goes on.
    Properties loaded(const std::string& content) {
        write("t.properties", content);
        Properties table;
        EXPECT_TRUE(table.load(folder(), L"t.properties"));
        return table;
    }
};

// An absent value means that getProperty must find no entry, which differs from the empty value
// that n= gives.
struct LineCase {
    const char* content;
    const wchar_t* key;
    std::optional<std::wstring> value;
};

TEST_F(PropertiesLoadTest, LinesGiveTheseEntries) {
    // In the continuation case the backslash, the line feed and the blanks opening the next line
    // vanish, so three lines give 1,2,3.
    const LineCase cases[] = {
        {"key = a = b\n", L"key", L"a = b"},
        {"note = see a//b\n", L"note", L"see a"},
        {"a = 1 // one\n", L"a", L"1"},
        {"u = x//y//z\n", L"u", L"x//y"}, // the last double slash starts the comment
        {"s = a///b\n", L"s", L"a"},      // in a run of three the cut is at the first
        {"a=1,\\\n   2,\\\n3\n", L"a", L"1,2,3"},
        {"x=5\nx=7\n", L"x", L"7"},
        {"dir={nosuch}/a\n", L"dir", L"{nosuch}/a"},
        {"n=\n", L"n", L""},
        {"  k\t=\tv  \n", L"k", L"v"},
        {"=v\n", L"", L"v"},
        {"last=no line feed", L"last", L"no line feed"},
        {"noequals\n", L"noequals", std::nullopt},
        {"// k=v\n", L"// k", std::nullopt},
        {"cont=a\\", L"cont", L"a\\"}, // nothing follows the backslash: it stays
    };
    for (const LineCase& c : cases) {
        Properties table = loaded(c.content);
        EXPECT_EQ(table.getProperty(c.key), c.value) << "content: " << c.content;
    }
}

TEST_F(PropertiesLoadTest, CommentsAndEmptyLinesArePseudoEntries) {
    Properties table = loaded("   # note\n\n! bang\n   \na=1\n");
    // Comments and empty lines are numbered separately, each from 0, and a line of blanks counts
    // as empty.
    EXPECT_EQ(table.allKeys(), (Keys{L"_COMMENT_LINE_0", L"_EMPTY_LINE_0", L"_COMMENT_LINE_1",
                                     L"_EMPTY_LINE_1", L"a"}));
    EXPECT_EQ(table.getProperty(L"_COMMENT_LINE_0"), L"# note\n");
    EXPECT_EQ(table.getProperty(L"_EMPTY_LINE_1"), L"\n");
    EXPECT_EQ(table.size(), 1);
    EXPECT_EQ(table.keys(), Keys{L"a"});
    EXPECT_EQ(table.commentCount(), 2);
    EXPECT_EQ(table.emptyLineCount(), 2);
}

TEST_F(PropertiesLoadTest, RepeatedKeyKeepsItsFirstPlace) {
    Properties table = loaded("x=5\ny=1\nx=7\n");
    EXPECT_EQ(table.keys(), (Keys{L"x", L"y"}));
    EXPECT_EQ(table.getProperty(L"x"), L"7");
}

TEST_F(PropertiesLoadTest, ReferencesExpandAndAreStoredBack) {
    Properties table = loaded("base=res\ndir={base}/scenes\nboth={base}+{dir}\n");
    EXPECT_EQ(table.getProperty(L"dir"), L"res/scenes");
    // dir was read before this change and both was not. So {base} in both gives other, while {dir}
    // gives the res/scenes stored by the earlier read.
    table.setProperty(L"base", L"other");
    EXPECT_EQ(table.getProperty(L"dir"), L"res/scenes"); // the expanded text was kept
    EXPECT_EQ(table.getProperty(L"both"), L"other+res/scenes");
}

TEST_F(PropertiesLoadTest, AKeyCanBeBuiltFromAnEarlierProperty) {
    std::vector<std::wstring> newKeys;
    write("t.properties", "base=res\n{base}_dir=1\n{none}_x=2\n");
    Properties table;
    // References in keys are resolved during loading; newKeys receives the resolved names, and an
    // unknown reference stays in the key as text.
    ASSERT_TRUE(table.load(folder(), L"t.properties", &newKeys));
    EXPECT_EQ(table.getProperty(L"res_dir"), L"1");
    EXPECT_EQ(table.getProperty(L"{none}_x"), L"2");
    EXPECT_EQ(newKeys, (Keys{L"base", L"res_dir", L"{none}_x"}));
}

TEST_F(PropertiesLoadTest, CyclicReferencesEndAndStayAsWritten) {
    Properties table = loaded("a={b}\nb={a}\ns=x{s}\nc=y\nd={c}-{e}\ne={d}\n");
    EXPECT_EQ(table.getProperty(L"a"), L"{b}");
    EXPECT_EQ(table.getProperty(L"b"), L"{a}");
    EXPECT_EQ(table.getProperty(L"s"), L"x{s}");
    EXPECT_EQ(table.getProperty(L"d"), L"y-{e}"); // expanded up to the cyclic reference
    EXPECT_EQ(table.getProperty(L"a"), L"{b}");   // and nothing was rewritten
}

TEST_F(PropertiesLoadTest, DeepChainsEnd) {
    // r0 -> r1 -> ... -> r11 -> "end": deeper than the nesting limit.
    std::string content;
    for (int i = 0; i < 11; ++i) {
        content += "r" + std::to_string(i) + "={r" + std::to_string(i + 1) + "}\n";
    }
    content += "r11=end\n";
    Properties table = loaded(content);
    EXPECT_EQ(table.getProperty(L"r0"), L"end");

    // A cycle below the nesting limit ends too.
    content.clear();
    // q0 to q8 each lead to the next name and q9 leads back to q8, so the loop starts only eight
    // steps after q0.
    for (int i = 0; i < 9; ++i) {
        content += "q" + std::to_string(i) + "={q" + std::to_string(i + 1) + "}\n";
    }
    content += "q9={q8}\n";
    Properties cyclic = loaded(content);
    const std::optional<std::wstring> value = cyclic.getProperty(L"q0");
    ASSERT_TRUE(value);
    EXPECT_NE(value->find(L"{q"), std::wstring::npos);
}

TEST_F(PropertiesLoadTest, UnclosedReferenceStaysAsWritten) {
    Properties table = loaded("a=1\nb={a\nc={a}{\n");
    EXPECT_EQ(table.getProperty(L"b"), L"{a");
    EXPECT_EQ(table.getProperty(L"c"), L"1{");
}

TEST_F(PropertiesLoadTest, TypedGettersUseDefaults) {
    Properties table = loaded("n=\ni=12abc\nj=abc\nf=2.5x\n"
                              "soundEffect=GUIType:checkboxGroup, selected:0\n");
    // The default stands in for an absent entry, a missing item or an empty value. Other text is
    // parsed from its start: 12abc gives 12, and abc gives 0 rather than -1.
    EXPECT_EQ(table.getInt(L"n", L"", 42), 42);
    EXPECT_EQ(table.getInt(L"absent", L"", -1), -1);
    EXPECT_EQ(table.getInt(L"i", L"", -1), 12);
    EXPECT_EQ(table.getInt(L"j", L"", -1), 0);
    EXPECT_FLOAT_EQ(table.getFloat(L"f", L"", 0.0f), 2.5f);
    EXPECT_FLOAT_EQ(table.getFloat(L"n", L"", 9.5f), 9.5f);
    EXPECT_EQ(table.getInt(L"soundEffect", L"selected", -1), 0);
    EXPECT_EQ(table.getInt(L"soundEffect", L"missing", -1), -1);
    EXPECT_EQ(table.getValue(L"soundEffect", L"GUIType"), L"checkboxGroup");
    EXPECT_EQ(table.getValue(L"soundEffect"), L"GUIType:checkboxGroup, selected:0");
    EXPECT_FALSE(table.getValue(L"absent", L"x"));
}

TEST_F(PropertiesLoadTest, OverlongPhysicalLineIsReadInPieces) {
    // 2047 characters come in one read; the tail is never an entry of its own.
    Properties table = loaded("a=" + std::string(2045, 'x') + "b=2\nc=" + std::string(3000, 'y') +
                              "\n# " + std::string(2100, '#') + "d=4\ne=5\n");
    // The two characters of a= and 2045 x fill one read of 2047, so b=2 is the tail and is
    // dropped. c likewise keeps 2047 - 2 = 2045 of its 3000 characters.
    EXPECT_EQ(table.getProperty(L"a"), std::wstring(2045, L'x'));
    EXPECT_EQ(table.getProperty(L"b"), std::nullopt);
    const std::optional<std::wstring> c = table.getProperty(L"c");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->size(), 2045u);
    EXPECT_EQ(table.getProperty(L"d"), std::nullopt); // the tail of a comment neither
    EXPECT_EQ(table.getProperty(L"e"), L"5");
    EXPECT_EQ(table.keys(), (Keys{L"a", L"c", L"e"}));
    EXPECT_TRUE(table.lostText());
    table.clear();
    EXPECT_FALSE(table.lostText());
}

TEST_F(PropertiesLoadTest, LinesWithinTheLimitsLoseNothing) {
    // Both lines are exactly 2047 characters long: 2 + 2044 + the line feed, and 5 + 2042 with the
    // file ending there.
    Properties table = loaded("a=" + std::string(2044, 'x') + "\nlast=" + std::string(2042, 'z'));
    EXPECT_EQ(table.getProperty(L"a"), std::wstring(2044, L'x'));
    EXPECT_EQ(table.getProperty(L"last"), std::wstring(2042, L'z'));
    EXPECT_FALSE(table.lostText());
}

TEST_F(PropertiesLoadTest, ContinuationStopsAtTheJoinedLimit) {
    // a= and 2000 x make 2002 characters, so 44 of the 100 y fit within 2046 and 56 are lost.
    Properties table =
        loaded("a=" + std::string(2000, 'x') + "\\\n" + std::string(100, 'y') + "\nz=1\n");
    const std::optional<std::wstring> a = table.getProperty(L"a");
    ASSERT_TRUE(a);
    EXPECT_EQ(*a, std::wstring(2000, L'x') + std::wstring(44, L'y')); // 2046 with "a="
    EXPECT_EQ(table.getProperty(L"z"), L"1");
    EXPECT_EQ(table.size(), 2);
    EXPECT_TRUE(table.lostText());
    // The rest of a continuation line is no entry either.
    Properties tail =
        loaded("a=" + std::string(2000, 'x') + "\\\n" + std::string(50, 'y') + "t=1\\\nu=2\n");
    // Here 44 y fit; the other 6, t=1 and the backslash are dropped. That backslash must not join
    // the next line, or u=2 would be lost as well.
    EXPECT_EQ(tail.getProperty(L"t"), std::nullopt);
    EXPECT_EQ(tail.getProperty(L"u"), L"2");
    EXPECT_TRUE(tail.lostText());
}

TEST_F(PropertiesLoadTest, CarriageReturnsNeverReachTheParser) {
    // In the last entry the carriage return stands between backslash and line feed, so it has to
    // go before the continuation check, or c would end after its first line.
    Properties table = loaded("a=1\r\n# c\r\n\r\nb = 2 \r\nc=1,\\\r\n 2\r\n");
    EXPECT_EQ(table.getProperty(L"a"), L"1");
    EXPECT_EQ(table.getProperty(L"b"), L"2");
    EXPECT_EQ(table.getProperty(L"c"), L"1,2");
    EXPECT_EQ(table.getProperty(L"_COMMENT_LINE_0"), L"# c\n");
    EXPECT_EQ(table.emptyLineCount(), 1);
}

TEST_F(PropertiesLoadTest, InvalidUtf8IsReplacedNotFatal) {
    // The stray bytes FF and FE give one U+FFFD each, while the cut-off sequence E2 82 at the end
    // gives a single one.
    Properties table = loaded("k=\xFF\xFEok\nn\xC3\xA4me=\xC3\xA4\n\xEF\xBB\xBFx=1\ne=\xE2\x82");
    EXPECT_EQ(table.getProperty(L"k"), L"\uFFFD\uFFFDok");
    EXPECT_EQ(table.getProperty(L"n\u00e4me"), L"\u00e4");
    EXPECT_EQ(table.getProperty(L"e"), L"\uFFFD");
    EXPECT_EQ(table.size(), 4);
}

TEST_F(PropertiesLoadTest, ByteOrderMarkIsSkipped) {
    // The literal is split because the f of first is a hex digit and would be read as part of the
    // escape before it.
    Properties table = loaded("\xEF\xBB\xBF"
                              "first=1\n");
    EXPECT_EQ(table.keys(), Keys{L"first"});
}

TEST_F(PropertiesLoadTest, EmptyAndCommentOnlyFiles) {
    Properties empty = loaded("");
    EXPECT_EQ(empty.size(), 0);
    EXPECT_TRUE(empty.allKeys().empty());

    Properties comments = loaded("# one\n\n! two\n");
    EXPECT_EQ(comments.size(), 0);
    EXPECT_TRUE(comments.keys().empty());
}

TEST_F(PropertiesLoadTest, MissingFileLeavesTheTableUnchanged) {
    Properties table = loaded("a=1\n# c\n");
    const std::wstring boundBefore = table.path();
    EXPECT_FALSE(table.load(folder(), L"missing.properties"));
    EXPECT_EQ(table.allKeys(), (Keys{L"a", L"_COMMENT_LINE_0"}));
    EXPECT_EQ(table.getProperty(L"a"), L"1");
    EXPECT_NE(table.path(), boundBefore); // the path is bound to the new name all the same
}

TEST_F(PropertiesLoadTest, SecondLoadAddsAndContinuesNumbering) {
    write("one.properties", "# first\na=1\nb=2\n");
    write("two.properties", "# second\nb=3\nc=4\n");
    Properties table;
    ASSERT_TRUE(table.load(folder(), L"one.properties"));
    // Numbering goes on across loads, since a second _COMMENT_LINE_0 would replace the first
    // comment. The folder may end in a backslash or not.
    ASSERT_TRUE(table.load(folder() + L"\\", L"two.properties"));
    EXPECT_EQ(table.allKeys(), (Keys{L"_COMMENT_LINE_0", L"a", L"b", L"_COMMENT_LINE_1", L"c"}));
    EXPECT_EQ(table.getProperty(L"b"), L"3");
    EXPECT_EQ(table.size(), 3);
}

TEST_F(PropertiesLoadTest, PathIsJoinedAndNormalised) {
    std::filesystem::create_directories(std::filesystem::path(folder()) / "GUI");
    write("x.properties", "k=v\n");
    Properties table;
    ASSERT_TRUE(table.load(folder() + L"\\GUI\\..\\", L"x.properties"));
    EXPECT_EQ(table.path(), folder() + L"\\x.properties");
    EXPECT_EQ(table.getProperty(L"k"), L"v");
}

TEST_F(PropertiesLoadTest, OverlongPathIsRefused) {
    Properties table;
    EXPECT_FALSE(table.load(folder(), std::wstring(300, L'n')));
    // The path is left empty instead of holding a shortened name, so save has no target and fails.
    EXPECT_EQ(table.path(), L"");
    EXPECT_FALSE(table.save());
}

} // namespace
} // namespace qn
