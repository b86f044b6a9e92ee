/*
 * Checks a growable list of pointers that compares by address and does not own its items, since
 * the tests store addresses of local variables. Capacity is checked as closely as content, because
 * growth, shrinking and clearing follow fixed formulas.
 */
#include "platform/core/ptr_vector.h"

#include <gtest/gtest.h>

namespace qn {
namespace {

std::vector<int> capacitiesWhileAdding(int initialCapacity, int adds) {
    // One shared item is enough, as the list accepts the same address repeatedly.
    static int item = 0;
    PtrVector<int> list(initialCapacity);
    std::vector<int> seen{list.capacity()};
    for (int i = 0; i < adds; ++i) {
        list.add(&item);
        if (list.capacity() != seen.back()) {
            seen.push_back(list.capacity());
        }
    }
    return seen;
}

TEST(PtrVectorTest, GrowsByCapacityPlusOneTimesTwo) {
    // From 0 the steps are (0 + 1) * 2 = 2, (2 + 1) * 2 = 6, then 14, 30 and 62. From 32 they are
    // 66 and 134.
    EXPECT_EQ(capacitiesWhileAdding(0, 40), (std::vector<int>{0, 2, 6, 14, 30, 62}));
    EXPECT_EQ(capacitiesWhileAdding(32, 70), (std::vector<int>{32, 66, 134}));
}

TEST(PtrVectorTest, KeepsOrderAndFindsByIdentity) {
    int a = 1, b = 2, c = 3, twin = 1;
    PtrVector<int> list;
    list.add(&a);
    list.add(&b);
    list.add(&c);
    list.add(&b);
    EXPECT_EQ(list.size(), 4);
    EXPECT_EQ(list.indexOf(&b), 1);
    EXPECT_EQ(list.indexOf(&twin), -1); // equal value, other object
    EXPECT_TRUE(list.contains(&c));
    // Removes the first match only, so the second &b moves up to index 2.
    list.remove(&b);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.at(0), &a);
    EXPECT_EQ(list.at(1), &c);
    EXPECT_EQ(list[2], &b);
    list.remove(&twin); // absent: nothing happens
    list.removeAt(-1);
    list.removeAt(3);
    EXPECT_EQ(list.size(), 3);
}

TEST(PtrVectorTest, ShrinksWhenSparseAndClearsToInitialCapacity) {
    int item = 0;
    PtrVector<int> list(0);
    for (int i = 0; i < 7; ++i) {
        list.add(&item);
    }
    ASSERT_EQ(list.capacity(), 14);
    list.removeAt(0); // count 7 > 14 / 2 - 1: no shrink
    EXPECT_EQ(list.capacity(), 14);
    list.removeAt(0); // count 6 <= 6: storage shrinks to 6, then one goes
    EXPECT_EQ(list.capacity(), 6);
    EXPECT_EQ(list.size(), 5);

    PtrVector<int> big(2);
    for (int i = 0; i < 10; ++i) {
        big.add(&item);
    }
    EXPECT_GT(big.capacity(), 2);
    big.clear();
    EXPECT_EQ(big.size(), 0);
    EXPECT_EQ(big.capacity(), 2);
}

} // namespace
} // namespace qn
