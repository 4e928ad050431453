#pragma once
// The brain of the soldiers that fight from cover (the "Cover" presets and the bazooka soldiers).
// Declared with what the rifle, the damage code, the alerts and the spawner read, write and call;
// its states, cover moves and bursts come with the cover brain. Its kill statistics are in
// EnemyAINew_Kill.cpp.

#include <string>

#include "enemies/EnemyAI.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"

class Animator;
class CarDamage;
class CoverParent;
class TargetScript;

class EnemyAINew : public Behaviour {
    COMPONENT(EnemyAINew, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    EnemyAINew();
    EnemyAINew(const EnemyAINew&);
    ~EnemyAINew() override;

    enum class EnemyState : int {
        Idle       = 0,
        Attack     = 1,
        CoverMove  = 2,
        Cover      = 3,
        Shoot      = 4,
        CoverShoot = 5,
    };

    bool              bazookaEnemy = false;     // fires rockets (set on the template)
    Ref<Transform>    target;                   // what it attacks
    std::string       targetTag    = "Player";  // "Player" or "Target1"
    bool              targetPlayer = true;
    Vector3           aimTarget{0, 0, 0};  // the point the rifle aims at
    Ref<TargetScript> targetScript;        // the protected target, when targetTag is "Target1"
    Ref<CarDamage>    carDamageScript;     // the friendly car, when targetTag is "Target1"
    Ref<Animator>     objectWithAnims;     // body animator

    // --- Preset values (the spawner writes them before the first frame)
    float runSpeed            = 6;     // m/s of the agent running; "Speed"
    float attackRange         = 30;    // m of sight; "ActivateRange"; not clamped
    float listenRange         = 30;    // m within which the player's shots are heard
    float shootRange          = 15;    // m within which it shoots and seeks cover
    float dontComeCloserRange = 5;     // m the agent stops at while the target is seen
    float deathRange          = 15;    // m; "DeathAlertRadius"; not read
    float viewAngle           = 360;   // degrees of field of view
    float shootDurationMin    = 0.8f;  // s, bounds of a burst's length
    float shootDurationMax    = 1.7f;  //
    int   minBurstsInCover    = 1;     // bounds of the bursts of a volley from cover
    int   maxBurstsInCover    = 3;     //
    float coverTime           = 2;     // s hidden before a volley; "stayInCover"
    float minCoverPercentage  = 25;    // % of shootRange below which it seeks no cover
    EnemyAI::GrenadeConfig grenadeConfig;
    Ref<GameObject>        enemyMarker;  // shown over the soldier in some missions

    bool             inShoot = false;  // a burst is in progress
    Ref<CoverParent> coverPoint;       // the cover it holds

    EnemyState enemyState       = EnemyState::Idle;
    int        hitHeadShotCount = 0, hitBodyShotCount = 0;
    float      timeTakenToKillFromFirstHit = 0;      // s
    bool       dead                        = false;  // the kill was scored

    void GoToAttack();
    // Targets an object with the tag; nothing when none has it. A "Target1" is the protected
    // target or, failing that, the friendly car.
    void SetTarget(const std::string& tag, bool enableAttack);
    void DieStats();  // the kill statistics (EnemyAINew_Kill.cpp)
};
