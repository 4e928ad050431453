// The game program's start to its first frame: the whole program run for one frame, as a child.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

// Each iteration spawns the game program, waits for it and checks its exit status, so the time
// includes the child's shutdown.
extern char** environ;

namespace {

void BM_StartToFirstFrame(benchmark::State& state) {
    // The process id keeps simultaneous runs apart; the iterations of one run share the folder.
    const std::string data =
        (std::filesystem::temp_directory_path() / ("bench-app-" + std::to_string(::getpid())))
            .string();
    std::string app = GAME_APP_PATH;
    std::string a1 = "--frames", a2 = "1", a3 = "--quiet", a4 = "--data";
    char*       argv[] = {app.data(), a1.data(), a2.data(),
                          a3.data(),  a4.data(), const_cast<char*>(data.c_str()),
                          nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, app.c_str(), nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("the game program could not be started");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal has no exit status and counts as failed too.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game program failed");
            break;
        }
    }
    // Inverting the rate gives milliseconds: 20 starts in 3 s make 3 / 0.02 = 150.
    state.counters["ms_per_start"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 1000.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    std::filesystem::remove_all(data);
}

}  // namespace

// Wall time is needed because the parent mostly sleeps in waitpid.
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
