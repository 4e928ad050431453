// GameController: the alarms of the stealth missions. One sends every living soldier at the
// player; the hostage alarms send the soldiers nearest to the hostages at them.

#include <limits>
#include <vector>

#include "enemies/EnemyAI.h"
#include "enemies/EnemyAINew.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "mission/GameController.h"
#include "mission/GameController_Shared.h"
#include "mission/HostageManager.h"
#include "mission/HostageScript.h"
#include "mission/LevelSoundManager.h"

namespace {

constexpr float kNoneNearer = 9999;  // m, the best distance a scan starts from

// Objects tagged "EnemySoldier" that have not been laid among the dead, in scene order.
std::vector<Ref<GameObject>> LivingSoldiers() {
    std::vector<Ref<GameObject>> out;
    for (const Ref<GameObject>& soldier : GameObject::FindGameObjectsWithTag("EnemySoldier")) {
        Ref<Transform> parent = soldier->transform()->parent();
        if (!parent || parent->name() != "DeadBodies") out.push_back(soldier);
    }
    return out;
}

template <class Brain>
void SendAtPlayer(Brain& brain) {
    brain.targetPlayer = true;
    brain.targetTag    = "Player";
    brain.attackRange  = 999;
    brain.GoToAttack();
}

void SendAtHostage(EnemyAI& brain, const Ref<GameObject>& hostage) {
    brain.target       = hostage->transform();
    brain.targetTag    = hostage->tag;
    brain.targetPlayer = false;
    brain.attackRange  = 999;
    brain.GoToAttack();
}

float DistanceBetween(const Ref<GameObject>& a, const Ref<GameObject>& b) {
    return Vec3::Distance(a->transform()->position(), b->transform()->position());
}

// Static soldiers hold their post; only a moving soldier brain is sent to a hostage.
Ref<EnemyAI> MovingSoldierBrain(const Ref<GameObject>& soldier) {
    Ref<EnemyAI> brain = soldier->GetComponentInParent<EnemyAI>();
    return brain && !brain->isStaticEnemy ? brain : Ref<EnemyAI>();
}

void PlayAlarmSound(int soundEffectIndex) {
    if (soundEffectIndex < 0) return;
    if (auto sounds = LevelSoundManager::Instance())
        sounds->PlayLevelASoundEffect(soundEffectIndex, true, 1);
}

}  // namespace

// A second alarm sends every soldier again and replays the sound.
void GameController::RaiseAlarm(int soundEffectIndex) {
    alarmRaised = true;
    for (const Ref<GameObject>& soldier : LivingSoldiers()) {
        if (auto brain = soldier->GetComponentInParent<EnemyAI>())
            SendAtPlayer(*brain);
        else if (auto cover = soldier->GetComponentInParent<EnemyAINew>())
            SendAtPlayer(*cover);
    }
    PlayAlarmSound(soundEffectIndex);
}

// A scene without a hostage manager still has its alarm raised; nobody is sent.
void GameController::RaiseAlarmWithoutHostages(int soundEffectIndex) {
    mission::LogMissing(*this, "hostage manager", "no soldier is sent at a hostage");
    alarmRaised = true;
    PlayAlarmSound(soundEffectIndex);
}

// Nothing once the hostages are safe; otherwise the soldier nearest the current hostage goes
// for it.
void GameController::RaiseAlarmHostage(int soundEffectIndex) {
    auto hostages = HostageManager::Instance();
    if (!hostages) return RaiseAlarmWithoutHostages(soundEffectIndex);
    if (hostages->AllHostagesSaved() || hostages->AllHostagesSavedForWave(hostages->currentWave))
        return;
    alarmRaised                   = true;
    const Ref<GameObject> hostage = hostages->GetCurrentHostage();
    if (!hostage) return;

    Ref<GameObject> nearest;
    float           best = kNoneNearer;
    for (const Ref<GameObject>& soldier : LivingSoldiers()) {
        const float d = DistanceBetween(soldier, hostage);
        if (d < best) {
            best    = d;
            nearest = soldier;
        }
    }
    if (nearest)
        if (auto brain = MovingSoldierBrain(nearest)) SendAtHostage(*brain, hostage);
    PlayAlarmSound(soundEffectIndex);
}

// For each open hostage of the wave the scan sends every soldier nearer than all before it: with
// soldiers at 30, 50, 20 and 25 m those at 30 and 20 go. One already after that hostage carries its
// tag and is not sent again.
void GameController::RaiseAlarmAllHostages(int soundEffectIndex) {
    auto manager = HostageManager::Instance();
    if (!manager) return RaiseAlarmWithoutHostages(soundEffectIndex);
    if (manager->AllHostagesSaved()) return;
    alarmRaised = true;

    const int wave = manager->currentWave;
    if (wave >= 0 && wave < static_cast<int>(manager->hostages.size())) {
        const std::vector<Ref<GameObject>> soldiers = LivingSoldiers();
        for (const Ref<HostageScript>& script : manager->hostages[static_cast<size_t>(wave)]) {
            if (!script || !script->activated) continue;
            const Ref<GameObject> hostage = script->gameObject();
            Ref<GameObject>       best;
            float                 bestDistance = kNoneNearer;
            for (const Ref<GameObject>& soldier : soldiers) {
                if (!soldier) continue;
                const float d = DistanceBetween(soldier, hostage);
                if (d < bestDistance) {
                    bestDistance = d;
                    best         = soldier;
                }
                if (!best) continue;
                auto brain = MovingSoldierBrain(best);
                if (brain && brain->targetTag != hostage->tag) SendAtHostage(*brain, hostage);
            }
        }
    }
    PlayAlarmSound(soundEffectIndex);
}
