// Test fixture: puts the bytes of track chunks in a file of their own and
// points the global reader at it, so tracks read exactly as a scene load
// makes them read.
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
#include "io/file_reader.h"
#include "scene_writer/chunk_writer.h"
#include "scene_writer/scene_writer.h"
#include "support/raised_text.h"

namespace anim::testing {

// Writes the bytes to a fresh file and opens the global reader on it.
inline void openBytes(const scene_writer::ChunkWriter& out) {
    static std::atomic<int> serial{0};
    const std::string path = ::testing::TempDir() + "vk_track_" + std::to_string(::getpid()) + "_" +
                             std::to_string(serial++) + ".bin";
    out.saveTo(path);
    io::globalReader().open(path);
    ::unlink(path.c_str());  // the open reader keeps the bytes
}

using test_support::raisedText;

// A track of each kind read from the chunk the writer makes of its description.
inline FloatTrack readFloat(const scene_writer::FloatTrack& track) {
    scene_writer::ChunkWriter out;
    scene_writer::writeFloatTrack(out, track);
    openBytes(out);
    FloatTrack result;
    result.read();
    return result;
}

inline VectorTrack readVector(const scene_writer::VectorTrack& track, const char* id = "Pos ",
                              io::ChunkId expected = kPositionTrackId) {
    scene_writer::ChunkWriter out;
    scene_writer::writeVectorTrack(out, id, track);
    openBytes(out);
    VectorTrack result;
    result.read(expected);
    return result;
}

inline RotationTrack readRotation(const scene_writer::RotationTrack& track) {
    scene_writer::ChunkWriter out;
    scene_writer::writeRotationTrack(out, track);
    openBytes(out);
    RotationTrack result;
    result.read();
    return result;
}

inline std::int32_t readerPosition() { return io::globalReader().tell(); }

}  // namespace anim::testing
