// Reading track chunks: the optional key parameters, the tangents and the
// accumulated orientations computed at read time, the sampled form's derived
// times, and every way a chunk is rejected.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "anim/float_track.h"
#include "anim/rotation_track.h"
#include "anim/track_chunk.h"
#include "anim/vector_track.h"
#include "scene_writer/scene_writer.h"
#include "track_file.h"

namespace anim {
namespace {

using scene_writer::ChunkWriter;
using testing::TrackFile;
using testing::raisedText;
using testing::readFloat;
using testing::readRotation;
using testing::readVector;
namespace sw = scene_writer;

// Checks the state read() leaves in a track and the errors it raises. Well-formed descriptions
// pass through the read helpers, which write a chunk, read it and hand back the track so that its
// fields can be inspected. Malformed chunks, mostly built field by field, pass through
// readFails(), which returns the raised text. Impossible counts and files that end early share the
// text below, while a wrong id and a wrong size have messages of their own.
const char* const kReadMessage = "Error de lectura o memoria insuficiente.";
constexpr float kPi = std::numbers::pi_v<float>;

// Reads the one chunk in out with a fresh track of each kind that takes its
// id, returning the raised text.
std::string readFails(const ChunkWriter& out, const char* id) {
    // The file object owns the reader behind input, so it has to live until the read is over.
    TrackFile file(out);
    io::ChunkInput& input = file.input();
    const std::string kind = id;
    if (kind == "Flt ") return raisedText([&] { FloatTrack().read(input); });
    if (kind == "Rot ") return raisedText([&] { RotationTrack().read(input); });
    // Position and scale chunks are read by the same class, so the caller has to say which id it
    // expects; here anything but "Pos " is tried as scale.
    return raisedText([&] { VectorTrack().read(input, kind == "Pos " ? kPositionTrackId : kScaleTrackId); });
}

TEST(TrackReadTest, KeyWithoutFlagsReadsTimeFlagsAndValueOnly) {
    const FloatTrack track = readFloat(sw::FloatTrack::keyed({{100, 1.5f, {}}, {300, -2.0f, {}}}));
    ASSERT_EQ(track.count, 2);
    EXPECT_FALSE(track.isSampled());
    EXPECT_EQ(track.keys[0].time, 100);
    EXPECT_EQ(track.keys[1].time, 300);
    EXPECT_EQ(track.keys[1].value, -2.0f);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(track.keys[i].tension, 0.0f);
        EXPECT_EQ(track.keys[i].continuity, 0.0f);
        EXPECT_EQ(track.keys[i].bias, 0.0f);
        EXPECT_EQ(track.keys[i].easeTo, 0.0f);
        EXPECT_EQ(track.keys[i].easeFrom, 0.0f);
    }
    // Reading alone puts the first key's value in current, before any evaluate(). lastKey is -1
    // until a search sets it.
    EXPECT_EQ(track.current, 1.5f);
    EXPECT_EQ(track.lastKey, -1);
}

TEST(TrackReadTest, EachFlagBitBringsItsParameterInFileOrder) {
    sw::KeyParams params{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0};
    // The five values differ and a second key follows at once, so a parameter swapped, skipped or
    // read twice would show in a field or shift the values after it.
    const VectorTrack track = readVector(sw::VectorTrack::keyed({{0, {1, 2, 3}, params}, {10, {4, 5, 6}, {}}}));
    const VectorKey& key = track.keys[0];
    EXPECT_EQ(key.tension, 0.1f);
    EXPECT_EQ(key.continuity, 0.2f);
    EXPECT_EQ(key.bias, 0.3f);
    EXPECT_EQ(key.easeTo, 0.4f);
    EXPECT_EQ(key.easeFrom, 0.5f);
    EXPECT_EQ(key.value, Vec4(1, 2, 3, 1));
    EXPECT_EQ(track.keys[1].value, Vec4(4, 5, 6, 1));

    // Only the ease-to bit: the one float after the flags is ease-to.
    const FloatTrack easeOnly = readFloat(sw::FloatTrack::keyed({{0, 7.0f, {0, 0, 0, 0.25f, 0, 0}}}));
    EXPECT_EQ(easeOnly.keys[0].easeTo, 0.25f);
    EXPECT_EQ(easeOnly.keys[0].tension, 0.0f);
    EXPECT_EQ(easeOnly.keys[0].value, 7.0f);
}

TEST(TrackReadTest, FlagBitsAboveTheFifthAreIgnored) {
    const sw::KeyParams plain{0, 0.5f, 0, 0, 0.75f, 0};
    sw::KeyParams noisy = plain;
    // The constant includes the sign bit, hence the cast. If one of these bits brought a float
    // with it, the key's value would be read from the wrong place and differ from the plain
    // track's.
    noisy.extraFlags = static_cast<std::int32_t>(0xFFFFFFE0u);  // every bit above bit 4
    const FloatTrack a = readFloat(sw::FloatTrack::keyed({{0, 1, plain}, {50, 2, plain}}));
    const FloatTrack b = readFloat(sw::FloatTrack::keyed({{0, 1, noisy}, {50, 2, noisy}}));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(a.keys[i].continuity, b.keys[i].continuity);
        EXPECT_EQ(a.keys[i].easeFrom, b.keys[i].easeFrom);
        EXPECT_EQ(a.keys[i].value, b.keys[i].value);
        EXPECT_EQ(b.keys[i].tension, 0.0f);
    }
}

