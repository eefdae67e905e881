#include "sound/music_stream.h"

#include <utility>

#include "base/error.h"
#include "base/warning.h"
#include "platform/audio.h"
#include "platform/music_file.h"
#include "sound/sound_messages.h"

namespace sound {

MusicPlayer::MusicPlayer(std::string output, bool recorded) : output_(std::move(output)), recorded_(recorded) {}

MusicPlayer::~MusicPlayer() { freeSound(); }

void MusicPlayer::initSound() {
    if (outputKept_) {
        outputKept_ = false;
        soundReady_ = true;
        return;
    }
    // A second start fails, as a started sound system answers it.
    if (platform::audioIsOpen()) base::raiseError(kInitSoundMessage);
    if (!platform::audioInit(output_, kSoundFrequency)) startSilently();
    platform::audioStart();
    soundReady_ = true;
}

// A machine without sound still plays the show: on the silent output, where
// the music files are opened and decoded as on a real one.
void MusicPlayer::startSilently() {
    const std::string reason = platform::audioInitFailure();
    if (output_ == kMutedOutput || !platform::audioInit(kMutedOutput, kSoundFrequency))
        base::raiseError(kInitSoundMessage);
    base::warn(base::formatText(recorded_ ? kPlaysSilentlyRecordedWarning : kPlaysSilentlyWarning, reason.c_str()));
}

// Stop the output, then free the stream: the order the replaced stream needs.
void MusicPlayer::releaseStream() {
    if (stream_ == nullptr) return;
    platform::audioStop();
    platform::audioFreeMusic(stream_);
    stream_ = nullptr;
    file_.reset();
}

void MusicPlayer::createStream(const std::string& name) {
    releaseStream();
    platform::ShowFileRefusal refusal = platform::ShowFileRefusal::None;
    std::shared_ptr<const platform::MusicFile> file = platform::MusicFile::open(name, &refusal);
    if (refusal == platform::ShowFileRefusal::Outside)
        base::raiseNoted(base::formatText(kStreamNotFoundMessage, name.c_str()), platform::kOutsideShowNote);
    // An output kept for the next show is not this show's until its initSound.
    if (!outputKept_) stream_ = platform::audioOpenMusic(file);
    if (stream_ == nullptr) base::raiseError(kStreamNotFoundMessage, name.c_str());
    file_ = std::move(file);
}

void MusicPlayer::playStream() {
    if (stream_ != nullptr && !platform::audioPlayMusic(stream_)) base::raiseError(kPlayStreamMessage);
}

void MusicPlayer::pauseStream(bool paused) {
    if (stream_ != nullptr) platform::audioPauseMusic(paused);
}

void MusicPlayer::seekStream(double seconds) {
    if (stream_ != nullptr) platform::audioSeekMusic(seconds);
}

void MusicPlayer::releaseForNextShow() {
    if (!soundReady_) return;
    releaseStream();
    soundReady_ = false;
    outputKept_ = true;
}

void MusicPlayer::freeSound() {
    if (!soundReady_ && !outputKept_) return;
    outputKept_ = false;
    releaseStream();
    platform::audioClose();
    soundReady_ = false;
}

}  // namespace sound
