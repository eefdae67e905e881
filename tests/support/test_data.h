// The shared test files (testdata/ beside the source tree), which a clone may
// lack. A test that needs one skips, naming the path it looked for; under
// CI=true, where the files are always laid out, it fails instead, so a lost
// folder cannot turn a suite into silent skips.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace test_support {

// testdata/RELATIVE.
std::filesystem::path testDataPath(const std::string& relative);
// Empty when testdata/RELATIVE exists; else the message of the skip or failure.
std::string missingTestData(const std::string& relative);
// Whether a missing test file fails the test (CI=true) rather than skipping it.
bool testDataRequired();

}  // namespace test_support

// In a test body or SetUp: skips, or under CI=true fails, when testdata/RELATIVE is absent.
#define VK_REQUIRE_TEST_DATA(relative)                                                          \
    do {                                                                                        \
        const std::string vkMissingTestData = ::test_support::missingTestData(relative);        \
        if (!vkMissingTestData.empty()) {                                                       \
            if (::test_support::testDataRequired()) FAIL() << vkMissingTestData << " (CI=true)"; \
            GTEST_SKIP() << vkMissingTestData;                                                  \
        }                                                                                       \
    } while (0)
