#pragma once
// The sniper's brain, as far as blasts, shots and the spawner reach it: its hit points and
// preset values. Aiming, shooting, the health bar and the death come with the sniper code.

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

class EnemySniperAI : public Behaviour {
    COMPONENT(EnemySniperAI, Behaviour)
  public:
    // --- Preset values (the spawner writes them before the first frame)
    float shootRange = 30;     // m of attack and of the shot ray; "ShootRange"
    float fireRate   = 0.65f;  // s between shots; "FireRate"
    float damage     = 10;     // one shot; "DMG"
    float damageX    = 15;     // % bonus at point blank; "DistanceDMGX"
    float accuracy   = 100;    // %; "Accuracy"
    float hitPoints  = 100;    // current health; "HP"

    // One hit: hitPoints drop by damage, never below 0; a dead sniper takes nothing.
    void ApplyDamage(float damage, Vector3 attackDir, Vector3 attackerPos, bool isHeadShot);
};