TEST(TrackReadTest, PlainKeysGetCatmullRomTangents) {
    const FloatTrack track = readFloat(sw::FloatTrack::keyed({{0, 0}, {100, 10}, {200, 40}}));
    // An inner key takes half the sum of the steps beside it, (10 + 30) / 2 = 20. An end key has a
    // single step and takes half of that: 5 and 15.
    const float expectedIn[] = {5, 20, 15};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(track.keys[i].inTangent, expectedIn[i]) << i;
        EXPECT_FLOAT_EQ(track.keys[i].outTangent, expectedIn[i]) << i;
    }
    // Vectors per component; the key times play no part.
    const VectorTrack vectors = readVector(sw::VectorTrack::keyed({{0, {0, 1, 2}}, {7, {2, 1, 0}}, {5000, {6, 1, -8}}}));
    // z steps by -2 and then by -8, which gives -5 although the second time gap is about 700 times
    // the first. w is held at 1 rather than computed as a difference, which would be 0.
    EXPECT_EQ(vectors.keys[1].inTangent, Vec4(3, 0, -5, 1));
    EXPECT_EQ(vectors.keys[1].outTangent, Vec4(3, 0, -5, 1));
    EXPECT_EQ(vectors.keys[0].outTangent, Vec4(1, 0, -1, 1));
    EXPECT_EQ(vectors.keys[2].inTangent, Vec4(2, 0, -4, 1));
}

TEST(TrackReadTest, TensionContinuityAndBiasShapeTheTangents) {
    struct Case {
        sw::KeyParams params;
        float in, out;
    };
    // Steps of 10 before and 30 after the middle key.
    const Case cases[] = {
        {{1, 0, 0, 0, 0, 0}, 0, 0},
        {{0.5f, 0, 0, 0, 0, 0}, 10, 10},
        // in = ½[(1 - c)·10 + (1 + c)·30], out = ½[(1 + c)·10 + (1 - c)·30].
        {{0, 0.5f, 0, 0, 0, 0}, 0.5f * (5 + 45), 0.5f * (15 + 15)},
        // in = out = ½[(1 + b)·10 + (1 - b)·30].
        {{0, 0, -0.5f, 0, 0, 0}, 0.5f * (5 + 45), 0.5f * (5 + 45)},
        {{0.5f, 0.5f, 0.5f, 0, 0, 0}, 0.25f * (0.5f * 1.5f * 10 + 1.5f * 0.5f * 30),
         0.25f * (1.5f * 1.5f * 10 + 0.5f * 0.5f * 30)},
    };
    // The neighbours stay plain, so just the middle key's parameters act on its two tangents.
    // Tension scales both by 1 - t: 0.5 turns 20 into 10. In the last case the terms are 7.5 and
    // 22.5 for in and the same two swapped for out, so both tangents come to 0.25·30 = 7.5.
    for (const Case& c : cases) {
        const FloatTrack track = readFloat(sw::FloatTrack::keyed({{0, 0}, {100, 10, c.params}, {200, 40}}));
        EXPECT_FLOAT_EQ(track.keys[1].inTangent, c.in) << c.params.tension << c.params.continuity << c.params.bias;
        EXPECT_FLOAT_EQ(track.keys[1].outTangent, c.out) << c.params.tension << c.params.continuity << c.params.bias;
    }
}

