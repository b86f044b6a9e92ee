// platform/core/hash_map.h - public: any layer
#pragma once

#include "platform/core/wide_string.h"

#include <cstdint>
#include <forward_list>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace qn {

// How a key type is hashed and whether a value counts as "none". String keys are hashed and
// compared by content; pointer and integer keys by identity, used as their own hash.
template <typename Key> struct HashKeyTraits {
    static_assert(std::is_pointer_v<Key> || std::is_integral_v<Key>,
                  "HashMap keys are wide strings, pointers or integers");
    static std::uint32_t hash(Key key) {
        if constexpr (std::is_pointer_v<Key>) {
            return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(key));
        } else {
            return static_cast<std::uint32_t>(key);
        }
    }
    static bool isNone(Key key) {
        if constexpr (std::is_pointer_v<Key>) {
            return key == nullptr;
        } else {
            return false;
        }
    }
};

template <> struct HashKeyTraits<std::wstring> {
    static std::uint32_t hash(const std::wstring& key) { return stringHash(key); }
    static bool isNone(const std::wstring&) { return false; }
};

// A chained hash table that also remembers the order in which each key was first inserted.
// A put of a none (null pointer) value stores nothing; replacing a value keeps its key's place.
// Pointer values are borrowed: the table never frees what they point to.
template <typename Key, typename Value> class HashMap {
public:
    static constexpr int INITIAL_BUCKETS = 65;
    static constexpr float LOAD_FACTOR = 0.75f;

    HashMap() { reset(); }

    // Stores the value; returns the previous value of the key, or none for a new key.
    std::optional<Value> put(const Key& key, Value value) {
        if (Traits::isNone(key) || isNoneValue(value)) {
            return std::nullopt;
        }
        const std::uint32_t hash = Traits::hash(key);
        if (Entry* entry = findEntry(key, hash)) {
            Value previous = std::move(entry->value);
            entry->value = std::move(value);
            return previous;
        }
        if (count_ >= threshold_) {
            rehash(bucketCount() * 2 + 1);
        }
        buckets_[bucketOf(hash, bucketCount())].push_front(Entry{hash, key, std::move(value)});
        ++count_;
        order_.push_back(key);
        return std::nullopt;
    }

    // The stored value, or nullptr when the key is absent. Valid until the key is removed.
    Value* find(const Key& key) {
        Entry* entry = findEntry(key, Traits::hash(key));
        return entry ? &entry->value : nullptr;
    }
    const Value* find(const Key& key) const { return const_cast<HashMap*>(this)->find(key); }
    bool contains(const Key& key) const { return find(key) != nullptr; }

    // For tables of pointers: the value, or nullptr when absent.
    Value get(const Key& key) const requires std::is_pointer_v<Value> {
        const Value* value = find(key);
        return value ? *value : nullptr;
    }

    std::optional<Value> remove(const Key& key) {
        const std::uint32_t hash = Traits::hash(key);
        auto& chain = buckets_[bucketOf(hash, bucketCount())];
        auto before = chain.before_begin();
        for (auto it = chain.begin(); it != chain.end(); before = it, ++it) {
            if (it->hash == hash && it->key == key) {
                Value removed = std::move(it->value);
                chain.erase_after(before);
                --count_;
                shrinkIfSparse();
                removeFromOrder(key);
                return removed;
            }
        }
        return std::nullopt;
    }

    // Every key in the order of its first insertion.
    const std::vector<Key>& keys() const { return order_; }

    void clear() {
        if (count_ != 0) {
            reset();
        }
    }

    int size() const { return count_; }
    bool empty() const { return count_ == 0; }
    int bucketCount() const { return static_cast<int>(buckets_.size()); }
    int threshold() const { return threshold_; }

private:
    using Traits = HashKeyTraits<Key>;
    struct Entry {
        std::uint32_t hash;
        Key key;
        Value value;
    };

    static bool isNoneValue(const Value& value) {
        if constexpr (std::is_pointer_v<Value>) {
            return value == nullptr;
        } else {
            return false;
        }
    }

    // |hash| mod bucket count, the hash read as a signed 32-bit value.
    static std::size_t bucketOf(std::uint32_t hash, int buckets) {
        std::int64_t signedHash = static_cast<std::int32_t>(hash);
        if (signedHash < 0) {
            signedHash = -signedHash;
        }
        return static_cast<std::size_t>(signedHash % buckets);
    }

    Entry* findEntry(const Key& key, std::uint32_t hash) {
        for (Entry& entry : buckets_[bucketOf(hash, bucketCount())]) {
            if (entry.hash == hash && entry.key == key) {
                return &entry;
            }
        }
        return nullptr;
    }

    // Old buckets from the last to the first, each chain from its head, each entry moved to
    // the head of its new chain.
    void rehash(int newBucketCount) {
        std::vector<std::forward_list<Entry>> fresh(static_cast<std::size_t>(newBucketCount));
        for (auto bucket = buckets_.rbegin(); bucket != buckets_.rend(); ++bucket) {
            while (!bucket->empty()) {
                auto& target = fresh[bucketOf(bucket->front().hash, newBucketCount)];
                target.splice_after(target.before_begin(), *bucket, bucket->before_begin());
            }
        }
        buckets_ = std::move(fresh);
        threshold_ = static_cast<int>(LOAD_FACTOR * static_cast<float>(newBucketCount));
    }

    void shrinkIfSparse() {
        const int half = (bucketCount() - 1) / 2;
        const int smallest = static_cast<int>(LOAD_FACTOR * 32.0f);
        if (count_ > smallest &&
            count_ < static_cast<int>(static_cast<float>(half) * LOAD_FACTOR)) {
            rehash(half);
        }
    }

    void removeFromOrder(const Key& key) {
        for (auto it = order_.begin(); it != order_.end(); ++it) {
            if (*it == key) {
                order_.erase(it);
                return;
            }
        }
    }

    void reset() {
        buckets_.assign(INITIAL_BUCKETS, {});
        threshold_ = static_cast<int>(LOAD_FACTOR * static_cast<float>(INITIAL_BUCKETS));
        count_ = 0;
        order_.clear();
    }

    std::vector<std::forward_list<Entry>> buckets_;
    std::vector<Key> order_;
    int count_ = 0;
    int threshold_ = 0;
};

} // namespace qn
