#pragma once
// A car's health, on the object of its body's collider (weapons and blasts hit it there). Below
// 200 the car catches fire and burns down by 30 a second; at 0 it explodes once. An enemy car's
// explosion kills its gunner, counts toward the mission's cars and has its spawner send the next
// car a few seconds later; the friendly car's explosion kills the player and fails the mission.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class CarAI;
class Image;

class CarDamage : public Behaviour {
    COMPONENT(CarDamage, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    CarDamage();
    CarDamage(const CarDamage&);
    ~CarDamage() override;

    float           Health     = 500;      // current health
    float           hitDamage  = 5;        // not read
    bool            isExploded = false;    // the explosion has run
    Ref<CarAI>      carAI;                 // the car's driver; the first above unless set
    Ref<GameObject> Car;                   // the car root, removed after the explosion
    Ref<GameObject> ExplosionPrefab;       // made where the car explodes
    Ref<GameObject> Flame;                 // the fire, shown below 200
    float           destroyTimer = 3;      // s from the explosion to removal and respawn
    bool            isFriendly   = false;  // the protected vehicle
    Ref<Image>      healthBar;             // its fill
    float           totalHealth = 0;       // Health at start, the bar's denominator

    void    Hit(float damage);  // ignored once exploded
    void    Explode();
    Routine DestroyDelay();

  protected:
    void Start() override;
    void Update() override;

  private:
    void ExplodeFriendly();
    void ExplodeEnemy();
    void KillGunner();
    void CountCar();

    bool carriedGunner_ = false;  // a gunner rode it at the start: its death is the car's kill
};
