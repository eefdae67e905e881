// Whole-program benchmark of motion blur: the real player records the example
// show headless at 640x480 into an .mkv with --blur N for N = 1 (no blur), 2,
// 4, 8 and 16, 30 output frames each. Each output frame then costs N drawn
// frames, N back-buffer reads and sums in linear light and one encoded frame;
// the counters give the cost per output frame and its ratio to N = 1's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "whole_program.h"

namespace {

namespace fs = std::filesystem;

constexpr int kOutputFrames = 30;

double recordSeconds(int blur, const fs::path& file) {
    fs::remove(file);
    std::vector<std::string> words = {VKPLAYER_BIN, "--headless", "--mute",  "--fps",
                                      "30",         "--frames",   std::to_string(kOutputFrames), "--record",
                                      file.string()};
    if (blur > 1) words.insert(words.end(), {"--blur", std::to_string(blur)});
    words.push_back(VK_BINARY_DIR "/examples/show");
    const bench::ProgramRun run = bench::runProgram(words);
    fs::remove(file);
    return run.exitStatus == 0 ? run.seconds : -1;
}

void BM_BlurCostPerOutputFrame(benchmark::State& state) {
    const int blur = static_cast<int>(state.range(0));
    const fs::path file = fs::temp_directory_path() / ("vk_blur_bench_" + std::to_string(getpid()) + ".mkv");
    const double unblurred = recordSeconds(1, file);
    for (auto _ : state) {
        const double seconds = recordSeconds(blur, file);
        if (seconds < 0 || unblurred < 0) {
            state.SkipWithError("the player failed");
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["ms_per_output_frame"] = 1000 * seconds / kOutputFrames;
        state.counters["ms_per_output_frame_unblurred"] = 1000 * unblurred / kOutputFrames;
        state.counters["cost_vs_unblurred"] = seconds / unblurred;
        state.counters["cost_per_blur_frame_vs_unblurred"] = seconds / unblurred / blur;
    }
}

}  // namespace

BENCHMARK(BM_BlurCostPerOutputFrame)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
