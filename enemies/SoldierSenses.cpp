#include "enemies/SoldierSenses.h"

#include "core/GameState.h"
#include "enemies/NPCAttack.h"
#include "engine/physics/Physics.h"
#include "hud/GUIManagerInGame.h"
#include "player/CameraKick.h"
#include "player/FPSPlayer.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"

namespace soldier {

namespace {
constexpr int kGrenadeLayer = 28;
}

void FindPlayer(Ref<GameObject>& playerObj, Ref<PlayerWeapons>& weapons) {
    Ref<GameObject> camera = GameObject::FindWithTag("MainCamera");
    Ref<CameraKick> kick   = camera ? camera->GetComponent<CameraKick>() : Ref<CameraKick>();
    if (!kick) return;
    playerObj = kick->playerObj;
    if (kick->weaponObj) weapons = kick->weaponObj->GetComponentInChildren<PlayerWeapons>(true);
}

bool PlayerShotHeard(const Ref<PlayerWeapons>& weapons, Ref<WeaponBehavior>& current) {
    if (weapons) current = weapons->CurrentWeaponBehaviorComponent;
    return current && current->shooting && !current->silentShots &&
           GameState::GetInstance().currentWeapon != GameState::AllGuns::M1911S;
}

bool GrenadeNear(Vector3 position, float radius) {
    return Physics::CheckSphere(position, radius, 1 << kGrenadeLayer);
}

Vector3 MuzzleOr(const Ref<NPCAttack>& weapon, Vector3 fallback) {
    if (weapon && weapon->shootPointObject) return weapon->shootPointObject->position();
    return fallback;
}

Ref<FPSPlayer> PlayerHealth(const std::string& targetTag, const Ref<Transform>& target) {
    if (targetTag != "Player" || !target) return {};
    return target->GetComponent<FPSPlayer>();
}

bool PlayerDead(const std::string& targetTag, const Ref<Transform>& target) {
    Ref<FPSPlayer> health = PlayerHealth(targetTag, target);
    return health && health->hitPoints < 1;
}

bool MissionFailed() {
    const GUIManagerInGame* screens = GUIManagerInGame::instance.get();
    return screens && screens->stateGame == GUIManagerInGame::GamePlayState::FAILED;
}

}  // namespace soldier
