#pragma once
// One gun or melee weapon of the weapon holder: its aim, reload and sprint state as the player's
// vitals, walker and controls read and write it. Firing and reloading come with the weapon code.

#include "engine/core/Component.h"

class WeaponBehavior : public Behaviour {
    COMPONENT(WeaponBehavior, Behaviour)
  public:
    // --- What the weapon is
    bool  canZoom             = true;  // has sights to aim down
    float meleeSwingDelay     = 0;     // s; not 0 for a melee weapon
    bool  showAimingCrosshair = true;  // shows the crosshair while not aiming

    // --- Magazine and reload
    int   bulletsPerClip      = 30;
    int   bulletsToReload     = 30;     // rounds per reload step; fewer for shell-by-shell reloads
    float reloadLastStartTime = 0;      // game time the last reload step began
    float reloadLastTime      = 1.2f;   // s the last reload step takes
    bool  lastReload          = false;  // the last step of a shell-by-shell reload runs

    // --- Aim
    bool  targetlock  = false;  // an enemy is under the crosshair
    float aimDistance = 100;    // m to what the crosshair points at

    // --- Sprint
    bool isSprinting = false;  // the sprint pose is shown
    bool sprintState = true;   // the weapon may enter the sprint pose
    bool canShoot    = true;

    // Clears the timers that keep the weapon from shooting right after a sprint.
    void ResetSprintShootVariables();
};
