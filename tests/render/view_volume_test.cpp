// The view-volume test and the view depth, from the transforms a camera and the world set.
#include <gtest/gtest.h>

#include "render/warpper.h"
#include "render_fixture.h"

using render::Warpper;

namespace {

// A camera at the origin looking down its −z, 90° wide, near 1 and far 100.
void lookDownMinusZ(Warpper& show) {
    // The angle is in radians, π/2. At 90° the view reaches as far to each side as it is deep: 5
    // units left and right at z = -5.
    show.parts().transforms().setViewFromCamera(anim::identity(), 1.0f, 100.0f, 1.5707964f);
    show.parts().transforms().setWorld(anim::identity());
}

}  // namespace

TEST(ViewVolume, BoxesAgainstTheSixPlanes) {
    auto show = rendertest::openShow(64, 48);
    lookDownMinusZ(*show);
    struct Case {
        const char* what;
        // The larger corner comes first, in the order boxOutsideView takes them.
        anim::Vec4 max, min;
        bool outside;
    };
    // At z = -6 the view spans x from -6 to 6, so a box from -30 to -20 is outside while one from
    // -30 to 1 crosses the edge. In the last row all the corners lie outside the view and the box
    // still counts as visible, so corners outside different planes must not reject it.
    const Case cases[] = {
        {"in front", {1, 1, -5}, {-1, -1, -6}, false},
        {"wholly behind the camera", {1, 1, 6}, {-1, -1, 5}, true},
        {"straddling the near plane", {1, 1, 0.5f}, {-1, -1, -2}, false},
        {"left of the view", {-20, 1, -5}, {-30, -1, -6}, true},
        {"right of the view", {30, 1, -5}, {20, -1, -6}, true},
        {"above the view", {1, 30, -5}, {-1, 20, -6}, true},
        {"below the view", {1, -20, -5}, {-1, -30, -6}, true},
        {"beyond the far plane", {1, 1, -200}, {-1, -1, -300}, true},
        {"across the left edge", {1, 1, -5}, {-30, -1, -6}, false},
        {"round the whole view", {1000, 1000, -5}, {-1000, -1000, -6}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(show->parts().transforms().boxOutsideView(c.max, c.min), c.outside) << c.what;
}

TEST(ViewVolume, TheWorldTransformMovesTheBox) {
    auto show = rendertest::openShow(64, 48);
    lookDownMinusZ(*show);
    const anim::Vec4 max{1, 1, 1}, min{-1, -1, -1};
    show->parts().transforms().setWorld(anim::translation(0, 0, 10));  // behind
    EXPECT_TRUE(show->parts().transforms().boxOutsideView(max, min));
    show->parts().transforms().setWorld(anim::translation(0, 0, -10));  // in front
    EXPECT_FALSE(show->parts().transforms().boxOutsideView(max, min));
}

// Every ordered comparison with NaN is false, so the test has to reject a box that fails to prove
// itself in front.
TEST(ViewVolume, NotANumberCountsAsBehind) {
    auto show = rendertest::openShow(64, 48);
    lookDownMinusZ(*show);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(show->parts().transforms().boxOutsideView({nan, nan, nan}, {nan, nan, nan}));
}

TEST(ViewVolume, ViewDepthIsTheViewSpaceZOfTheFourthRow) {
    auto show = rendertest::openShow(64, 48);
    anim::Matrix4 camera = anim::translation(0, 0, 10);
    // Depth grows away from the camera along its -z: from z = 10, a point at z = 2 is 8 deep and
    // one at z = 12 is -2. The x and y of 3 and 4 play no part.
    show->parts().transforms().setViewFromCamera(camera, 1.0f, 100.0f, 1.0f);
    EXPECT_FLOAT_EQ(show->parts().transforms().viewDepth(anim::translation(3, 4, 2)), 8.0f);
    EXPECT_FLOAT_EQ(show->parts().transforms().viewDepth(anim::translation(0, 0, 12)), -2.0f);
    // A fourth-row w other than 1 scales the view's translation in.
    anim::Matrix4 m = anim::translation(0, 0, 2);
    // The depth is -2 + 10 * 2 = 18, with no division by w afterwards.
    m.m[15] = 2;
    EXPECT_FLOAT_EQ(show->parts().transforms().viewDepth(m), 18.0f);
}
