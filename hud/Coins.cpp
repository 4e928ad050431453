/*
 * Seeds the stored earnings at start and copies them into a shared static every frame.
 */
#include "hud/Coins.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {
const int resetHook = EngineHooks::reset().Add([] { Coins::earning = 0; });
}

REGISTER_COMPONENT(Coins) {}

// The seeded value is read by the per-frame copy.
void Coins::Start() {
    // A stored 0 counts as unset, so it too becomes 600.
    if (PlayerPrefs::GetInt("Earnings", 0) == 0)
        PlayerPrefs::SetInt("Earnings", 600);
    else
        earning = PlayerPrefs::GetInt("Earnings", 0);
}

void Coins::Update() {
    earning = PlayerPrefs::GetInt("Earnings", 0);
}
