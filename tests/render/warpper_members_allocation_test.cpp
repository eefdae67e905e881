// A frame of the members a show's loop calls allocates nothing: the same loop
// run for 10 and for 200 passes makes exactly the same number of allocations.
#include "support/allocation_counter.h"
#include <string>

#include "base/show_clock.h"
#include "script/timer.h"
#include "render/fps_display.h"
#include "warpper_members_fixture.h"



namespace {

std::string loop(int passes) {
    return "i = 0;"
           "while (i < " + std::to_string(passes) + ") {"
           "  warpper.clear(1, 1);"
           "  warpper.drawRectangle(0, 0, 0.5, 0.5, 1, 0, 0, 0.5);"
           "  warpper.drawTRectangle(0.5, 0.5, 0, 0, 1, 1, 1, 1, 0, 1, 0, 1);"
           "  s = warpper.drawBar(0, 0.9, 1, 1, 1, 1, 1, 1, 2, 0.5, \"abca\", 1);"
           "  warpper.setTextPos(0.1, 0.1); warpper.setTextColor(1, 1, 1, 1);"
           "  warpper.printf(\"frame %.0f of many, with a long line of text to fill more than one batch\\n\", i);"
           "  warpper.presentFPS();"
           "  k = warpper.keyPressed(65);"
           "  warpper.flip();"
           "  i = i + 1;"
           "}";
}

}  // namespace

TEST_F(WarpperMembers, AFrameOfMembersAllocatesNothing) {
    base::ShowClock clock;
    script::Timer timer(clock);
    timer.globalStart();
    show->setShowTimer(&timer);
    auto allocationsOf = [&](int passes) {
        const long before = test_support::allocationCount();
        EXPECT_EQ(run(loop(passes)), test_support::kNothingRaised);
        return test_support::allocationCount() - before;
    };
    allocationsOf(3);  // the first frames make what lives on: the font's draws, the device's streams
    const long few = allocationsOf(10);
    const long many = allocationsOf(200);
    EXPECT_EQ(few, many);
    show->setShowTimer(nullptr);
}
