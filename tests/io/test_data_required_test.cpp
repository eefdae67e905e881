// The shared test files' guard: under CI=true a test whose file is absent fails.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/test_data.h"

namespace {

// CI set to a value for one test, put back afterwards.
class CiVariable {
public:
    explicit CiVariable(const char* value) {
        if (const char* old = std::getenv("CI")) saved_ = old;
        setenv("CI", value, 1);
    }
    ~CiVariable() {
        if (saved_) setenv("CI", saved_->c_str(), 1);
        else unsetenv("CI");
    }

private:
    std::optional<std::string> saved_;
};

void requireAbsentFile() { VK_REQUIRE_TEST_DATA("no_such_folder/no_such_file.png"); }

TEST(TestData, AnAbsentFileFailsTheTestUnderCi) {
    const CiVariable ci("true");
    EXPECT_FATAL_FAILURE(requireAbsentFile(), "no_such_folder/no_such_file.png");
}

TEST(TestData, OnlyCiTrueMakesItRequired) {
    for (const char* value : {"", "false", "1", "TRUE"}) {
        const CiVariable ci(value);
        EXPECT_FALSE(test_support::testDataRequired()) << "CI=" << value;
    }
    const CiVariable ci("true");
    EXPECT_TRUE(test_support::testDataRequired());
}

}  // namespace
