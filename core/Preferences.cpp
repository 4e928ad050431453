/*
 * Fills in missing gun unlock keys with 0, then writes 1 to the whole range and saves, so after
 * Start the gun keys read as unlocked whatever they held before.
 */
#include "core/Preferences.h"

#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"

REGISTER_COMPONENT(Preferences) {}

namespace {

std::string GunKey(int i) {
    return "gun" + std::to_string(i) + "Unlock";
}

}  // namespace

void Preferences::Start() {
    for (int i = 1; i <= 18; ++i) {
        if (!PlayerPrefs::HasKey(GunKey(i))) PlayerPrefs::SetInt(GunKey(i), 0);
    }
    UnlockAllGuns();
}

void Preferences::UnlockAllGuns() {
    for (int i = 1; i <= 19; ++i) PlayerPrefs::SetInt(GunKey(i), 1);
    PlayerPrefs::Save();
}

void Preferences::OnApplicationQuit() {
    PlayerPrefs::DeleteKey("splash");
}
