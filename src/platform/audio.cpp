#include "platform/audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <dlfcn.h>

#include <cstdint>
#include <utility>

#include "platform/music_file.h"

namespace platform {

struct Music {
    Mix_Music* mix = nullptr;
};

namespace {

constexpr int kChannels = 2;
constexpr int kChunkSize = 2048;

#define VK_MIXER_FUNCTIONS(F)                                                                                  \
    F(Mix_Init) F(Mix_Quit) F(Mix_OpenAudio) F(Mix_CloseAudio) F(Mix_Resume) F(Mix_ResumeMusic) F(Mix_LoadMUSType_RW) \
    F(Mix_FreeMusic) F(Mix_PlayMusic) F(Mix_HaltMusic) F(Mix_PlayingMusic) F(Mix_GetMusicPosition)            \
    F(Mix_MusicDuration) F(Mix_GetNumMusicDecoders) F(Mix_GetMusicDecoder) F(Mix_PauseMusic)                 \
    F(Mix_SetMusicPosition) F(Mix_VolumeMusic)

// The library's functions, each a pointer named as the function.
struct Mixer {
#define VK_MIXER_POINTER(name) decltype(&::name) name = nullptr;
    VK_MIXER_FUNCTIONS(VK_MIXER_POINTER)
#undef VK_MIXER_POINTER

    bool resolve(void* library) {
        bool all = true;
#define VK_MIXER_RESOLVE(name) all = (name = reinterpret_cast<decltype(name)>(dlsym(library, #name))) && all;
        VK_MIXER_FUNCTIONS(VK_MIXER_RESOLVE)
#undef VK_MIXER_RESOLVE
        return all;
    }
};

#ifdef __EMSCRIPTEN__
// A page has no libraries to open: the browser build links SDL2_mixer and the
// decoders it carries.
const Mixer* mixer(std::string&) {
    static const Mixer linked = [] {
        Mixer m;
#define VK_MIXER_LINK(name) m.name = &::name;
        VK_MIXER_FUNCTIONS(VK_MIXER_LINK)
#undef VK_MIXER_LINK
        return m;
    }();
    return &linked;
}
#else
// SDL2_mixer is opened when the output first starts, not linked: it brings
// the decoders of every format it plays and what they stand on (FluidSynth,
// GLib, JACK, ...), some twenty libraries, a cost at every start of the
// player that a show without sound would pay for nothing.
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

// The library, loaded on the first call for the process; null, with the
// loader's reason, when it cannot be. It stays loaded: music it decodes may
// play until the process ends.
const Mixer* mixer(std::string& reason) {
    static const std::pair<Mixer, std::string> loaded = [] {
        std::pair<Mixer, std::string> result;
        void* library = dlopen(kMixerLibrary, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (library == nullptr || !result.first.resolve(library)) {
            const char* text = dlerror();
            result.second = text != nullptr ? text : kMixerLibrary;
        }
        return result;
    }();
    if (!loaded.second.empty()) {
        reason = loaded.second;
        return nullptr;
    }
    return &loaded.first;
}
#endif

bool outputOpen = false;
const Mixer* mix = nullptr;  // once loaded, for the process: music outlives a closed output
int openMusicCount = 0;
std::string lastFailure;

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// libasound reports every device it fails to open on standard error, several
// lines a probe, from its own handler; a machine without sound then buries
// the one line the sound code has to say. The library SDL loads is the one
// loaded here, so the handler set here is the one it uses. The library stays
// loaded for the process; without it there is nothing to quieten.
void quietenAlsa() {
#ifndef __EMSCRIPTEN__  // the browser's audio has no such library
    static const bool quietened = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (alsa == nullptr) return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        auto setHandler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        return setHandler != nullptr && setHandler(ignoreAlsaMessage) == 0;
    }();
    (void)quietened;
#endif
}

// SDL's silent driver plays on a thread of its own, which a page cannot
// start: there the silent output is the page's own at volume 0.
#ifdef __EMSCRIPTEN__
constexpr bool kSilentByVolume = true;
#else
constexpr bool kSilentByVolume = false;
#endif

// Opens the audio subsystem on driver; an empty name leaves the choice to SDL.
bool openSubsystem(const std::string& asked) {
    const std::string driver = kSilentByVolume && asked == kSilentAudioDriver ? "" : asked;
    if (driver != kSilentAudioDriver) quietenAlsa();
    if (driver.empty()) return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    const bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return opened;
}

// The mixer reads the music through this stream over the open file, at a
// position of its own: it never opens the file's name.
struct MusicReader {
    std::shared_ptr<const MusicFile> file;
    Sint64 position = 0;
};

MusicReader& readerOf(SDL_RWops* stream) { return *static_cast<MusicReader*>(stream->hidden.unknown.data1); }

Sint64 SDLCALL musicSize(SDL_RWops* stream) { return static_cast<Sint64>(readerOf(stream).file->size()); }

Sint64 SDLCALL musicSeek(SDL_RWops* stream, Sint64 offset, int whence) {
    MusicReader& reader = readerOf(stream);
    const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? reader.position : musicSize(stream);
    if (offset < -base) return SDL_SetError("seek before the start of the music");
    reader.position = base + offset;
    return reader.position;
}

size_t SDLCALL musicRead(SDL_RWops* stream, void* out, size_t size, size_t count) {
    MusicReader& reader = readerOf(stream);
    if (size == 0 || count > SIZE_MAX / size) return 0;
    const std::size_t got = reader.file->readAt(static_cast<std::uint64_t>(reader.position), out, size * count);
    reader.position += static_cast<Sint64>(got);
    return got / size;
}

size_t SDLCALL musicWrite(SDL_RWops*, const void*, size_t, size_t) { return 0; }

int SDLCALL musicClose(SDL_RWops* stream) {
    delete &readerOf(stream);
    SDL_FreeRW(stream);
    return 0;
}

SDL_RWops* musicStream(const std::shared_ptr<const MusicFile>& file) {
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) return nullptr;
    stream->size = musicSize;
    stream->seek = musicSeek;
    stream->read = musicRead;
    stream->write = musicWrite;
    stream->close = musicClose;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = new MusicReader{file};
    return stream;
}

Mix_MusicType mixerTypeOf(MusicFormat format) {
    switch (format) {
        case MusicFormat::OggVorbis: return MUS_OGG;
        case MusicFormat::OggOpus: return MUS_OPUS;
        case MusicFormat::Mp3: return MUS_MP3;
        case MusicFormat::Wav: return MUS_WAV;
        case MusicFormat::Flac: return MUS_FLAC;
        case MusicFormat::None: break;
    }
    return MUS_NONE;
}

}  // namespace

