/*
 * Writes one media file from a queue of frames and music events. The show's side fills slots and
 * hands them over, and a single worker takes them in order through work, which drives the writer
 * and the track. Once finish has closed the queue, the finishing thread uses both itself, to run
 * the sound to its end and complete the file. A failed write is reported as the file's path, and
 * an empty string means success.
 */
#include "render/media_recording.h"

#include <utility>


namespace render {

namespace {

constexpr std::size_t kRecordingSlots = 4;  // frames in flight between the show and the encoder

// Each side is widened before the product, so a large picture cannot overflow int: 1920 by 1080
// gives 8294400 bytes.
std::size_t frameBytesOf(const platform::media::WriterSettings& settings) {
    return static_cast<std::size_t>(settings.width) * static_cast<std::size_t>(settings.height) * 4;
}

}  // namespace

// One worker only, because picture and sound must reach the writer in queue order. The track asks
// writer_ for its rate, since the parameter has already been moved from.
MediaRecording::MediaRecording(const platform::media::MediaLibrary& library, const std::string& path,
                               std::unique_ptr<platform::media::MediaWriter> writer, std::size_t frameBytes,
                               std::size_t pitch)
    : library_(library),
      path_(path),
      writer_(std::move(writer)),
      frameBytes_(frameBytes),
      pitch_(pitch),
      track_(writer_->audioRate()),
      queue_(kRecordingSlots, frameBytes_, 1, [this](FrameSlot& slot) { return work(slot); }) {}

std::unique_ptr<MediaRecording> MediaRecording::open(const platform::media::MediaLibrary& library,
                                                     const std::string& path, platform::media::Container container,
                                                     const platform::media::WriterSettings& settings,
                                                     std::string& reason) {
    auto writer = library.openWriter(path, container, settings, reason);
    if (!writer) return nullptr;
    // A Wav file has no picture: zero bytes makes hasVideo false, and work then skips writeVideo.
    const std::size_t frameBytes = container == platform::media::Container::Wav ? 0 : frameBytesOf(settings);
    return std::unique_ptr<MediaRecording>(
        new MediaRecording(library, path, std::move(writer), frameBytes, static_cast<std::size_t>(settings.width) * 4));
}

MediaRecording::~MediaRecording() { finish(track_.position()); }

// Runs on the worker: the frame, then the track up to its place; or the
// track up to an event, then the event.
std::string MediaRecording::work(FrameSlot& slot) {
    // Number 0 marks a music event, whose pixels are leftovers and must not be written.
    if (slot.number > 0 && hasVideo() && !writer_->writeVideo(slot.pixels.data(), pitch_)) return path_;
    // The track runs up to the event before it changes: for an event at sample 48000, the old
    // music fills everything before it.
    if (!track_.writeUntil(slot.audioUntil, *writer_)) return path_;
    if (slot.play) track_.play(std::move(slot.play));
    if (slot.stop) track_.stop();
    return {};
}

void MediaRecording::submitFrame(FrameSlot* slot, std::int64_t number, std::int64_t audioUntil) {
    slot->number = number;
    slot->audioUntil = audioUntil;
    // Slots are reused, so a stop left by an earlier event has to be cleared or this frame would
    // silence the track.
    slot->stop = false;
    queue_.submit(slot);
}

void MediaRecording::postEvent(std::int64_t at, std::unique_ptr<platform::media::AudioDecoder> decoder, bool stop) {
    FrameSlot* slot = queue_.acquire();
    // The queue has closed or failed, so the event is dropped; play still returns true, and the
    // cause is read from failure.
    if (!slot) return;
    slot->number = 0;
    slot->audioUntil = at;
    slot->play = std::move(decoder);
    slot->stop = stop;
    queue_.submit(slot);
}

bool MediaRecording::play(const platform::MusicFile& music, std::int64_t at) {
    // Opened on the caller's thread, so a file that cannot be decoded is reported at once instead
    // of failing the recording later.
    auto decoder = library_.openDecoder(music.descriptor(), platform::demuxerOf(music.format()), audioRate());
    if (!decoder) return false;
    postEvent(at, std::move(decoder), false);
    return true;
}

void MediaRecording::stop(std::int64_t at) { postEvent(at, nullptr, true); }

std::string MediaRecording::finish(std::int64_t end, bool haste) {
    // Held to the end, so a second caller waits and then gets the first call's result; its own end
    // and haste are ignored.
    std::lock_guard lock(finishMutex_);
    if (finished_) return finishFailure_;
    finished_ = true;
    // Must come before track_ and writer_ are touched, as the worker uses both until it has
    // stopped.
    queue_.close();
    finishFailure_ = queue_.failure();
    // The music plays on to the end: a range past the show's last drawn frame hands over none to carry it.
    const bool written = finishFailure_.empty() && track_.writeUntil(end, *writer_);
    track_.stop();
    // The writer is finished even after an earlier failure.
    const bool closed = haste ? writer_->finishInHaste() : writer_->finish();
    if (!closed || (!written && finishFailure_.empty())) finishFailure_ = path_;
    return finishFailure_;
}

}  // namespace render
