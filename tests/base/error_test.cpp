/*
 * Pins down the texts that raiseError and raiseNull throw, caught through raisedText, and the
 * status that reportFailure returns for a final text.
 */
#include "base/error.h"
#include "support/raised_text.h"

#include <gtest/gtest.h>

#include <string>
using namespace std::string_literals;

namespace {

using test_support::raisedText;

TEST(RaiseError, FormatsPrintfStyleAndKeepsTheWholeText) {
    EXPECT_EQ(raisedText([] { base::raiseError("Archivo '%s' no encontrado!", "script.txt"); }),
              "Archivo 'script.txt' no encontrado!");
    // Static, so the lambda can use it without a capture.
    static const std::string longName(600, 'n');
    const std::string text = raisedText([] { base::raiseError("Archivo '%s' no encontrado!", longName.c_str()); });
    // The fixed parts are 9 and 16 characters long, 25 together; a shorter fixed buffer would cut
    // the text.
    EXPECT_EQ(text.size(), 600u + 25u);
    EXPECT_EQ(text.substr(text.size() - 13), "' no encontrado!"s.substr(3));
}

TEST(RaiseError, MessageWithoutArgumentsIsThrownAsItStands) {
    // With no arguments the percent signs are not read as conversions.
    EXPECT_EQ(raisedText([] { base::raiseError("100% %d %s"); }), "100% %d %s");
    EXPECT_EQ(raisedText([] { base::raiseNull(); }), test_support::kNullRaised);
}

TEST(ReportFailure, QuietEndForOkInAnyCaseAndForNull) {
    for (const char* quiet : {"ok", "OK", "Ok", "oK"}) EXPECT_EQ(base::reportFailure(quiet), 0) << quiet;
    EXPECT_EQ(base::reportFailure(nullptr), 0);
}

TEST(ReportFailure, AnyOtherTextIsAFailureReportedOnStandardError) {
    // Capturing must start before the call, or the message is missed.
    testing::internal::CaptureStderr();
    EXPECT_EQ(base::reportFailure("okk"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error critico: okk\n");
}

}  // namespace
