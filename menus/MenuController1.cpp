/*
 * Lets the player browse maps and guns, with the lock state kept in preferences. mapIndex and
 * gunIndex name the object on show; a step swaps two objects, then UnlockMaps or ReleaseGuns sets
 * the select, lock and watch buttons from the matching key. Start sets the map and gun keys to 1
 * before those checks run, so a lock shows only if a key is cleared later. Choosing a map stores
 * it, returns to the main panel and opens the level panel one second later; Start takes this same
 * path with the stored map.
 */
#include "menus/MenuController1.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "menus/CompaignAnimations.h"
#include "menus/MenuWidgets.h"
#include "menus/TextureController.h"

using menus::Show;

REGISTER_COMPONENT(MenuController1) {
    using M = MenuController1;
    type.Field("Maps", &M::Maps)
        .Field("Levels", &M::Levels)
        .Field("levelGui", &M::levelGui)
        .Field("waponsList", &M::waponsList)
        .Field("gunpannelGui", &M::gunpannelGui)
        .Field("mainGui", &M::mainGui)
        .Field("mapGui", &M::mapGui)
        .Field("Settingobject", &M::Settingobject)
        .Field("nextButton", &M::nextButton)
        .Field("prevButton", &M::prevButton)
        .Field("selectButton", &M::selectButton)
        .Field("lockButton", &M::lockButton)
        .Field("watchButton", &M::watchButton)
        .Field("selectGun", &M::selectGun)
        .Field("lockGUn", &M::lockGUn)
        .Field("watchVidGun", &M::watchVidGun)
        .Field("mapIndex", &M::mapIndex)
        .Field("gunIndex", &M::gunIndex)
        .Method("SelectedMap", &M::SelectedMap)
        .Method("ShowGamePlay", &M::ShowGamePlay)
        .Method("HideLevel", &M::HideLevel)
        .Method("UnlockMaps", &M::UnlockMaps)
        .Method("nextMap", &M::nextMap)
        .Method("BackMap", &M::BackMap)
        .Method("ShowMapGui", &M::ShowMapGui)
        .Method("HideMapGui", &M::HideMapGui)
        .Method("UnlockAllMaps", &M::UnlockAllMaps)
        .Method("UnlockByWatchVid", &M::UnlockByWatchVid)
        .Method("UnlokMapReward", &M::UnlokMapReward)
        .Method("ReleaseGuns", &M::ReleaseGuns)
        .Method("NextFunction", &M::NextFunction)
        .Method("BackFunction", &M::BackFunction)
        .Method("SelectedGun", &M::SelectedGun)
        .Method("showWeapons", &M::showWeapons)
        .Method("hideWeapons", &M::hideWeapons)
        .Method("UnlockAllGuns", &M::UnlockAllGuns)
        .Method("unlockGunshere", &M::unlockGunshere)
        .Method("ReleaseGunonADD", &M::ReleaseGunonADD)
        .Method("StopSetting", &M::StopSetting)
        .Method("ButtonClick", &M::ButtonClick)
        .Method("Rate", &M::Rate)
        .Method("More", &M::More);
}

namespace {

// The rewarded-ads object of the menu scene; nothing there answers the unlock messages yet.
constexpr const char* kRewardedAds = "AdsManager";

// Map m (index 0 to 7) is open when its key is set; map 0 has no key and is always open.
std::string MapKey(int m) {
    // Keys count from 1 while indices count from 0: index 3 gives "level4Unlock".
    return "level" + std::to_string(m + 1) + "Unlock";
}
std::string GunKey(int g) {
    return "gun" + std::to_string(g + 1) + "Unlock";
}

void SendToRewardedAds(const char* message) {
    if (Ref<GameObject> ads = GameObject::Find(kRewardedAds)) ads->SendMessage(message);
}

}  // namespace

// Returns an empty reference for an index outside the list. The field name marks a list as already
// reported, so HideLevel on a list of five panels logs element 5 and stays quiet about 6 and 7.
Ref<GameObject> MenuController1::At(const std::vector<Ref<GameObject>>& list, int i,
                                    const char* field) {
    if (i >= 0 && static_cast<size_t>(i) < list.size()) return list[static_cast<size_t>(i)];
    if (std::find(warnedLists_.begin(), warnedLists_.end(), field) == warnedLists_.end()) {
        warnedLists_.emplace_back(field);
        Log::Error("MenuController1 on '{}': {} has {} elements, no element {}; skipped", name(),
                   field, list.size(), i);
    }
    return {};
}

