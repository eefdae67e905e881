// The media module's entry point: the only symbol the module exports.
#include "platform/media/ffmpeg/ffmpeg_audio_decoder.h"
#include "platform/media/ffmpeg/ffmpeg_media_writer.h"
#include "platform/media/media_library.h"

namespace platform::media {

namespace {

// Forwards each open call to the FFmpeg writer or decoder and hands out one shared instance
// through a C function. The object keeps no state, so whatever is opened belongs to the caller
// alone.
class FfmpegMediaLibrary final : public MediaLibrary {
public:
    std::unique_ptr<MediaWriter> openWriter(const std::string& path, Container container,
                                            const WriterSettings& settings, std::string& reason) const override {
        return openFfmpegWriter(path, container, settings, reason);
    }
    std::unique_ptr<AudioDecoder> openDecoder(int descriptor, const std::string& demuxer,
                                              int sampleRate) const override {
        return openFfmpegDecoder(descriptor, demuxer, sampleRate);
    }
};

}  // namespace

}  // namespace platform::media

// C linkage keeps the name unmangled, so it can be looked up by its plain string. The library is
// built on the first call and has static storage: callers share one pointer and must not delete
// it.
extern "C" __attribute__((visibility("default"))) const platform::media::MediaLibrary* vkMediaLibraryV3() {
    static const platform::media::FfmpegMediaLibrary library;
    return &library;
}
