// The one lock a vertex or index buffer allows at a time: a byte range of the
// buffer's copy in memory, handed out by lock and sent to the GPU at unlock
// unless it was locked read-only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/gfx_constants.h"

namespace platform::gfx {

struct BufferLock {
    std::uint32_t offset = 0, size = 0, flags = 0;
    bool active = false;

    // Checks the range (size 0: to the end) and hands out its bytes.
    Result begin(std::vector<std::uint8_t>& bytes, std::uint32_t rangeOffset, std::uint32_t rangeSize,
                 std::uint32_t lockFlags, void** data) {
        if (!data || active) return result::InvalidCall;
        const auto length = static_cast<std::uint32_t>(bytes.size());
        if (rangeSize == 0) rangeSize = rangeOffset <= length ? length - rangeOffset : 0;
        if (rangeOffset > length || rangeSize > length - rangeOffset) return result::InvalidCall;
        active = true;
        offset = rangeOffset;
        size = rangeSize;
        flags = lockFlags;
        *data = bytes.data() + rangeOffset;
        return result::Ok;
    }

    // Ends the lock; InvalidCall when there was none. changed tells whether the
    // locked bytes may have been written and must go to the GPU.
    Result end(bool& changed) {
        if (!active) return result::InvalidCall;
        active = false;
        changed = size != 0 && (flags & lockflag::ReadOnly) == 0;
        return result::Ok;
    }
};

}  // namespace platform::gfx
