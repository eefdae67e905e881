// Whole-program benchmark of recording and capture throughput: the real player
// plays the example show headless at 640x480 and 1920x1080, once only
// rendering, once with --record (.mkv, FFV1 and FLAC) and once with --capture
// (PNG and audio.wav). The same frames, read back from the capture, are then
// encoded alone in this process on one thread (the media writer, and libpng at
// the capture's level), so each output's throughput stands against the
// encoder's own limit and against rendering and encoding one after the other.
// Frames per second count the frames after the first, start-up taken out.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image/image.h"
#include "platform/media/media_module.h"
#include "whole_program.h"

namespace {

namespace fs = std::filesystem;

// frames counts the first frame too, which the rates later leave out.
struct Size {
    int width, height, frames;
};

// The process id keeps benchmarks that run at the same time out of each other's folders.
fs::path scratch() { return fs::temp_directory_path() / ("vk_record_bench_" + std::to_string(getpid())); }

// Runs the player for the given number of frames and returns its wall time, or -1 when it exits
// with an error. output holds the extra arguments that choose a recording or a capture; left
// empty, the player only renders.
double playSeconds(const Size& size, int frames, const std::vector<std::string>& output) {
    std::vector<std::string> words = {VKPLAYER_BIN,       "--headless", "--mute", "--fps",
                                      "30",               "--size",     std::to_string(size.width) + "x" + std::to_string(size.height),
                                      "--frames",         std::to_string(frames)};
    words.insert(words.end(), output.begin(), output.end());
    words.push_back(VK_BINARY_DIR "/examples/show");
    const bench::ProgramRun run = bench::runProgram(words);
    return run.exitStatus == 0 ? run.seconds : -1;
}

// The captured frames as RGBA rows, as the player reads them back.
std::vector<std::vector<std::uint8_t>> loadFrames(const fs::path& folder, int count) {
    // All frames stay in memory, so that reading and decoding them is not timed with the encoders.
    // That is 181 × 1,228,800 bytes, about 222 MB, at 640x480, and about 506 MB for 61 frames at
    // 1920x1080.
    std::vector<std::vector<std::uint8_t>> frames;
    for (int i = 1; i <= count; ++i) {
        char name[32];
        // The numbering starts at 1 with six digits: the first file is 000001.png.
        std::snprintf(name, sizeof name, "%06d.png", i);
        std::ifstream in(folder / name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto decoded =
            platform::image::decodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        // One frame that cannot be decoded discards the whole set; the caller takes an empty list
        // as a failed run.
        if (!decoded) return {};
        std::vector<std::uint8_t> rgba(decoded->image.pixels.size() * 4);
        for (std::size_t p = 0; p < decoded->image.pixels.size(); ++p) {
            const std::uint32_t argb = decoded->image.pixels[p];
            // The pixel is an ARGB word and the encoders take bytes in RGBA order: 0xFF204080
            // becomes 0x20, 0x40, 0x80, 255.
            rgba[4 * p] = static_cast<std::uint8_t>(argb >> 16);
            rgba[4 * p + 1] = static_cast<std::uint8_t>(argb >> 8);
            rgba[4 * p + 2] = static_cast<std::uint8_t>(argb);
            rgba[4 * p + 3] = 255;
        }
        frames.push_back(std::move(rgba));
    }
    return frames;
}

// Times the writer from opening the file to finishing it, both included, and returns -1 when it
// cannot be opened.
double encodeMkvSeconds(const platform::media::MediaLibrary& media, const Size& size,
                        const std::vector<std::vector<std::uint8_t>>& frames, const fs::path& file) {
    platform::media::WriterSettings settings;
    settings.width = size.width;
    settings.height = size.height;
    // Must agree with the --fps 30 that playSeconds passes, and with the audio length per frame
    // below.
    settings.frameRateNumerator = 30;
    std::string reason;
    const auto start = std::chrono::steady_clock::now();
    auto writer = media.openWriter(file.string(), platform::media::Container::Matroska, settings, reason);
    if (!writer) return -1;
    // One video frame's worth of sound: 44100 / 30 = 1,470 samples for each of two channels, 2,940
    // values in all. writeAudio is given the count per channel, hence the division by 2.
    const std::vector<std::int16_t> silence(44100 / 30 * 2, 0);
    for (const auto& frame : frames) {
        writer->writeVideo(frame.data(), static_cast<std::size_t>(size.width) * 4);
        writer->writeAudio(silence.data(), silence.size() / 2);
    }
    writer->finish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The folder is made before the clock starts, so only the encoding and writing of the files
// counts. The input rows hold 4 bytes a pixel, while the files are written with three channels.
double encodePngSeconds(const Size& size, const std::vector<std::vector<std::uint8_t>>& frames, const fs::path& folder) {
    fs::create_directories(folder);
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < frames.size(); ++i)
        platform::image::writePng((folder / (std::to_string(i) + ".png")).string(), frames[i].data(),
                                  static_cast<std::uint32_t>(size.width), static_cast<std::uint32_t>(size.height),
                                  static_cast<std::size_t>(size.width) * 4, platform::image::PngChannels::Rgb);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_RecordingThroughput(benchmark::State& state) {
    // One frame more than is counted: 180 frames are 6 seconds of the show at 30 a second, 60
    // frames are 2 seconds. Any argument other than 640 selects the large size.
    const Size size = state.range(0) == 640 ? Size{640, 480, 181} : Size{1920, 1080, 61};
    std::string reason;
    const auto media = platform::media::MediaModule::load(VK_MEDIA_MODULE, reason);
    if (!media) {
        state.SkipWithError("the media module does not load");
        return;
    }
    const fs::path root = scratch();
    fs::remove_all(root);
    fs::create_directories(root);
    const double counted = size.frames - 1;
    for (auto _ : state) {
        // A run of one frame measures start-up and loading; it is subtracted from each longer run,
        // which leaves the time of the remaining frames.
        const double startUp = playSeconds(size, 1, {});
        const double render = playSeconds(size, size.frames, {}) - startUp;
        const double record = playSeconds(size, size.frames, {"--record", (root / "show.mkv").string()}) - startUp;
        const double capture =
            playSeconds(size, size.frames, {"--capture", (root / "frames").string()}) - startUp;
        const auto frames = loadFrames(root / "frames", size.frames);
        // A failed longer run shows up here as well: its -1 less the start-up time is negative.
        // Values of 0 are refused too, because the rates below divide by them.
        if (startUp < 0 || render <= 0 || record <= 0 || capture <= 0 || frames.empty()) {
            state.SkipWithError("a run of the player failed");
            break;
        }
        // The encoder alone handles all frames, the first included, so its time is scaled to the
        // counted ones, by 180 / 181 at the small size.
        const double mkvAlone =
            encodeMkvSeconds(media->library(), size, frames, root / "alone.mkv") * counted / size.frames;
        const double pngAlone = encodePngSeconds(size, frames, root / "alone") * counted / size.frames;
        state.SetIterationTime(record + capture);
        state.counters["render_fps"] = counted / render;
        state.counters["record_fps"] = counted / record;
        state.counters["mkv_alone_fps"] = counted / mkvAlone;
        // At 1 recording is as fast as the encoder alone; the sequence ratio exceeds 1 when
        // rendering and encoding overlap. With 2 s to render, 3 s to encode and 4 s to record, the
        // two are 0.75 and 1.25.
        state.counters["record_vs_alone"] = mkvAlone / record;
        state.counters["record_vs_sequence"] = (render + mkvAlone) / record;
        state.counters["capture_fps"] = counted / capture;
        state.counters["png_alone_fps"] = counted / pngAlone;
        state.counters["capture_vs_alone"] = pngAlone / capture;
        state.counters["capture_vs_sequence"] = (render + pngAlone) / capture;
        // The same comparisons as times, our time over encoding alone, for make bench's table.
        state.counters["ratio_record_vs_encode_alone"] = record / mkvAlone;
        state.counters["ratio_capture_vs_encode_alone"] = capture / pngAlone;
    }
    // Also reached after the break above, so a failed run leaves no frames behind.
    fs::remove_all(root);
}

}  // namespace

// The reported time is the one handed to SetIterationTime, recording plus capture, without the
// reference runs and the encoding done here.
BENCHMARK(BM_RecordingThroughput)->Arg(640)->Arg(1920)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
