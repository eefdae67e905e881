// The growth step the owned arrays share (GrowArray, and a track's records in
// anim): new storage for the larger capacity, the elements kept moved into it
// in order, the rest value-initialised, and the old storage freed. The
// allocation does not throw: when memory runs out the array's own message is
// raised and the old storage stays as it was.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "base/error.h"

namespace base {

// capacity value-initialised elements; raises failureMessage when they cannot be allocated.
template <typename T>
std::unique_ptr<T[]> newArray(std::int64_t capacity, const char* failureMessage) {
    T* storage = new (std::nothrow) T[static_cast<std::size_t>(capacity)]();
    if (storage == nullptr) raiseError(failureMessage);
    return std::unique_ptr<T[]>(storage);
}

// Replaces items by capacity elements whose first kept are the old first kept.
template <typename T>
void growArray(std::unique_ptr<T[]>& items, std::int64_t kept, std::int64_t capacity, const char* failureMessage) {
    std::unique_ptr<T[]> grown = newArray<T>(capacity, failureMessage);
    std::move(items.get(), items.get() + kept, grown.get());
    items = std::move(grown);
}

}  // namespace base
