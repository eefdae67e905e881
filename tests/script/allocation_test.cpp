// A loop pass allocates nothing: the same loop run for 10 and for 1000
// passes makes exactly the same number of allocations (those of reading the
// script and of its first pass).
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "script_fixture.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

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
        "  if (t[k] > 500) { n = n + 1; } else { n = n - 1; }"
        "  s = \"text\"; probe.store(i); n = probe.stored() + (i > 3 ? 1 : 2) | 1;"
        "  i = i + 1;"
        "}";
    const long before = allocations;
    interpreter.runText(text.c_str());
    return allocations - before;
}

TEST(AllocationTest, ALoopPassAllocatesNothing) {
    const long few = allocationsOfLoop(10);
    EXPECT_GT(few, 0) << "the counter sees the script's own allocations";
    EXPECT_EQ(allocationsOfLoop(1000), few);
}

}  // namespace
