// MediaLibrary: what the media module offers the player, the one object its
// entry point hands out. The module is a shared object of its own that links
// FFmpeg; the player loads it (media_module.h) only for the outputs that
// write media files, so a show that writes none starts without FFmpeg's
// libraries and everything they pull in.
#pragma once

#include <memory>
#include <string>

#include "platform/media/audio_decoder.h"
#include "platform/media/media_writer.h"

namespace platform::media {

class MediaLibrary {
public:
    // Opens the file for writing with its streams and header. Null, with the
    // library's reason in `reason`, when the file or an encoder cannot be opened.
    virtual std::unique_ptr<MediaWriter> openWriter(const std::string& path, Container container,
                                                    const WriterSettings& settings, std::string& reason) const = 0;

    // A decoder of the music file open on `descriptor`, which it duplicates
    // (the caller keeps its own), read with the one demuxer named by FFmpeg's
    // name ("ogg", "mp3", "wav" or "flac"): the file is never opened by a name,
    // and no other demuxer, protocol or file is ever tried. Null when the
    // demuxer is none of those, or the file has no sound stream or cannot be decoded.
    virtual std::unique_ptr<AudioDecoder> openDecoder(int descriptor, const std::string& demuxer,
                                                      int sampleRate) const = 0;

protected:
    ~MediaLibrary() = default;  // the module owns its library
};

// The module's entry point, a C function of this name returning its library,
// which lives as long as the module. The name carries the version of the
// classes above, changed with them, so that a module of another build is
// refused by name instead of being called through other vtables.
inline constexpr const char* kMediaLibraryEntry = "vkMediaLibraryV3";
using MediaLibraryEntry = const MediaLibrary* (*)();

}  // namespace platform::media
