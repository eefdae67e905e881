// One budget for what a script makes (variables, table elements, token
// texts, instances): a script that asks for more ends with "Memoria
// insuficiente" before the memory is taken.
#include <gtest/gtest.h>

#include <string>

#include "probe_object.h"
#include "script/interpreter.h"
#include "support/raised_text.h"

namespace {

using test_support::kNothingRaised;
constexpr const char* kOutOfMemory = "Memoria insuficiente";

// Runs text on a fresh interpreter with Probe as its class; room, when not
// 0, is what the script may allocate beyond what registering took.
std::string raisedBy(const std::string& text, std::int64_t room = 0, std::int64_t* used = nullptr) {
    script::Interpreter interpreter;
    Probe prototype;
    interpreter.registerClass(&prototype);
    script::AllocationBudget& budget = interpreter.allocationBudget();
    if (room > 0) budget.setLimit(budget.used() + room);
    const std::string raised = test_support::raisedText([&] { interpreter.runText(text.c_str()); });
    EXPECT_LE(budget.used(), budget.limit()) << text;
    if (used != nullptr) *used = budget.used();
    return raised;
}

// A table of a million instances, and a negative size that wraps around to
// 449,998 elements: both refused when the table is made, before any instance.
TEST(AllocationBudget, HugeDeclarationsEndWithTheMessage) {
    for (const char* text : {"Probe r[1000000];", "Probe r[-21474386482];", "float f[1000000];",
                             "String s[300000];"})
        EXPECT_EQ(raisedBy(text), kOutOfMemory) << text;
    EXPECT_EQ(raisedBy("float f[10000]; Probe p[1000]; String s[1000];"), kNothingRaised);
}

// Under a small limit every kind of allocation counts towards the same total.
TEST(AllocationBudget, EverythingCountsTowardsOneLimit) {
    const struct {
        std::string text;
        const char* raised;
    } cases[] = {
        {"float a[500];", kNothingRaised},
        {"float a[500]; float b[500]; float c[500];", kOutOfMemory},  // elements
        {"float a[1200];", kOutOfMemory},
        {"Probe p[500];", kNothingRaised},
        {"float v0 = 0;" + std::string(2000, ';'), kNothingRaised},
        {[] {
             std::string many;  // 300 variables of their first elements each
             for (int i = 0; i < 300; ++i) many += "v" + std::to_string(i) + " = 1;";
             return many;
         }(),
         kOutOfMemory},
        {"String s;" + [] {
             std::string many;  // token texts
             for (int i = 0; i < 3000; ++i) many += "s = \"" + std::string(200, 'x') + "\";";
             return many;
         }(),
         kOutOfMemory},
    };
    for (const auto& c : cases) EXPECT_EQ(raisedBy(c.text, 600'000), c.raised) << c.text.substr(0, 60);
}

// Each instance a declaration makes is counted with the table that holds it.
TEST(AllocationBudget, InstancesCountBesideTheirElements) {
    std::int64_t withInstances = 0, withNumbers = 0;
    EXPECT_EQ(raisedBy("Probe p[9];", 0, &withInstances), kNothingRaised);
    EXPECT_EQ(raisedBy("float p[9];", 0, &withNumbers), kNothingRaised);
    EXPECT_EQ(withInstances - withNumbers, 10 * std::int64_t{sizeof(Probe)});
}

}  // namespace
