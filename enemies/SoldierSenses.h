#pragma once
// What the two foot-soldier brains (EnemyAI, EnemyAINew) sense alike: the player found through the
// main camera, the player's shot heard, a grenade close by, the player's health as a target, and
// the failed mission.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"

class FPSPlayer;
class NPCAttack;
class PlayerWeapons;
class WeaponBehavior;

namespace soldier {

constexpr int   kSightBlockers = (1 << 10) | (1 << 19);  // mission objects, breakable props
constexpr float kHearingFactor = 6;                      // attackRange times this on a heard shot

// The player object and the weapon holder under the main camera's CameraKick; both are left as
// they are when there is none.
void FindPlayer(Ref<GameObject>& playerObj, Ref<PlayerWeapons>& weapons);
// Whether the gun in the player's hand is firing a shot that can be heard (neither silenced nor
// the stealth pistol); `current` follows the holder's gun in hand.
bool PlayerShotHeard(const Ref<PlayerWeapons>& weapons, Ref<WeaponBehavior>& current);
// A live grenade within `radius` of `position`.
bool GrenadeNear(Vector3 position, float radius);
// The rifle's muzzle, else `fallback`.
Vector3 MuzzleOr(const Ref<NPCAttack>& weapon, Vector3 fallback);
// The player's vitals when the target is the player; a hostage or a protected object has none.
Ref<FPSPlayer> PlayerHealth(const std::string& targetTag, const Ref<Transform>& target);
bool           PlayerDead(const std::string& targetTag, const Ref<Transform>& target);
// The in-mission screen shows the failed mission.
bool MissionFailed();

}  // namespace soldier
