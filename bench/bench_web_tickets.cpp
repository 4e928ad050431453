// The booking panel of the shipped menu scene taking a seat reply of 40 x 25 seats: the reply
// decoded, every seat read, the plan parsed into its grid, the seat map built with its 1025
// cells (25 row titles) and the next frame, which frees the map the reply replaced; once with
// "allSeats" listing every seat again (read past, unkept) and once with it empty.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "core/GameStatisticsManager.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/io/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "web/SeatScroller.h"
#include "web/TicketsManager.h"

namespace {

constexpr double kGoalMs  = 5;
constexpr int    kColumns = 40;
constexpr int    kRows    = 25;

std::string SeatReply(bool listAllSeats) {
    nlohmann::json seats = nlohmann::json::array();
    nlohmann::json plan  = nlohmann::json::array();
    for (int r = 0; r < kRows; ++r) {
        const std::string row(1, static_cast<char>('A' + r));
        std::string       line;
        for (int c = 1; c <= kColumns; ++c) {
            const std::string n = std::to_string(c);
            line += (c > 1 ? "a[" : "[") + row + "_" + n + "]";
            seats.push_back({{"rowname", row},
                             {"seatno", n},
                             {"completeseatno", "CIN12-" + row + "-" + n},
                             {"seatprice", "650"},
                             {"Newseatprice", "650"},
                             {"date", "2024-05-01"},
                             {"moviename", "The Film"},
                             {"movietime", "18:00"},
                             {"SeatNameLabel", row + n},
                             {"Category", "Gold"},
                             {"seatType", "Normal"},
                             {"seatStatus", "Free"},
                             {"movietypename", "2D"},
                             {"seatTypeId", 1},
                             {"seatStatusId", 1},
                             {"movietypeid", 2}});
        }
        plan.push_back(line);
    }
    return nlohmann::json{{"availableSeats", seats},
                          {"seatPlan", plan},
                          {"allSeats", listAllSeats ? seats : nlohmann::json::array()}}
        .dump();
}

// The shipped menu with its booking panel open on the seat page.
Ref<TicketsManager> OpenSeatPage() {
    Log::SetStandardSink(false);
    Resources::SetRoot(GAME_RESOURCES_DIR);
    PlayerPrefs::UseMemory();
    Engine::Reset();
    PlayerPrefs::SetInt("firstTimeLanguage", 1);
    DontDestroyOnLoad(Instantiate(Prefabs::Load("PersistentManagers")));
    Engine::Boot("Menu 1");
    Engine::Step();
    Ref<TicketsManager> panel = TicketsManager::instance;
    panel->OpenTicketsMenu();
    panel->OpenBookingPage(2);
    return panel;
}

void Close() {
    Engine::Reset();
    Resources::SetRoot({});
    Log::SetStandardSink(true);
}

void BM_SeatReplyOf40x25WithItsMap(benchmark::State& state) {
    Ref<TicketsManager> panel = OpenSeatPage();
    Ref<SeatScroller>   map   = panel->GetComponent<SeatScroller>();
    const std::string   reply = SeatReply(state.range(0) == 1);
    for (auto _ : state) {
        panel->OnGetSeatsComplete(reply);
        Engine::Step();  // frees the map the reply replaced
    }
    state.counters["cells"]      = static_cast<double>(map->scrollItems.size());
    state.counters["replyBytes"] = static_cast<double>(reply.size());
    state.SetLabel(fmt::format("goal: Time < {} ms", kGoalMs));
    Close();
}

// The frame after a reply: it frees the 1025 cells of the map the reply replaced.
void BM_FrameFreeingA40x25Map(benchmark::State& state) {
    Ref<TicketsManager> panel = OpenSeatPage();
    const std::string   reply = SeatReply(false);
    panel->OnGetSeatsComplete(reply);
    for (auto _ : state) {
        state.PauseTiming();
        panel->OnGetSeatsComplete(reply);
        state.ResumeTiming();
        Engine::Step();
    }
    Close();
}

// The map's share of it: the 1025 cells made from the parsed plan.
void BM_SeatMapOf40x25Only(benchmark::State& state) {
    Ref<TicketsManager> panel = OpenSeatPage();
    Ref<SeatScroller>   map   = panel->GetComponent<SeatScroller>();
    panel->OnGetSeatsComplete(SeatReply(false));
    for (auto _ : state) {
        state.PauseTiming();
        map->ClearScrollView();
        Engine::Step();
        state.ResumeTiming();
        map->populateScrollView(kColumns, kRows);
    }
    state.counters["cells"] = static_cast<double>(map->scrollItems.size());
    Close();
}

}  // namespace

BENCHMARK(BM_SeatReplyOf40x25WithItsMap)
    ->ArgName("allSeatsListed")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameFreeingA40x25Map)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeatMapOf40x25Only)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
