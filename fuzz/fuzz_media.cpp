// Music files through the media module's decoder, the one recordings and
// captures read the show's music with, reached as the player reaches it: the
// module loaded as the player loads it, each input a music file on disk,
// opened and judged by its first bytes, then handed to the module's decoder
// with the one demuxer of its format and read to its end (at most a minute of
// sound) in the pieces the sound track asks for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_input_file.h"
#include "platform/media/media_module.h"
#include "platform/music_file.h"

namespace {

constexpr int kRate = 44100;
constexpr std::size_t kPiece = 1024;                   // sample frames a read asks for
constexpr std::size_t kMostFrames = std::size_t{kRate} * 60;

const platform::media::MediaLibrary& library() {
    static const std::unique_ptr<platform::media::MediaModule> module = [] {
        std::string reason;
        auto loaded = platform::media::MediaModule::load(VK_MEDIA_MODULE_PATH, reason);
        if (!loaded) std::abort();  // not a finding: the fuzz build lacks its module
        return loaded;
    }();
    return module->library();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::InputFile input(".ogg");
    if (!input.write(data, size)) return 0;
    const std::shared_ptr<const platform::MusicFile> music = platform::MusicFile::open(input.path());
    if (!music) return 0;
    const auto decoder = library().openDecoder(music->descriptor(), platform::demuxerOf(music->format()), kRate);
    if (!decoder) return 0;
    std::vector<std::int16_t> samples(kPiece * 2);
    for (std::size_t total = 0; total < kMostFrames;) {
        const std::size_t got = decoder->read(samples.data(), kPiece);
        if (got > kPiece) std::abort();  // more than asked for: an overrun
        if (got == 0) break;
        total += got;
    }
    return 0;
}
