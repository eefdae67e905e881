// The script suite: the programs of bench/script_suite, each a script and the
// same algorithm in Lua, timed side by side against lua5.4 and, where it is
// installed, luajit -joff (LuaJIT's interpreter, its compiler off). Every
// side runs as a child process at two sizes, n and 2n, and the difference of
// the two times is the work of n: start-up, reading and compiling cancel out.
// The sides take turns in every round and each keeps its fastest time, which a
// busy machine disturbs least; the time is the processor time the child used
// (user and system), which does not count the waits for a processor that a
// loaded machine adds to the time from the spawn to the exit. Each side's peak memory is the peak resident
// size of its 2n run (by GNU time where it is installed), of which an empty
// program of each side takes the part ScriptSuite/geomean reports.
//
// A script program runs in a child of this benchmark (--run-script FILE N),
// through the interpreter as the player runs a show's script, and leaves its
// result in the variable checksum, which the child prints. A show program
// (the particles) runs in the player itself, headless on the show clock, over
// n presented frames; it is given the checksum Lua printed and ends with a
// message when its own differs. A show of as many frames that only presents
// them is timed too and taken off, so that its ratio compares updates only.
//
// Counters of each program: script_ms, lua_ms, luajit_ms (the work of n),
// ratio_lua and ratio_luajit (the script's time over theirs: below 1 the
// script is faster), script_peak_mib, lua_peak_mib, luajit_peak_mib; a variant
// of a program (one token rewritten) adds ratio_vs_base and lua_vs_base, its
// time over its base's for the script and for Lua. ScriptSuite/geomean holds
// the geometric means of the programs that are no variants.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "script/interpreter.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

enum class Runs { InInterpreter, InPlayer };

struct Program {
    const char* name;
    long n;                      // the smaller size; the larger is 2n
    Runs runs = Runs::InInterpreter;
    const char* base = nullptr;  // the program this one rewrites by one token
};

// Sizes that give the script some 0.2 to 0.5 s of work at n on this machine.
const Program kPrograms[] = {
    {"sieve", 2000000},
    {"insertion_sort", 6000},
    {"bubble_sort", 3500},
    {"mandelbrot", 12},
    {"mandelbrot_swapped", 12, Runs::InInterpreter, "mandelbrot"},
    {"branches", 3000000},
    {"permute", 8000},
    {"life", 2400},
    {"matmul", 14000},
    {"collatz", 40},
    {"builtins", 2000000},
    {"particles", 4000, Runs::InPlayer},
    {"loop", 4000000},
    {"loop_swapped", 4000000, Runs::InInterpreter, "loop"},
    {"loop_step_var", 4000000, Runs::InInterpreter, "loop"},
    {"loop_ternary", 4000000, Runs::InInterpreter, "loop"},
};

const fs::path kSuiteDir = fs::path(VK_SOURCE_DIR) / "bench" / "script_suite";

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// The child's side: run the script with n set first, print its checksum.
int runScriptChild(const char* file, const char* n) {
    const std::string text = std::string("n = ") + n + ";\n" + readText(file);
    script::Interpreter interpreter;
    try {
        interpreter.runText(text.c_str());
    } catch (const base::RaisedError& error) {
        std::fprintf(stderr, "%s\n", error.isNull() ? "(quiet end)" : error.text());
        return 1;
    }
    script::Variable* checksum = interpreter.findVariable("checksum");
    if (checksum == nullptr || !checksum->element(0).isNumber()) {
        std::fprintf(stderr, "the script left no number in checksum\n");
        return 1;
    }
    std::printf("%.0f\n", static_cast<double>(checksum->element(0).number()));
    return 0;
}

struct ChildRun {
    bool ok = false;  // exited with 0
    double seconds = 0;     // from the spawn to the exit
    double cpuSeconds = 0;  // user and system time of the child and its own children
    double peakMib = 0;
    std::string out;  // its standard output, trimmed
    std::string err;
};

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// GNU time reports a child's peak resident size as its own: a child spawned
// from here would carry this process's peak through its exec (Linux keeps the
// larger), while time's fork starts from time's few pages.
const char* const kTime = "/usr/bin/time";

