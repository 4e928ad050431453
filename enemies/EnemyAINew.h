#pragma once
// The brain of the soldiers that fight from cover (the "Cover" presets and the bazooka soldiers).
// Declared with what the rifle, the damage code and the alerts read and call; its states, cover
// moves and bursts come with the cover brain. Its kill statistics are in EnemyAINew_Kill.cpp.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"

class Animator;
class CoverParent;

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

    bool             bazookaEnemy = false;     // fires rockets (set on the template)
    Ref<Transform>   target;                   // what it attacks
    std::string      targetTag    = "Player";  // "Player" or "Target1"
    bool             targetPlayer = true;
    Vector3          aimTarget{0, 0, 0};   // the point the rifle aims at
    Ref<Animator>    objectWithAnims;      // body animator
    float            attackRange = 30;     // m of sight; not clamped
    float            shootRange  = 15;     // m within which it shoots
    float            deathRange  = 15;     // m; not read
    bool             inShoot     = false;  // a burst is in progress
    Ref<CoverParent> coverPoint;           // the cover it holds

    EnemyState enemyState       = EnemyState::Idle;
    int        hitHeadShotCount = 0, hitBodyShotCount = 0;
    float      timeTakenToKillFromFirstHit = 0;      // s
    bool       dead                        = false;  // the kill was scored

    void GoToAttack();
    void DieStats();  // the kill statistics (EnemyAINew_Kill.cpp)
};
