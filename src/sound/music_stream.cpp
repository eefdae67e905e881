#include "sound/music_stream.h"

#include <utility>

#include "base/error.h"
#include "platform/audio.h"
#include "sound/sound_messages.h"

namespace sound {

MusicPlayer::MusicPlayer(std::string output) : output_(std::move(output)) {}

MusicPlayer::~MusicPlayer() { freeSound(); }

void MusicPlayer::initSound() {
    if (!platform::audioInit(output_, kSoundFrequency)) base::raiseError(kInitSoundMessage);
    platform::audioStart();
    soundReady_ = true;
}

// Stop the output, then free the stream: the order the replaced stream needs.
void MusicPlayer::releaseStream() {
    if (stream_ == nullptr) return;
    platform::audioStop();
    platform::audioFreeMusic(stream_);
    stream_ = nullptr;
}

void MusicPlayer::createStream(const std::string& name) {
    releaseStream();
    stream_ = platform::audioOpenMusic(name);
    if (stream_ == nullptr) base::raiseError(kStreamNotFoundMessage, name.c_str());
}

void MusicPlayer::playStream() {
    if (stream_ != nullptr && !platform::audioPlayMusic(stream_)) base::raiseError(kPlayStreamMessage);
}

void MusicPlayer::freeSound() {
    if (!soundReady_) return;
    releaseStream();
    platform::audioClose();
    soundReady_ = false;
}

}  // namespace sound
