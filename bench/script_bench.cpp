// The interpreter's loop speed against Lua 5.4 on the same algorithm: loop
// passes of arithmetic, table indexing and an if/else, once with Lua's
// variables local (a million passes) and once with them global, as every
// script variable is (ten million passes). Lua runs as a child process
// (Debian's lua5.4) and its start-up, timed on an empty program, is taken off;
// the script runs in this process from its text. Both sides compute the same
// checksum, which is compared. The two sides take turns, and the ratio is
// taken between the fastest runs of each, which a busy machine disturbs least.
//
// Each comparison is one benchmark whose time is the script's; its counters
// are script_ms, lua_ms and ratio (script time / Lua time, below 1 when the
// script is faster).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "script/interpreter.h"

namespace {

// The one loop both sides run, in each language: passes passes, each adding
// addend (i or k) into the table. Lua's variables are local or global as
// scope says ("local " or ""); the script's are always global.
std::string scriptLoop(const char* passes, const char* addend) {
    return std::string("float t[99];\n"
                       "int i = 0, k = 0, s = 0;\n"
                       "while (i < ") + passes + ") {\n"
           "    k = i % 100;\n"
           "    t[k] = (t[k] * 3 + " + addend + ") % 1000;\n"
           "    if (t[k] > 500) { s = s + 1; } else { s = s - 1; }\n"
           "    i = i + 1;\n"
           "}\n";
}

std::string luaLoop(const char* passes, const char* addend, const char* scope) {
    return std::string(scope) + "t = {}\n"
           "for j = 0, 99 do t[j] = 0 end\n" +
           scope + "i, k, s = 0, 0, 0\n"
           "while i < " + passes + " do\n"
           "    k = i % 100\n"
           "    t[k] = (t[k] * 3 + " + addend + ") % 1000\n"
           "    if t[k] > 500 then s = s + 1 else s = s - 1 end\n"
           "    i = i + 1\n"
           "end\n"
           "print(s)\n";
}

double seconds(std::chrono::steady_clock::time_point begin) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void keepFastest(double& fastest, double value) {
    if (fastest == 0.0 || value < fastest) fastest = value;
}

// Runs text through the interpreter; the seconds it took and s, the checksum.
double runScript(const std::string& text, long& checksum) {
    script::Interpreter interpreter;
    const auto begin = std::chrono::steady_clock::now();
    interpreter.runText(text.c_str());
    const double elapsed = seconds(begin);
    checksum = static_cast<long>(interpreter.findVariable("s")->element(0).number());
    return elapsed;
}

// Runs lua5.4 on the file; the seconds it took and the number it printed.
// Negative when it could not be run.
double runLua(const std::string& file, long& printed) {
    const std::string command = "lua5.4 " + file;
    const auto begin = std::chrono::steady_clock::now();
    FILE* child = popen(command.c_str(), "r");
    if (child == nullptr) return -1.0;
    char output[64] = {};
    const bool read = std::fgets(output, sizeof output, child) != nullptr;
    const int status = pclose(child);
    const double elapsed = seconds(begin);
    printed = std::strtol(output, nullptr, 10);
    return read && status == 0 ? elapsed : -1.0;
}

std::string writeLua(const char* name, const std::string& text) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vk_script_bench_" + std::to_string(::getpid()) + "_" + name + ".lua");
    std::ofstream(file) << text;
    return file.string();
}

void compareWithLua(benchmark::State& state, const std::string& script, const std::string& lua, int repetitions) {
    if (std::system("command -v lua5.4 >/dev/null 2>&1") != 0) {
        state.SkipWithError("lua5.4 is not installed (Debian package lua5.4): nothing to compare with");
        return;
    }
    const std::string luaFile = writeLua("loop", lua);
    const std::string emptyFile = writeLua("empty", "print(0)\n");
    double scriptFastest = 0.0, luaFastest = 0.0, startUpFastest = 0.0;
    long scriptChecksum = 0, luaChecksum = 0, ignored = 0;
    bool luaRan = true;
    for (auto _ : state) {
        for (int i = 0; i < repetitions && luaRan; ++i) {
            keepFastest(scriptFastest, runScript(script, scriptChecksum));
            const double startUp = runLua(emptyFile, ignored);
            const double whole = runLua(luaFile, luaChecksum);
            luaRan = startUp >= 0.0 && whole >= 0.0;
            keepFastest(startUpFastest, startUp);
            keepFastest(luaFastest, whole);
        }
        state.SetIterationTime(scriptFastest);
    }
    std::filesystem::remove(luaFile);
    std::filesystem::remove(emptyFile);
    if (!luaRan) {
        state.SkipWithError("lua5.4 could not be run");
        return;
    }
    if (scriptChecksum != luaChecksum) {
        state.SkipWithError(("checksums differ: script " + std::to_string(scriptChecksum) + ", lua5.4 " +
                             std::to_string(luaChecksum)).c_str());
        return;
    }
    const double luaLoop = luaFastest - startUpFastest;
    state.counters["script_ms"] = scriptFastest * 1e3;
    state.counters["lua_ms"] = luaLoop * 1e3;
    state.counters["ratio"] = scriptFastest / luaLoop;
}

void ScriptVsLua_Locals1M(benchmark::State& state) {
    compareWithLua(state, scriptLoop("1000000", "i"), luaLoop("1000000", "i", "local "), 5);
}
void ScriptVsLua_Globals10M(benchmark::State& state) {
    compareWithLua(state, scriptLoop("10000000", "k"), luaLoop("10000000", "k", ""), 3);
}

BENCHMARK(ScriptVsLua_Locals1M)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ScriptVsLua_Globals10M)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
