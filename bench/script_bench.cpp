// The interpreter's loop speed against Lua 5.4 on the same algorithm: a
// million loop passes of arithmetic, table indexing and an if/else. Lua runs
// as a child process (Debian's lua5.4) and is timed whole; both sides print
// or keep the same checksum, which is compared. Each side runs five times and
// the ratio is taken between the fastest runs, which a busy machine disturbs least.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "script/interpreter.h"

namespace {

constexpr const char* kScript = R"(
float t[99];
int i = 0, k = 0, s = 0;
while (i < 1000000) {
    k = i % 100;
    t[k] = (t[k] * 3 + i) % 1000;
    if (t[k] > 500) { s = s + 1; } else { s = s - 1; }
    i = i + 1;
}
)";

constexpr const char* kLua = R"(
local t = {}
for j = 0, 99 do t[j] = 0 end
local i, k, s = 0, 0, 0
while i < 1000000 do
    k = i % 100
    t[k] = (t[k] * 3 + i) % 1000
    if t[k] > 500 then s = s + 1 else s = s - 1 end
    i = i + 1
end
print(s)
)";

constexpr int kRepetitions = 5;
double scriptSeconds = 0.0;  // the fastest run
double luaSeconds = 0.0;

void keepFastest(double& fastest, double seconds) {
    if (fastest == 0.0 || seconds < fastest) fastest = seconds;
}
long scriptChecksum = 0;
long luaChecksum = 0;

void ScriptLoop(benchmark::State& state) {
    for (auto _ : state) {
        script::Interpreter interpreter;
        const auto begin = std::chrono::steady_clock::now();
        interpreter.runText(kScript);
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - begin).count();
        state.SetIterationTime(seconds);
        keepFastest(scriptSeconds, seconds);
        scriptChecksum = static_cast<long>(interpreter.findVariable("s")->element(0).number());
    }
}

bool luaAvailable() { return std::system("command -v lua5.4 >/dev/null 2>&1") == 0; }

void LuaLoop(benchmark::State& state) {
    if (!luaAvailable()) {
        state.SkipWithError("lua5.4 is not installed (Debian package lua5.4): the Lua half is skipped");
        return;
    }
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "vk_script_bench.lua";
    std::ofstream(file) << kLua;
    const std::string command = "lua5.4 " + file.string();
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        FILE* child = popen(command.c_str(), "r");
        char output[64] = {};
        if (child == nullptr || std::fgets(output, sizeof output, child) == nullptr) {
            if (child != nullptr) pclose(child);
            state.SkipWithError("lua5.4 could not be run");
            break;
        }
        pclose(child);
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - begin).count();
        state.SetIterationTime(seconds);
        keepFastest(luaSeconds, seconds);
        luaChecksum = std::strtol(output, nullptr, 10);
    }
    std::filesystem::remove(file);
}

BENCHMARK(ScriptLoop)->Iterations(1)->Repetitions(kRepetitions)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LuaLoop)->Iterations(1)->Repetitions(kRepetitions)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("fastest of %d: script %.1f ms (checksum %ld)", kRepetitions, scriptSeconds * 1e3, scriptChecksum);
    if (luaSeconds > 0.0) {
        std::printf(", lua5.4 %.1f ms (checksum %ld), ratio %.2f%s\n", luaSeconds * 1e3, luaChecksum,
                    scriptSeconds / luaSeconds, scriptChecksum == luaChecksum ? "" : "  CHECKSUMS DIFFER");
    } else {
        std::printf(", lua5.4 not run\n");
    }
    return 0;
}
