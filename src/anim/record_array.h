// RecordArray: the owned key or sample storage of a track. Reading fills it
// one record at a time and it grows by doubling towards the count the file
// announces, so a count inflated by a damaged file costs memory only for the
// records that really arrive; the short read that follows raises. Evaluation
// indexes it without checks or allocation.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "anim/anim_messages.h"
#include "base/array_growth.h"

namespace anim {

template <typename T>
class RecordArray {
public:
    // Records allocated before the first growth.
    static constexpr std::int32_t kFirstCapacity = 256;

    // Makes the array present and empty, ready for up to count records.
    void start(std::int32_t count) {
        expected_ = count;
        capacity_ = 0;
        items_.reset();
        grow(std::max<std::int32_t>(1, std::min(count, kFirstCapacity)));
    }

    // Slot i (0 <= i < the count given to start), growing the storage when i
    // is past it. Slots are filled in order 0, 1, 2, ...
    T& slot(std::int32_t i) {
        if (i >= capacity_) {
            const std::int64_t doubled = std::int64_t{capacity_} * 2;
            grow(static_cast<std::int32_t>(std::min<std::int64_t>(std::max<std::int64_t>(doubled, i + 1), expected_)));
        }
        return items_[i];
    }

    bool present() const { return items_ != nullptr; }
    void release() {
        items_.reset();
        capacity_ = 0;
        expected_ = 0;
    }

    const T& operator[](std::int32_t i) const { return items_[i]; }
    T& operator[](std::int32_t i) { return items_[i]; }

private:
    void grow(std::int32_t capacity) {
        base::growArray(items_, capacity_, capacity, kTrackReadMessage);
        capacity_ = capacity;
    }

    std::unique_ptr<T[]> items_;
    std::int32_t capacity_ = 0;
    std::int32_t expected_ = 0;
};

}  // namespace anim