void MenuController1::ShowAt(const std::vector<Ref<GameObject>>& list, int i, const char* field,
                             bool on) {
    Show(At(list, i, field), on);
}

// --- Lifecycle

void MenuController1::Awake() {
    // The keys are written without being read first, so each wake replaces whatever was stored.
    for (const char* key : {"campaign1Completed", "campaign2Completed", "campaign3Completed"})
        PlayerPrefs::SetInt(key, 16);
    PlayerPrefs::Save();
}

void MenuController1::Start() {
    // The keys must be written before UnlockMaps and ReleaseGuns read them below; on a first run a
    // missing key counts as locked.
    UnlockAllMaps();
    UnlockAllGuns();
    if (!PlayerPrefs::HasKey("currentMap")) PlayerPrefs::SetInt("currentMap", 0);
    // The stored map replaces any value the registered field had before.
    mapIndex = PlayerPrefs::GetInt("currentMap", 0);
    HideLevel();
    ShowAt(Maps, mapIndex, "Maps", true);
    SelectedMap();
    UnlockMaps();
    ReleaseGuns();
    // Puts game time back to normal speed, whatever scale was in force before.
    Time::SetTimeScale(1);
}

// --- Maps

void MenuController1::SelectedMap() {
    PlayerPrefs::SetInt("currentMap", mapIndex);
    mapIndex = PlayerPrefs::GetInt("currentMap", 0);
    ButtonClick();
    Show(mapGui, false);
    Show(mainGui, true);
    HideLevel();
    // ShowGamePlay reads mapIndex when it runs, so a map step within this second changes which
    // panel opens.
    Invoke("ShowGamePlay", 1);
}

// A map whose key was cleared opens the first map's panel.
void MenuController1::ShowGamePlay() {
    ButtonClick();
    Show(levelGui, true);
    // Map 0 is handled apart because it has no key. Index 3 reads "level4Unlock" and opens Levels
    // element 3 if that is 1, otherwise element 0; an index out of range opens no panel.
    if (mapIndex == 0) {
        ShowAt(Levels, 0, "Levels", true);
    } else if (mapIndex >= 1 && mapIndex < kMaps) {
        const bool open = PlayerPrefs::GetInt(MapKey(mapIndex), 0) == 1;
        ShowAt(Levels, open ? mapIndex : 0, "Levels", true);
    }
}

// The panels are switched off one by one as well as their container, so ShowGamePlay can later
// turn on a single one without an older one reappearing.
void MenuController1::HideLevel() {
    for (int m = 0; m < kMaps; ++m) ShowAt(Levels, m, "Levels", false);
    Show(levelGui, false);
}

void MenuController1::UnlockMaps() {
    // The range test comes first, so map 0 never reads a key and always shows the select button.
    // Select is shown alone, or lock and watch together.
    const bool locked =
        mapIndex >= 1 && mapIndex < kMaps && PlayerPrefs::GetInt(MapKey(mapIndex), 0) == 0;
    Show(selectButton, !locked);
    Show(lockButton, locked);
    Show(watchButton, locked);
}

void MenuController1::nextMap() {
    // With eight maps the last step goes from 6 to 7. At 7 nothing moves, but the buttons are
    // still refreshed.
    if (mapIndex <= kMaps - 2) {
        ShowAt(Maps, mapIndex + 1, "Maps", true);
        ShowAt(Maps, mapIndex, "Maps", false);
        ++mapIndex;
    }
    ButtonClick();
    // These tests use the new index: arriving at 7 hides the next button, and leaving 0 brings the
    // previous button back.
    if (mapIndex == kMaps - 1) Show(nextButton, false);
    if (mapIndex > 0) Show(prevButton, true);
    UnlockMaps();
}

// At the first map the previous button goes only on this press, not on the one that got there.
void MenuController1::BackMap() {
    if (mapIndex == 0) {
        Show(prevButton, false);
        Show(nextButton, true);
    } else if (mapIndex >= 1) {
        ShowAt(Maps, mapIndex, "Maps", false);
        ShowAt(Maps, mapIndex - 1, "Maps", true);
        --mapIndex;
        // Stepping from 7 to 6 brings back the next button that nextMap hid at the end.
        if (mapIndex <= kMaps - 2) Show(nextButton, true);
    }
    ButtonClick();
    UnlockMaps();
}

