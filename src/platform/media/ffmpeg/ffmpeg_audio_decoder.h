// The media module's audio decoder, on FFmpeg's demuxers, decoders and resampler.
#pragma once

#include <memory>
#include <string>

#include "platform/media/audio_decoder.h"

namespace platform::media {

// The music file open on `descriptor` (duplicated) read through the one
// demuxer named, as MediaLibrary::openDecoder says.
std::unique_ptr<AudioDecoder> openFfmpegDecoder(int descriptor, const std::string& demuxer, int sampleRate);

}  // namespace platform::media
