/*
 * Turns damage and collisions alike into a single fall, with the body's gravity flag as the only
 * record that it has happened.
 */
#include "mission/AppleFall.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "mission/LevelObjects_Shared.h"

void AppleFall::Start() {
    myTransform = transform();
}

void AppleFall::ApplyDamage(float) {
    Fall();
}

void AppleFall::OnCollisionEnter(const Collision&) {
    Fall();
}

// Once: later hits find gravity on already.
void AppleFall::Fall() {
    auto body = GetComponent<Rigidbody>();
    if (!body) {
        levelobjects::LogMissing(*this, "rigid body", "it cannot fall");
        return;
    }
    // A body whose gravity is already on in the scene stops here too, without a sound.
    if (body->useGravity) return;
    if (levelobjects::SoundOn())
        if (auto source = GetComponent<AudioSource>()) {
            // Pitch follows the time scale: at 0.5 it lies between 0.375 and 0.5.
            const float scale = Time::timeScale();
            source->pitch     = Random::Range(0.75f * scale, scale);
            source->Play();
        }
    body->useGravity = true;
}

REGISTER_COMPONENT(AppleFall) {
    type.Method("ApplyDamage", &AppleFall::ApplyDamage);
}
