// The fixture of the script tests: an Interpreter with the Probe class
// registered, and the global objects probe and timer, as the entry point
// sets them up; scripts run through the runner's own path (runText).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/show_clock.h"
#include "probe_object.h"
#include "script/interpreter.h"
#include "script/timer.h"
#include "support/raised_text.h"

class ScriptTest : public ::testing::Test {
protected:
    ScriptTest();

    // Runs text; a raised message fails the test.
    void run(const std::string& text);
    // Runs text and returns the message it raised, or "(nothing raised)".
    std::string raisedBy(const std::string& text);

    script::Variable& variable(const char* name);
    // The value of a scalar, or of a table's element.
    const script::Element& value(const char* name, std::int64_t index = -1);
    float number(const char* name, std::int64_t index = -1);

    Probe prototype_;
    Probe probe_;
    base::ShowClock clock_;  // the wall clock
    script::Timer timer_{clock_};
    std::unique_ptr<script::Interpreter> interpreter_ = std::make_unique<script::Interpreter>();
};

using test_support::kNothingRaised;
