// A declared scene that is never loaded costs one small allocation, itself:
// its node table, material list and drawing lists take storage when loaded.
#include <gtest/gtest.h>

#include <memory>

#include "scene/scene.h"
#include "support/allocation_counter.h"

namespace {

TEST(UnloadedScene, IsOneSmallAllocation) {
    scene::Scene prototype;
    const std::int64_t before = test_support::allocationCount();
    std::unique_ptr<script::ScriptObject> instance(prototype.createInstance());
    EXPECT_EQ(test_support::allocationCount() - before, 1);
    EXPECT_EQ(instance->instanceBytes(), sizeof(scene::Scene));
    EXPECT_LT(instance->instanceBytes(), 1024u);
}

}  // namespace
