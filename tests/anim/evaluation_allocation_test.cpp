// Evaluation runs every frame for every track of a scene and must not
// allocate: this program counts every operator new while tracks of each
// kind and form are evaluated across and beyond their keys and samples.
#include <gtest/gtest.h>

#include "support/allocation_counter.h"


#include "track_file.h"



namespace anim {
namespace {

namespace sw = scene_writer;

TEST(EvaluationAllocationTest, EvaluatingTracksAllocatesNothing) {
    std::vector<sw::FloatKey> floatKeys;
    std::vector<sw::VectorKey> vectorKeys;
    std::vector<sw::RotationKey> rotationKeys;
    std::vector<float> floatSamples;
    std::vector<sw::Vec3> vectorSamples;
    std::vector<sw::Quat4> rotationSamples;
    for (int i = 0; i < 300; ++i) {
        // The keys lie 20 apart, from 0 to 5980, which leaves room in the loop below for times
        // before the first and after the last.
        const float f = static_cast<float>(i);
        floatKeys.push_back({i * 20, f, {0.1f, 0, 0, 0.2f, 0.3f, 0}});
        vectorKeys.push_back({i * 20, {f, -f, f * 0.5f}});
        rotationKeys.push_back({i * 20, {0, 0, 1}, 0.1f, {0, 0, 0, 0.5f, 0.5f, 0}});
        floatSamples.push_back(f);
        vectorSamples.push_back({f, f, f});
        rotationSamples.push_back({std::cos(f * 0.01f), 0, std::sin(f * 0.01f), 0});
    }
    const long beforeReads = test_support::allocationCount();
    FloatTrack keyedFloat = testing::readFloat(sw::FloatTrack::keyed(floatKeys));
    VectorTrack keyedVector = testing::readVector(sw::VectorTrack::keyed(vectorKeys));
    RotationTrack keyedRotation = testing::readRotation(sw::RotationTrack::keyed(rotationKeys));
    FloatTrack sampledFloat = testing::readFloat(sw::FloatTrack::sampledAt(0, 50, floatSamples));
    VectorTrack sampledVector = testing::readVector(sw::VectorTrack::sampledAt(0, 50, vectorSamples));
    RotationTrack sampledRotation = testing::readRotation(sw::RotationTrack::sampledAt(0, 50, rotationSamples));

    // Taken after the tracks are read, so their own storage is not counted. The assertion on it
    // shows that the counter is live; with a dead one the final difference of 0 would prove
    // nothing.
    const long before = test_support::allocationCount();
    ASSERT_GT(before, beforeReads) << "the counter must see the allocations of reading";
    float sink = 0;
    // The second pass jumps from the last time back to -100, so a return to the start is covered
    // too.
    for (int pass = 0; pass < 2; ++pass) {
        // Steps of 7 against keys 20 apart land on keys as well as at varied places between them;
        // the last time is 6193.
        for (std::int32_t t = -100; t < 6200; t += 7) {
            sink += keyedFloat.evaluate(t) + sampledFloat.evaluate(t);
            sink += keyedVector.evaluate(t).x + sampledVector.evaluate(t).y;
            sink += keyedRotation.evaluate(t).w + sampledRotation.evaluate(t).y;
            // Runs from 6300 down to 7 while the calls above run upwards, so one track is asked
            // for distant times in alternation.
            sink += keyedRotation.evaluateMatrix(6200 - t).m[0];
        }
    }
    EXPECT_EQ(test_support::allocationCount() - before, 0);
    // Uses the sum, so the evaluations have a visible result, and fails if a NaN or an infinity
    // got into it.
    EXPECT_TRUE(std::isfinite(sink));
}

}  // namespace
}  // namespace anim
