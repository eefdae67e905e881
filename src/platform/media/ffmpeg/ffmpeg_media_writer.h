// The media module's media writer, on FFmpeg's encoders and muxers.
#pragma once

#include <memory>
#include <string>

#include "platform/media/media_writer.h"

namespace platform::media {

// Null, with the library's reason in `reason`, when the file or an encoder cannot be opened.
std::unique_ptr<MediaWriter> openFfmpegWriter(const std::string& path, Container container,
                                              const WriterSettings& settings, std::string& reason);

}  // namespace platform::media
