// Test fixture: puts the bytes of track chunks in a file of their own and
// opens a reader on it, so tracks read exactly as a scene load makes them read.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <unistd.h>

#include "anim/float_track.h"
#include "anim/rotation_track.h"
#include "anim/track_chunk.h"
#include "anim/vector_track.h"
#include "base/error.h"
#include "io/chunk_input.h"
#include "io/file_reader.h"
#include "scene_writer/chunk_writer.h"
#include "scene_writer/scene_writer.h"
#include "support/raised_text.h"

namespace anim::testing {

// The bytes written to a fresh file, open in a reader of its own, and the
// input tracks read them through.
class TrackFile {
public:
    explicit TrackFile(const scene_writer::ChunkWriter& out) {
        static std::atomic<int> serial{0};
        const std::string path = ::testing::TempDir() + "vk_track_" + std::to_string(::getpid()) + "_" +
                                 std::to_string(serial++) + ".bin";
        out.saveTo(path);
        reader_.open(path, nullptr);
        ::unlink(path.c_str());  // the open reader keeps the bytes
    }

    io::ChunkInput& input() { return input_; }
    std::int32_t position() const { return reader_.tell(); }

private:
    io::FileReader reader_;
    io::ChunkInput input_{reader_};
};

using test_support::raisedText;

// A track of each kind read from the chunk the writer makes of its description.
inline FloatTrack readFloat(const scene_writer::FloatTrack& track) {
    scene_writer::ChunkWriter out;
    scene_writer::writeFloatTrack(out, track);
    TrackFile file(out);
    FloatTrack result;
    result.read(file.input());
    return result;
}

inline VectorTrack readVector(const scene_writer::VectorTrack& track, const char* id = "Pos ",
                              io::ChunkId expected = kPositionTrackId) {
    scene_writer::ChunkWriter out;
    scene_writer::writeVectorTrack(out, id, track);
    TrackFile file(out);
    VectorTrack result;
    result.read(file.input(), expected);
    return result;
}

inline RotationTrack readRotation(const scene_writer::RotationTrack& track) {
    scene_writer::ChunkWriter out;
    scene_writer::writeRotationTrack(out, track);
    TrackFile file(out);
    RotationTrack result;
    result.read(file.input());
    return result;
}

}  // namespace anim::testing
