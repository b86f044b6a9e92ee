/*
 * Checks a hash map that keeps its keys in insertion order, using string, pointer and integer
 * keys. The tests drive it through put, find, get, remove and clear, then compare the key order,
 * the size and the exact bucket counts. The bucket figures belong to the growth policy, so a
 * change to load factor or growth step has to change them too.
 */
#include "platform/core/hash_map.h"

#include <gtest/gtest.h>

namespace qn {
namespace {

using Keys = std::vector<std::wstring>;

TEST(HashMapTest, NoneValueStoresNothing) {
    HashMap<std::wstring, int*> map;
    // A false result means that no earlier value was replaced, which a first insertion gives as
    // well. Only the checks of contains and size below show that the null value was refused.
    EXPECT_FALSE(map.put(L"k", nullptr));
    EXPECT_FALSE(map.contains(L"k"));
    EXPECT_EQ(map.size(), 0);
    EXPECT_TRUE(map.keys().empty());

    int value = 1;
    HashMap<int*, int*> byPointer;
    EXPECT_FALSE(byPointer.put(nullptr, &value)); // a none key neither
    EXPECT_EQ(byPointer.size(), 0);
}

TEST(HashMapTest, ReplacingKeepsTheKeyPlace) {
    HashMap<std::wstring, std::wstring> map;
    EXPECT_FALSE(map.put(L"b", L"1"));
    EXPECT_FALSE(map.put(L"a", L"2"));
    EXPECT_FALSE(map.put(L"c", L"3"));
    EXPECT_EQ(map.put(L"b", L"4"), L"1");
    EXPECT_EQ(map.keys(), (Keys{L"b", L"a", L"c"}));
    EXPECT_EQ(*map.find(L"b"), L"4");
    EXPECT_EQ(map.size(), 3);

    EXPECT_EQ(map.remove(L"b"), L"4");
    EXPECT_FALSE(map.remove(L"b"));
    map.put(L"b", L"5"); // a new insertion goes to the end
    EXPECT_EQ(map.keys(), (Keys{L"a", L"c", L"b"}));
}

TEST(HashMapTest, RehashesAtTheFortyNinthKeyAndShrinksWhenSparse) {
    HashMap<std::wstring, int> map;
    EXPECT_EQ(map.bucketCount(), 65);
    EXPECT_EQ(map.threshold(), 48);
    Keys inserted;
    for (int i = 0; i < 48; ++i) {
        inserted.push_back(L"key" + std::to_wstring(i));
        map.put(inserted.back(), i);
    }
    EXPECT_EQ(map.bucketCount(), 65);
    // The threshold is three quarters of the buckets, rounded down: 65 gives 48 and 131 gives 98.
    // The 49th key passes 48, so the table goes to 65 * 2 + 1 = 131 buckets.
    inserted.push_back(L"key48");
    map.put(inserted.back(), 48);
    EXPECT_EQ(map.bucketCount(), 131);
    EXPECT_EQ(map.threshold(), 98);
    EXPECT_EQ(map.keys(), inserted); // the order survives the rehash
    for (int i = 0; i < 49; ++i) {
        ASSERT_TRUE(map.find(inserted[static_cast<std::size_t>(i)]));
        EXPECT_EQ(*map.find(inserted[static_cast<std::size_t>(i)]), i);
    }

    map.remove(L"key0"); // 48 left: not below 48
    EXPECT_EQ(map.bucketCount(), 131);
    map.remove(L"key1"); // 47 left: back to 65 buckets
    EXPECT_EQ(map.bucketCount(), 65);
    EXPECT_EQ(map.size(), 47);
    EXPECT_EQ(*map.find(L"key30"), 30);

    map.clear();
    EXPECT_EQ(map.size(), 0);
    EXPECT_EQ(map.bucketCount(), 65);
    EXPECT_TRUE(map.keys().empty());
}

TEST(HashMapTest, PointerKeysCompareByIdentity) {
    // Both ints hold 7, so a map that compared the pointed-to values would merge the two entries
    // into one.
    int a = 7, b = 7;
    HashMap<int*, const wchar_t*> map;
    map.put(&a, L"first");
    map.put(&b, L"second");
    EXPECT_EQ(map.size(), 2);
    EXPECT_STREQ(map.get(&a), L"first");
    EXPECT_STREQ(map.get(&b), L"second");
    const std::optional<const wchar_t*> removed = map.remove(&a);
    ASSERT_TRUE(removed);
    EXPECT_STREQ(*removed, L"first");
    EXPECT_EQ(map.get(&a), nullptr);
    EXPECT_EQ(map.keys(), (std::vector<int*>{&b}));
}

TEST(HashMapTest, StringKeysCompareByContentAndCase) {
    HashMap<std::wstring, int> map;
    map.put(L"Kayak", 1);
    map.put(L"kayak", 2);
    EXPECT_EQ(map.size(), 2);
    EXPECT_EQ(*map.find(std::wstring(L"Kay") + L"ak"), 1);
    map.put(L"", 3); // an empty key is a key like any other
    EXPECT_EQ(*map.find(L""), 3);
}

TEST(HashMapTest, IntegerKeysUseThemselvesAsHash) {
    HashMap<int, int> map;
    for (int i = -100; i < 100; ++i) {
        map.put(i, i * 2);
    }
    // INT32_MIN has no positive counterpart in 32 bits, so negating it cannot give a usable bucket
    // index. It is the 201st key after the 200 of the loop.
    map.put(INT32_MIN, 5); // |hash| of the most negative value
    EXPECT_EQ(map.size(), 201);
    EXPECT_EQ(*map.find(-100), -200);
    EXPECT_EQ(*map.find(INT32_MIN), 5);
    EXPECT_EQ(map.keys().front(), -100);
}

} // namespace
} // namespace qn
