/*
 * Keeps the sensitivity value, its slider and the stored preference in step. Start loads the
 * preference and pushes it to the slider, while saveSensitivity goes the other way, from slider to
 * field to store.
 */
#include "hud/SensitivityManager.h"

#include "core/GameState.h"
#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/localization/Localization.h"
#include "engine/prefs/PlayerPrefs.h"

void SensitivityManager::Awake() {
    instance             = this;
    const auto& language = Localization::CurrentLanguage();
    Log::Info("{}", language);
    Log::Info("{}", GameState::GetInstance().GetLocalizedString("Dead Bombers", language));
}

void SensitivityManager::Start() {
    // With nothing stored, the field keeps its scene or default value.
    if (PlayerPrefs::HasKey("Sensitivity")) sensitivity = PlayerPrefs::GetFloat("Sensitivity");
    UpdateSensitivity();
}

void SensitivityManager::saveSensitivity() {
    // Moving the slider changes the field only here; without a slider the current value is stored.
    if (senSlider) sensitivity = senSlider->value();
    PlayerPrefs::SetFloat("Sensitivity", sensitivity);
    PlayerPrefs::Save();
}

void SensitivityManager::UpdateSensitivity() {
    if (senSlider) senSlider->SetValue(sensitivity);
}

REGISTER_COMPONENT(SensitivityManager) {
    type.Field("sensitivity", &SensitivityManager::sensitivity)
        .Field("senSlider", &SensitivityManager::senSlider)
        .Field("sensLabel", &SensitivityManager::sensLabel)
        .Method("saveSensitivity", &SensitivityManager::saveSensitivity)
        .Method("UpdateSensitivity", &SensitivityManager::UpdateSensitivity);
}
