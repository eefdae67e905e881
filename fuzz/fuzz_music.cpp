// Music files through the loader a show's createStream uses: the file is
// opened and judged by its first bytes, then what passes is loaded by the
// mixer on the silent output and its length asked. Any bytes load or are
// refused; none may crash the loader or the libraries behind it.
#include <cstddef>
#include <cstdint>

#include "fuzz_input_file.h"
#include "platform/audio.h"
#include "platform/music_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::InputFile file(".music");
    static const bool output = platform::audioInit(platform::kSilentAudioDriver, 44100);
    if (!output || !file.write(data, size)) return 0;
    platform::Music* music = platform::audioOpenMusic(platform::MusicFile::open(file.path()));
    if (music == nullptr) return 0;
    (void)platform::audioMusicDuration(music);
    platform::audioFreeMusic(music);
    return 0;
}
