/*
 * Checks how the text of one property is split into name:value items, how those items are read as
 * bool, int, float or colour, and how setItem puts a changed item back into the text. The
 * splitting rules are a table of inputs run through one loop that compares the values and the
 * order of the names. The later tests fill a Properties table in memory and look at the stored
 * text after a change, because a rewrite also alters its spacing.
 */
#include "platform/properties/properties.h"

#include <gtest/gtest.h>

namespace qn {
namespace {

using Keys = std::vector<std::wstring>;

struct ItemCase {
    const wchar_t* value;
    // Expected items in order of first appearance, with a repeated name listed once: k:1, k:2, j:3
    // gives k with 2, then j.
    std::vector<std::pair<std::wstring, std::wstring>> items;
};

TEST(ItemMapTest, ValuesGiveTheseItems) {
    const ItemCase cases[] = {
        {L"GUIType:checkboxGroup, selected:0",
         {{L"GUIType", L"checkboxGroup"}, {L"selected", L"0"}}},
        {L"a:1,b", {{L"a", L"1,b"}}},
        {L"a,b", {}},
        {L"x:1, y:2,", {{L"x", L"1"}, {L"y", L"2"}}},
        {L"color:255,0,0, x:1", {{L"color", L"255,0,0"}, {L"x", L"1"}}},
        {L"y,x:1,z:2", {{L"x", L"1"}, {L"z", L"2"}}}, // a first segment without ':' is dropped
        {L"y,x:1", {{L"y,x", L"1"}}},                 // the whole text is one item
        {L" k : v ", {{L"k", L"v"}}},
        {L"k:1, k:2, j:3", {{L"k", L"2"}, {L"j", L"3"}}},
        {L"url:a:b", {{L"url", L"a:b"}}},
        {L"", {}},
    };
    for (const ItemCase& c : cases) {
        const ItemMap map(c.value);
        Keys expectedKeys;
        for (const auto& [key, value] : c.items) {
            expectedKeys.push_back(key);
            EXPECT_EQ(map.get(key), value) << "value: " << c.value;
        }
        // Comparing the whole list also finds surplus items; for a,b it is the only check that
        // runs.
        EXPECT_EQ(map.subKeys(), expectedKeys) << "value: " << c.value;
    }
}

TEST(ItemMapTest, TypedGettersAndDefaults) {
    const ItemMap map(L"on:1, off:0, n:12abc, f:-2.5, empty:, textColor:(255;128;0), "
                      L"short:( 1 ; 2 )");
    EXPECT_TRUE(map.getBool(L"on", false));
    EXPECT_FALSE(map.getBool(L"off", true));
    EXPECT_TRUE(map.getBool(L"absent", true));
    EXPECT_EQ(map.getInt(L"n", -1), 12);
    EXPECT_EQ(map.getInt(L"empty", -1), -1);
    EXPECT_FLOAT_EQ(map.getFloat(L"f", 0.0f), -2.5f);
    EXPECT_FLOAT_EQ(map.getFloat(L"absent", 7.0f), 7.0f);
    EXPECT_EQ(map.getColor(L"textColor", -1), 0xFF8000);
    EXPECT_EQ(map.getColor(L"short", -1), 0x010200); // a missing blue counts as 0
    // An empty item gives the default here, while parseColor itself gives 0 for empty text.
    EXPECT_EQ(map.getColor(L"empty", -1), -1);
}

TEST(ParseColorTest, ReadsRedGreenBlue) {
    EXPECT_EQ(parseColor(L"(0;0;0)"), 0);
    EXPECT_EQ(parseColor(L" ( 255 ; 255 ; 255 ) "), 0xFFFFFF);
    EXPECT_EQ(parseColor(L"18;52;86"), 0x123456);
    EXPECT_EQ(parseColor(L""), 0);
}

TEST(SetItemTest, RewritesOrAppendsTheItem) {
    Properties table;
    table.setProperty(L"grp", L"GUIType:checkboxGroup, selected:0");
    table.setItem(L"grp", L"selected", L"3");
    // A rewritten value has a blank before each item, the first included, so it starts with one.
    EXPECT_EQ(table.getProperty(L"grp"), L" GUIType:checkboxGroup, selected:3");

    table.setProperty(L"one", L"GUIType:checkboxGroup");
    table.setItem(L"one", L"selected", L"3");
    EXPECT_EQ(table.getProperty(L"one"), L" GUIType:checkboxGroup, selected:3");

    table.setProperty(L"none", L"no items here");
    table.setItem(L"none", L"selected", L"1");
    // Text without a colon holds no items, so nothing of it survives the rewrite.
    EXPECT_EQ(table.getProperty(L"none"), L" selected:1");

    table.setItem(L"absent", L"selected", L"3");
    EXPECT_FALSE(table.getProperty(L"absent"));
    EXPECT_EQ(table.keys(), (Keys{L"grp", L"one", L"none"}));
}

TEST(SetItemTest, KeepsSubValuesWithCommas) {
    Properties table;
    table.setProperty(L"t", L"color:255,0,0, x:1");
    table.setItem(L"t", L"x", L"2");
    // The two pieces 0 have no colon and belong to color, so they are joined to it again without
    // blanks.
    EXPECT_EQ(table.getProperty(L"t"), L" color:255,0,0, x:2");
    EXPECT_EQ(table.getValue(L"t", L"color"), L"255,0,0");
}

TEST(PropertiesTest, SetPropertyReplacesInPlaceAndClearResets) {
    Properties table;
    table.setProperty(L"a", L"1");
    table.setProperty(L"b", L"2");
    table.setProperty(L"a", L"3");
    EXPECT_EQ(table.keys(), (Keys{L"a", L"b"}));
    EXPECT_EQ(table.getProperty(L"a"), L"3");
    EXPECT_EQ(table.size(), 2);
    table.clear();
    EXPECT_EQ(table.size(), 0);
    EXPECT_TRUE(table.allKeys().empty());
    EXPECT_EQ(table.path(), L"");
    EXPECT_FALSE(table.save());
}

TEST(PropertiesTest, OtherSeparators) {
    Properties table(L':', L';', L'=');
    // Here ; parts the items and = parts a name from its value; the first separator plays no role
    // in this test.
    table.setProperty(L"k", L"a=1;b=2");
    EXPECT_EQ(table.getValue(L"k", L"b"), L"2");
    EXPECT_EQ(table.getInt(L"k", L"a", 0), 1);
}

} // namespace
} // namespace qn
