/*
 * Destroys a target in a fixed sequence: guard, animation, effect, sound, minimap marker, then the
 * report to the manager. A missing part is logged or skipped and does not stop the steps after it,
 * so a target without animator or sound still counts.
 */
#include "mission/DestructableObject.h"

#include "core/GameState.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/MiniMap.h"
#include "mission/DestructibleManager.h"
#include "mission/GameController_Shared.h"
#include "mission/LevelObjects_Shared.h"

using M = GameState::AllMissions;
using namespace levelobjects;

// Only once. The sound obeys the sound setting, as every sound of the game does.
void DestructableObject::Destruct() {
    if (destructed) return;
    // Index 1 is read only if the list has at least two entries and that one is set; otherwise
    // animator is null.
    auto animator = rigidBodies.size() > 1 && rigidBodies[1]
                        ? rigidBodies[1]->GetComponentInChildren<Animator>(true)
                        : Ref<Animator>();
    if (animator)
        animator->SetEnabled(true);
    else
        LogMissing(*this, "destruction animator below rigidBodies[1]", "no animation");
    // Set before the manager is told, so a further call cannot count the target twice.
    destructed = true;
    if (explosionEffect) explosionEffect->SetActive(true);
    // The setting is checked first, so no clip is loaded while sound is off.
    if (!explosionSound.empty() && SoundOn()) {
        auto source = GetComponent<AudioSource>();
        auto clip   = AudioClip::Load(explosionSound);
        if (source && clip) source->PlayOneShot(clip);
    }
    MiniMap::RemoveMarker(gameObject());
    if (auto targets = DestructibleManager::instance)
        targets->Destruct();
    else
        LogMissing(*this, "target manager", "the target is not counted");
    if (mission::IsMission({M::k_TunnelDestruction}))
        RemoveChild(*this, "CPU/destroyCPUText", "destroyCPUText");
}

REGISTER_COMPONENT(DestructableObject) {
    using D = DestructableObject;
    type.Field("explosionEffect", &D::explosionEffect)
        .Field("explosionSound", &D::explosionSound)
        .Field("rigidBodies", &D::rigidBodies)
        .Field("destructed", &D::destructed)
        .Method("Destruct", &D::Destruct);
}
