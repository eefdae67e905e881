/*
 * Resolves test files against the folder compiled in as VK_TESTDATA_DIR and tells whether an
 * absent one must fail the test.
 */
#include "support/test_data.h"

#include <cstdlib>
#include <string_view>

namespace test_support {

std::filesystem::path testDataPath(const std::string& relative) {
    return std::filesystem::path(VK_TESTDATA_DIR) / relative;
}

std::string missingTestData(const std::string& relative) {
    const std::filesystem::path path = testDataPath(relative);
    if (std::filesystem::exists(path)) return "";
    return "test data not found: " + path.string();
}

bool testDataRequired() {
    const char* ci = std::getenv("CI");
    // Only the exact text "true" counts; an unset CI or a value of "1" lets tests skip.
    return ci != nullptr && std::string_view(ci) == "true";
}

}  // namespace test_support
