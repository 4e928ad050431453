// Costs of web requests against a local server on 127.0.0.1: the frame's poll with nothing in
// flight and with ten requests waiting on the server, a small GET's round trip through the
// tournament layer and through engine/net beside a blocking libcurl request, and the poll's
// share of a 100 MB download with its rate.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/net/Net.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/PlatformConfig.h"
#include "engine/prefs/PlayerPrefs.h"
#include "web/TournamentServices.h"

namespace {

constexpr const char* kSmallReply =
    R"({"tournamentList": [], "currentDate": "2025-03-07 09:05:02"})";

// One server for the whole program; "/hold" replies only once released.
struct LocalServer {
    httplib::Server         server;
    std::thread             thread;
    int                     port = 0;
    std::mutex              m;
    std::condition_variable cv;
    bool                    released = false;
    int                     holding  = 0;
    std::string             big;

    LocalServer() {
        server.new_task_queue = [] { return new httplib::ThreadPool(16); };
        server.set_tcp_nodelay(true);  // a reply goes out at once, not after a delayed ack
        server.Get("/tournaments", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kSmallReply, "application/json");
        });
        server.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(m);
            ++holding;
            cv.wait_for(lock, std::chrono::seconds(30), [this] { return released; });
            --holding;
            res.set_content("released", "text/plain");
        });
        big.assign(std::size_t{100} << 20, 'x');
        server.Get("/big", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(big, "application/octet-stream");
        });
        port   = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        Release();
        server.stop();
        thread.join();
    }
    std::string Url(const char* path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    void Release() {
        std::lock_guard lock(m);
        released = true;
        cv.notify_all();
    }
    int Holding() {
        std::lock_guard lock(m);
        return holding;
    }
};

LocalServer& Server() {
    static LocalServer s;
    return s;
}

void Clean() {
    Log::SetEnabled(false);
    PlayerPrefs::UseMemory();
    Engine::Reset();
}

// Ten requests sent to the server's holding path, which answers none until released.
std::vector<WebRequest> TenHeldRequests(LocalServer& s) {
    std::vector<WebRequest> requests;
    for (int i = 0; i < 10; ++i) {
        WebRequest::Limits limits;
        limits.stallTimeout = 60;
        requests.push_back(WebRequest::Get(s.Url("/hold")));
        requests.back().SetLimits(limits);
        requests.back().Send();
    }
    return requests;
}

// The held requests answered and done; the server holds the next ones again.
void ReleaseHeld(LocalServer& s) {
    s.Release();
    while (Net::InFlight() > 0) Net::Poll();
    {
        std::lock_guard lock(s.m);
        s.released = false;
    }
}

void BM_PollNothingInFlight(benchmark::State& state) {
    Clean();
    for (auto _ : state) Net::Poll();
}
BENCHMARK(BM_PollNothingInFlight);

void BM_PollTenRequestsInFlight(benchmark::State& state) {
    Clean();
    LocalServer&            s        = Server();
    std::vector<WebRequest> requests = TenHeldRequests(s);
    while (s.Holding() < 10) Net::Poll();  // every one is connected and waiting for its reply
    for (auto _ : state) Net::Poll();
    state.counters["in_flight"] = Net::InFlight();
    ReleaseHeld(s);
}
BENCHMARK(BM_PollTenRequestsInFlight);

// A whole frame of an empty world, the poll included.
void BM_FrameWithTenRequestsInFlight(benchmark::State& state) {
    Clean();
    LocalServer&            s        = Server();
    std::vector<WebRequest> requests = TenHeldRequests(s);
    while (s.Holding() < 10) Engine::Step();
    for (auto _ : state) Engine::Step();
    ReleaseHeld(s);
}
BENCHMARK(BM_FrameWithTenRequestsInFlight);

void BM_RoundTripThroughTheTournamentLayer(benchmark::State& state) {
    Clean();
    PlatformConfig::Set("tournament.address", Server().Url(""));
    bool done = false;
    TournamentServices::getTournamentsComplete.Add([&](const std::string&) { done = true; });
    TournamentServices::getTournamentsFailed.Add([&](const std::string&) { done = true; });
    for (auto _ : state) {
        done = false;
        TournamentServices::Instance()->GetTournaments();
        while (!done) Engine::Step();
    }
    Engine::Reset();
}
BENCHMARK(BM_RoundTripThroughTheTournamentLayer)->Unit(benchmark::kMicrosecond);

void BM_RoundTripThroughEngineNet(benchmark::State& state) {
    Clean();
    const std::string url = Server().Url("/tournaments");
    for (auto _ : state) {
        WebRequest r = WebRequest::Get(url);
        r.SetRequestHeader("Accept-Encoding", "gzip, deflate");
        r.Send();
        while (!r.IsDone()) Net::Poll();
        benchmark::DoNotOptimize(r.text().data());
    }
}
BENCHMARK(BM_RoundTripThroughEngineNet)->Unit(benchmark::kMicrosecond);

size_t Keep(char*, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(size * count, ' ');
    return size * count;
}

// The same GET on one reused libcurl handle that blocks until the reply is in.
void BM_RoundTripBlockingLibcurl(benchmark::State& state) {
    Clean();
    const std::string url = Server().Url("/tournaments");
    CURL*             e   = curl_easy_init();
    std::string       body;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Keep);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &body);
    for (auto _ : state) {
        body.clear();
        curl_easy_perform(e);
        benchmark::DoNotOptimize(body.data());
    }
    curl_easy_cleanup(e);
}
BENCHMARK(BM_RoundTripBlockingLibcurl)->Unit(benchmark::kMicrosecond);

// Polled as fast as frames can go: the poll's time per frame, and the rate.
void BM_Download100MB(benchmark::State& state) {
    Clean();
    const std::string url    = Server().Url("/big");
    double            polled = 0;
    long              polls  = 0;
    for (auto _ : state) {
        WebRequest r = WebRequest::Get(url);
        r.Send();
        while (!r.IsDone()) {
            const auto t0 = std::chrono::steady_clock::now();
            Net::Poll();
            polled += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            ++polls;
        }
        if (!r.Succeeded()) state.SkipWithError(r.errorText().c_str());
    }
    state.SetBytesProcessed(state.iterations() * (std::int64_t{100} << 20));
    state.counters["poll_ms_per_frame"] = polls ? 1000 * polled / static_cast<double>(polls) : 0;
}
BENCHMARK(BM_Download100MB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
