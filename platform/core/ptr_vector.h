// platform/core/ptr_vector.h - public: any layer
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace qn {

// An ordered list of borrowed pointers (the list never owns what they point to). Capacity
// follows fixed rules so lists never stay far above their size: on a full add it becomes
// (capacity + 1) * 2; a removal from a list at most half full (less one) first shrinks the
// storage to the current count; clear returns to the initial capacity.
template <typename T> class PtrVector {
public:
    static constexpr int GROW_ADD = 1;
    static constexpr int GROW_FACTOR = 2;

    explicit PtrVector(int initialCapacity = 0)
        : initialCapacity_(initialCapacity < 0 ? 0 : initialCapacity) {
        reallocate(initialCapacity_);
    }

    void add(T* item) {
        if (size() == capacity_) {
            reallocate((capacity_ + GROW_ADD) * GROW_FACTOR);
        }
        items_.push_back(item);
    }

    // No bounds check beyond the standard library's: callers stay within size().
    T* at(int index) const { return items_[static_cast<std::size_t>(index)]; }
    T* operator[](int index) const { return at(index); }

    int indexOf(const T* item) const {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (items_[i] == item) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    bool contains(const T* item) const { return indexOf(item) >= 0; }

    void removeAt(int index) {
        if (index < 0 || index >= size()) {
            return;
        }
        if (size() <= capacity_ / 2 - GROW_ADD) {
            reallocate(size());
        }
        items_.erase(items_.begin() + index);
    }
    void remove(const T* item) { removeAt(indexOf(item)); }

    void clear() {
        items_.clear();
        if (capacity_ > initialCapacity_) {
            reallocate(initialCapacity_);
        }
    }

    int size() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    int capacity() const { return capacity_; }
    int initialCapacity() const { return initialCapacity_; }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    // Moves the items into storage of exactly the new capacity (never below the count).
    void reallocate(int newCapacity) {
        std::vector<T*> fresh;
        fresh.reserve(static_cast<std::size_t>(newCapacity));
        fresh.assign(items_.begin(), items_.end());
        items_ = std::move(fresh);
        capacity_ = newCapacity;
    }

    std::vector<T*> items_;
    int capacity_ = 0;
    int initialCapacity_ = 0;
};

} // namespace qn
