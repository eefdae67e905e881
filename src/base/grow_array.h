// GrowArray: the program's growable array (node table, material list, welding
// lists, device lists, ...). Access by index never fails for a large index: the
// storage grows to twice the index, and the count follows the highest index used.
// Storage for the initial capacity is taken at the first access, so an array
// that is never used (a scene that is never loaded) costs no memory.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "base/array_growth.h"
#include "base/error.h"

namespace base {

inline constexpr const char* kNegativeIndexMessage = "Error intentando acceder a un indice negativo.";
inline constexpr const char* kGrowArrayMemoryMessage = "Memoria insuficiente";

template <typename T>
class GrowArray {
public:
    static constexpr std::int64_t kInitialCapacity = 10;
    // Storage beyond this is treated as an allocation that failed: a corrupt
    // count must end the show with a message, not exhaust the machine.
    static constexpr std::int64_t kMaxBytes = std::int64_t{1} << 30;

    explicit GrowArray(std::int64_t initialCapacity = kInitialCapacity) { allocate(initialCapacity); }
    GrowArray(const GrowArray& other) { *this = other; }
    GrowArray& operator=(const GrowArray& other) {
        if (this == &other) return *this;
        allocate(other.capacity_);
        if (other.count_ > 0) items_ = newStorage(capacity_);
        for (std::int64_t i = 0; i < other.count_; ++i) items_[i] = other.items_[i];
        count_ = other.count_;
        return *this;
    }
    GrowArray(GrowArray&&) noexcept = default;
    GrowArray& operator=(GrowArray&&) noexcept = default;

    // The element at index, growing the storage and the count as needed.
    T& operator[](std::int64_t index) {
        if (index < 0) base::raiseError(kNegativeIndexMessage);
        if (index >= capacity_) grow(capacityFor(index));
        if (items_ == nullptr) items_ = newStorage(capacity_);
        if (index >= count_) count_ = index + 1;
        return items_[index];
    }

    // Reads an element already within the count, without growing.
    const T& at(std::int64_t index) const { return items_[index]; }
    T& at(std::int64_t index) { return items_[index]; }

    std::int64_t count() const { return count_; }
    std::int64_t capacity() const { return capacity_; }
    // The capacity after an access at index (index >= 0).
    std::int64_t capacityFor(std::int64_t index) const { return index >= capacity_ ? 2 * index : capacity_; }
    bool empty() const { return count_ == 0; }

    // Storage for exactly capacity elements when it holds fewer: an array
    // whose size is known when it is made.
    void reserve(std::int64_t capacity) {
        if (capacity > capacity_) grow(capacity);
    }

    // Back to no elements and the initial capacity.
    void reset() {
        allocate(kInitialCapacity);
        count_ = 0;
    }
    // Forgets the elements but keeps the storage (per-frame scratch lists).
    void clearKeepingStorage() { count_ = 0; }

    T* begin() { return items_.get(); }
    T* end() { return items_.get() + count_; }
    const T* begin() const { return items_.get(); }
    const T* end() const { return items_.get() + count_; }
    T* data() { return items_.get(); }
    const T* data() const { return items_.get(); }

private:
    static void checkBytes(std::int64_t capacity) {
        if (capacity > kMaxBytes / static_cast<std::int64_t>(sizeof(T))) base::raiseError(kGrowArrayMemoryMessage);
    }

    static std::unique_ptr<T[]> newStorage(std::int64_t capacity) {
        checkBytes(capacity);
        return newArray<T>(capacity, kGrowArrayMemoryMessage);
    }

    // The storage itself waits for the first access.
    void allocate(std::int64_t capacity) {
        items_.reset();
        capacity_ = capacity;
        count_ = 0;
    }

    void grow(std::int64_t capacity) {
        checkBytes(capacity);
        growArray(items_, count_, capacity, kGrowArrayMemoryMessage);
        capacity_ = capacity;
    }

    std::unique_ptr<T[]> items_;
    std::int64_t capacity_ = 0;
    std::int64_t count_ = 0;
};

}  // namespace base
