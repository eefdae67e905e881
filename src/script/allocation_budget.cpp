/*
 * Counts script allocations against a byte limit.
 */
#include "script/allocation_budget.h"

#include "base/error.h"
#include "script/script_messages.h"

namespace script {

void AllocationBudget::charge(std::int64_t bytes) {
    // Comparing with the remainder keeps a huge request from overflowing the sum.
    if (bytes < 0 || bytes > limit_ - used_) base::raiseError(messages::kOutOfMemory);
    used_ += bytes;
}

}  // namespace script
