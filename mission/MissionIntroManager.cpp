/*
 * Puts up a loading picture, asks for an advert and, a quarter of a second after Start, loads the
 * scene of GameState's current mission. Beside that path stands a chain of typed lines: each
 * ...Animation method waits lineDelay and invokes its Play... partner, which types one line
 * through TypeLine and hands on to the next ...Animation. The end of the chain and the skip button
 * meet in LastCallBack, which clears whatever is still queued and calls LoadMission itself.
 */
#include "mission/MissionIntroManager.h"

#include "core/GameState.h"
#include "engine/base/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/TypewriterEffect.h"
#include "services/AdsManagerWG.h"
#include "services/AnalyticsManager.h"

REGISTER_COMPONENT(MissionIntroManager) {
    using M = MissionIntroManager;
    // LoadMission and the four Play...Animation names are also passed to Invoke as strings in this
    // class, so a rename has to cover both places.
    type.Field("allLoadingScreens", &M::allLoadingScreens)
        .Field("loading", &M::loading)
        .Field("title", &M::title)
        .Field("day", &M::day)
        .Field("date", &M::date)
        .Field("place", &M::place)
        .Field("loadingText", &M::loadingText)
        .Field("skipButton", &M::skipButton)
        .Field("typingSpeed", &M::typingSpeed)
        .Field("lineDelay", &M::lineDelay)
        .Field("audioSource", &M::audioSource)
        .Field("musicSource", &M::musicSource)
        .Method("LoadMission", &M::LoadMission)
        .Method("TitleAnimation", &M::TitleAnimation)
        .Method("DayAnimation", &M::DayAnimation)
        .Method("DateAnimation", &M::DateAnimation)
        .Method("PlaceAnimation", &M::PlaceAnimation)
        .Method("PlayTitleAnimation", &M::PlayTitleAnimation)
        .Method("PlayDayAnimation", &M::PlayDayAnimation)
        .Method("PlayDateAnimation", &M::PlayDateAnimation)
        .Method("PlayPlaceAnimation", &M::PlayPlaceAnimation)
        .Method("LastCallBack", &M::LastCallBack)
        .Method("SkipPressed", &M::SkipPressed);
}

void MissionIntroManager::OnEnable() {
    if (!loading || allLoadingScreens.empty()) return;
    // The upper bound has to be exclusive for the index to stay in range: with 4 pictures it runs
    // from 0 to 3. The empty list has already returned above.
    loading->sprite =
        allLoadingScreens[Random::Range(0, static_cast<int>(allLoadingScreens.size()))];
}

void MissionIntroManager::Start() {
    RequestForcedInterstitial();
    // Only a stored value of 2 mutes the music; 0, 1 or no stored value gives full volume.
    if (musicSource) musicSource->volume = PlayerPrefs::GetInt("music", 0) == 2 ? 0.f : 1.f;
    allTexts.clear();
    Invoke("LoadMission", 0.25f);
}

// The facade of the scene before this one serves too: its flags stay readable once its scene
// has gone, and the request itself has no effect.
void MissionIntroManager::RequestForcedInterstitial() {
    auto ads = AdsManagerWG::instance;
    // The bare pointer is tested, not the Ref itself, so that a facade whose scene has gone still
    // passes.
    if (!ads.get()) {
        Log::Info("MissionIntroManager on '{}': no ads facade; no forced interstitial", name());
        return;
    }
    if (ads->firstLoadDone ||
        GameState::GetInstance().currentMission == GameState::AllMissions::k_Tutorial)
        return;
    ads->AdmobShowForceInterstitial(false);
    // Set only once the request has been made; the early returns above leave it as it was.
    ads->firstLoadCalled = true;
}