// Spawns words, its output into files of dir, and times it from the spawn to its exit.
ChildRun runChild(std::vector<std::string> words, const fs::path& dir) {
    const fs::path outFile = dir / "child.out";
    const fs::path errFile = dir / "child.err";
    const fs::path memoryFile = dir / "child.mem";
    const bool timed = access(kTime, X_OK) == 0;
    if (timed) words.insert(words.begin(), {kTime, "-f", "%M", "-o", memoryFile.string()});
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const bool spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!spawned) {
        run.err = "could not start " + words[0];
        return run;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    run.peakMib = static_cast<double>(timed ? std::atol(readText(memoryFile).c_str()) : usage.ru_maxrss) / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.out = trimmed(readText(outFile));
    run.err = trimmed(readText(errFile));
    return run;
}

bool installed(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The fastest of a side's runs at one size, and what it printed.
struct Cell {
    double fastest = 0;
    double peakMib = 0;
    std::string checksum;
    bool seen = false;
};

struct Side {
    Cell small;  // n
    Cell large;  // 2n
    double work() const { return large.fastest - small.fastest; }
};

struct Measured {
    double scriptMs = 0, luaMs = 0, luajitMs = 0;
    double scriptPeakMib = 0, luaPeakMib = 0, luajitPeakMib = 0;
};

class SuiteRun {
public:
    explicit SuiteRun(benchmark::State& state) : state_(state) {
        char pattern[] = "/tmp/vk_script_suite_XXXXXX";
        if (mkdtemp(pattern) != nullptr) dir_ = pattern;
    }
    ~SuiteRun() {
        std::error_code ignored;
        if (!dir_.empty()) fs::remove_all(dir_, ignored);
    }
    SuiteRun(const SuiteRun&) = delete;
    SuiteRun& operator=(const SuiteRun&) = delete;

    // Runs the rounds; false (with the state's error set) when something failed.
    bool measure(const Program& program, int rounds);
    // The peaks of each side's empty program.
    bool measureEmpty(Measured& empty);
    void report(const Program& program, std::map<std::string, Measured>& results);

private:
    bool fail(const std::string& message) {
        state_.SkipWithError(message.c_str());
        return false;
    }
    fs::path luaFile(const Program& program, long n);
    bool runLua(const char* lua, const std::vector<std::string>& options, const Program& program, long n, Cell& cell);
    bool runScript(const Program& program, long n, Cell& cell);
    bool runShow(const char* script, long n, const std::string& expected, Cell& cell);
    bool keep(const ChildRun& run, const std::string& what, Cell& cell);

    benchmark::State& state_;
    fs::path dir_;
    bool luajit_ = installed("luajit");
    Side script_, lua_, luajit_side_, frames_;
};

fs::path SuiteRun::luaFile(const Program& program, long n) {
    const fs::path file = dir_ / (std::string(program.name) + "_" + std::to_string(n) + ".lua");
    if (!fs::exists(file)) writeText(file, "local n = " + std::to_string(n) + "\n" + readText(kSuiteDir / (std::string(program.name) + ".lua")));
    return file;
}

bool SuiteRun::keep(const ChildRun& run, const std::string& what, Cell& cell) {
    if (!run.ok) return fail(what + " failed: " + run.err);
    if (cell.seen && run.out != cell.checksum) return fail(what + " printed " + run.out + ", before " + cell.checksum);
    if (!cell.seen || run.cpuSeconds < cell.fastest) cell.fastest = run.cpuSeconds;
    if (run.peakMib > cell.peakMib) cell.peakMib = run.peakMib;
    cell.checksum = run.out;
    cell.seen = true;
    return true;
}

bool SuiteRun::runLua(const char* lua, const std::vector<std::string>& options, const Program& program, long n,
                      Cell& cell) {
    std::vector<std::string> words{lua};
    words.insert(words.end(), options.begin(), options.end());
    words.push_back(luaFile(program, n).string());
    return keep(runChild(words, dir_), std::string(lua) + " " + program.name, cell);
}

bool SuiteRun::runScript(const Program& program, long n, Cell& cell) {
    const std::string file = (kSuiteDir / (std::string(program.name) + ".script")).string();
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    return keep(runChild({self, "--run-script", file, std::to_string(n)}, dir_), std::string("script ") + program.name,
                cell);
}

// The show is the script with n and the expected checksum set first; the
// player ends it with a message when the checksum differs.
bool SuiteRun::runShow(const char* script, long n, const std::string& expected, Cell& cell) {
    const fs::path show = dir_ / "show";
    fs::create_directories(show);
    writeText(show / "script.txt", "n = " + std::to_string(n) + ";\nexpected = " + expected + ";\n" +
                                       readText(kSuiteDir / (std::string(script) + ".script")));
    ChildRun run = runChild({VKPLAYER_BIN, "--headless", "--mute", "--samples", "0", "--size", "64x48", "--fps", "60",
                             show.string()},
                            dir_);
    if (run.ok && !run.err.empty()) run.ok = false;
    run.out = expected;  // the show compared it itself
    return keep(run, std::string("the player on ") + script, cell);
}

bool SuiteRun::measure(const Program& program, int rounds) {
    if (dir_.empty()) return fail("no temporary folder");
    if (!installed("lua5.4")) return fail("lua5.4 is not installed (Debian package lua5.4): nothing to compare with");
    const long sizes[2] = {program.n, 2 * program.n};
    for (int round = 0; round < rounds; ++round) {
        for (int size = 0; size < 2; ++size) {
            const long n = sizes[size];
            auto cell = [size](Side& side) -> Cell& { return size == 0 ? side.small : side.large; };
            if (!runLua("lua5.4", {}, program, n, cell(lua_))) return false;
            if (luajit_ && !runLua("luajit", {"-joff"}, program, n, cell(luajit_side_))) return false;
            if (program.runs == Runs::InPlayer) {
                if (!runShow(program.name, n, cell(lua_).checksum, cell(script_))) return false;
                if (!runShow("frames_only", n, "0", cell(frames_))) return false;
            } else if (!runScript(program, n, cell(script_))) {
                return false;
            }
        }
    }
    for (const Cell* cell : {&script_.small, &script_.large}) {
        const Cell& luaCell = cell == &script_.small ? lua_.small : lua_.large;
        if (cell->checksum != luaCell.checksum) {
            return fail("checksums differ: script " + cell->checksum + ", lua5.4 " + luaCell.checksum);
        }
    }
    if (luajit_ && luajit_side_.large.checksum != lua_.large.checksum) {
        return fail("checksums differ: luajit " + luajit_side_.large.checksum + ", lua5.4 " + lua_.large.checksum);
    }
    return true;
}

bool SuiteRun::measureEmpty(Measured& empty) {
    if (dir_.empty()) return fail("no temporary folder");
    const Program program{"empty", 0};
    if (!runLua("lua5.4", {}, program, 0, lua_.small) || !runScript(program, 0, script_.small)) return false;
    if (luajit_ && !runLua("luajit", {"-joff"}, program, 0, luajit_side_.small)) return false;
    empty.scriptPeakMib = script_.small.peakMib;
    empty.luaPeakMib = lua_.small.peakMib;
    empty.luajitPeakMib = luajit_side_.small.peakMib;
    return true;
}

void SuiteRun::report(const Program& program, std::map<std::string, Measured>& results) {
    Measured& measured = results[program.name];
    double scriptWork = script_.work();
    if (program.runs == Runs::InPlayer) scriptWork -= frames_.work();
    measured.scriptMs = scriptWork * 1e3;
    measured.luaMs = lua_.work() * 1e3;
    state_.SetIterationTime(scriptWork > 0 ? scriptWork : 1e-9);
    state_.counters["script_ms"] = measured.scriptMs;
    state_.counters["lua_ms"] = measured.luaMs;
    state_.counters["ratio_lua"] = measured.scriptMs / measured.luaMs;
    measured.scriptPeakMib = script_.large.peakMib;
    measured.luaPeakMib = lua_.large.peakMib;
    measured.luajitPeakMib = luajit_side_.large.peakMib;
    state_.counters["script_peak_mib"] = script_.large.peakMib;
    state_.counters["lua_peak_mib"] = lua_.large.peakMib;
    if (luajit_) {
        measured.luajitMs = luajit_side_.work() * 1e3;
        state_.counters["luajit_ms"] = measured.luajitMs;
        state_.counters["ratio_luajit"] = measured.scriptMs / measured.luajitMs;
        state_.counters["luajit_peak_mib"] = luajit_side_.large.peakMib;
    }
    if (program.base != nullptr && results.count(program.base) != 0) {
        const Measured& base = results[program.base];
        state_.counters["ratio_vs_base"] = measured.scriptMs / base.scriptMs;
        state_.counters["lua_vs_base"] = measured.luaMs / base.luaMs;
    }
    state_.SetLabel("checksum " + script_.large.checksum);
}

int roundsFromEnvironment() {
    const char* rounds = std::getenv("VK_SCRIPT_SUITE_ROUNDS");
    const int value = rounds != nullptr ? std::atoi(rounds) : 0;
    return value > 0 ? value : 3;
}

std::map<std::string, Measured>& results() {
    static std::map<std::string, Measured> measured;
    return measured;
}

void measureProgram(benchmark::State& state, const Program& program) {
    for (auto _ : state) {
        SuiteRun run(state);
        if (!run.measure(program, roundsFromEnvironment())) return;
        run.report(program, results());
    }
}

void geometricMeans(benchmark::State& state) {
    for (auto _ : state) {
        double logLua = 0, logLuajit = 0;
        int count = 0, luajitCount = 0;
        for (const Program& program : kPrograms) {
            const auto found = results().find(program.name);
            if (program.base != nullptr || found == results().end()) continue;
            logLua += std::log(found->second.scriptMs / found->second.luaMs);
            ++count;
            if (found->second.luajitMs > 0) {
                logLuajit += std::log(found->second.scriptMs / found->second.luajitMs);
                ++luajitCount;
            }
        }
        if (count == 0) {
            state.SkipWithError("no program was measured");
            return;
        }
        SuiteRun run(state);
        Measured& empty = results()["empty"];
        if (!run.measureEmpty(empty)) return;
        state.counters["script_empty_peak_mib"] = empty.scriptPeakMib;
        state.counters["lua_empty_peak_mib"] = empty.luaPeakMib;
        if (empty.luajitPeakMib > 0) state.counters["luajit_empty_peak_mib"] = empty.luajitPeakMib;
        state.SetIterationTime(1e-9);
        state.counters["programs"] = count;
        state.counters["ratio_lua"] = std::exp(logLua / count);
        if (luajitCount > 0) state.counters["ratio_luajit"] = std::exp(logLuajit / luajitCount);
    }
}

// One line a program, for reading at a glance: the same figures as the counters.
void printSummary() {
    if (results().empty()) return;
    std::printf("\n%-20s %10s %10s %10s %9s %12s %11s %10s %12s\n", "program", "script_ms", "lua_ms", "luajit_ms",
                "ratio_lua", "ratio_luajit", "script_MiB", "lua_MiB", "luajit_MiB");
    for (const Program& program : kPrograms) {
        const auto found = results().find(program.name);
        if (found == results().end()) continue;
        const Measured& m = found->second;
        std::printf("%-20s %10.1f %10.1f %10.1f %9.3f %12.3f %11.1f %10.1f %12.1f\n", program.name, m.scriptMs, m.luaMs,
                    m.luajitMs, m.scriptMs / m.luaMs, m.luajitMs > 0 ? m.scriptMs / m.luajitMs : 0.0, m.scriptPeakMib,
                    m.luaPeakMib, m.luajitPeakMib);
    }
    const auto empty = results().find("empty");
    if (empty != results().end()) {
        std::printf("%-20s %10s %10s %10s %9s %12s %11.1f %10.1f %12.1f\n", "(empty program)", "", "", "", "", "",
                    empty->second.scriptPeakMib, empty->second.luaPeakMib, empty->second.luajitPeakMib);
    }
}

void registerSuite() {
    for (const Program& program : kPrograms) {
        benchmark::RegisterBenchmark((std::string("ScriptSuite/") + program.name).c_str(),
                                     [&program](benchmark::State& state) { measureProgram(state, program); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("ScriptSuite/geomean", geometricMeans)->Iterations(1)->UseManualTime();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--run-script") == 0) return runScriptChild(argv[2], argv[3]);
    registerSuite();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    printSummary();
    benchmark::Shutdown();
    return 0;
}
