/*
 * Drives a story scene from calls made by its pieces. AnimateNextObject shows one piece per call
 * and, after the last, hands over to the panel; StartGame then leaves the scene. The flag
 * gameEndScene decides whether there is a skip button and which scene follows.
 */
#include "mission/IntroManager.h"

#include "engine/base/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/AdsManagerWG.h"

REGISTER_COMPONENT(IntroManager) {
    using I = IntroManager;
    type.Field("animationObjects", &I::animationObjects)
        .Field("currentObject", &I::currentObject)
        .Field("panelAnimator", &I::panelAnimator)
        .Field("voiceOverSource", &I::voiceOverSource)
        .Field("musicSource", &I::musicSource)
        .Field("skipBtn", &I::skipBtn)
        .Field("gameEndScene", &I::gameEndScene)
        .Method("AnimateNextObject", &I::AnimateNextObject)
        .Method("StartGame", &I::StartGame)
        .Method("LoadFromStart", &I::LoadFromStart)
        .Method("skipButtonDisable", &I::skipButtonDisable)
        .Method("skipButtonDelay", &I::skipButtonDelay);
}

void IntroManager::Start() {
    if (auto ads = AdsManagerWG::instance)
        ads->AdmobHideBanner();
    else
        Log::Info("IntroManager on '{}': no ads facade; no banner to hide", name());
    if (!gameEndScene) {
        // Only a stored 1 leaves the sound on; a preference that was never saved reads as 0 and
        // mutes it.
        if (voiceOverSource) voiceOverSource->mute = PlayerPrefs::GetInt("soundfx", 0) != 1;
        // Hidden first, then brought back by the delayed call, whose string must match the
        // registered method name.
        skipButtonDisable();
        Invoke("skipButtonDelay", 5);
        Log::Info("Invoke button");
    }
    if (musicSource) musicSource->mute = PlayerPrefs::GetInt("music", 0) != 1;
}

void IntroManager::SetSkipButton(bool on) {
    if (!skipBtn) return;
    skipBtn->SetActive(on);
    if (auto animator = skipBtn->GetComponent<Animator>()) animator->SetBool("Animate", on);
}

void IntroManager::skipButtonDisable() {
    SetSkipButton(false);
}

void IntroManager::skipButtonDelay() {
    Log::Info("Invoke button called");
    SetSkipButton(true);
}

// Past the last piece (a late transition, or no pieces at all) the panel step repeats rather
// than reaching beyond the list.
void IntroManager::AnimateNextObject() {
    const int count = static_cast<int>(animationObjects.size());
    // With three pieces the index goes 0, 1, 2, and the next call finds 2 + 1 >= 3 and ends up
    // here. The index is not moved, so further calls do the same.
    if (currentObject + 1 >= count) {
        for (const auto& piece : animationObjects)
            if (piece)
                if (auto animator = piece->GetComponent<Animator>()) animator->SetEnabled(false);
        if (panelAnimator) panelAnimator->SetEnabled(true);
        return;
    }
    if (currentObject == 0 && voiceOverSource) voiceOverSource->Play();
    ++currentObject;
    if (const auto& piece = animationObjects[currentObject])
        piece->SetActive(true);
    else
        Log::Warning("IntroManager on '{}': piece {} is not set", name(), currentObject);
}

// The end scene waits 3 s before it loads. The intro saves its watched mark before the scene
// change, so the mark is already stored when the next scene starts.
void IntroManager::StartGame() {
    if (gameEndScene) {
        Invoke("LoadFromStart", 3);
        return;
    }
    PlayerPrefs::SetInt("IntroWatched", 1);
    PlayerPrefs::Save();
    SceneManager::LoadScene("MissionIntro");
}

void IntroManager::LoadFromStart() {
    SceneManager::LoadScene("SplashScene");
}
