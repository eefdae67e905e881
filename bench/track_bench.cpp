// Evaluations per second of keyed and sampled tracks of each kind, as a frame
// loop makes them: times that move forward (the search hint resumes where it
// left off) and, for comparison, times that jump back every call (the search
// restarts at the first key).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <string>
#include <unistd.h>
#include <vector>

#include "anim/float_track.h"
#include "anim/rotation_track.h"
#include "anim/track_chunk.h"
#include "anim/vector_track.h"
#include "io/chunk_input.h"
#include "io/file_reader.h"

namespace {

constexpr std::int32_t kKeySpacing = 40;  // ms between keys
constexpr std::int32_t kSampleRate = 25;  // samples per second: 40 ms apart

// The bytes of one track chunk, little-endian as the scene files hold them.
class TrackBytes {
public:
    explicit TrackBytes(const char* id) : bytes_(id, id + 4) { int32(0); }
    void int32(std::int32_t value) {
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF));
    }
    void real(float value) {
        std::uint32_t word;
        std::memcpy(&word, &value, 4);
        int32(static_cast<std::int32_t>(word));
    }
    // Patches the size field and opens reader on the chunk.
    void open(io::FileReader& reader) {
        const auto size = static_cast<std::int32_t>(bytes_.size() - 8);
        for (int i = 0; i < 4; ++i) bytes_[4 + i] = static_cast<char>((static_cast<std::uint32_t>(size) >> (8 * i)) & 0xFF);
        const std::string path = "/tmp/vk_track_bench_" + std::to_string(::getpid()) + ".bin";
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes_.data(), 1, bytes_.size(), file);
        std::fclose(file);
        reader.open(path, nullptr);
        ::unlink(path.c_str());
    }

private:
    std::vector<char> bytes_;
};

// keyCount keys, every one with tension, continuity, bias and both eases, or
// keyCount samples; componentCount values per record (1, 3, or 4 for a
// rotation: an axis and an angle when keyed, w, x, y, z when sampled).
void writeTrack(TrackBytes& out, std::int32_t keyCount, bool sampled, int componentCount) {
    if (sampled) {
        out.int32(anim::kSampledForm);
        out.int32(0);
        out.int32(kSampleRate);
        out.int32(keyCount);
    } else {
        out.int32(keyCount);
    }
    for (std::int32_t i = 0; i < keyCount; ++i) {
        if (!sampled) {
            out.int32(i * kKeySpacing);
            out.int32(0x1F);
            for (float parameter : {0.1f, -0.2f, 0.3f, 0.25f, 0.25f}) out.real(parameter);
        }
        if (componentCount == 4) {
            const float angle = 0.05f * static_cast<float>(i % 7);
            if (sampled) {
                out.real(std::cos(angle));
                out.real(0);
                out.real(std::sin(angle));
                out.real(0);
            } else {
                out.real(0.6f);
                out.real(0);
                out.real(0.8f);
                out.real(angle);
            }
        } else {
            for (int c = 0; c < componentCount; ++c) out.real(std::sin(static_cast<float>(i + c)));
        }
    }
}

template <typename Track>
Track readTrack(const char* id, std::int32_t count, bool sampled, int componentCount) {
    TrackBytes out(id);
    writeTrack(out, count, sampled, componentCount);
    io::FileReader reader;
    out.open(reader);
    io::ChunkInput input(reader);
    Track track;
    if constexpr (std::is_same_v<Track, anim::VectorTrack>) {
        track.read(input, anim::kPositionTrackId);
    } else {
        track.read(input);
    }
    return track;
}

// Times step forward by a fraction of the key spacing across the whole
// track and wrap, as a looping show does; with jumpBack, every other call
// goes to the track's start, so the hint is of no use.
template <typename Track, typename Evaluate>
void runEvaluations(benchmark::State& state, Track& track, bool jumpBack, Evaluate evaluate) {
    const std::int32_t span = static_cast<std::int32_t>(state.range(0)) * kKeySpacing;
    std::int32_t t = 0;
    bool odd = false;
    for (auto _ : state) {
        const std::int32_t time = jumpBack && odd ? 1 : t;
        benchmark::DoNotOptimize(evaluate(track, time));
        odd = !odd;
        t += 13;
        if (t > span) t = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

void keyedFloat(benchmark::State& state) {
    auto track = readTrack<anim::FloatTrack>("Flt ", static_cast<std::int32_t>(state.range(0)), false, 1);
    runEvaluations(state, track, false, [](anim::FloatTrack& tr, std::int32_t t) { return tr.evaluate(t); });
}
void keyedFloatJumpingBack(benchmark::State& state) {
    auto track = readTrack<anim::FloatTrack>("Flt ", static_cast<std::int32_t>(state.range(0)), false, 1);
    runEvaluations(state, track, true, [](anim::FloatTrack& tr, std::int32_t t) { return tr.evaluate(t); });
}
void keyedVector(benchmark::State& state) {
    auto track = readTrack<anim::VectorTrack>("Pos ", static_cast<std::int32_t>(state.range(0)), false, 3);
    runEvaluations(state, track, false, [](anim::VectorTrack& tr, std::int32_t t) { return tr.evaluate(t); });
}
void keyedRotationMatrix(benchmark::State& state) {
    auto track = readTrack<anim::RotationTrack>("Rot ", static_cast<std::int32_t>(state.range(0)), false, 4);
    runEvaluations(state, track, false, [](anim::RotationTrack& tr, std::int32_t t) { return tr.evaluateMatrix(t); });
}
void sampledFloat(benchmark::State& state) {
    auto track = readTrack<anim::FloatTrack>("Flt ", static_cast<std::int32_t>(state.range(0)), true, 1);
    runEvaluations(state, track, false, [](anim::FloatTrack& tr, std::int32_t t) { return tr.evaluate(t); });
}
void sampledVector(benchmark::State& state) {
    auto track = readTrack<anim::VectorTrack>("Pos ", static_cast<std::int32_t>(state.range(0)), true, 3);
    runEvaluations(state, track, false, [](anim::VectorTrack& tr, std::int32_t t) { return tr.evaluate(t); });
}
void sampledRotationMatrix(benchmark::State& state) {
    auto track = readTrack<anim::RotationTrack>("Rot ", static_cast<std::int32_t>(state.range(0)), true, 4);
    runEvaluations(state, track, false, [](anim::RotationTrack& tr, std::int32_t t) { return tr.evaluateMatrix(t); });
}

}  // namespace

BENCHMARK(keyedFloat)->Arg(10)->Arg(1000);
BENCHMARK(keyedFloatJumpingBack)->Arg(10)->Arg(1000);
BENCHMARK(keyedVector)->Arg(10)->Arg(1000);
BENCHMARK(keyedRotationMatrix)->Arg(10)->Arg(1000);
BENCHMARK(sampledFloat)->Arg(1000);
BENCHMARK(sampledVector)->Arg(1000);
BENCHMARK(sampledRotationMatrix)->Arg(1000);

BENCHMARK_MAIN();
