// PlayerWeapons: one slot's stats from the weapon catalogue and the upgrade level bought in the
// shop (preference "WeaponLevel" + the gun's name; a gun never bought is one step below level 1).

#include "core/GameState.h"
#include "core/WeaponProperties.h"
#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "mission/GameController.h"
#include "player/PlayerWeapons.h"

namespace {

// Copies a gun's catalogue record into the weapon in its slot, adjusted for the bought level, then
// for endless missions and the tutorial.
constexpr int kEndlessRounds = 9999;

bool EndlessMission() {
    auto controller = GameController::instance;
    return controller && controller->isEndless;
}

}  // namespace

void PlayerWeapons::AssignWeaponProperties(int gun) {
    const std::string key    = GameState::NameOf(static_cast<GameState::AllGuns>(gun));
    auto              record = WeaponProperties::GetInstance().GetWeaponProperties(key);
    // An unknown gun leaves the slot's stats as they were.
    if (!record) {
        Log::Info("Invalid Weapon");
        return;
    }
    const bool endless = EndlessMission();
    if (endless) record->magazineCap = kEndlessRounds;
    // The gun number serves both as the catalogue key and as the slot index, so weaponOrder must
    // follow the order of AllGuns.
    auto weapon = Slot(gun);
    if (!weapon) {
        Log::Warning("PlayerWeapons on '{}': INDEX OUT OF RANGE = {}", name(), gun);
        return;
    }

    // A stored level of 3 gives 2 steps and level 1 gives 0; with nothing stored it is -1, which
    // the At functions must accept.
    const int steps         = PlayerPrefs::GetInt("WeaponLevel" + key, 0) - 1;
    weapon->shotSpread      = 0;
    weapon->damageX         = record->distanceDMGX;
    weapon->maxAmmo         = record->magazineCap;
    weapon->damage          = record->DamageAt(steps);
    weapon->range           = static_cast<float>(record->RangeAt(steps));
    weapon->fireRate        = record->fireRate;
    weapon->accuracy        = record->AccuracyAt(steps);
    weapon->bulletsPerClip  = record->BulletsPerClipAt(steps);
    // Taken from the clip size just set, so it follows the level.
    weapon->bulletsToReload = weapon->bulletsPerClip;
    if (endless) weapon->maxAmmo = kEndlessRounds;

    // Must stay last, or the catalogue values would overwrite the fixed accuracy and range.
    if (GameState::GetInstance().currentMission == GameState::AllMissions::k_Tutorial) {
        weapon->accuracy = 100;
        weapon->range    = 999;
    }
}
