#pragma once
// The bazooka soldier's launcher, beside its cover brain (EnemyAINew). The brain asks for a shot
// with the target's position and its shoot point; after a fixed delay one rocket leaves
// firePosition with an impulse along the line to the aim point, so it flies faster the farther
// the aim point is. Against the player the aim point moves sideways along the world x axis by a
// random error that shrinks as accuracy grows; any other target is aimed at exactly. The rocket
// (a rigid body with GrenadeScript in its bazooka role and BazookaTrigger) explodes on contact.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"

class BazookaFire : public Behaviour {
    COMPONENT(BazookaFire, Behaviour)
  public:
    Ref<GameObject> bulletPrefab;    // the rocket template
    Ref<Transform>  firePosition;    // where the rocket is created
    float           force    = 100;  // launch impulse factor
    float           accuracy = 75;   // %; the spawner writes the preset's "Accuracy"

    // --- The shot
    Vector3        direction{0, 0, 0};  // unnormalised launch vector of the current shot
    Ref<Transform> t;                   // origin of the pending shot; cleared after launch

    // --- Spread, m
    float   targetWidth          = 2.8f;  // 4 x the target's box width; kept without a box
    float   inAccuracyFactor     = 0;     // half-width of the spread
    float   inAccuracyFactorRand = 0;     // the offset drawn
    Vector3 inAccuracy{0, 0, 0};          // added to the aim point (x only)

    // --- Not used
    Vector3 targetDir{0, 0, 0}, rayOrigin{0, 0, 0};
    float   alarmTimer        = 0;
    bool    alarmTimerStarted = false;

    // Launches one rocket at targetPosition from trans, wait seconds from now.
    void    FireBazooka(Vector3 targetPosition, const Ref<Transform>& trans, float wait);
    Routine FireBazookaAfter(Vector3 targetPosition, Ref<Transform> trans, float wait);
    // The sideways error of the next shot: none at accuracy 100 or more, nor for a target other
    // than the player.
    void CalculateInaccuracy();

  private:
    void Launch(const Ref<Transform>& trans);
};