void MenuController1::ShowMapGui() {
    Show(mapGui, true);
    Show(mainGui, false);
    // The settings panel is closed on each switch between map and main panel, here and in
    // HideMapGui.
    StopSetting();
    ButtonClick();
}

void MenuController1::HideMapGui() {
    Show(mapGui, false);
    Show(mainGui, true);
    StopSetting();
    ButtonClick();
}

void MenuController1::UnlockAllMaps() {
    // Starts at 1 because map 0 has no key.
    for (int m = 1; m < kMaps; ++m) PlayerPrefs::SetInt(MapKey(m), 1);
    PlayerPrefs::Save();
}

void MenuController1::UnlockByWatchVid() {
    // This only sends the request; the keys are written by UnlokMapReward.
    SendToRewardedAds("showAdMobIntertitialMap");
}

void MenuController1::UnlokMapReward() {
    for (int m = 1; m < kMaps; ++m) PlayerPrefs::SetInt(MapKey(m), 1);
    // The map on show may have been locked, so its buttons are refreshed after the keys change.
    UnlockMaps();
}

// --- Guns

void MenuController1::ReleaseGuns() {
    // An index outside the guns leaves the three buttons as they were.
    if (gunIndex < 0 || gunIndex >= kGuns) return;
    const bool locked = PlayerPrefs::GetInt(GunKey(gunIndex), 0) == 0;
    Show(watchVidGun, locked);
    Show(lockGUn, locked);
    Show(selectGun, !locked);
}

void MenuController1::NextFunction() {
    // At the last gun, index 18, the press ends here without ButtonClick, unlike nextMap, which
    // calls it even at the end.
    if (gunIndex >= kGuns - 1) return;
    // The old gun is hidden before the increment because the same index then names the new one.
    ShowAt(waponsList, gunIndex, "waponsList", false);
    ++gunIndex;
    ShowAt(waponsList, gunIndex, "waponsList", true);
    ButtonClick();
    ReleaseGuns();
}

void MenuController1::BackFunction() {
    // The first gun is the lower stop; gunIndex never goes below 0 through this step.
    if (gunIndex <= 0) return;
    ShowAt(waponsList, gunIndex - 1, "waponsList", true);
    ShowAt(waponsList, gunIndex, "waponsList", false);
    --gunIndex;
    ButtonClick();
    ReleaseGuns();
}

void MenuController1::SelectedGun() {
    // Stored counting from 1, like the gun keys: index 0 is saved as 1. The key is not consulted
    // here; ReleaseGuns hides the select button while a gun is locked.
    PlayerPrefs::SetInt("selectedGun", gunIndex + 1);
    ButtonClick();
}

void MenuController1::showWeapons() {
    // Elements 0 and 1 form one gun screen and are switched together, opposite to the main panel.
    ShowAt(gunpannelGui, 0, "gunpannelGui", true);
    ShowAt(gunpannelGui, 1, "gunpannelGui", true);
    Show(mainGui, false);
    ButtonClick();
}

void MenuController1::hideWeapons() {
    ShowAt(gunpannelGui, 0, "gunpannelGui", false);
    ShowAt(gunpannelGui, 1, "gunpannelGui", false);
    Show(mainGui, true);
    ButtonClick();
}

// The shown guns are 1 to 19; the keys run to 20.
void MenuController1::UnlockAllGuns() {
    for (int g = 0; g <= kGuns; ++g) PlayerPrefs::SetInt(GunKey(g), 1);
    PlayerPrefs::Save();
}

void MenuController1::unlockGunshere() {
    SendToRewardedAds("showAdMobIntertitialGun");
}

void MenuController1::ReleaseGunonADD() {
    for (int g = 0; g < kGuns; ++g) PlayerPrefs::SetInt(GunKey(g), 1);
    // Without this refresh the gun on show would keep its lock and watch buttons although its key
    // is now 1.
    ReleaseGuns();
}

// --- Shared

void MenuController1::StopSetting() {
    // In this state the panel is left alone, and an unset Settingobject is not reported either.
    if (TextureController::texturestate == 1) return;
    if (!Settingobject) {
        Log::Error("MenuController1 on '{}': Settingobject is not set; the settings panel stays",
                   name());
        return;
    }
    // A missing component is logged and nothing more, so the calling panel switch still completes.
    if (Ref<SettingAnimationLoader> panel = Settingobject->GetComponent<SettingAnimationLoader>())
        panel->stopSettinganimation();
    else
        Log::Error("MenuController1 on '{}': Settingobject carries no SettingAnimationLoader",
                   name());
}
