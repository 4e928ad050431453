/*
 * Awake turns each wave parent into a row of hidden hostages; ActivateHostages later shows one
 * row, hands out its timer and restarts waveSaved. From then on currentWave picks the row used for
 * the timer text, the alarm's victim and added time. Each HostagesSaved call raises two counters:
 * waveSaved, compared with the size of the current row, and savedHostages, compared with the total
 * to settle the objective. A death leaves both counters alone and fails the mission.
 */
#include "mission/HostageManager.h"

#include "core/GameState.h"
#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "mission/Checkpoint.h"
#include "mission/GameController.h"
#include "mission/GameController_Shared.h"
#include "mission/LevelObjects_Shared.h"
#include "mission/LevelSoundManager.h"

using M = GameState::AllMissions;
using namespace levelobjects;

void HostageManager::Awake() {
    instance = this;
    InitializeWaves();
    activeInScene =
        mission::IsMission({M::k_JungleDay_Hostages, M::k_TunnelHostages_Legendary,
                            M::k_CompoundNight_StealthHostage, M::k_PathwayRescue_Hostage});
}

// Every hostage starts hidden; a wave's hostages appear when it opens.
void HostageManager::InitializeWaves() {
    // Giving every parent a row first keeps the indexes of hostages and hostageWaves equal even
    // when a parent is missing. Such a row stays empty.
    hostages.assign(hostageWaves.size(), {});
    totalHostages = 0;
    for (size_t w = 0; w < hostageWaves.size(); ++w) {
        if (!hostageWaves[w]) {
            LogMissing(*this, fmt::format("hostage wave {}", w), "the wave has no hostages");
            continue;
        }
        hostages[w] = hostageWaves[w]->GetComponentsInChildren<HostageScript>();
        for (size_t j = 0; j < hostages[w].size(); ++j) {
            auto& hostage      = hostages[w][j];
            hostage->activated = false;
            // Hostage 3 of wave 2 gets id 23. Ids stay distinct while a wave holds at most ten
            // hostages, since index 10 of wave 0 would give 10, as does index 0 of wave 1.
            hostage->id        = static_cast<int>(10 * w + j);
            hostage->gameObject()->SetActive(false);
            totalHostages += 1;
        }
    }
}

const std::vector<Ref<HostageScript>>* HostageManager::Wave(int wave) const {
    // This also covers currentWave at -1, before a wave has opened. The returned pointer refers to
    // a row of hostages, so it must not be kept across InitializeWaves, which rebuilds the rows.
    if (wave < 0 || wave >= static_cast<int>(hostages.size())) return nullptr;
    return &hostages[wave];
}

// A wave past the list opens nothing; it then counts as saved.
void HostageManager::ActivateHostages(int waveNumber) {
    currentWave = waveNumber;
    if (waveNumber > 0) Banner(*this, "Hurry up! More hostages need to be saved!", 2);
    if (const auto* wave = Wave(waveNumber)) {
        // waveTimers may be shorter than the list of waves: with two timers, wave 2 is untimed and
        // its hostages keep their own timerValue.
        const bool timed = waveNumber < static_cast<int>(waveTimers.size());
        if (!timed && !wave->empty())
            LogMissing(*this, fmt::format("timer for hostage wave {}", waveNumber),
                       "its hostages keep their own");
        for (const auto& hostage : *wave) {
            if (!hostage) continue;  // gone from the scene
            hostage->gameObject()->SetActive(true);
            hostage->activated = true;
            if (timed) hostage->timerValue = waveTimers[waveNumber];
        }
    }
    waveSaved = 0;
}

bool HostageManager::AllHostagesSavedForWave(int wave) const {
    const int waves = static_cast<int>(hostages.size());
    // The range is tested before the row is read. With three waves, wave 3 is saved and wave -1 is
    // not, while an empty row is saved at once because 0 >= 0.
    if (wave >= waves) return true;
    Log::Info("waveSaved {}", waveSaved);
    Log::Info("currentWave {}", wave);
    Log::Info("hostages {}", waves);
    return wave >= 0 && waveSaved >= static_cast<int>(hostages[wave].size());
}

