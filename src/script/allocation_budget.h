// AllocationBudget: one limit for everything a script makes as it runs: its
// variables and their table elements, the texts of its tokens, and the
// instances its declarations create. A script that asks for more (a table
// of a million scenes, a wrapped-around negative size) ends with "Memoria
// insuficiente" before the memory is taken, instead of exhausting the machine.
#pragma once

#include <cstdint>

namespace script {

class AllocationBudget {
public:
    // Far above any show's script (a table of ten million numbers fits whole),
    // far below what a machine holds.
    static constexpr std::int64_t kDefaultLimit = std::int64_t{128} << 20;

    explicit AllocationBudget(std::int64_t limit = kDefaultLimit) : limit_(limit) {}

    // Counts bytes about to be allocated; raises "Memoria insuficiente" (and
    // counts nothing) when they would take the total past the limit.
    void charge(std::int64_t bytes);
    // Bytes freed again (old storage replaced by larger storage).
    void release(std::int64_t bytes) { used_ -= bytes; }

    std::int64_t used() const { return used_; }
    std::int64_t limit() const { return limit_; }
    void setLimit(std::int64_t limit) { limit_ = limit; }

private:
    std::int64_t limit_;
    std::int64_t used_ = 0;
};

}  // namespace script
