#pragma once
// What the mounted gunner and the sniper share: the aim and turn rules, the spread, the shot's
// damage and its receivers, the tracer, the damage-direction ring, the health bar, the kill's
// statistics and the steps of a death that touch the rest of the mission. Both brains keep their
// own state and sequences and call these with their own fields.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"

class Image;
struct RaycastHit;

namespace marksman {

constexpr int kSightMask = (1 << 10) | (1 << 19);  // mission objects and props block sight
// The shot ray meets falling props, mission objects, the player's body, props and the lean
// collider.
constexpr int kShotMask = (1 << 9) | (1 << 10) | (1 << 11) | (1 << 19) | (1 << 20);

// Animator "state" values of the aim.
constexpr int kAimIdle      = 0;
constexpr int kAimLevel     = 11;  // 10 while turning to it
constexpr int kAimDown      = 21;  // 20 while turning to it
constexpr int kStartAimLeft = 10;

// --- Aim and turn
// Degrees of the line from `from` up to `to` (negative below), with the factor 180 / 3.14 the
// aim thresholds were tuned with; 0 when the points coincide.
float Pitch(Vector3 from, Vector3 to);
// 21 (down) beyond 2 m and steeper than 22 degrees below, else 11 (level).
int WantedAim(float distance, float pitch);
// The animator's aim value to write for `wanted`, or -1 to leave it: a brain already at the
// wanted value, or turning toward it, keeps it.
int AimToWrite(int current, int wanted);
// The world yaw the brain turns to: the heading of the player seen from `from` (-180 .. 180),
// kept within -viewAngle/2 .. +viewAngle/2.
float ClampedYaw(Vector3 from, Vector3 to, float viewAngle);
// The brain's rotation after one frame's turn toward `yaw` at `rotationSpeed`.
Quaternion TurnToward(Quaternion current, float yaw, float rotationSpeed, float dt);
// The player lies less than viewAngle/2 from the brain's facing, and a line from the eye to the
// player meets nothing on the sight mask.
bool CanSee(const Transform& brain, Vector3 eye, Vector3 player, float viewAngle, int sightMask);
// The unused fire-line test: the angle between the facing and the line from the player, shifted
// as the brains shift it, lies within the view.
bool InLineOfFire(const Transform& brain, Vector3 player, float viewAngle);

// --- The shot
// Half-width of the spread for a target `width` m wide: width / 2 at accuracy 100, width at 50.
// An accuracy of 0 or less counts as 1 %.
float SpreadHalfWidth(float width, float accuracy);
// Full bonus of damageX % at point blank, none at the range limit. A range of 0 or less gives
// no bonus.
float ShotDamage(float damage, float damageX, float distance, float shootRange);
// Push and damage of a hit by the layer of the collider's object.
void DeliverHit(const RaycastHit& hit, float shotDamage, Vector3 targetDir, float force);
// A tracer from the pool flies from `from` toward `to`; none when the pool is empty or absent.
void LaunchTracer(Vector3 from, Vector3 to);
// The HUD's damage-direction ring toward `shooter`, seen from the player.
void LightDamageRing(const Transform& player, Vector3 shooter);

// --- Health
// The bar's fill and colour: yellow above half health, red below.
void ShowHealth(const Ref<Image>& bar, float hitPoints, float maxHealth);
// A hit's kind: a head hit needs the head and any gun but the knife.
bool CountsAsHeadHit(bool isHeadShot);

// --- The kill
// The kill's statistics; `longShotAchievements` also advances the long-shot achievements when
// the distance is the mission's longest.
void ScoreKill(int headHits, int bodyHits, float secondsToKill, float distance,
               bool longShotAchievements);
// Soldiers not attacking within their own death range of `at` look around.
void AlertSoldiersOfDeath(Vector3 at);
// The death counts for the wave and the mission.
void CountForMission();
// The death sound once at `at`, when set and sound effects are on.
void PlayDeathSound(const std::string& clip, Vector3 at);
// The ragdoll: every rigid body at or below `body` falls, its colliders made solid.
void MakeRagdoll(GameObject& body);
// The scene object tagged "DeadBodies", or none (logged for `owner`).
Ref<Transform> DeadBodies(const Component& owner);
// Every game script at or below `owner`'s object; the physical parts and renderers are the
// engine's and stay running.
std::vector<Ref<Behaviour>> CaptureScripts(const Component& owner);

}  // namespace marksman
