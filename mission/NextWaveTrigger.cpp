/*
 * Watches who enters a trigger and moves the mission's waves on. The boss's entry is remembered in
 * bossHasPassed; the player's entry then acts according to the mission and to the wave the
 * GameController is on. Those wave checks keep a second entry from acting once the wave has moved
 * on.
 */
#include "mission/NextWaveTrigger.h"

#include "core/GameState.h"
#include "enemies/CharacterDamage.h"
#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "mission/GameController.h"
#include "mission/GameController_Shared.h"
#include "mission/LevelObjects_Shared.h"

using M = GameState::AllMissions;

void NextWaveTrigger::Awake() {
    if (!mission::IsMission({M::k_CompoundNight_Boss, M::k_PathwayRescue_Hostage}))
        gameObject()->SetActive(false);
}

void NextWaveTrigger::OnTriggerEnter(const Ref<Collider>& other) {
    if (!other) return;
    const Ref<GameObject> obj = other->gameObject();
    // The boss is spawned as a copy: "EnemyBossPrefab(Clone)".
    if (obj->name.starts_with("EnemyBossPrefab")) {
        bossHasPassed = true;
        if (blockade) blockade->SetActive(false);
        levelobjects::Banner(*this, "Hurry Up! Terrorist Leader is getting away!", 0);
    }
    // The boss leaves here too, unless tagged as the player; what follows is for the player alone.
    if (obj->tag != "Player") return;
    playerHasPassed = true;
    auto controller = GameController::instance;
    if (!controller)
        return levelobjects::LogMissing(*this, "mission controller", "nothing follows");
    if (mission::IsMission({M::k_CompoundNight_Boss})) {
        // Both conditions matter: a player who gets here ahead of the boss changes nothing and has
        // to enter again after it.
        if (bossHasPassed && controller->currentWaveIndex == 0) KillFirstWave();
    } else if (mission::IsMission({M::k_PathwayRescue_Hostage})) {
        // Wave indices start at 0, so this goes from the second wave to the third, whether or not
        // the boss has passed.
        if (controller->currentWaveIndex == 1) controller->ForceNextWave(2);
    }
}

void NextWaveTrigger::KillFirstWave() {
    for (const Ref<GameObject>& soldier : GameObject::FindGameObjectsWithTag("EnemySoldier")) {
        Ref<Transform>    parent     = soldier->transform()->parent();
        const std::string parentName = parent ? parent->name() : std::string();
        Log::Info("My Name = " + soldier->name + " , My Parent = " + parentName);
        // Soldiers already dead lie under this parent and may still carry the tag; skipping them
        // avoids a second Die.
        if (parentName == "DeadBodies") continue;
        // The tag may sit on a child of the soldier, so the damage component is looked for up the
        // hierarchy as well.
        if (auto damage = soldier->GetComponentInParent<CharacterDamage>()) damage->Die();
    }
    // The trigger goes with its object, so this runs once.
    Destroy(gameObject());
}

REGISTER_COMPONENT(NextWaveTrigger) {
    type.Field("bossHasPassed", &NextWaveTrigger::bossHasPassed)
        .Field("playerHasPassed", &NextWaveTrigger::playerHasPassed)
        .Field("blockade", &NextWaveTrigger::blockade);
}
