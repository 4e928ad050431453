/*
 * Keeps the bombs of all waves and the counts that decide when a wave and the whole mission are
 * defused. Awake collects and hides the bombs, ActivateBombs arms one wave, and each bomb then
 * reports back through BombDiffused or ExplodeBomb. The per-wave count restarts with each arming,
 * while the overall count runs on across waves.
 */
#include "mission/BombManager.h"

#include "core/GameState.h"
#include "engine/core/TypeRegistry.h"
#include "hud/GUIManagerInGame.h"
#include "hud/GUI_Controller.h"
#include "mission/GameController_Shared.h"
#include "mission/LevelObjects_Shared.h"
#include "player/GrenadeScript.h"

using M = GameState::AllMissions;
using namespace levelobjects;

void BombManager::Awake() {
    instance = this;
    InitializeWaves();
    activeInScene = mission::IsMission({M::k_TunnelBombs});
}

// Every bomb starts hidden and unarmed; a wave's bombs appear when it is armed.
void BombManager::InitializeWaves() {
    // One entry per wave, made up front: a wave without a parent object stays as an empty list, so
    // later waves keep their numbers.
    bombs.assign(bombWaves.size(), {});
    totalBombs = 0;
    for (size_t w = 0; w < bombWaves.size(); ++w) {
        if (!bombWaves[w]) {
            LogMissing(*this, fmt::format("bomb wave {}", w), "the wave has no bombs");
            continue;
        }
        bombs[w] = bombWaves[w]->GetComponentsInChildren<BombScript>();
        for (size_t j = 0; j < bombs[w].size(); ++j) {
            auto& bomb      = bombs[w][j];
            bomb->activated = false;
            // Bomb 3 of wave 2 gets id 23.
            bomb->id        = static_cast<int>(10 * w + j);
            bomb->gameObject()->SetActive(false);
            totalBombs += 1;
        }
    }
}

const std::vector<Ref<BombScript>>* BombManager::Wave(int wave) const {
    // Also covers currentWave at its initial -1, before a wave is armed.
    if (wave < 0 || wave >= static_cast<int>(bombs.size())) return nullptr;
    return &bombs[wave];
}

// A wave past the list arms nothing; it then counts as defused.
void BombManager::ActivateBombs(int waveNumber) {
    currentWave = waveNumber;
    // Wave 0 opens without the banner, which speaks of more explosives.
    if (waveNumber > 0) Banner(*this, "Hurry up! More explosives need to be diffused.", 0);
    if (const auto* wave = Wave(waveNumber)) {
        const bool timed = waveNumber < static_cast<int>(waveTimers.size());
        if (!timed && !wave->empty())
            LogMissing(*this, fmt::format("timer for bomb wave {}", waveNumber),
                       "its bombs keep their own");
        for (const auto& bomb : *wave) {
            if (!bomb) continue;  // gone from the scene
            bomb->gameObject()->SetActive(true);
            // Overwritten for each bomb, so the display of the wave's last bomb is the one left
            // for the HUD.
            currentTimerText = bomb->timerText;
            bomb->activated  = true;
            // Without a timer for this wave the bomb keeps the timerValue it already has.
            if (timed) bomb->timerValue = waveTimers[waveNumber];
        }
    }
    // Restarted for the new wave, so bombs defused earlier cannot satisfy its gate.
    waveDiffused = 0;
}

bool BombManager::AllBombsDiffusedForWave(int wave) const {
    // Past the last wave the answer is true, so the gate does not hold there; a negative wave is
    // never defused. An empty wave passes at once, since 0 >= 0.
    if (wave >= static_cast<int>(bombs.size())) return true;
    return wave >= 0 && waveDiffused >= static_cast<int>(bombs[wave].size());
}

void BombManager::BombDiffused(int) {
    diffusedBombs += 1;
    waveDiffused += 1;
    // The defused bomb has cleared its own flag before reporting, so this moves the HUD display to
    // a bomb still armed. With none left the reference stays unchanged.
    for (const auto& wave : bombs)
        for (const auto& bomb : wave)
            if (bomb->activated) currentTimerText = bomb->timerText;
    // Compared over all waves: with waves of 2 and 3 bombs, the fifth defuse ticks the objective.
    if (AllBombsDiffused()) CompleteObjective(*this, 1);
    BannerWithSuffix(*this, "Bombs Diffused", fmt::format(" = {}/{}", diffusedBombs, totalBombs),
                     0);
    LowTimeWarning(false);
}

// The mission fails at once, player bomb or not.
void BombManager::ExplodeBomb(int) {
    // The blast at the player is optional; the failure below is set even if the player or the
    // explosive is not found.
    if (auto player = GameObject::FindWithTag("Player")) {
        auto explosive =
            playerDeathBomb ? playerDeathBomb->GetComponent<GrenadeScript>() : Ref<GrenadeScript>();
        if (explosive) {
            playerDeathBomb->transform()->SetPosition(player->transform()->position());
            explosive->isTrigger = true;
        } else {
            LogMissing(*this, "player bomb (playerDeathBomb with a GrenadeScript)",
                       "no blast at the player");
        }
    }
    GUI_Controller::MarkMissionFailed();
    GUIManagerInGame::missionfailed = true;
    if (auto screens = GUIManagerInGame::instance)
        screens->stateGame = GUIManagerInGame::GamePlayState::FAILED;
}

void BombManager::IncreaseBombTime(int timeToadd) {
    // Goes to the whole current wave, but defused bombs turn the extra time down themselves in
    // IncrementTime. Before the first arming there is no wave and nothing happens.
    if (const auto* wave = Wave(currentWave))
        for (const auto& bomb : *wave)
            if (bomb) bomb->IncrementTime(static_cast<float>(timeToadd));
}

REGISTER_COMPONENT(BombManager) {
    using B = BombManager;
    type.Field("activeInScene", &B::activeInScene)
        .Field("bombWaves", &B::bombWaves)
        .Field("waveTimers", &B::waveTimers)
        .Field("playerDeathBomb", &B::playerDeathBomb)
        .Field("totalBombs", &B::totalBombs)
        .Field("diffusedBombs", &B::diffusedBombs)
        .Field("waveDiffused", &B::waveDiffused)
        .Field("currentWave", &B::currentWave)
        .Field("currentTimerText", &B::currentTimerText)
        .Method("InitializeWaves", &B::InitializeWaves)
        .Method("ActivateBombs", &B::ActivateBombs)
        .Method("IncreaseBombTime", &B::IncreaseBombTime);
}
