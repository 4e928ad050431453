#pragma once
// Damage and death of a foot soldier (brain EnemyAI or EnemyAINew) or the boss: its hit points,
// its health bar, the reaction of its brain and of the soldiers nearby to a hit, and its death.
// The killing hit scores the brain's kill statistics at once (DieStats); Die, a quarter of a
// second later, plays the death sound, alerts the soldiers nearby, counts the kill for the mission
// (both HUD kill counters and the wave counter), ticks the objectives of the missions that count
// bombers or the stealth soldier, and turns the body into a ragdoll (RagdollManager) or puts a
// dead body (RemoveBody) in its place.
// Damage values with a meaning: 2499 is the knife's blow, 999 a suicide bomber's own blast.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/LayerMask.h"

class EnemyAI;
class EnemyAINew;
class Image;
class RagdollManager;
class RemoveBody;

class CharacterDamage : public Behaviour {
    COMPONENT(CharacterDamage, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    CharacterDamage();
    CharacterDamage(const CharacterDamage&);
    ~CharacterDamage() override;

    static constexpr float kKnifeDamage = 2499;  // the knife's blow: a knife kill
    static constexpr float kSelfBlast   = 999;   // a suicide bomber's own detonation

    // --- Health
    float           hitPoints = 100;  // current health; the preset's "HP"
    float           maxHealth = 0;    // hitPoints at start; the bar's denominator
    Ref<EnemyAI>    AIComponent;      // own soldier brain, found at start (looked for first)
    Ref<EnemyAINew> AIComponentNew;   // own cover brain, when there is no EnemyAI
    Ref<GameObject> healthBar;        // world-space bar, shown at the first hit
    Ref<Image>      healthBarImage;   // its filled image

    // --- Death
    std::vector<std::string>    dieSound;                 // clip names; one is picked at random
    std::string                 dieSoundKnife;            // clip name of a knife kill's death
    bool                        isKnifeKill     = false;  // the killing blow was the knife
    bool                        isSuicideBomber = false;  // set on bomber templates
    float                       startTime       = -1;     // game time of the first hit
    Vector3                     attackDir2{0, 0, 0};      // direction of the last hit
    Vector3                     attackerPos2{0, 0, 0};    // attacker position of the last hit
    Ref<RagdollManager>         ragdollManager;           // found among the children at start
    std::vector<Ref<Behaviour>> scripts;  // the scripts at or below the object, captured at start

    // --- Replacement body (instead of a ragdoll)
    Ref<Transform>  deadReplacement;        // template of the dead body; none: the ragdoll
    Ref<RemoveBody> RemoveBodyComponent;    // the dead body's remover
    bool            removeBody   = false;   // let the dead body remove itself
    float           bodyStayTime = 15;      // s the dead body stays
    bool            notParent    = false;   // the replacement path destroys the parent's object
    LayerMask       raymask      = 1 << 9;  // layers of the cast that pushes the dead body
    Ref<Transform>  myTransform;

    void ApplyDamage(float damage, Vector3 attackDir, Vector3 attackerPos, bool isHeadShot);
    // Once per body, whoever calls it; later calls do nothing.
    void Die();
    void DieAfter(float sec);  // Die, sec seconds from now
    // dst and its children by name take src's poses, raised 0.1 m.
    void CopyTransformsRecurse(const Ref<Transform>& src, const Ref<Transform>& dst);

  protected:
    void Start() override;

  private:
    // ApplyDamage (CharacterDamage.cpp)
    void ShowHealth();
    void CountHit(int& headHits, int& bodyHits, float& timeToKill, bool isHeadShot);
    void AlertOfHit() const;
    void Killed(float damage);

    // Die (CharacterDamage_Death.cpp)
    void PlayDeathSound() const;
    void AlertOfDeath() const;
    void CountBomber();
    void CountStealthSoldier() const;
    void MakeRagdoll();
    void ReplaceBody();
    void PushDeadBody(const Ref<GameObject>& body) const;

    bool died_ = false;  // Die has run
};
