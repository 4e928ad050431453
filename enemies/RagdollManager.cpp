/*
 * Turns a living soldier's body into a falling one, then fades and removes it. Start gathers the
 * rigid bodies and fixes the fade rate; it must run before makeRagDoll, which uses that list and
 * the DeadBodies object. makeRagDoll sets isDead, and until then Update does nothing. Afterwards
 * Update runs down waitDeathTimer, swaps the shader, and runs down bodyFadeTime, from which Tint
 * also derives the alpha.
 */
#include "enemies/RagdollManager.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

RagdollManager::RagdollManager()                      = default;
RagdollManager::RagdollManager(const RagdollManager&) = default;
RagdollManager::~RagdollManager()                     = default;

void RagdollManager::Start() {
    if (!enemyMesh) enemyMesh = GetComponentInChildren<SkinnedMeshRenderer>(true);
    ragdollComps = GetComponentsInChildren<Rigidbody>(true);
    if (!anim) anim = GetComponent<Animator>();
    deadBodies = GameObject::FindWithTag("DeadBodies");
    // Fixed here because bodyFadeTime itself is counted down later. A time of 0 gives 0 instead of
    // a division by zero.
    fadeFactor = bodyFadeTime > 0 ? 1 / bodyFadeTime : 0;
    IgnoreOwnParts();
}

// The soldier's own colliders overlap by design (bones inside its capsule): they never meet, so
// the physics never works out their contacts.
void RagdollManager::IgnoreOwnParts() {
    const Ref<Transform> root  = mainParent ? mainParent->transform() : transform();
    const auto           parts = root->GetComponentsInChildren<Collider>(true);
    // Starting j at i + 1 visits each pair once: 12 colliders make 66 calls.
    for (size_t i = 0; i < parts.size(); ++i)
        for (size_t j = i + 1; j < parts.size(); ++j) Physics::IgnoreCollision(parts[i], parts[j]);
}

bool RagdollManager::makeRagDoll() {
    if (mainParent) mainParent->SetEnabled(false);
    if (head) head->SetEnabled(false);
    // A running animator would keep posing the bones, so it stops before they are handed to the
    // physics.
    if (anim) anim->SetEnabled(false);
    for (const Ref<Rigidbody>& bone : ragdollComps) {
        if (!bone) continue;
        bone->isKinematic = false;
        for (const Ref<Collider>& part : bone->GetComponents<Collider>()) part->isTrigger = false;
    }
    if (!deadBodies)
        Log::Warning("RagdollManager on '{}': no object tagged \"DeadBodies\"; the body lies loose",
                     name());
    // The body must leave the soldier's hierarchy before the root is destroyed, or it would go
    // with it. `true` keeps its place in the world.
    transform()->SetParent(deadBodies ? deadBodies->transform() : Ref<Transform>(), true);
    if (mainParent) Destroy(mainParent->gameObject());
    isDead = true;
    return true;
}

// --- Once dead: the wait, the fade and the removal

void RagdollManager::Update() {
    if (!isDead) return;
    if (muzzle) muzzle->SetActive(false);
    if (!isFading) {
        waitDeathTimer -= Time::deltaTime();
        if (waitDeathTimer <= 0) StartFade();
    } else {
        bodyFadeTime -= Time::deltaTime();
        if (bodyFadeTime <= 0) {
            Tint();
            Destroy(gameObject());
            return;
        }
    }
    Tint();
}

void RagdollManager::StartFade() {
    const Ref<Shader> shader = Shader::Find(deadShader);
    for (const auto& mesh : {gunMesh, enemyMesh, headMesh})
        if (auto material = mesh ? mesh->material() : Ref<Material>()) material->SetShader(shader);
    isFading = true;
}

// Full alpha while waiting, falling to 0 over the fade.
void RagdollManager::Tint() {
    // With a 10 s fade the factor is 0.1, so 4 s left gives an alpha of 0.4. The last step can
    // take the time below 0, hence the floor.
    const float alpha = std::max(fadeFactor * bodyFadeTime, 0.0f);
    for (const auto& mesh : {gunMesh, enemyMesh, headMesh})
        if (auto material = mesh ? mesh->material() : Ref<Material>())
            material->SetColor(Color(1, 1, 1, alpha));
}

REGISTER_COMPONENT(RagdollManager) {
    using R = RagdollManager;
    type.Field("anim", &R::anim)
        .Field("mainParent", &R::mainParent)
        .Field("head", &R::head)
        .Field("muzzle", &R::muzzle)
        .Field("enemyMesh", &R::enemyMesh)
        .Field("gunMesh", &R::gunMesh)
        .Field("headMesh", &R::headMesh)
        .Field("deadShader", &R::deadShader)
        .Field("waitDeathTimer", &R::waitDeathTimer)
        .Field("bodyFadeTime", &R::bodyFadeTime)
        .Method("makeRagDoll", &R::makeRagDoll);
}
