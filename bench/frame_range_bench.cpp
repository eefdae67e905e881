// Whole-program benchmark of rendering a show in ranges: the example show
// captured by one player process against the same frames split into J ranges
// by scripts/render-parallel, at 640x480 and 1920x1080, and what a frame
// skipped by --from-frame costs against a drawn one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path kShow = fs::path(VK_BINARY_DIR) / "examples" / "show";
const std::string kRenderParallel = std::string(VK_SOURCE_DIR) + "/scripts/render-parallel";

// Runs a program to its end; its standard error goes to /dev/null. The exit
// status, or -1 when it did not exit normally.
int run(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Seconds the command took, or a negative number when it failed.
double timed(const std::vector<std::string>& words) {
    const auto start = std::chrono::steady_clock::now();
    if (run(words) != 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A fresh output folder of this process, removed with it.
class OutputFolder {
public:
    explicit OutputFolder(const std::string& name)
        : path_(fs::temp_directory_path() / (name + "_" + std::to_string(getpid()))) {
        fs::remove_all(path_);
    }
    ~OutputFolder() { fs::remove_all(path_); }
    std::string string() const { return path_.string(); }
    void clear() const { fs::remove_all(path_); }

private:
    fs::path path_;
};

std::string sizeWord(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// args: width, height, frames, jobs.
void BM_RangesAgainstOneProcess(benchmark::State& state) {
    const std::string size = sizeWord(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::string frames = std::to_string(state.range(2));
    const std::string jobs = std::to_string(state.range(3));
    const OutputFolder one("vk_range_bench_one"), joined("vk_range_bench_joined");
    double oneSeconds = 0, jobSeconds = 0;
    for (auto _ : state) {
        one.clear();
        joined.clear();
        const double single = timed({VKPLAYER_BIN, "--headless", "--mute", "--fps", "30", "--size", size, "--frames",
                                     frames, "--capture", one.string(), kShow.string()});
        const double split = timed({kRenderParallel, kShow.string(), joined.string(), "--fps", "30", "--frames",
                                    frames, "--size", size, "--jobs", jobs, "--player", VKPLAYER_BIN});
        if (single < 0 || split < 0) {
            state.SkipWithError("a run failed");
            return;
        }
        oneSeconds += single;
        jobSeconds += split;
    }
    const double rendered = static_cast<double>(state.iterations() * state.range(2));
    state.counters["one_process_fps"] = rendered / oneSeconds;
    state.counters["jobs_fps"] = rendered / jobSeconds;
    state.counters["ratio_jobs_over_one"] = oneSeconds / jobSeconds;
}
const long kCores = static_cast<long>(std::max(2u, std::thread::hardware_concurrency()));
BENCHMARK(BM_RangesAgainstOneProcess)
    ->Args({640, 480, 240, 4})
    ->Args({640, 480, 240, kCores})
    ->Args({1920, 1080, 120, 4})
    ->Args({1920, 1080, 120, kCores})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// A frame skipped by --from-frame against a frame drawn and captured: runs of
// 3000 skipped and of 200 drawn frames, each less a run of one drawn frame
// (start-up and loading). At 120 frames a second the 30 s show holds 3600.
void BM_SkippedFrame(benchmark::State& state) {
    constexpr int kSkipped = 3000, kDrawn = 200;
    const OutputFolder frames("vk_range_bench_skip");
    auto play = [&](const std::vector<std::string>& range) {
        frames.clear();
        std::vector<std::string> words = {VKPLAYER_BIN, "--headless", "--mute", "--fps", "120", "--capture",
                                          frames.string()};
        words.insert(words.end(), range.begin(), range.end());
        words.push_back(kShow.string());
        return timed(words);
    };
    const std::string afterSkipped = std::to_string(kSkipped + 1), afterDrawn = std::to_string(kDrawn + 1);
    double skipped = 0, drawn = 0, base = 0;
    for (auto _ : state) {
        const double first = play({"--frames", "1"});
        const double skipping = play({"--from-frame", afterSkipped, "--frames", afterSkipped});
        const double drawing = play({"--frames", afterDrawn});
        if (first < 0 || skipping < 0 || drawing < 0) {
            state.SkipWithError("a run failed");
            return;
        }
        base += first;
        skipped += skipping - first;
        drawn += drawing - first;
    }
    const double runs = static_cast<double>(state.iterations());
    const double skippedMs = skipped * 1000 / (runs * kSkipped), drawnMs = drawn * 1000 / (runs * kDrawn);
    state.counters["startup_ms"] = base * 1000 / runs;
    state.counters["skipped_frame_ms"] = skippedMs;
    state.counters["drawn_frame_ms"] = drawnMs;
    state.counters["ratio_skipped_over_drawn"] = skippedMs / drawnMs;
}
BENCHMARK(BM_SkippedFrame)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
