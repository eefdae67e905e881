// MediaRecording: one media file written on a worker thread: the frames the
// show presents (none for a sound track alone) and its sound track, whose
// music events ride in the same queue as the frames, so the worker meets
// every event at its place between them.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/media/media_library.h"
#include "platform/music_file.h"
#include "render/frame_queue.h"
#include "sound/sound_track.h"

namespace render {

class MediaRecording {
public:
    // Opens the file with the media library, which also decodes its music;
    // null, with the reason, when it cannot.
    static std::unique_ptr<MediaRecording> open(const platform::media::MediaLibrary& library, const std::string& path,
                                                platform::media::Container container,
                                                const platform::media::WriterSettings& settings, std::string& reason);
    ~MediaRecording();

    const std::string& path() const { return path_; }
    int audioRate() const { return writer_->audioRate(); }
    bool hasVideo() const { return frameBytes_ > 0; }
    // The sample at which the file's sound track begins; set before anything is handed over.
    void setOrigin(std::int64_t origin) { track_.setOrigin(origin); }

    // A slot for the next frame's pixels (when there is a picture); null
    // once finished or failed.
    FrameSlot* acquireFrame() { return queue_.acquire(); }
    // The frame in `slot`, with the sound track up to `audioUntil`.
    void submitFrame(FrameSlot* slot, std::int64_t number, std::int64_t audioUntil);

    // Music events at sample position `at`. False when the file cannot be decoded.
    bool play(const platform::MusicFile& music, std::int64_t at);
    void stop(std::int64_t at);

    // Writes what is queued, the sound track up to `end` and the trailer.
    // Any thread; only the first call works. Returns the failure, empty on success.
    // In haste (a signal), an MP4 keeps its fragments (MediaWriter::finishInHaste).
    std::string finish(std::int64_t end, bool haste = false);
    std::string failure() const { return queue_.failure(); }
    bool outOfMemory() const { return queue_.outOfMemory(); }

private:
    MediaRecording(const platform::media::MediaLibrary& library, const std::string& path,
                   std::unique_ptr<platform::media::MediaWriter> writer, std::size_t frameBytes, std::size_t pitch);
    std::string work(FrameSlot& slot);
    void postEvent(std::int64_t at, std::unique_ptr<platform::media::AudioDecoder> decoder, bool stop);

    const platform::media::MediaLibrary& library_;
    std::string path_;
    std::unique_ptr<platform::media::MediaWriter> writer_;
    std::size_t frameBytes_ = 0;
    std::size_t pitch_ = 0;
    sound::SoundTrack track_;
    FrameQueue queue_;
    std::mutex finishMutex_;
    bool finished_ = false;
    std::string finishFailure_;
};

}  // namespace render
