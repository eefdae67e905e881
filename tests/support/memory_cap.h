// Programs run as a machine short of memory runs them: under a cap on their
// address space (prlimit --as). A sanitizer's shadow memory alone takes
// terabytes of address space, and its allocator ends the program on a request
// it cannot meet instead of failing it, so a sanitizer build skips these
// tests (they say why); every other build runs them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif

inline constexpr const char* kCappedRunSkip = "a capped address space cannot hold a sanitizer's shadow memory";

inline constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// The arguments of `prlimit` that run program with these arguments under
// the cap (the program is then prlimit).
inline std::vector<std::string> cappedArguments(std::uint64_t addressSpaceBytes, const std::string& program,
                                                const std::vector<std::string>& arguments) {
    std::vector<std::string> capped = {"--as=" + std::to_string(addressSpaceBytes), program};
    capped.insert(capped.end(), arguments.begin(), arguments.end());
    return capped;
}

}  // namespace test_support

#define VK_REQUIRE_UNSANITIZED_BUILD(why)                           \
    do {                                                            \
        if (::test_support::kSanitizedBuild) GTEST_SKIP() << (why); \
    } while (0)
