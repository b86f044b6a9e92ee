// Decoration and animal lists, their pick tables, and the banner labels.
#include <gtest/gtest.h>

#include "race/furniture/banner_label.h"
#include "race/furniture/furniture_kinds.h"
#include "render3d/math/random.h"

namespace qn::test {
namespace {

TEST(FurnitureKindsTest, DecorationValueWithParenthesesGivesOneScaledKind) {
    // Five tokens describe one decoration: picture, three sizes and a trailing number. The spaces
    // around tree.bmp and the parentheses must not survive the split.
    std::vector<std::wstring> tokens = contentsTokens(L"contents:( tree.bmp ;2;3;0.5;0)");
    ASSERT_EQ(tokens.size(), 5u);
    std::vector<DecorKind> kinds = parseDecorKinds(tokens);
    ASSERT_EQ(kinds.size(), 1u);
    EXPECT_EQ(kinds[0].image, L"tree.bmp");
    // The three sizes come out multiplied by 0.8: 2 gives 1.6, 3 gives 2.4 and 0.5 gives 0.4.
    EXPECT_FLOAT_EQ(kinds[0].width, 1.6f);
    EXPECT_FLOAT_EQ(kinds[0].height, 2.4f);
    EXPECT_FLOAT_EQ(kinds[0].bankOffset, 0.4f);
    EXPECT_EQ(kinds[0].weight, 1);
    // Names inside the list are trimmed at both ends as well.
    kinds = parseDecorKinds(contentsTokens(L"contents:(a.bmp;1;1;1;0; \tbush.bmp \t;1;1;1;0)"));
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(kinds[1].image, L"bush.bmp");
    // An animal takes four tokens instead of five, so eight tokens make two kinds here.
    const std::vector<AnimalKind> animals =
        parseAnimalKinds(contentsTokens(L"contents:(Fox;1;0;2;  Owl ;-1;0;3)"));
    ASSERT_EQ(animals.size(), 2u);
    EXPECT_EQ(animals[1].name, L"Owl");
}

TEST(FurnitureKindsTest, IncompleteKindsAndMissingContentsAreIgnored) {
    // A trailing group that is too short is dropped whole, without harming the complete one before
    // it: b.bmp has two of its five fields, and Owl below two of its four.
    EXPECT_EQ(parseDecorKinds(contentsTokens(L"contents:(a.bmp;1;1;1;0;b.bmp;1)")).size(), 1u);
    EXPECT_EQ(parseAnimalKinds(contentsTokens(L"contents:(Fox;1;0;2;Owl;-1)")).size(), 1u);
    EXPECT_TRUE(contentsTokens(L"").empty());
    EXPECT_TRUE(contentsTokens(L"other:(a;b)").empty());
    // Blank parentheses must give no token at all, not a single empty one.
    EXPECT_TRUE(contentsTokens(L"contents:( )").empty());
    // A piece without a sub-key belongs to the item before it, comma included.
    std::vector<std::wstring> glued = contentsTokens(L"contents:(a.bmp;1;1;1;0, b.bmp;1;1;1;0)");
    // Only semicolons split, so "0, b.bmp" stays one token and the count is 9 where a split at the
    // comma would give 10.
    EXPECT_EQ(glued.size(), 9u);
}

TEST(FurnitureKindsTest, AnimalNamesSizesOffsetsAndWeights) {
    std::wstring list = L"contents:(Red_deer_with_long_name;1.5;0.2;4";
    for (int i = 1; i < 9; ++i) {
        list += L";Kind" + std::to_wstring(i) + L";-1.5;0;1";
    }
    list += L")";
    std::vector<AnimalKind> kinds = parseAnimalKinds(contentsTokens(list));
    ASSERT_EQ(kinds.size(), 9u);
    EXPECT_EQ(kinds[0].name, L"Red_deer_with_long_name");
    // The display name turns underscores into spaces and is cut to 15 characters, while the full
    // name above stays as written.
    EXPECT_EQ(kinds[0].displayName, L"Red deer with l");
    EXPECT_FLOAT_EQ(kinds[0].size, 1.5f);
    // The offset read is 0.2, and 0.1 is added to it; the size is kept unscaled.
    EXPECT_FLOAT_EQ(kinds[0].bankOffset, 0.3f);
    EXPECT_EQ(kinds[0].aimValue, 4);
    EXPECT_FALSE(kinds[0].flying());
    // A negative size, here -1.5, marks a flying kind.
    EXPECT_TRUE(kinds[1].flying());
    // The weight follows the position in the list, not the fourth field: Kind1 to Kind8 have
    // identical fields yet differ. The values fit 1 + (i + 1) / 3 in whole numbers, so i = 4 gives
    // 2 and i = 5 gives 3.
    const int weights[9] = {1, 1, 2, 2, 2, 3, 3, 3, 4};
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(kinds[i].weight, weights[i]) << i;
    }
}

// The slots a table gives each kind, as [first, last] ranges.
std::vector<std::pair<int, int>> rangesOf(const PickTable& table) {
    std::vector<std::pair<int, int>> ranges;
    for (int slot = 0; slot < PICK_TABLE_SIZE; ++slot) {
        int kind = table[static_cast<size_t>(slot)];
        // Kinds are numbered from 0 without gaps, so a new kind's number must equal the count of
        // ranges so far.
        if (static_cast<int>(ranges.size()) <= kind) {
            EXPECT_EQ(static_cast<int>(ranges.size()), kind) << "kinds must come in order";
            ranges.push_back({slot, slot});
        }
        ranges.back().second = slot;
    }
    return ranges;
}

TEST(FurniturePickTableTest, ThreeDecorationAndThreeAnimalKinds) {
    // The second argument is the sum of the weights. Each share is 100 * weight / total rounded
    // down, plus one slot, and the last kind gets what is left: 34, 34 and 32 here, then 26, 26
    // and 48 for weights 1, 1, 2.
    std::vector<std::pair<int, int>> decor = rangesOf(buildPickTable({1, 1, 1}, 3));
    EXPECT_EQ(decor, (std::vector<std::pair<int, int>>{{0, 33}, {34, 67}, {68, 99}}));
    std::vector<std::pair<int, int>> animals = rangesOf(buildPickTable({1, 1, 2}, 4));
    EXPECT_EQ(animals, (std::vector<std::pair<int, int>>{{0, 25}, {26, 51}, {52, 99}}));
    std::vector<std::pair<int, int>> one = rangesOf(buildPickTable({1}, 1));
    EXPECT_EQ(one, (std::vector<std::pair<int, int>>{{0, 99}}));
}

TEST(FurniturePickTableTest, PicksFollowTheTableWithHalfLikelyEnds) {
    PickTable table{};
    for (int slot = 0; slot < PICK_TABLE_SIZE; ++slot) {
        // With each slot holding its own number, a pick reveals which slot was drawn.
        table[static_cast<size_t>(slot)] = slot;
    }
    seedRandom(3);
    std::vector<int> counts(PICK_TABLE_SIZE, 0);
    for (int i = 0; i < 99000; ++i) {
        ++counts[static_cast<size_t>(randomPick(table))];
    }
    // 99000 picks over the 99 steps between slots 0 and 99 give about 1000 per inner slot, and
    // half that at either end, as when a fraction is rounded to the nearest slot.
    EXPECT_NEAR(counts[50], 1000, 200);
    EXPECT_NEAR(counts[0], 500, 150);
    EXPECT_NEAR(counts[99], 500, 150);
}

TEST(FurnitureBannerTest, Labels) {
    EXPECT_EQ(bannerLabel(0, 4050.0f), L"START");
    EXPECT_EQ(bannerLabel(11, 4050.0f), L"FINISH");
    EXPECT_EQ(bannerLabel(1, 4050.0f), L"km 0.2"); // 0.16875
    // The distance is index * length / 24000 with one decimal: 5 * 24000 / 24000 and 10 * 12000 /
    // 24000 both give 5.0.
    EXPECT_EQ(bannerLabel(5, 24000.0f), L"km 5.0");
    EXPECT_EQ(bannerLabel(10, 12000.0f), L"km 5.0");
}

} // namespace
} // namespace qn::test
