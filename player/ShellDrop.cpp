/*
 * Plays a random clip and makes short-lived dust at each contact, with the sound pitch following
 * the game's time scale.
 */
#include "player/ShellDrop.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"
#include "player/PlayerShared.h"

ShellDrop::ShellDrop()                 = default;
ShellDrop::ShellDrop(const ShellDrop&) = default;
ShellDrop::~ShellDrop()                = default;

namespace {
constexpr float kLowestPitch = 0.5f;
constexpr float kDustLife    = 3;  // s
}  // namespace

void ShellDrop::Start() {
    // Left empty when there are no sounds, so the audiosource test in OnCollisionEnter also guards
    // the random pick against an empty list.
    audiosource = Sounds.empty() ? Ref<AudioSource>() : GetComponent<AudioSource>();
}

void ShellDrop::Update() {
    // Slow motion lowers the pitch, but not below 0.5: a time scale of 0.2 still gives 0.5.
    if (audiosource) audiosource->pitch = std::max(kLowestPitch, Time::timeScale());
}

void ShellDrop::OnCollisionEnter(const Collision&) {
    if (audiosource && player::SoundFxOn()) {
        // The upper bound is exclusive, so the index stays inside the list.
        const auto& clip = Sounds[Random::Range(0, static_cast<int>(Sounds.size()))];
        if (!clip.empty()) audiosource->PlayOneShot(AudioClip::Load(clip));
    }
    if (ParticleHit) {
        auto t    = transform();
        auto dust = Instantiate(ParticleHit, t->position(), t->rotation());
        Destroy(dust, kDustLife);
    }
}

REGISTER_COMPONENT(ShellDrop) {
    type.Field("audiosource", &ShellDrop::audiosource)
        .Field("ParticleHit", &ShellDrop::ParticleHit)
        .Field("Sounds", &ShellDrop::Sounds);
}
