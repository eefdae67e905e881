// Start-up to the first frame: the player on an empty show (its script presents
// one frame; --headless --mute --frames 1) against the bare SDL2 + GL 3.3 core
// program of bench/bare_gl, which does the least that shows one frame. Both are
// timed whole, from the spawn to the exit, in interleaved runs, so a busy
// machine disturbs both alike; the medians and their ratio are reported.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "whole_program.h"

namespace {

constexpr int kRounds = 15;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct EmptyShow {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vkplayer-startup-bench-" + std::to_string(getpid()));
    EmptyShow() {
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "script.txt") << "warpper.flip();\n";
    }
    ~EmptyShow() { std::filesystem::remove_all(dir); }
};

void BM_StartUpVsBareProgram(benchmark::State& state) {
    EmptyShow show;
    const std::vector<std::string> player = {VKPLAYER_BIN, "--headless", "--mute", "--frames", "1", show.dir.string()};
    std::vector<double> playerSeconds, bareSeconds;
    for (auto _ : state) {
        const bench::ProgramRun bare = bench::runProgram({BARE_GL_BIN});
        const bench::ProgramRun run = bench::runProgram(player);
        if (bare.exitStatus != 0 || run.exitStatus != 0) {
            state.SkipWithError(bare.exitStatus != 0 ? "the bare GL program failed" : "the player did not end quietly");
            return;
        }
        bareSeconds.push_back(bare.seconds);
        playerSeconds.push_back(run.seconds);
        state.SetIterationTime(run.seconds);
    }
    const double player_ms = 1000 * median(playerSeconds), bare_ms = 1000 * median(bareSeconds);
    state.counters["player_ms"] = player_ms;
    state.counters["bare_ms"] = bare_ms;
    state.counters["ratio_startup_vs_bare"] = player_ms / bare_ms;
}
BENCHMARK(BM_StartUpVsBareProgram)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
