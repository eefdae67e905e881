// A loop pass allocates nothing: the same loop run for 10 and for 1000
// passes makes exactly the same number of allocations (those of reading the
// script and of compiling each statement, which happens the first time it
// runs: every statement of the loop runs within its first 10 passes).
#include "support/allocation_counter.h"
#include <string>

#include "script_fixture.h"



namespace {

long allocationsOfLoop(int passes) {
    script::Interpreter interpreter;
    Probe prototype;
    interpreter.registerClass(&prototype);
    Probe probe;
    interpreter.registerObject("probe", &probe);
    const std::string text =
        "float t[99]; String s = \"x\"; int i = 0, k = 0, n = 0;"
        "while (i < " + std::to_string(passes) + ") {"
        "  k = i % 100; t[k] = (t[k] * 3 + i) % 1000;"
        "  if (t[k] > 5) { n = n + 1; } else { n = n - 1; }"
        "  s = \"text\"; probe.store(i); n = probe.stored() + (i > 3 ? 1 : 2) | 1;"
        "  i = i + 1;"
        "}";
    const long before = test_support::allocationCount();
    interpreter.runText(text.c_str());
    return test_support::allocationCount() - before;
}

TEST(AllocationTest, ALoopPassAllocatesNothing) {
    const long few = allocationsOfLoop(10);
    EXPECT_GT(few, 0) << "the counter sees the script's own allocations";
    EXPECT_EQ(allocationsOfLoop(1000), few);
}

}  // namespace