bool audioInit(const std::string& driver, int frequency) {
    if (outputOpen) return false;
    const Mixer* loaded = mixer(lastFailure);
    if (loaded == nullptr) return false;
    if (!openSubsystem(driver)) {
        lastFailure = SDL_GetError();
        return false;
    }
    // The decoders load on first use as well; a format missing here only
    // makes its files fail to open.
    loaded->Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC | MIX_INIT_OPUS);
    if (loaded->Mix_OpenAudio(frequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
        lastFailure = SDL_GetError();
        loaded->Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if (kSilentByVolume && driver == kSilentAudioDriver) loaded->Mix_VolumeMusic(0);
    mix = loaded;
    outputOpen = true;
    return true;
}

void audioStart() {
    if (!outputOpen) return;
    mix->Mix_Resume(-1);
    mix->Mix_ResumeMusic();
}

// The mixer is told the format checked, so it never guesses from the name or tries every decoder it has.
Music* audioOpenMusic(const std::shared_ptr<const MusicFile>& file) {
    if (!outputOpen || file == nullptr || file->format() == MusicFormat::None) return nullptr;
    SDL_RWops* stream = musicStream(file);
    if (stream == nullptr) return nullptr;
    Mix_Music* music = mix->Mix_LoadMUSType_RW(stream, mixerTypeOf(file->format()), 1);
    if (music == nullptr) return nullptr;
    ++openMusicCount;
    return new Music{music};
}

bool audioPlayMusic(Music* music) {
    if (!outputOpen || music == nullptr) return false;
    return mix->Mix_PlayMusic(music->mix, 0) == 0;
}

void audioStop() {
    if (outputOpen) mix->Mix_HaltMusic();
}

void audioPauseMusic(bool paused) {
    if (!outputOpen) return;
    if (paused) mix->Mix_PauseMusic();
    else mix->Mix_ResumeMusic();
}

bool audioSeekMusic(double seconds) { return outputOpen && mix->Mix_SetMusicPosition(seconds) == 0; }

void audioFreeMusic(Music* music) {
    if (music == nullptr) return;
    mix->Mix_FreeMusic(music->mix);  // halts it first when it is playing
    --openMusicCount;
    delete music;
}

void audioClose() {
    if (!outputOpen) return;
    mix->Mix_HaltMusic();
    mix->Mix_CloseAudio();
    mix->Mix_Quit();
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

bool audioMusicPlaying() { return outputOpen && mix->Mix_PlayingMusic() != 0; }

double audioMusicPosition(Music* music) {
    return music != nullptr ? mix->Mix_GetMusicPosition(music->mix) : -1.0;
}

double audioMusicDuration(Music* music) {
    return music != nullptr ? mix->Mix_MusicDuration(music->mix) : -1.0;
}

std::vector<std::string> audioMusicDecoders() {
    std::vector<std::string> decoders;
    std::string reason;
    const Mixer* loaded = mixer(reason);
    if (loaded == nullptr) return decoders;
    for (int i = 0; i < loaded->Mix_GetNumMusicDecoders(); ++i) decoders.push_back(loaded->Mix_GetMusicDecoder(i));
    return decoders;
}

}  // namespace platform