void MissionIntroManager::LoadMission() {
    auto& game = GameState::GetInstance();
    Log::Info("LOADING MISSION");
    if (loadingText) loadingText->SetActive(true);
    PauseTyping();
    Log::Info("GameState.GetInstance.currentMission {}", GameState::NameOf(game.currentMission));
    if (game.currentMission != GameState::AllMissions::k_Tutorial) {
        SceneManager::LoadScene(game.SceneName(static_cast<int>(game.currentMission)));
        return;
    }
    // Leaving the training mission: the two guns are stored crosswise.
    Log::Info("<color=green>Skip tutoiral</color>");
    PlayerPrefs::SetInt("primaryWeaponGun", static_cast<int>(game.secondaryWeapon));
    PlayerPrefs::SetInt("secWeaponGun", static_cast<int>(game.primaryWeapon));
    game.isInTutorial = false;
    PlayerPrefs::SetInt("TrainingDone", 1);
    AnalyticsManager::GetInstance().TutoriaSkipped();
    SceneManager::LoadScene("Menu 1");
}

// --- Typewriter

void MissionIntroManager::PauseTyping() {
    if (audioSource) audioSource->Pause();
}

// Silences the typing sound for the gap between two lines, then runs the named method after
// lineDelay, 1.5 s by default. TypeLine starts the sound again.
void MissionIntroManager::LineAfterDelay(const char* method) {
    PauseTyping();
    Invoke(method, lineDelay);
}

void MissionIntroManager::TitleAnimation() {
    LineAfterDelay("PlayTitleAnimation");
}
void MissionIntroManager::DayAnimation() {
    LineAfterDelay("PlayDayAnimation");
}
void MissionIntroManager::DateAnimation() {
    LineAfterDelay("PlayDateAnimation");
}
void MissionIntroManager::PlaceAnimation() {
    LineAfterDelay("PlayPlaceAnimation");
}

// Lines follow in reading order: title, day, date, place, then the mission.
void MissionIntroManager::PlayTitleAnimation() {
    TypeLine(title, currentText.titleText, &MissionIntroManager::DayAnimation);
}
void MissionIntroManager::PlayDayAnimation() {
    TypeLine(day, currentText.dayText, &MissionIntroManager::DateAnimation);
}
void MissionIntroManager::PlayDateAnimation() {
    TypeLine(date, currentText.dateText, &MissionIntroManager::PlaceAnimation);
}
void MissionIntroManager::PlayPlaceAnimation() {
    TypeLine(place, currentText.placeText, &MissionIntroManager::LastCallBack);
}

// Types one line and calls next when it is done. At the default typingSpeed of 0.1 s, a line of 20
// characters takes about 2 s. Without a label or typewriter it calls next at once, so a missing
// part can't stall the chain; the following line still waits its own lineDelay.
void MissionIntroManager::TypeLine(const Ref<Text>& label, const std::string& line,
                                   void (MissionIntroManager::*next)()) {
    if (audioSource) audioSource->Play();
    auto typer = label ? label->GetComponent<TypewriterEffect>() : Ref<TypewriterEffect>();
    if (!typer) {
        Log::Warning("MissionIntroManager on '{}': a line has no typewriter; shown whole", name());
        if (label) label->text = line;
        (this->*next)();
        return;
    }
    // The callback runs later, perhaps after this object has been destroyed, so it holds a Ref and
    // tests it before the call.
    Ref<MissionIntroManager> self(this);
    typer->BeginWithDelay(line, typingSpeed, [self, next] {
        if (self) (self.get()->*next)();
    });
}

// The pending calls go first: without CancelInvoke, the LoadMission queued in Start or a line
// still waiting could run after this one and load twice or type again.
void MissionIntroManager::LastCallBack() {
    StopAllCoroutines();
    CancelInvoke();
    if (skipButton) skipButton->SetActive(false);
    PauseTyping();
    LoadMission();
}

void MissionIntroManager::SkipPressed() {
    const std::pair<const Ref<Text>*, const std::string*> lines[] = {
        {&title, &currentText.titleText},
        {&date, &currentText.dateText},
        {&day, &currentText.dayText},
        {&place, &currentText.placeText},
    };
    for (const auto& [label, line] : lines) {
        if (!*label) continue;
        // Stopped before the text is set, or the typewriter could write its partial line over the
        // whole one.
        if (auto typer = (*label)->GetComponent<TypewriterEffect>()) typer->Stop();
        (*label)->text = *line;
    }
    LastCallBack();
}
