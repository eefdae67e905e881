// The show's music, forwarded to the one music player. The player is made by
// the first music member, so a show that never touches music never starts the
// sound system; --mute starts it on the silent output, where files are still
// opened and decoded and every message is the same, and so does a machine
// without sound, after one warning.
#include "io/archive.h"
#include "render/frame_output.h"
#include "render/warpper.h"

namespace render {

namespace {

// A show whose frames are recorded or captured has its sound track written too.
sound::MusicPlayer& playerOf(std::unique_ptr<sound::MusicPlayer>& music, const RenderSettings& settings,
                             const FrameOutput* output) {
    if (!music) music = std::make_unique<sound::MusicPlayer>(sound::musicOutput(settings.mute), output != nullptr);
    return *music;
}

}  // namespace

void Warpper::initSound() { playerOf(music_, settings(), loop_.frameOutput()).initSound(); }

// Before initSound the player has no output, and the stream is "not found".
// A recording hears the music calls that succeeded, at the show time they were made.
void Warpper::createStream(const char* name) {
    if (io::Archive* archive = loop_.archive()) archive->noteAskedFor(name);
    playerOf(music_, settings(), loop_.frameOutput()).createStream(name);
    if (FrameOutput* output = loop_.frameOutput())
        output->streamCreated(name, music_->streamFile(), loop_.presentedFrames());
}

void Warpper::playStream() {
    if (!music_) return;
    music_->playStream();
    if (music_->hasStream()) musicPlayedAt_ = showTime();
    if (FrameOutput* output = loop_.frameOutput(); output && music_->hasStream())
        output->streamPlayed(loop_.presentedFrames());
}

void Warpper::freeSound() {
    musicPlayedAt_ = -1;
    if (music_) music_->freeSound();
}

void Warpper::followShowTime(bool held) {
    if (!music_ || !music_->hasStream() || musicPlayedAt_ < 0) return;
    music_->pauseStream(held);
    if (!held) music_->seekStream(static_cast<double>(showTime() - musicPlayedAt_) / 1000.0);
}

}  // namespace render
