// CharacterDamage: the death. Die counts the kill once, however many callers reach it (its own
// invocation, the bomber's charge, the developer key, the mission-10 trigger), then turns the
// body into a ragdoll or puts the dead body in its place.

#include <optional>

#include "core/GameState.h"
#include "enemies/CharacterDamage.h"
#include "enemies/EnemyAI.h"
#include "enemies/RagdollManager.h"
#include "enemies/RemoveBody.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "hud/GUIManagerInGame.h"
#include "hud/GUI_Controller.h"
#include "mission/GameController.h"
#include "mission/GameController_Shared.h"
#include "mission/ObjectivesManager.h"
#include "player/GrenadeScript.h"
#include "player/PlayerShared.h"

namespace {

using M = GameState::AllMissions;

// The missions whose objective 0 a soldier's death ticks.
enum class Counts { Bombers, StealthSoldier };
struct DeathObjectiveRow {
    M      mission;
    Counts counts;
};
constexpr DeathObjectiveRow kDeathObjectives[] = {
    {M::k_PathwayToTunnel_Part2, Counts::Bombers},
    {M::k_CompoundDay_Bombers, Counts::Bombers},
    {M::k_TunnelBombs, Counts::StealthSoldier},
};

std::optional<Counts> MissionCounts() {
    const M mission = mission::CurrentMission();
    for (const auto& row : kDeathObjectives)
        if (row.mission == mission) return row.counts;
    return std::nullopt;
}

constexpr float kReplacementRise = 0.33f;  // m the dead body starts above the soldier
constexpr float kCopyRise        = 0.1f;   // m each copied pose is raised
constexpr float kPushRadius      = 0.2f;   // m of the cast along the killing shot
constexpr float kPushReach       = 750;    // m
constexpr float kPushImpulse     = 10;

void CountForMission() {
    GUI_Controller::KilledAnimals += 1;
    GUIManagerInGame::KilledAnimals += 1;
    GameController::waveIndexCounter += 1;
}

}  // namespace

void CharacterDamage::Die() {
    if (died_) return;
    died_ = true;
    PlayDeathSound();
    AlertOfDeath();
    if (deadReplacement) return ReplaceBody();

    CountForMission();
    if (isSuicideBomber) CountBomber();
    // A bomber that blew itself up leaves no body: its blast removes it.
    if (auto charge = GetComponent<GrenadeScript>();
        charge && (charge->isTrigger || charge->broken)) {
        if (ragdollManager) ragdollManager->gameObject()->SetActive(false);
        return;
    }
    CountStealthSoldier();
    MakeRagdoll();
}

void CharacterDamage::PlayDeathSound() const {
    if (dieSound.empty() || !player::SoundFxOn()) return;
    const std::string& clip =
        isKnifeKill
            ? dieSoundKnife
            : dieSound[static_cast<size_t>(Random::Range(0, static_cast<int>(dieSound.size())))];
    if (!clip.empty()) AudioSource::PlayClipAtPoint(AudioClip::Load(clip), transform()->position());
}

// Unlike the hit's alert, every gun in hand alerts here.
void CharacterDamage::AlertOfDeath() const {
    const Vector3 position = transform()->position();
    for (const Ref<EnemyAI>& soldier : EnemyAI::Roster()) {
        if (soldier->enemyState == EnemyAI::EnemyState::Attack) continue;
        if (Vec3::Distance(soldier->transform()->position(), position) < soldier->deathRange)
            soldier->LookingAround();
    }
}

void CharacterDamage::CountBomber() {
    if (auto screens = GUIManagerInGame::instance) screens->EnableSuicideWarning(false);
    auto objectives = ObjectivesManager::instance;
    if (MissionCounts() != Counts::Bombers || !objectives) return;
    const int died = ++objectives->suicideDied;
    objectives->ShowNotificiationAlert(
        "Dead Bombers",
        " " + std::to_string(died) + "/" + std::to_string(objectives->suicdeBombers), 0);
    if (died == objectives->suicdeBombers) objectives->ObjectiveCompleted(0);
}

