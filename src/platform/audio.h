// The audio layer: one music stream at a time from a file on disk, played
// through SDL2_mixer. It offers what the sound code expects of an audio
// library (start, open a stream from a file, play, stop, free, release) and
// hides SDL behind an opaque handle.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

class MusicFile;

// An open music file; owned by whoever opened it until audioFreeMusic.
struct Music;

// SDL's audio driver that plays into nothing. Files are still opened and
// decoded on it, at the pace of a real output.
inline constexpr const char* kSilentAudioDriver = "dummy";

// Starts the audio output at frequency (stereo, 16-bit) on the SDL audio
// driver named driver, or, for an empty name, on SDL's own choice (the
// SDL_AUDIODRIVER variable, else the first driver that works). False when no
// output can be opened, and false when the output is already open, as the
// library this layer replaces answers a second start.
bool audioInit(const std::string& driver, int frequency);

// Resumes an output that was paused; the output runs from audioInit on.
void audioStart();

// Opens the music of an open music file, which the music keeps open. Null
// when the file is null, cannot be decoded, or when the output is not open.
Music* audioOpenMusic(const std::shared_ptr<const MusicFile>& file);

// Plays music once from its start, replacing whatever music was playing. True when playing started.
bool audioPlayMusic(Music* music);

// Halts the music that is playing, if any.
void audioStop();

// Pauses or resumes the music that plays; nothing when the output is not open.
void audioPauseMusic(bool paused);

// Moves the music that plays to `seconds` from its start. False when the
// output is not open or the music's decoder cannot seek.
bool audioSeekMusic(double seconds);

// Frees music (halting it first when it is the one playing); null is ignored.
void audioFreeMusic(Music* music);

// Closes the output; safe when it is not open.
void audioClose();

// What the layer stands on, for diagnostics and tests.
bool audioIsOpen();
std::string audioInitFailure();             // why the last audioInit that failed to open an output failed
std::string audioDriverName();              // the SDL driver in use, empty when closed
int audioOpenMusicCount();                  // music objects opened and not yet freed
bool audioMusicPlaying();                   // music is playing now
double audioMusicPosition(Music* music);    // seconds decoded so far, -1 when unknown
double audioMusicDuration(Music* music);    // seconds, -1 when unknown
std::vector<std::string> audioMusicDecoders();  // the decoders SDL2_mixer offers

}  // namespace platform
