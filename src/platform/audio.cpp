#include "platform/audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <dlfcn.h>

#include "platform/regular_file.h"

namespace platform {

struct Music {
    Mix_Music* mix = nullptr;
};

namespace {

constexpr int kChannels = 2;
constexpr int kChunkSize = 2048;

bool outputOpen = false;
int openMusicCount = 0;
std::string lastFailure;

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// libasound reports every device it fails to open on standard error, several
// lines a probe, from its own handler; a machine without sound then buries
// the one line the sound code has to say. The library SDL loads is the one
// loaded here, so the handler set here is the one it uses. The library stays
// loaded for the process; without it there is nothing to quieten.
void quietenAlsa() {
    static const bool quietened = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (alsa == nullptr) return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        auto setHandler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        return setHandler != nullptr && setHandler(ignoreAlsaMessage) == 0;
    }();
    (void)quietened;
}

// Opens the audio subsystem on driver; an empty name leaves the choice to SDL.
bool openSubsystem(const std::string& driver) {
    if (driver != kSilentAudioDriver) quietenAlsa();
    if (driver.empty()) return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    const bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return opened;
}

}  // namespace

bool audioInit(const std::string& driver, int frequency) {
    if (outputOpen) return false;
    if (!openSubsystem(driver)) {
        lastFailure = SDL_GetError();
        return false;
    }
    // The decoders load on first use as well; a format missing here only
    // makes its files fail to open.
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC | MIX_INIT_OPUS);
    if (Mix_OpenAudio(frequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
        lastFailure = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    outputOpen = true;
    return true;
}

void audioStart() {
    if (!outputOpen) return;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

Music* audioOpenMusic(const std::string& path) {
    if (!outputOpen || !isReadableRegularFile(path.c_str())) return nullptr;
    Mix_Music* mix = Mix_LoadMUS(path.c_str());
    if (mix == nullptr) return nullptr;
    ++openMusicCount;
    return new Music{mix};
}

bool audioPlayMusic(Music* music) {
    if (!outputOpen || music == nullptr) return false;
    return Mix_PlayMusic(music->mix, 0) == 0;
}

void audioStop() {
    if (outputOpen) Mix_HaltMusic();
}

void audioFreeMusic(Music* music) {
    if (music == nullptr) return;
    Mix_FreeMusic(music->mix);  // halts it first when it is playing
    --openMusicCount;
    delete music;
}

void audioClose() {
    if (!outputOpen) return;
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    outputOpen = false;
}

bool audioIsOpen() { return outputOpen; }

std::string audioInitFailure() { return lastFailure; }

std::string audioDriverName() {
    const char* name = outputOpen ? SDL_GetCurrentAudioDriver() : nullptr;
    return name != nullptr ? name : "";
}

int audioOpenMusicCount() { return openMusicCount; }

bool audioMusicPlaying() { return outputOpen && Mix_PlayingMusic() != 0; }

double audioMusicPosition(Music* music) { return music != nullptr ? Mix_GetMusicPosition(music->mix) : -1.0; }

double audioMusicDuration(Music* music) { return music != nullptr ? Mix_MusicDuration(music->mix) : -1.0; }

std::vector<std::string> audioMusicDecoders() {
    std::vector<std::string> decoders;
    for (int i = 0; i < Mix_GetNumMusicDecoders(); ++i) decoders.push_back(Mix_GetMusicDecoder(i));
    return decoders;
}

}  // namespace platform