// Without a neighbour there is no step to weigh, so continuity and bias change nothing and the
// tangents are zero, with w still 1.
TEST(TrackReadTest, SingleKeyHasZeroTangents) {
    const VectorTrack track = readVector(sw::VectorTrack::keyed({{40, {3, 4, 5}, {0, 0.5f, 0.5f, 0, 0, 0}}}));
    EXPECT_EQ(track.keys[0].inTangent, Vec4(0, 0, 0, 1));
    EXPECT_EQ(track.keys[0].outTangent, Vec4(0, 0, 0, 1));
    EXPECT_EQ(track.current, Vec4(3, 4, 5, 1));
}

TEST(TrackReadTest, SampledFormDerivesPeriodAndEndTime) {
    const FloatTrack track = readFloat(sw::FloatTrack::sampledAt(500, 30, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(track.isSampled());
    EXPECT_EQ(track.count, 10);
    EXPECT_EQ(track.startTime, 500);
    // 1000 / 30 is cut to 33. The end time counts the gaps between samples, not the samples: 500 +
    // 9·33 = 797.
    EXPECT_EQ(track.samplePeriod, 33);
    EXPECT_EQ(track.endTime, 797);
    EXPECT_EQ(track.samples[9], 9.0f);
    EXPECT_EQ(track.current, 0.0f);

    const VectorTrack vectors = readVector(sw::VectorTrack::sampledAt(-100, 4, {{1, 2, 3}, {4, 5, 6}}), "Scl ",
                                           kScaleTrackId);
    EXPECT_EQ(vectors.samplePeriod, 250);
    EXPECT_EQ(vectors.endTime, 150);
    EXPECT_EQ(vectors.samples[1], Vec4(4, 5, 6, 1));
    EXPECT_EQ(vectors.current, Vec4(1, 2, 3, 1));
}

TEST(TrackReadTest, RotationSamplesAreAbsoluteAndStoredWFirst) {
    const RotationTrack track =
        readRotation(sw::RotationTrack::sampledAt(0, 2, {{0.5f, 0.5f, 0.5f, 0.5f}, {0, 1, 0, 0}, {0, 0, 0, 1}}));
    ASSERT_EQ(track.count, 3);
    // A key's turn is relative to the key before it, but a sample is a whole orientation, so each
    // one is expected back just as written.
    EXPECT_EQ(track.samples[0], Quat(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(track.samples[1], Quat(0, 1, 0, 0));  // not composed with the first
    EXPECT_EQ(track.samples[2], Quat(0, 0, 0, 1));
    EXPECT_EQ(track.current, Quat(0.5f, 0.5f, 0.5f, 0.5f));
}

TEST(TrackReadTest, RotationKeysAccumulateTheirTurns) {
    const RotationTrack track = readRotation(
        sw::RotationTrack::keyed({{0, {0, 0, 1}, kPi / 2}, {100, {0, 0, 1}, kPi / 2}, {200, {0, 0, 1}, kPi / 2}}));
    const Quat third = track.keys[2].orientation;
    // Three quarter turns make 270°, and half of that is 135°, so w is about -0.7071. The negative
    // sign has to be kept: with it flipped, the orientation would look like a quarter turn the
    // other way and a blend towards it would change direction.
    const float c = std::cos(3 * kPi / 4), s = std::sin(3 * kPi / 4);
    EXPECT_NEAR(third.w, c, 1e-6f);
    EXPECT_NEAR(third.z, s, 1e-6f);
    EXPECT_NEAR(third.x, 0, 1e-6f);
    EXPECT_NEAR(third.y, 0, 1e-6f);
    // The key keeps its own relative turn beside the accumulated orientation, so the angle is
    // still a quarter turn here.
    EXPECT_EQ(track.keys[1].angle, kPi / 2);
    EXPECT_EQ(track.keys[1].axis, Vec4(0, 0, 1, 1));
    EXPECT_NEAR(track.current.w, std::cos(kPi / 4), 1e-6f);
}

TEST(TrackReadTest, AccumulationKeepsTheEarlierTurnOnTheLeft) {
    // A quarter turn about z, then a quarter turn about x: O1 = qz ⊗ qx.
    const RotationTrack track =
        readRotation(sw::RotationTrack::keyed({{0, {0, 0, 1}, kPi / 2}, {100, {1, 0, 0}, kPi / 2}}));
    // This order gives (0.5, 0.5, 0.5, 0.5) and the other gives y = -0.5. The last check makes
    // sure that the chosen turns can tell the two orders apart.
    const Quat expected = quatMultiply(fromAxisAngle(0, 0, 1, kPi / 2), fromAxisAngle(1, 0, 0, kPi / 2));
    EXPECT_EQ(track.keys[1].orientation, expected);
    EXPECT_NE(expected, quatMultiply(fromAxisAngle(1, 0, 0, kPi / 2), fromAxisAngle(0, 0, 1, kPi / 2)));
}

TEST(TrackReadTest, RotationAxisIsUsedAsStored) {
    const RotationTrack track = readRotation(sw::RotationTrack::keyed({{0, {0, 0, 2}, kPi}}));
    // The axis is not normalised: length 2 times sin(π / 2) = 1 gives z = 2, so the orientation is
    // not of unit length either.
    EXPECT_NEAR(track.keys[0].orientation.z, 2.0f, 1e-6f);
    EXPECT_EQ(track.keys[0].axis, Vec4(0, 0, 2, 1));
}

TEST(TrackReadTest, ZeroKeysLeaveTheInitialValueAndReadToTheChunkEnd) {
    ChunkWriter out;
    sw::writeFloatTrack(out, sw::FloatTrack::keyed({}));
    sw::writeVectorTrack(out, "Pos ", sw::VectorTrack::keyed({}));
    sw::writeRotationTrack(out, sw::RotationTrack::keyed({}));
    sw::writeFloatTrack(out, sw::constantFloat(3.0f));
    // All four chunks share one file, so a read that stops short of its chunk's end, or runs past
    // it, makes the next one start in the wrong place. The position check at the end covers the
    // last chunk.
    TrackFile file(out);
    FloatTrack floats;
    VectorTrack vectors;
    RotationTrack rotations;
    FloatTrack after;
    floats.read(file.input());
    vectors.read(file.input(), kPositionTrackId);
    rotations.read(file.input());
    after.read(file.input());
    EXPECT_EQ(floats.count, 0);
    EXPECT_EQ(vectors.count, 0);
    EXPECT_EQ(rotations.count, 0);
    // A count of 0 is an empty keyed track; the sampled form is marked by -1.
    EXPECT_FALSE(floats.isSampled());
    EXPECT_EQ(floats.evaluate(100), 0.0f);
    EXPECT_EQ(vectors.evaluate(100), Vec4(0, 0, 0, 1));
    EXPECT_EQ(rotations.evaluate(100), Quat(1, 0, 0, 0));
    EXPECT_EQ(after.evaluate(0), 3.0f);
    EXPECT_EQ(file.position(), static_cast<std::int32_t>(out.size()));
}

TEST(TrackReadTest, SizeMismatchNamesTheIdAndTheDifference) {
    ChunkWriter padded;
    padded.openChunk("Flt ");
    padded.writeInt32(1);
    padded.writeInt32(0);  // time
    padded.writeInt32(0);  // flags
    padded.writeFloat(1);
    padded.writeInt32(0);  // four bytes of padding
    padded.closeChunk();
    // The number is the stated size less the bytes used, so padding gives 4 and a size stated too
    // small gives -4. The id keeps its trailing space, which is why two spaces stand before the
    // number.
    EXPECT_EQ(readFails(padded, "Flt "), "Error en el tamaño de un paquete Flt  4");

    // The stated size is 4 bytes short of the key that follows the count.
    ChunkWriter small;
    small.openChunk("Scl ");
    small.writeInt32(1);
    small.writeInt32(0);
    small.writeInt32(0);
    for (int i = 0; i < 3; ++i) small.writeFloat(1);
    small.closeChunkWithWrongSize(-4);
    EXPECT_EQ(readFails(small, "Scl "), "Error en el tamaño de un paquete Scl  -4");
}

TEST(TrackReadTest, WrongIdNamesTheIdRead) {
    ChunkWriter out;
    sw::writeVectorTrack(out, "Scl ", sw::constantVector({1, 1, 1}));
    // The text names the id found in the file, not the one wanted, so it is the same for all three
    // kinds of track.
    EXPECT_EQ(readFails(out, "Pos "), "Error en la identificacion de un paquete Scl ");
    EXPECT_EQ(readFails(out, "Flt "), "Error en la identificacion de un paquete Scl ");
    EXPECT_EQ(readFails(out, "Rot "), "Error en la identificacion de un paquete Scl ");
}

// A chunk with the given count, then (for the sampled form) start, rate and
// sample count fields, then room for records the reader must not need.
ChunkWriter badChunk(const char* id, std::int32_t count, std::int32_t rate = 10, std::int32_t samples = 1) {
    ChunkWriter out;
    out.openChunk(id);
    out.writeInt32(count);
    // Just the sampled form, marked by -1, has these three fields; for any other count the rate
    // and samples arguments are ignored.
    if (count == -1) {
        out.writeInt32(0);
        out.writeInt32(rate);
        out.writeInt32(samples);
    }
    for (int i = 0; i < 8; ++i) out.writeFloat(0);
    out.closeChunk();
    return out;
}

TEST(TrackReadTest, ImpossibleCountsRatesAndSampleCountsAreRejected) {
    struct Case {
        const char* what;
        std::int32_t count, rate, samples;
    };
    // A rate of 0 would divide by zero when the period is formed, and a negative one would make
    // the sample times run backwards. The sampled form needs at least one sample, whereas a keyed
    // track may have 0 keys.
    const Case cases[] = {
        {"key count -2", -2, 10, 1},
        {"key count lowest", INT32_MIN, 10, 1},
        {"rate 0", -1, 0, 1},
        {"rate -30", -1, -30, 1},
        {"sample count 0", -1, 10, 0},
        {"sample count -1", -1, 10, -1},
    };
    for (const char* id : {"Flt ", "Pos ", "Scl ", "Rot "}) {
        for (const Case& c : cases) {
            EXPECT_EQ(readFails(badChunk(id, c.count, c.rate, c.samples), id), kReadMessage) << id << c.what;
        }
    }
}

TEST(TrackReadTest, ShortReadsAreReadFailures) {
    for (const char* id : {"Flt ", "Pos ", "Rot "}) {
        ChunkWriter keyed;
        if (std::string(id) == "Flt ") sw::writeFloatTrack(keyed, sw::FloatTrack::keyed({{0, 1}, {10, 2}}));
        if (std::string(id) == "Pos ") sw::writeVectorTrack(keyed, id, sw::VectorTrack::keyed({{0, {1, 2, 3}}, {10, {}}}));
        if (std::string(id) == "Rot ") sw::writeRotationTrack(keyed, sw::RotationTrack::keyed({{0, {0, 0, 1}, 1}, {10}}));
        // A cut at 2 falls inside the four-character id, and the last one removes a single byte,
        // so even a nearly complete final record has to fail. Each cut is made on a copy, which
        // leaves the full chunk for the next.
        for (std::size_t cut : {std::size_t{2}, std::size_t{6}, std::size_t{10}, keyed.size() - 1}) {
            ChunkWriter truncated = keyed;
            truncated.truncate(cut);
            EXPECT_EQ(readFails(truncated, id), kReadMessage) << id << " cut at " << cut;
        }
    }
}

TEST(TrackReadTest, InflatedCountsFailOnTheMissingRecordsWithoutExhaustingMemory) {
    for (const char* id : {"Flt ", "Pos ", "Rot "}) {
        // Only 32 bytes follow the count, so a float track gets two keys of 12 bytes and fails on
        // the third. Reserving room for the stated count would ask for many gigabytes first, so
        // storage has to grow with the records actually read.
        EXPECT_EQ(readFails(badChunk(id, INT32_MAX), id), kReadMessage) << id;
        EXPECT_EQ(readFails(badChunk(id, -1, 1, INT32_MAX), id), kReadMessage) << id;
    }
}

TEST(TrackReadTest, ManyKeysGrowTheStorageAndKeepEveryKey) {
    std::vector<sw::FloatKey> keys;
    for (int i = 0; i < 1000; ++i) keys.push_back({i * 10, static_cast<float>(i * i)});
    const FloatTrack track = readFloat(sw::FloatTrack::keyed(keys));
    ASSERT_EQ(track.count, 1000);
    // Steps of 111 end on index 999, so both the first and the last key are checked. The squares
    // stay below 2^24 and are therefore exact as floats.
    for (int i = 0; i < 1000; i += 111) {
        EXPECT_EQ(track.keys[i].time, i * 10);
        EXPECT_EQ(track.keys[i].value, static_cast<float>(i * i));
    }
    // The last key takes half of its one step, (998001 - 996004) / 2 = 998.5, which shows that the
    // tangents are computed over all the keys after the storage has grown.
    EXPECT_FLOAT_EQ(track.keys[999].inTangent, 0.5f * (999.0f * 999 - 998.0f * 998));
}

}  // namespace
}  // namespace anim
