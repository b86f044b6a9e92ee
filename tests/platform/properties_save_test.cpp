/*
 * Checks what Properties::save writes, by loading or binding a table, changing it, saving it and
 * comparing the bytes on disk. A save goes to the path remembered from load or bind and writes the
 * entries, comments and empty lines in table order, not the original text. It has to fail, leaving
 * the disk as it was, when there is no usable path or when loading lost text.
 */
#include "platform/properties/properties.h"

#include "properties_test_files.h"

namespace qn {
namespace {

class PropertiesSaveTest : public test::PropertiesFiles {};

TEST_F(PropertiesSaveTest, RewriteKeepsLayoutAndDropsWhatIsNotKept) {
    // Saving normalises: blanks around the equals sign and the trailing comment go, continuation
    // lines are joined, and {base} is written as res though dir was never read here. Lines without
    // an equals sign disappear.
    write("t.properties", "# head\n\n  key = value // c\nnoequals\n// gone\n"
                          "cont=1,\\\n  2\n   ! bang\nbase=res\ndir={base}/x\n# tail");
    Properties table;
    ASSERT_TRUE(table.load(folder(), L"t.properties"));
    ASSERT_TRUE(table.save());
    EXPECT_EQ(read("t.properties"), "# head\n\nkey=value\ncont=1,2\n! bang\nbase=res\n"
                                    "dir=res/x\n# tail\n");
}

TEST_F(PropertiesSaveTest, ChangesAndNewKeysAreWrittenBack) {
    write("gsetting.properties", "# settings\nsoundEffect=GUIType:checkboxGroup, selected:0\n");
    Properties table;
    ASSERT_TRUE(table.load(folder(), L"gsetting.properties"));
    // Changing one item rebuilds the whole list, which is why the saved value starts with a blank;
    // loading strips it again.
    table.setItem(L"soundEffect", L"selected", L"1");
    table.setProperty(L"name", L"P\u00e4ddler");
    ASSERT_TRUE(table.save());
    // The literal is split because the d after \xA4 is a hex digit and would extend the escape.
    EXPECT_EQ(read("gsetting.properties"),
              "# settings\nsoundEffect= GUIType:checkboxGroup, selected:1\nname=P\xC3\xA4"
              "ddler\n");

    Properties again;
    ASSERT_TRUE(again.load(folder(), L"gsetting.properties"));
    EXPECT_EQ(again.getInt(L"soundEffect", L"selected", -1), 1);
    EXPECT_EQ(again.getProperty(L"name"), L"P\u00e4ddler");
}

TEST_F(PropertiesSaveTest, CommentOnlyFileComesBackUnchangedButForLeadingBlanks) {
    write("c.properties", "# one\n   # two\n\n! three\n");
    Properties table;
    ASSERT_TRUE(table.load(folder(), L"c.properties"));
    EXPECT_EQ(table.size(), 0);
    ASSERT_TRUE(table.save());
    EXPECT_EQ(read("c.properties"), "# one\n# two\n\n! three\n");
}

TEST_F(PropertiesSaveTest, CrlfFileIsWrittenWithLineFeeds) {
    write("w.properties", "a=1\r\n# c\r\n");
    Properties table;
    ASSERT_TRUE(table.load(folder(), L"w.properties"));
    ASSERT_TRUE(table.save());
    EXPECT_EQ(read("w.properties"), "a=1\n# c\n");
}

TEST_F(PropertiesSaveTest, LongValuesAreWrittenWhole) {
    Properties table;
    write("l.properties", "");
    ASSERT_TRUE(table.load(folder(), L"l.properties"));
    table.setProperty(L"long", std::wstring(1500, L'v'));
    ASSERT_TRUE(table.save());
    EXPECT_EQ(read("l.properties"), "long=" + std::string(1500, 'v') + "\n");
}

TEST_F(PropertiesSaveTest, AFileWithALineTooLongToKeepIsNeverRewritten) {
    // The first line is longer than one read of 2047 characters, so its tail is lost on loading.
    // Saving would cut the file for good, hence the refusal even though only b changed.
    const std::string content = "sprite=type:Sprite, text:" + std::string(2100, 't') + "\nb=1\n";
    write("s.properties", content);
    Properties table;
    ASSERT_TRUE(table.load(folder(), L"s.properties"));
    table.setProperty(L"b", L"2");
    EXPECT_FALSE(table.save());
    EXPECT_EQ(read("s.properties"), content);
}

TEST_F(PropertiesSaveTest, BoundTableIsWrittenFromScratch) {
    Properties table;
    ASSERT_TRUE(table.bind(folder(), L"new.properties"));
    EXPECT_FALSE(exists("new.properties")); // binding reads and writes nothing
    table.setProperty(L"a", L"1");
    ASSERT_TRUE(table.save());
    EXPECT_EQ(read("new.properties"), "a=1\n");

    EXPECT_FALSE(table.bind(folder(), std::wstring(300, L'n')));
    EXPECT_EQ(table.path(), L"");
    EXPECT_EQ(table.getProperty(L"a"), L"1"); // the entries stay
}

TEST_F(PropertiesSaveTest, FailsWithoutBoundPathOrWritableFile) {
    Properties unbound;
    unbound.setProperty(L"a", L"1");
    EXPECT_FALSE(unbound.save());

    Properties cleared;
    write("x.properties", "a=1\n");
    ASSERT_TRUE(cleared.load(folder(), L"x.properties"));
    cleared.clear();
    // After clear a save must fail, or it would overwrite the file with an empty table.
    EXPECT_FALSE(cleared.save());
    EXPECT_EQ(read("x.properties"), "a=1\n"); // nothing written

    Properties missingFolder;
    EXPECT_FALSE(missingFolder.load(folder() + L"\\nosuch", L"y.properties"));
    missingFolder.setProperty(L"a", L"1");
    EXPECT_FALSE(missingFolder.save());
    EXPECT_FALSE(exists("nosuch"));
}

} // namespace
} // namespace qn