void CharacterDamage::CountStealthSoldier() const {
    if (MissionCounts() != Counts::StealthSoldier || !AIComponent || !AIComponent->isStealthMode)
        return;
    auto objectives = ObjectivesManager::instance;
    if (!objectives) return;
    objectives->ObjectiveCompleted(0);
    objectives->ShowNotificiationAlert("Locate and diffuse all explosives.",
                                       "<color=cyan> or Bombs</color>", 2);
}

// The scripts left on the soldier stop and its meshes hide; the ragdoll's own object keeps its
// own. A body without a ragdoll is removed with its root.
void CharacterDamage::MakeRagdoll() {
    if (ragdollManager) ragdollManager->makeRagDoll();
    for (const Ref<Behaviour>& script : scripts) {
        if (!script) continue;
        const Ref<GameObject> obj = script->gameObject();
        if (obj->CompareTag("EnemySoldier") || obj->CompareTag("EnemyBoss")) continue;
        script->SetEnabled(false);
        if (auto mesh = obj->GetComponentInChildren<SkinnedMeshRenderer>(true))
            mesh->SetEnabled(false);
    }
    if (ragdollManager) return;
    if (auto charge = GetComponent<GrenadeScript>();
        charge && (charge->isTrigger || charge->broken))
        return;  // its own blast removes it
    Log::Warning("CharacterDamage on '{}': no ragdoll and no dead body; the soldier is removed",
                 name());
    Destroy(gameObject());
}

void CharacterDamage::ReplaceBody() {
    const Vector3   position = transform()->position();
    Ref<GameObject> body =
        Instantiate(deadReplacement->gameObject(), position + Vec3::up * kReplacementRise,
                    transform()->rotation());
    RemoveBodyComponent = body->GetComponent<RemoveBody>();
    CopyTransformsRecurse(transform(), body->transform());
    PushDeadBody(body);
    if (RemoveBodyComponent) {
        RemoveBodyComponent->SetEnabled(removeBody);
        if (removeBody) RemoveBodyComponent->bodyStayTime = bodyStayTime;
    }

    Ref<GameObject> soldier = gameObject();
    if (notParent) {
        if (Ref<Transform> parent = transform()->parent())
            soldier = parent->gameObject();
        else
            Log::Warning("CharacterDamage on '{}': notParent without a parent; its own object goes",
                         name());
    }
    Destroy(soldier);
    if (AIComponent) AIComponent->DestroyWaypoint();
    CountForMission();
}

// Along the killing shot when it finds a loose body sideways, else the chest away from the
// attacker.
void CharacterDamage::PushDeadBody(const Ref<GameObject>& body) const {
    RaycastHit hit;
    if (Physics::SphereCast(attackerPos2, kPushRadius, attackDir2, hit, kPushReach, raymask) &&
        hit.rigidbody && attackDir2.x != 0) {
        hit.rigidbody->AddForce(attackDir2 * kPushImpulse, ForceMode::Impulse);
        return;
    }
    const Vector3 away = transform()->position() - attackerPos2;
    const Vector3 push =
        Vec3::Magnitude(away) > 1e-5f ? Vec3::Normalize(away) * kPushImpulse : Vec3::zero;
    for (const Ref<Rigidbody>& part : body->GetComponentsInChildren<Rigidbody>(true))
        if (part->gameObject()->name == "Chest") part->AddForce(push, ForceMode::Impulse);
}

// A child of dst without a namesake under src keeps its pose.
void CharacterDamage::CopyTransformsRecurse(const Ref<Transform>& src, const Ref<Transform>& dst) {
    if (!src || !dst) return;
    dst->SetPosition(src->position() + Vec3::up * kCopyRise);
    dst->SetRotation(src->rotation());
    for (int i = 0; i < dst->childCount(); ++i) {
        Ref<Transform> child = dst->GetChild(i);
        if (Ref<Transform> namesake = src->Find(child->name()))
            CopyTransformsRecurse(namesake, child);
    }
}
