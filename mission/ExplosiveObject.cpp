/*
 * Damage, detonation and removal form a one-way chain driven by two flags. ApplyDamage subtracts
 * from hitPoints and raises detonated once; that starts Detonate, which waits, shows the effect,
 * hides the mesh, plays the sound and hands the blast settings to propblast::Run. Detonate also
 * raises audioPlayed, the signal on which FixedUpdate begins to poll the sound and finally
 * destroys the object.
 */
#include "mission/ExplosiveObject.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "mission/PropBlast.h"

void ExplosiveObject::Start() {
    myTransform = transform();
}

void ExplosiveObject::ApplyDamage(float damage) {
    hitPoints -= damage;
    // The flag keeps later hits from starting a second blast: from 100 points, two hits of 60
    // leave -20 and detonate, and a third only lowers the number further.
    if (hitPoints > 0 || detonated) return;
    detonated = true;
    StartCoroutine("Detonate");
}

Routine ExplosiveObject::Detonate() {
    co_await WaitForSeconds{damageDelay};
    PlayEffects();
    if (auto mesh = GetComponent<MeshRenderer>()) mesh->SetEnabled(false);
    if (auto source = GetComponent<AudioSource>()) propblast::PlayBlastSound(*source, 0.75f);
    // Set after the sound has started; raised during the delay, it would let FixedUpdate find a
    // silent source and destroy the prop before its blast.
    audioPlayed = true;
    Explode();
}

void ExplosiveObject::PlayEffects() {
    if (!explosionEffect) return;
    const Vector3 at = transform()->position();
    for (Transform* child : explosionEffect->Children()) {
        auto effect = child->GetComponent<ParticleSystem>();
        if (!effect) continue;
        const bool shockwave = child->gameObject()->name == "Shockwave";
        child->SetPosition(at + Vector3(0, shockwave ? shockwaveHeight : explosionHeight, 0));
        child->SetRotation(Quat::identity());
        effect->enableEmission = true;
    }
}

void ExplosiveObject::Explode() {
    propblast::Blast blast;
    blast.at           = transform()->position();
    blast.searchRadius = blast.forceRadius = radius;
    blast.mask                             = blastMask;
    blast.damage                           = explosionDamage;
    blast.blastForce                       = blastForce;
    const auto result                      = propblast::Run(*this, blast);
    // A negative lastDamage means there is no new figure, so the earlier one is kept.
    if (result.lastDamage >= 0) explosionDamageAmt = result.lastDamage;
    if (result.found > 0) DisableOwnCollider();
}

// Its mesh collider; a prop shaped by a simpler collider (a crate's box) has that one switched off.
void ExplosiveObject::DisableOwnCollider() {
    Ref<Collider> own = GetComponent<MeshCollider>();
    if (!own) own = GetComponent<Collider>();
    if (own) own->SetEnabled(false);
}

// Gone once its sound has ended.
void ExplosiveObject::FixedUpdate() {
    if (!audioPlayed) return;
    auto source = GetComponent<AudioSource>();
    // Without an audio source the prop goes at the first fixed step after the blast.
    if (!source || !source->isPlaying()) Destroy(gameObject());
}

REGISTER_COMPONENT(ExplosiveObject) {
    using E = ExplosiveObject;
    type.Field("hitPoints", &E::hitPoints)
        .Field("explosionDamage", &E::explosionDamage)
        .Field("damageDelay", &E::damageDelay)
        .Field("explosionDamageAmt", &E::explosionDamageAmt)
        .Field("blastForce", &E::blastForce)
        .Field("explosionEffect", &E::explosionEffect)
        .Field("explosionHeight", &E::explosionHeight)
        .Field("shockwaveHeight", &E::shockwaveHeight)
        .Field("radius", &E::radius)
        .Field("blastMask", &E::blastMask)
        .Field("detonated", &E::detonated)
        .Field("audioPlayed", &E::audioPlayed)
        .Method("ApplyDamage", &E::ApplyDamage)
        .Method("Detonate", &E::Detonate);
}
