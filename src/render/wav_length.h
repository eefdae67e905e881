// The length of a 16-bit stereo WAV file written by the capture, and cutting
// it to fewer sample frames: the data chunk's and the RIFF's sizes follow,
// so the file stays a whole WAV file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace render {

// Sample frames the data chunk holds on disk (at most what its header says); nothing when it is no WAV file.
std::optional<std::int64_t> wavSampleFrames(const std::string& path);

// Keeps the first `sampleFrames` of the data; false when the file cannot be changed.
bool cutWav(const std::string& path, std::int64_t sampleFrames);

}  // namespace render
