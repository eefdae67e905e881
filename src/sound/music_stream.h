// MusicPlayer: the show's music, one stream at a time from a file on disk
// (never from the archive). The application object owns one and forwards the
// script's initSound, createStream and playStream to it; freeSound runs at
// shutdown and on destruction.
#pragma once

#include <memory>
#include <string>

namespace platform {
struct Music;
class MusicFile;
}

namespace sound {

// The output for a muted player: a silent output on which files are still
// opened and decoded, so every message is the same as with sound.
inline constexpr const char* kMutedOutput = "dummy";

// The sample rate the sound system is started at.
inline constexpr int kSoundFrequency = 44100;

class MusicPlayer {
public:
    // output names the audio driver; empty leaves the choice to the platform
    // (the SDL_AUDIODRIVER variable, else the first that works). recorded:
    // the show's sound track is written to a file whatever the output, which
    // the warning of a machine without sound says.
    explicit MusicPlayer(std::string output = {}, bool recorded = false);
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Starts the sound system. When the output cannot be opened, it starts on
    // the silent output instead, with one warning on standard error; raises
    // "Can't initialize digital sound system" when that cannot be opened either,
    // and when the sound system is started already.
    void initSound();

    // Makes the file the current stream. The stream before it is stopped and
    // freed first. Raises "Error '%s' no encontrado." with the name when the
    // file cannot be opened as a stream; the player then has no stream.
    void createStream(const std::string& name);

    // Plays the current stream from its start; raises "Can't play stream"
    // when it does not start. Without a stream nothing happens.
    void playStream();

    // The stream that plays, paused or resumed, and moved to `seconds` from
    // its start (what a decoder cannot seek stays where it is). Nothing
    // without a stream.
    void pauseStream(bool paused);
    void seekStream(double seconds);

    // For a show run again from its start: the stream stopped and freed, the
    // output kept open (closing and opening it costs a tenth of a second), and
    // the next initSound takes it over as if it had opened it.
    void releaseForNextShow();

    // Stops and frees the stream and releases the sound system. Does nothing
    // when the sound system was never started, so a second call is harmless.
    void freeSound();

    bool soundReady() const { return soundReady_; }
    bool hasStream() const { return stream_ != nullptr; }
    platform::Music* stream() const { return stream_; }
    // The open file of the current stream, for whatever else decodes it (a
    // recording); null without a stream.
    const std::shared_ptr<const platform::MusicFile>& streamFile() const { return file_; }

private:
    void startSilently();
    void releaseStream();

    std::string output_;
    bool recorded_ = false;
    bool soundReady_ = false;
    bool outputKept_ = false;  // open for the next show's initSound
    platform::Music* stream_ = nullptr;  // the current stream, null for none
    std::shared_ptr<const platform::MusicFile> file_;  // the current stream's file
};

// The output a player starts on: the silent one for --mute, else the platform's choice.
inline std::string musicOutput(bool mute) { return mute ? kMutedOutput : std::string(); }

}  // namespace sound
