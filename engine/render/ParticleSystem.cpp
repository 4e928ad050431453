/*
 * Keeps the play state and cycle clock of a particle system. Play, Stop, Pause and Clear apply one
 * small step to this system alone or to those found in its children too, while Emit counts on this
 * system only. Enabling registers it for the per-frame Advance, which moves the clock and ends or
 * wraps the cycle.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderRegistry.h"

REGISTER_COMPONENT(ParticleSystem) {
    type.Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("simulationSpeed", &ParticleSystem::simulationSpeed)
        .Field("enableEmission", &ParticleSystem::enableEmission)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("forceOverLifetimeEnabled", &ParticleSystem::forceOverLifetimeEnabled)
        .Field("forceOverLifetime", &ParticleSystem::forceOverLifetime);
}

using engine::detail::RenderRegistry;

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    // A destroyed system acts on itself only and never asks for its game object.
    if (!withChildren || IsDestroyed()) {
        f(*this);
        return;
    }
    for (const Ref<ParticleSystem>& p : gameObject()->GetComponentsInChildren<ParticleSystem>())
        f(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        // Resuming keeps time_, so the cycle goes on where it was paused.
        if (p.paused_) {
            p.paused_ = false;
            return;
        }
        if (p.playing_) return;
        p.playing_    = true;
        p.time_       = 0;
        // Advance skips this frame, so the clock stays at 0 for the whole frame in which Play was
        // called.
        p.startFrame_ = Time::frameCount();
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        p.playing_ = false;
        // A pause flag left set would make the next Play only unpause, without starting.
        p.paused_  = false;
        p.time_    = 0;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        if (p.playing_) p.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.emitted_ = 0; });
}

void ParticleSystem::Emit(int count) {
    if (count > 0) emitted_ += count;
}

void ParticleSystem::Advance(double seconds, int frame) {
    if (!isPlaying() || startFrame_ == frame) return;
    time_ += seconds * std::fabs(static_cast<double>(simulationSpeed));
    const double cycle = duration > 0 ? duration : 0;
    if (time_ < cycle) return;
    if (loop && cycle > 0) {
        // Keeps the overshoot: with a duration of 5, a clock at 5.2 wraps to 0.2. A cycle of 0
        // takes the other branch even when looping, since fmod by 0 is not a number.
        time_ = std::fmod(time_, cycle);
    } else {
        playing_ = false;
        time_    = 0;
    }
}

void ParticleSystem::OnEnable() {
    RenderRegistry::Particles().Add(this);
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    RenderRegistry::Particles().Remove(this);
    Stop(false);
    Clear(false);
}
