// The import child's report to its parent: only a child that says how its
// work ended, and exits with that, counts as having ended normally.
#include "vkix/isolated_run.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {

TEST(IsolatedRun, OnlyAReportedEndCounts) {
    const struct {
        const char* what;
        std::function<int()> work;
        std::optional<int> outcome;
    } cases[] = {
        {"work succeeds", [] { return 0; }, 0},
        {"work fails with its message", [] { return 1; }, 1},
        {"exit 1 before reporting, as a sanitizer ends a bad read", []() -> int { _exit(1); }, std::nullopt},
        {"exit 0 before reporting, as a library that quits", []() -> int { _exit(0); }, std::nullopt},
        {"exit through the C library", []() -> int { std::exit(0); }, std::nullopt},
        {"killed by a signal", []() -> int { std::raise(SIGSEGV); return 0; }, std::nullopt},
        {"aborted", []() -> int { std::abort(); }, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(vkix::runIsolated(c.work), c.outcome) << c.what;
}

}  // namespace
