// Counts every allocation a test program makes, through a replaced global
// operator new, so a test can show that a per-frame path allocates nothing.
// Linking a test that calls allocationCount() brings the replacement in.
#pragma once

#include <cstdint>

namespace test_support {

// Allocations made so far by the whole program (every thread).
std::int64_t allocationCount();

}  // namespace test_support
