// The property-list reader against a bare pugixml parse of the same shipped file.
// Goal: our load (parse and value tree) within 3x of the bare parse. And long dictionaries load
// in linear time: one of 40,000 keys in about the time of four of 10,000. The allocator keeps freed
// memory (no trimming back to the system), else a bare parse run alone pays page faults for its
// buffers on every round and looks three times slower than it is.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "engine/data/PropertyList.h"

namespace {

constexpr unsigned kFlags = pugi::parse_default | pugi::parse_ws_pcdata_single;

const std::string& Table() {
    static const std::string text = [] {
        std::ifstream      in(std::string(GAME_RESOURCES_DIR) + "/Plists/GameConfigurations.xml");
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    return text;
}

void BM_BarePugixmlParse(benchmark::State& state) {
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(Table().data(), Table().size(), kFlags));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Table().size()));
}
BENCHMARK(BM_BarePugixmlParse)->Unit(benchmark::kMicrosecond);

void BM_PropertyListLoad(benchmark::State& state) {
    for (auto _ : state) {
        PlistDocument doc = PropertyList::Parse(Table(), "Plists/GameConfigurations");
        benchmark::DoNotOptimize(doc.root.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Table().size()));
}
BENCHMARK(BM_PropertyListLoad)->Unit(benchmark::kMicrosecond);

// Both in the same run, alternating, so the ratio is measured under the same conditions.
void BM_LoadAgainstBareParse(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    double bare = 0, ours = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_buffer(Table().data(), Table().size(), kFlags));
        }
        const auto t1 = Clock::now();
        {
            PlistDocument doc = PropertyList::Parse(Table(), "Plists/GameConfigurations");
            benchmark::DoNotOptimize(doc.root.size());
        }
        const auto t2 = Clock::now();
        bare += std::chrono::duration<double, std::micro>(t1 - t0).count();
        ours += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    const double n               = static_cast<double>(state.iterations());
    state.counters["bare_us"]    = bare / n;
    state.counters["ours_us"]    = ours / n;
    state.counters["ratio"]      = ours / bare;
    state.counters["goal_ratio"] = 3;
    state.SetLabel(ours / bare <= 3 ? "within the 3x goal" : "OVER the 3x goal");
}
BENCHMARK(BM_LoadAgainstBareParse)->Unit(benchmark::kMicrosecond);

// A property list whose top dictionary holds `keys` distinct keys of small integers.
std::string WideDictionary(int keys) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
    for (int i = 0; i < keys; ++i)
        text += "<key>entry" + std::to_string(i) + "</key><integer>" + std::to_string(i % 97) +
                "</integer>\n";
    return text + "</dict></plist>";
}

// One dictionary of 40,000 keys against four of 10,000, alternating in the same run.
void BM_WideDictionaryIsLinear(benchmark::State& state) {
    using Clock                   = std::chrono::steady_clock;
    static const std::string wide = WideDictionary(40000), quarter = WideDictionary(10000);
    double                   one = 0, four = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            PlistDocument doc = PropertyList::Parse(wide, "wide");
            benchmark::DoNotOptimize(doc.root.size());
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < 4; ++i) {
            PlistDocument doc = PropertyList::Parse(quarter, "quarter");
            benchmark::DoNotOptimize(doc.root.size());
        }
        const auto t2 = Clock::now();
        one += std::chrono::duration<double, std::micro>(t1 - t0).count();
        four += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    const double n                  = static_cast<double>(state.iterations());
    state.counters["one_40000_us"]  = one / n;
    state.counters["four_10000_us"] = four / n;
    state.counters["ratio"]         = one / four;
    state.SetLabel(one / four <= 1.5 ? "linear" : "SLOWER than linear");
}
BENCHMARK(BM_WideDictionaryIsLinear)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
