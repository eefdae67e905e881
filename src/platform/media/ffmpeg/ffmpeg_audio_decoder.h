// The media module's audio decoder, on FFmpeg's demuxers, decoders and resampler.
#pragma once

#include <memory>
#include <string>

#include "platform/media/audio_decoder.h"

namespace platform::media {

// Null when the file is missing, has no sound stream or cannot be decoded.
std::unique_ptr<AudioDecoder> openFfmpegDecoder(const std::string& path, int sampleRate);

}  // namespace platform::media