void HostageManager::HostagesSaved(int) {
    // Both counters rise before the checks below, so the release that completes a wave or the
    // mission is already included. The id isn't used.
    savedHostages += 1;
    waveSaved += 1;
    for (const auto& wave : hostages)
        for (const auto& hostage : wave)
            if (hostage->activated) currentTimerString = hostage->timerString;

    // The total spans all waves, so finishing one wave early doesn't settle the objective. Which
    // objective completes depends on the mission, and the pathway mission completes none here.
    if (AllHostagesSaved()) {
        switch (mission::CurrentMission()) {
            case M::k_TunnelHostages_Legendary:
                ShowExtraction();
                break;
            case M::k_CompoundNight_StealthHostage:
                CompleteObjective(*this, 0);
                break;
            case M::k_PathwayRescue_Hostage:
                break;
            default:
                CompleteObjective(*this, 1);
                break;
        }
    }
    BannerWithSuffix(*this, "Hostages Saved", fmt::format(" = {}/{}", savedHostages, totalHostages),
                     0);
    if (mission::IsMission({M::k_JungleDay_Hostages})) HideArrow();
    if (AllHostagesSavedForWave(currentWave)) LowTimeWarning(false);
}

// The extraction point, timed, with the reinforcements sent after the player.
void HostageManager::ShowExtraction() {
    if (auto checkpoint = TaggedCheckpoint(*this)) {
        checkpoint->Enable();
        checkpoint->EnableTimer(45);
        PointArrowAt(checkpoint->gameObject());
    }
    CompleteObjective(*this, 0);
    Banner(*this, "Get to the extraction point!", 3);
    if (auto controller = GameController::instance)
        controller->ForceNextWaveRepeated(1);
    else
        LogMissing(*this, "mission controller", "no reinforcements");
    if (auto sound = LevelSoundManager::instance) sound->PlayLevelAVoiceOver(4, 0);
    BannerColor(*this, "Follow the arrow", 7, "cyan");
}

// Friendly fire changes only the banner; either way the mission fails.
void HostageManager::HostageDied(int, bool friendlyFire) {
    LowTimeWarning(false);
    Banner(*this, friendlyFire ? "You Killed The Hostage!" : "The Hostage was killed!", 0);
    FailMissionAfter(*this, 2);
}

std::string HostageManager::GetActiveHostageTimer() const {
    // One text stands for the whole wave: the first activated hostage in row order supplies it,
    // and "00:00" is returned when none is activated.
    if (const auto* wave = Wave(currentWave))
        for (const auto& hostage : *wave)
            if (hostage->activated) return hostage->timerString;
    return "00:00";
}

// The next hostage in line, else any still tied of the wave.
Ref<GameObject> HostageManager::GetCurrentHostage() const {
    const auto* wave = Wave(currentWave);
    if (!wave) return {};
    // waveSaved doubles as an index: after one release out of three, hostage 1 is tried first.
    // Hostages may be freed out of order, so when that one isn't activated the loop below takes
    // the first that is.
    if (waveSaved >= 0 && waveSaved < static_cast<int>(wave->size())) {
        const auto& next = (*wave)[waveSaved];
        if (next && next->activated) return next->gameObject();
    }
    for (const auto& hostage : *wave)
        if (hostage && hostage->activated) return hostage->gameObject();
    return {};
}

void HostageManager::IncreaseHostageTime(int timeToadd) {
    if (const auto* wave = Wave(currentWave))
        for (const auto& hostage : *wave)
            if (hostage) hostage->IncrementTime(static_cast<float>(timeToadd));
}

// The HUD timer keeps its last text while the open wave has no hostages.
void HostageManager::Update() {
    const auto* wave = Wave(currentWave);
    if (wave && !wave->empty()) currentTimerString = GetActiveHostageTimer();
}

REGISTER_COMPONENT(HostageManager) {
    using H = HostageManager;
    // The hostages rows aren't registered here; Awake builds them from hostageWaves.
    type.Field("activeInScene", &H::activeInScene)
        .Field("hostageWaves", &H::hostageWaves)
        .Field("waveTimers", &H::waveTimers)
        .Field("totalHostages", &H::totalHostages)
        .Field("savedHostages", &H::savedHostages)
        .Field("waveSaved", &H::waveSaved)
        .Field("currentWave", &H::currentWave)
        .Field("currentTimerString", &H::currentTimerString)
        .Method("InitializeWaves", &H::InitializeWaves)
        .Method("ActivateHostages", &H::ActivateHostages)
        .Method("IncreaseHostageTime", &H::IncreaseHostageTime);
}
