// The authoring mode's reload: how long a save of the example show's script
// takes to come back on the screen at the same frame (frames 60, 600 and
// 1800 of the show at 60 frames a second), against a cold start of the player
// at that frame (--from-frame) and against playing the show to it. Each round
// takes its turn at all three, so the machine's load falls on them alike; the
// medians and their ratios are reported.
//
// Each save lands on the frame after the one it was made at: the first run
// starts kRounds frames early, so the rounds land on N-2, N-1 and N (the
// example show ends after frame 1801, at 30 s).
// A reload is timed in-process from the moment script.txt is written to the
// moment the first frame of the run again is about to be shown: the change
// is seen at the next flip (one frame of the show), the show is run again on
// the same window and device and its frames before the target are skipped.
// The watch's settle time (60 ms by default, so that a burst of saves reloads
// once) is set to 0 here and comes on top for a viewer.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/error.h"
#include "io/archive.h"
#include "live/live_show.h"
#include "render/warpper.h"
#include "whole_program.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFps = 60;
constexpr int kRounds = 3;
const fs::path kShow = fs::path(VK_BINARY_DIR) / "examples" / "show";

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double playerSeconds(const std::string& showDir, long frame, bool fromFrame) {
    std::vector<std::string> words = {VKPLAYER_BIN, "--headless", "--mute", "--fps", "60", "--frames",
                                      std::to_string(frame)};
    if (fromFrame) words.insert(words.end(), {"--from-frame", std::to_string(frame)});
    words.push_back(showDir);
    const bench::ProgramRun run = bench::runProgram(words);
    return run.exitStatus == 0 ? run.seconds : -1.0;
}

// A copy of the example show, since its script is written again and again.
class ShowCopy {
public:
    ShowCopy() : path_(fs::temp_directory_path() / ("reload_bench_" + std::to_string(getpid()))) {
        fs::remove_all(path_);
        fs::copy(kShow, path_, fs::copy_options::recursive);
        std::ifstream in(path_ / "script.txt", std::ios::binary);
        script_.assign(std::istreambuf_iterator<char>(in), {});
    }
    ~ShowCopy() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }
    void save() const { std::ofstream(path_ / "script.txt", std::ios::binary | std::ios::trunc) << script_; }

private:
    fs::path path_;
    std::string script_;
};

// At the first frame of each run: the previous reload is timed, the other two
// take their turn, then the script is saved again.
class ReloadRounds : public live::LiveObserver {
public:
    ReloadRounds(benchmark::State& state, const ShowCopy& show, long frame)
        : state_(state), show_(show), frame_(frame) {}

    void frameShown(live::LiveShow& live) override {
        if (live.runs() == seenRuns_) return;
        seenRuns_ = live.runs();
        // The change is seen as the next frame flips: each run lands one frame on from the last.
        if (live.frame() != frame_ - kRounds + (seenRuns_ - 1))
            state_.SkipWithError("a run did not land on its frame");
        if (seenRuns_ > 1) {
            const double seconds = std::chrono::duration<double>(Clock::now() - savedAt_).count();
            reloads.push_back(seconds);
            state_.SetIterationTime(seconds);
        }
        if (!state_.KeepRunning()) base::raiseError("ok");
        plays.push_back(playerSeconds(show_.path().string(), frame_, false));
        colds.push_back(playerSeconds(show_.path().string(), frame_, true));
        savedAt_ = Clock::now();
        show_.save();
    }

    std::vector<double> reloads, plays, colds;

private:
    using Clock = std::chrono::steady_clock;
    benchmark::State& state_;
    const ShowCopy& show_;
    long frame_;
    int seenRuns_ = 0;
    Clock::time_point savedAt_;
};

void BM_ReloadToTheSameFrame(benchmark::State& state) {
    const long frame = static_cast<long>(state.range(0));
    ShowCopy show;
    const fs::path before = fs::current_path();
    fs::current_path(show.path());
    ReloadRounds rounds(state, show, frame);
    {
        io::Archive archive;
        render::RenderSettings renderSettings;
        renderSettings.headless = true;
        renderSettings.mute = true;
        render::Warpper warpper(renderSettings);
        warpper.setArchive(&archive);
        live::LiveSettings settings;
        settings.framesPerSecond = kFps;
        settings.settleMs = 0;
        settings.firstFrame = frame - kRounds;
        settings.modeWord = render::kPlayerModeWord;
        try {
            live::LiveShow live(warpper, archive, settings, [&archive] { archive.open("data.vkz"); });
            live.setObserver(&rounds);
            live.run();
        } catch (const base::RaisedError& error) {
            if (!base::isQuietEnd(error.text())) state.SkipWithError(error.text());
        }
        warpper.shutdown();
    }
    fs::current_path(before);
    const double reloadMs = median(rounds.reloads) * 1000, playMs = median(rounds.plays) * 1000,
                 coldMs = median(rounds.colds) * 1000;
    state.counters["reload_ms"] = reloadMs;
    state.counters["play_ms"] = playMs;
    state.counters["cold_start_ms"] = coldMs;
    if (playMs > 0) state.counters["ratio_reload_vs_play"] = reloadMs / playMs;
    if (coldMs > 0) state.counters["ratio_reload_vs_cold_start"] = reloadMs / coldMs;
}

BENCHMARK(BM_ReloadToTheSameFrame)
    ->Arg(60)
    ->Arg(600)
    ->Arg(1800)
    ->Iterations(kRounds)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
