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

// A table of twenty million instances, and a negative size that wraps
// around to 20,000,769 elements: both refused when the table is made, before
// any instance. Elements of numbers and of strings cost one word each, so a
// million numbers or strings play; twenty million do not.
TEST(AllocationBudget, HugeDeclarationsEndWithTheMessage) {
    for (const char* text : {"Probe r[20000000];", "Probe r[-21454835712];", "float f[20000000];",
                             "String s[20000000];"})
        EXPECT_EQ(raisedBy(text), kOutOfMemory) << text;
    EXPECT_EQ(raisedBy("float f[10000]; Probe p[1000]; String s[1000];"), kNothingRaised);
    EXPECT_EQ(raisedBy("float f[1000000];"), kNothingRaised);
    EXPECT_EQ(raisedBy("String s[1000000];"), kNothingRaised);
}

// A table's elements take one word each, its size's worth and no more;
// the text of a string element takes bytes of its own, sized to the text.
TEST(AllocationBudget, ElementsCountTheirRealBytes) {
    std::int64_t small = 0, large = 0, withText = 0;
    EXPECT_EQ(raisedBy("float f[9];", 0, &small), kNothingRaised);
    EXPECT_EQ(raisedBy("float f[100008];", 0, &large), kNothingRaised);
    EXPECT_EQ(large - small, (100009 - 10) * 8) << "one word an element, for its size, beyond the first ten";
    std::int64_t withoutText = 0;
    EXPECT_EQ(raisedBy("String f[9]; if (1) f[3] = \"abcdef\"; if (1) f[3] = \"abc\";", 0, &withText), kNothingRaised);
    EXPECT_EQ(raisedBy("String f[9]; if (0) f[3] = \"abcdef\"; if (0) f[3] = \"abc\";", 0, &withoutText), kNothingRaised);
    EXPECT_EQ(withText - withoutText, 6 + 2) << "the text, its terminator and its room; a shorter text reuses them";
}

// Under a small limit every kind of allocation counts towards the same total.
TEST(AllocationBudget, EverythingCountsTowardsOneLimit) {
    const struct {
        std::string text;
        const char* raised;
    } cases[] = {
        {"float a[500];", kNothingRaised},
        {"float a[25000]; float b[25000]; float c[25000];", kOutOfMemory},  // elements
        {"float a[80000];", kOutOfMemory},
        {"Probe p[500];", kNothingRaised},
        {"float v0 = 0;" + std::string(2000, ';'), kNothingRaised},
        {[] {
             std::string many;  // 4000 variables of their first elements each
             for (int i = 0; i < 4000; ++i) many += "v" + std::to_string(i) + " = 1;";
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
