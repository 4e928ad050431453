#pragma once
// One hostage of a hostage wave. Blasts that reach the hostages kill them through Die; bullets
// reach it through ApplyDamage; the mission controller frees the tied hostages of a cleared wave.
// The countdown, the rescue by the player and the run to the goal come with the hostage code.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

class HostageScript : public Behaviour {
    COMPONENT(HostageScript, Behaviour)
  public:
    // The same numbers go to the animator's integer "state".
    enum class HostageState : std::int32_t {
        TiedUp          = 0,
        StandTransition = 1,
        Running         = 2,
        StandIdle       = 3,
    };

    HostageState hostageState = HostageState::TiedUp;
    float        timerValue   = 210;    // s left; the wave's timer when the wave opens
    bool         dead         = false;  // death has run
    bool         friendlyFire = false;  // the killing hit was the player's
    float        hitPoints    = 10;
    int          id           = 0;  // 10 x wave + index within the wave

    // Frees a tied, living hostage; it counts as saved.
    void ReleaseHostage();
    // A bullet: only damage and shotByPlayer count. A hit that finds no health left kills.
    void ApplyDamage(float damage, Vector3 attackDir, Vector3 attackerPos, bool isHeadShot,
                     bool shotByPlayer);
    void Die();  // once
    // Whether the enemy weapon's bullets reach it: once its time is nearly out, after the alarm,
    // and always in mission 22.
    bool CanBeHitByEnemies() const;
};
