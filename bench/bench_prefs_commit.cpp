// Cost of the preference store's per-frame work: committing a frame's dirty keys to the file, an
// idle frame's check, and the reads game code makes every frame.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;

// A file store in a fresh temporary folder, removed afterwards.
class TempStore {
  public:
    TempStore() {
        std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        dir_ = pattern;
        if (!PlayerPrefs::OpenFile(dir_ / "prefs.db")) std::abort();
    }
    ~TempStore() {
        PlayerPrefs::UseMemory();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

  private:
    fs::path dir_;
};

// The commit figure of the last (longest) run, printed once after the table.
struct CommitFigure {
    double    ms      = -1;
    long long commits = 0;
    ~CommitFigure() {
        if (ms >= 0) {
            std::printf("prefs commit of 100 dirty keys: %.3f ms (goal < 2 ms; mean of %lld)\n", ms,
                        commits);
        }
    }
} commitFigure;

std::vector<std::string> Keys(int count, const char* prefix) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back(prefix + std::to_string(i));
    return keys;
}

// Sets 100 keys (a third each ints, floats and strings) to new values, then commits; the time
// is the commit's alone.
void BM_Commit100DirtyKeys(benchmark::State& state) {
    TempStore  store;
    const auto keys  = Keys(100, "stats.key.");
    int        round = 0;
    double     total = 0;  // s spent committing
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < 100; ++i) {
            if (i % 3 == 0) PlayerPrefs::SetInt(keys[i], round * 100 + i);
            if (i % 3 == 1) PlayerPrefs::SetFloat(keys[i], static_cast<float>(round) * 0.5f + i);
            if (i % 3 == 2) PlayerPrefs::SetString(keys[i], "value " + std::to_string(round + i));
        }
        const auto start     = std::chrono::steady_clock::now();
        const bool committed = PlayerPrefs::CommitIfDirty();
        const auto seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!committed) state.SkipWithError("the commit failed");
        state.SetIterationTime(seconds);
        total += seconds;
    }
    const double ms                 = total * 1000.0 / static_cast<double>(state.iterations());
    state.counters["ms_per_commit"] = ms;
    commitFigure.ms                 = ms;
    commitFigure.commits            = static_cast<long long>(state.iterations());
}
BENCHMARK(BM_Commit100DirtyKeys)->UseManualTime()->Unit(benchmark::kMillisecond);

// The end-of-frame call when nothing changed.
void BM_CommitIfDirtyWhenClean(benchmark::State& state) {
    TempStore store;
    PlayerPrefs::SetInt("coins", 1);
    PlayerPrefs::Save();
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::CommitIfDirty());
}
BENCHMARK(BM_CommitIfDirtyWhenClean);

// GetInt on a store of 1,000 keys, cycling through all of them.
void BM_GetIntOf1000Keys(benchmark::State& state) {
    TempStore  store;
    const auto keys = Keys(1000, "progress.level.");
    for (int i = 0; i < 1000; ++i) PlayerPrefs::SetInt(keys[i], i);
    PlayerPrefs::Save();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlayerPrefs::GetInt(keys[i]));
        i = i + 1 == keys.size() ? 0 : i + 1;
    }
}
BENCHMARK(BM_GetIntOf1000Keys);

}  // namespace

BENCHMARK_MAIN();
