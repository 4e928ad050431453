// GameState: creation, the loadout and the lookups that read the scene or the preferences.

#include "core/GameState.h"

#include "core/AchievementsManager.h"
#include "core/MissionDetails.h"
#include "core/WeaponProperties.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/data/NumberText.h"
#include "engine/prefs/PlayerPrefs.h"
#include "menus/GUIManager.h"
#include "mission/BombManager.h"
#include "mission/HostageManager.h"
#include "services/AnalyticsManager.h"
#include "web/BookingInterface.h"

// Empty until the first GetInstance and destroyed by the reset hook. A reference kept across an
// engine reset is left dangling, so fetch the state again instead of storing it.
std::unique_ptr<GameState> GameState::instance_;
// The singletons made in Create drop themselves on the same hook.
const int GameState::resetHook_ = EngineHooks::reset().Add([] { instance_.reset(); });

// The test and the creation take no lock, so the first call must not race with one from another
// thread.
GameState& GameState::GetInstance() {
    if (!instance_) {
        // Published before anything loads: the singletons made in Create ask for it again.
        instance_.reset(new GameState());
        // A nested GetInstance during this call returns the same, partly filled object instead of
        // starting a second creation.
        instance_->Create();
    }
    return *instance_;
}

// A missing or broken table is logged and left empty; every step still runs, so no half-made
// state is left behind and every singleton exists.
void GameState::Create() {
    // The tables and guns come before the singletons, so one that asks for the GameState while it
    // is being made finds both steps already done.
    LoadGameConfigurations();
    SelectWeapons();
    AnalyticsManager::GetInstance();
    WeaponProperties::GetInstance();
    MissionDetails::GetInstance();
    Achievements::AchievementsManager::GetInstance();
    BookingInterface::GetInstance();
}

// Also puts the mode back to Heroic, so calling it again discards a Legendary choice.
void GameState::SelectWeapons() {
    // A stored number outside the guns falls back to the default gun.
    auto gunFromPreference = [](const char* key, AllGuns fallback) {
        const int stored = PlayerPrefs::GetInt(key, static_cast<int>(fallback));
        // Valid numbers run from 0 to 20, so a stored -1 or 21 gives the fallback. The test
        // precedes the cast to keep unnamed values out of the enum, and a gun numbered above
        // M1911S needs this bound raised.
        if (stored < 0 || stored > static_cast<int>(AllGuns::M1911S)) {
            Log::Warning("Preference \"{}\" = {} is no gun; using {}", key, stored,
                         NameOf(fallback));
            return fallback;
        }
        return static_cast<AllGuns>(stored);
    };
    primaryWeapon = gunFromPreference("primaryWeaponGun", AllGuns::Mp5);
    Log::Info("primaryWeapon {}", NameOf(primaryWeapon));
    secondaryWeapon = gunFromPreference("secWeaponGun", AllGuns::M1911);
    Log::Info("secWeaponGun {}", NameOf(secondaryWeapon));
    currentGameMode          = NameOf(GameMode::Heroic);
    // The list is replaced as a whole, so a repeated call adds no duplicates.
    playerWeaponsInInventory = {AllGuns::M1911,  AllGuns::Shotgun,  AllGuns::Mp5,
                                AllGuns::AK47,   AllGuns::M4,       AllGuns::Sniper,
                                AllGuns::AK47_2, AllGuns::Sniper_1, AllGuns::Shotgun_1,
                                AllGuns::M4_3,   AllGuns::Sniper_2};
}

const std::string& GameState::MissionName(int) const {
    return currentMissionTitle;
}

// A scene may lack either manager, so each instance is tested before its flag is read.
bool GameState::TimerAvailable() const {
    const bool bombs    = BombManager::instance && BombManager::instance->activeInScene;
    const bool hostages = HostageManager::instance && HostageManager::instance->activeInScene;
    return bombs || hostages;
}

int GameState::GetTotalStarsForCurrentMode() const {
    int stars = 0;
    // Missions count from 1 and the key joins mode and number, here "rewardsHeroic1" to
    // "rewardsHeroic36"; a mission without a stored value adds 0. The same mission count bounds
    // the loop in Legendary mode.
    for (int i = 1; i <= totalMissionsHeroic; ++i) {
        stars += PlayerPrefs::GetInt("rewards" + currentGameMode + std::to_string(i), 0);
    }
    // Developer bonus, only in the menu scene and only for integer text.
    const Ref<GUIManager>& menu = GUIManager::instance;
    if (menu && menu->debugMode && menu->additionalStars) {
        const std::string& text  = menu->additionalStars->text();
        std::int32_t       bonus = 0;
        // A text of "12" raises the returned sum by 12 and is remembered; the stored rewards of
        // the missions stay as they are.
        if (NumberText::ParseInt(text, bonus)) {
            stars += bonus;
            PlayerPrefs::SetString("additionalStarsField", text);
        }
    }
    return stars;
}

bool GameState::CheckIsGameDownloaded(int) const {
    return true;
}

// An entry of another kind counts as missing, so callers may look up keys without checking. The
// pointer leads into allGamesConfiguration and is good only until that table is replaced or the
// state is dropped.
const PlistValue* GameState::GetLevelData(std::string_view missionName) const {
    const PlistValue* entry = allGamesConfiguration.Find(missionName);
    return entry && entry->IsDict() ? entry : nullptr;
}

const PlistValue* GameState::GetLevelDataTutorial() const {
    return GetLevelData("k_Tutorial");
}

// Sectors keep the order of the table, but a skipped one leaves no gap: if the second of three is
// broken, the third is returned at index 1. An empty result means no usable sector or no list.
std::vector<GameState::SectorData> GameState::GetEndlessData(std::string_view missionName) const {
    std::vector<SectorData> sectors;
    const PlistValue*       entry = GetLevelData(missionName);
    const PlistValue*       list  = entry ? entry->Find("Sectors") : nullptr;
    if (!list || !list->IsArray()) {
        Log::Error("GameConfigurations: {} has no \"Sectors\" list; no endless sectors",
                   missionName);
        return sectors;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const PlistValue& sector = *list->At(i);
        const PlistValue* corner = sector.Find("cornerPosition");
        if (!sector.IsDict() || !corner || !corner->IsString()) {
            Log::Error("GameConfigurations: {} sector {} has no \"cornerPosition\" text; skipped",
                       missionName, i);
            continue;
        }
        SectorData data;
        data.cornerPosition = ParseVector3(corner->string());
        // Missing waves are no error: the sector is kept with its corner alone.
        if (const PlistValue* waves = sector.Find("Terrorists")) data.randomWaves = *waves;
        sectors.push_back(std::move(data));
    }
    return sectors;
}
