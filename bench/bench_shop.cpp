// The weapon shop of the shipped main menu: its build (the twelve guns read and sorted, the 14
// cells instantiated and filled, the first gun previewed), and one frame of "Menu 1" with the
// shop open.

#include <benchmark/benchmark.h>

#include "bench/MenuFrame.h"
#include "core/GameStatisticsManager.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/io/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "menus/GUIManager.h"
#include "menus/ShopManagerNew.h"

namespace {

constexpr double kBuildGoalMs = 2;
constexpr double kFrameGoalUs = 500;

// A player past the first run who owns a few guns; the persistent managers exist, as after the
// splash.
Ref<ShopManagerNew> OpenMenu() {
    ResetPastTheFirstRun();
    for (const char* key : {"WeaponPurchasedMp5", "WeaponPurchasedM1911", "WeaponPurchasedAK47"})
        PlayerPrefs::SetInt(key, 1);
    PlayerPrefs::SetInt("WeaponLevelMp5", 3);
    PlayerPrefs::SetInt("primaryWeaponGun", 4);
    PlayerPrefs::SetInt("secWeaponGun", 2);
    DontDestroyOnLoad(Instantiate(Prefabs::Load("PersistentManagers")));
    Engine::Boot("Menu 1");
    Engine::Step();
    return GUIManager::instance->GetComponent<ShopManagerNew>();
}

void Close() {
    Engine::Reset();
    Resources::SetRoot({});
    Log::SetStandardSink(true);
}

// The cells of the last build go, and the row takes its width from before it.
void Unbuild(ShopManagerNew& shop, Vector2 rowAnchorMax) {
    for (const auto& cell : shop.scrollItems) DestroyImmediate(cell->gameObject());
    DestroyImmediate(shop.selectedGrenadeItem->gameObject());
    DestroyImmediate(shop.selectedArmorItem->gameObject());
    shop.scrollItems.clear();
    shop.contentRect->anchorMax = rowAnchorMax;
}

void BM_ShopBuild(benchmark::State& state) {
    Ref<ShopManagerNew> shop = OpenMenu();
    const Vector2       row  = shop->contentRect->anchorMax - Vector2(14 * shop->itemWidth, 0);
    for (auto _ : state) {
        state.PauseTiming();
        Unbuild(*shop, row);
        state.ResumeTiming();
        shop->BuildCatalogue();
    }
    state.counters["cells"] = static_cast<double>(shop->scrollItems.size()) + 2;
    state.SetLabel(fmt::format("goal: Time < {} ms", kBuildGoalMs));
    Close();
}

void BM_MenuFrameWithTheShopOpen(benchmark::State& state) {
    Ref<ShopManagerNew> shop = OpenMenu();
    GUIManager::instance->showWeapons();
    Engine::RunFrames(5);
    for (auto _ : state) Engine::Step();
    state.counters["open"] = shop->shopPanelObj->activeInHierarchy() ? 1 : 0;
    state.SetLabel(fmt::format("goal: Time < {} us per frame", kFrameGoalUs));
    Close();
}

BENCHMARK(BM_ShopBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuFrameWithTheShopOpen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
