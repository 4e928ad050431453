#pragma once
// Tracers, impact effects and bullet marks of the player's shots, one component on the player,
// called by the weapon in hand for each hit. The surface is the hit object's tag; the impact
// effect objects are scene objects moved to each hit and re-emitted, the marks are made per hit
// under a holder that undoes the surface's scale, and go 30 s later.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"

struct RaycastHit;
class ParticleSystem;
class PlayerWeapons;
class WeaponBehavior;

class WeaponEffects : public Behaviour {
    COMPONENT(WeaponEffects, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    WeaponEffects();
    WeaponEffects(const WeaponEffects&);
    ~WeaponEffects() override;

    using Templates = std::vector<Ref<GameObject>>;
    using Sounds    = std::vector<std::string>;  // clip names

    Ref<PlayerWeapons>  PlayerWeaponsComponent;   // first frame: found under weaponObj
    Ref<WeaponBehavior> WeaponBehaviorComponent;  // the weapon in hand, at every impact
    Ref<GameObject>     weaponObj;                // scene: the weapon holder

    // --- Impact effect objects (scene), each holding particle systems as children
    Ref<GameObject> dirtImpact, metalImpact, woodImpact, waterImpact, glassImpact, fleshImpact,
        stoneImpact;
    Ref<GameObject> dirtImpactMelee, metalImpactMelee, woodImpactMelee, stoneImpactMelee;
    Ref<GameObject> impactObj;  // chosen for the current impact

    Ref<ParticleSystem> tracerParticles, bubbleParticles;  // above and under water

    // --- Bullet mark templates
    Templates       dirtMarks, metalMarks, woodMarks, glassMarks, stoneMarks;
    Templates       dirtMarksMelee, metalMarksMelee, woodMarksMelee;
    Ref<GameObject> markObj;  // chosen for the current hit

    // --- Impact sounds
    Sounds defaultImpactSounds, metalImpactSounds, woodImpactSounds, waterImpactSounds,
        glassImpactSounds, fleshImpactSounds, stoneImpactSounds;
    Sounds defaultImpactSoundsMelee, metalImpactSoundsMelee, woodImpactSoundsMelee,
        fleshImpactSoundsMelee, stoneImpactSoundsMelee;
    std::string hitSound;  // chosen for the current impact; kept when none is chosen
    float       hitVolumeAmt = 1;

    void BulletTracers(Vector3 direction, const Ref<Transform>& muzzle, bool underWater);
    void ImpactEffects(const RaycastHit& hit);
    void BulletMarks(const RaycastHit& hit);

  protected:
    void Start() override;

  private:
    bool Melee();  // the weapon in hand, refreshed from the holder
    void EmitAt(const RaycastHit& hit, bool softTarget);
};
