// Built into every suite that draws: a test during which GL reported an error
// fails, whichever fixture it uses. VK_GL counts the errors in every build.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/gfx/gl_check.h"

namespace {

class GlErrorListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { before_ = platform::gfx::glErrorCount(); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        const std::uint64_t errors = platform::gfx::glErrorCount() - before_;
        EXPECT_EQ(errors, 0u) << "GL reported errors during this test (their calls are on standard error)";
    }

    std::uint64_t before_ = 0;
};

// Registered before main runs, so no suite needs a main of its own.
const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new GlErrorListener);
    return true;
}();

}  // namespace
