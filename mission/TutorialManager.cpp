/*
 * Leads the player through the training waves and back to the menu. Update runs four independent
 * steps each frame: the countdown to the menu, the fading of the touch zones, the watch on the
 * controls and the progress of the waves. Targets report hits through CountHit, which raises the
 * killed count that AdvanceWaves compares with the wave's quota. Once index passes the last wave,
 * isTrainingDone stores the results and sets isDone, which lets the countdown run. skipTraining
 * reaches the same countdown directly, with a shorter timer.
 */
#include "mission/TutorialManager.h"

#include "core/GameState.h"
#include "engine/anim/Animator.h"
#include "engine/base/Time.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "hud/PowerUpNotifier.h"
#include "mission/LevelObjects_Shared.h"
#include "mission/TargetAI.h"
#include "player/FPSController.h"
#include "player/FPSRigidBodyWalker.h"
#include "services/AnalyticsManager.h"

namespace {

constexpr float kSkipButtonDelay = 6.5f;                   // s from the start
constexpr float kZoneFade        = 0.2f;                   // s, unscaled
constexpr float kNextWaveMin = 1.5f, kNextWaveMax = 2.5f;  // s between later waves
constexpr float kCompletionRepeat = 2;                     // s
constexpr float kMenuAfterSkip    = 0.2f;                  // s

// Switches an object on or off and logs a missing one under the name in what, so callers need no
// null checks of their own.
void Show(const TutorialManager& owner, const Ref<GameObject>& obj, bool on, const char* what) {
    if (obj)
        obj->SetActive(on);
    else
        levelobjects::LogMissing(owner, what, on ? "not shown" : "not hidden");
}

// A missing object counts as not shown, so a scene without a fade object does not hold the
// completion back.
bool Shown(const Ref<GameObject>& obj) {
    return obj && obj->activeInHierarchy();
}

// A zone and the text below it fade out.
void FadeOut(const Ref<Image>& zone) {
    if (!zone) return;
    zone->CrossFadeAlpha(0, kZoneFade, true);
    if (auto text = zone->GetComponentInChildren<Text>()) text->CrossFadeAlpha(0, kZoneFade, true);
}

}  // namespace

void TutorialManager::Start() {
    // Already set at the start, so within this class it is isDone that holds the menu countdown
    // back.
    PlayerPrefs::SetInt("TrainingDone", 1);
    isDone = false;
    // The opening wave is spawned directly and not through IncWave, so no analytics step is sent
    // and no hints change for it.
    WaveChange(index);
    Show(*this, skipBtn, false, "skip button");
    Show(*this, TutorialText, true, "opening hint");
    Invoke("EnableSkipButton", kSkipButtonDelay);
    Show(*this, SwitchText, true, "switch hint");
}

// The countdown comes first and the waves last, so an isDone set by AdvanceWaves starts to count
// on the next frame. WatchControls likewise follows FadeZones, so a zone starts to fade one frame
// after its control is used.
void TutorialManager::Update() {
    CountDownToMenu();
    FadeZones();
    WatchControls();
    AdvanceWaves();
}

void TutorialManager::CountDownToMenu() {
    if (PlayerPrefs::GetInt("TrainingDone", 0) != 1 || !isDone) return;
    CompleteTimer -= Time::deltaTime();
    if (CompleteTimer <= 0) SceneManager::LoadScene("Menu 1");
}

void TutorialManager::FadeZones() {
    // crossFadeMove stays true once set, so moveFaded_ makes sure that the fade is started a
    // single time. The look zone works the same way.
    if (crossFadeMove && !moveFaded_) {
        FadeOut(moveArea);
        moveFaded_ = true;
    }
    if (crossFadeLook && !lookFaded_) {
        FadeOut(lookArea);
        lookFaded_ = true;
    }
}

void TutorialManager::WatchControls() {
    if (FPSControl && (FPSControl->rotationX != 0 || FPSControl->rotationY != 0))
        crossFadeLook = true;
    // A visible joystick base counts as movement, even while the forward input reads 0.
    const bool stickShown =
        joyStickBase && joyStickBase->enabled() && joyStickBase->gameObject()->activeInHierarchy();
    if ((FPSWalker && FPSWalker->inputY != 0) || stickShown) crossFadeMove = true;
}

// Moves on when the current wave's quota is met and the timer has then run out. The timer stands
// still while targets are missing, so the pause is measured from the last needed hit:
// waveChangeTimer's initial value after the first wave, 1.5 to 2.5 s after later ones. A wave with
// targetsToKill 0 passes on the timer alone.
void TutorialManager::AdvanceWaves() {
    const int waves = static_cast<int>(tutorialWave.size());
    if (index >= waves) return CompleteWhenFadeGone();
    const Waves& wave = tutorialWave[static_cast<size_t>(index)];
    if (wave.killed < wave.targetsToKill) return;
    waveChangeTimer -= Time::deltaTime();
    if (waveChangeTimer > 0) return;
    // Raised before IncWave, which spawns the wave at index. After the last wave index equals the
    // size of the list, so nothing is spawned and later frames go to CompleteWhenFadeGone. The
    // timer drawn below then delays the first completion.
    index += 1;
    if (index < waves) IncWave();
    waveChangeTimer = Random::Range(kNextWaveMin, kNextWaveMax);
}

// The completion repeats every 2 s until the menu loads.
void TutorialManager::CompleteWhenFadeGone() {
    // The timer does not run while the fade shows, so what is left of the delay starts after it
    // has gone.
    if (Shown(fade)) return;
    waveChangeTimer -= Time::deltaTime();
    if (waveChangeTimer > 0) return;
    // CompleteTimer is not reset by a repeat, so the banner does not put off the menu: with 3 s to
    // go, completions come at about 0 and 2 s and the menu loads at 3 s.
    isTrainingDone();
    waveChangeTimer = kCompletionRepeat;
}

void TutorialManager::WaveChange(int waveNo) {
    if (waveNo < 0 || waveNo >= static_cast<int>(tutorialWave.size()))
        return levelobjects::LogMissing(*this, "training wave " + std::to_string(waveNo),
                                        "no targets spawned");
    // Empty entries are skipped, but targetsToKill does not shrink with them, so it must not
    // exceed the targets that can really be hit.
    for (const Ref<TargetAI>& target : tutorialWave[static_cast<size_t>(waveNo)].targ)
        if (target) target->Spawn();
}

void TutorialManager::IncWave() {
    WaveChange(index);
    auto& analytics = AnalyticsManager::GetInstance();
    // index already points at the new wave, so 1 means that the first entry of the list has just
    // been cleared.
    if (index == 1) {
        analytics.FunnelTutorialWithStep(6, "wave_1_complete");
        Show(*this, SwitchBtn, true, "switch button");
        Show(*this, SwitchText, true, "switch hint");
        Show(*this, FireText, false, "fire hint");
        Show(*this, IronText, false, "sights hint");
        Show(*this, ReloadText, false, "reload hint");
    } else if (index == 2) {
        analytics.FunnelTutorialWithStep(7, "wave_2_complete");
        Show(*this, HealthText, false, "health hint");
        Show(*this, GrenBtn, true, "grenade button");
        Show(*this, GrenText, true, "grenade hint");
    } else if (index > 2) {
        // Reached from index 3 on, so it takes a list of at least four waves. With three waves the
        // same step is reported by isTrainingDone.
        analytics.FunnelTutorialWithStep(8, "wave_3_complete");
        Show(*this, FireBtn, true, "fire button");
        Show(*this, GrenText, false, "grenade hint");
    }
}

// Counts for the wave stored in the target at its spawn and not for the current index. The target
// itself serves just as the source of the log message. Surplus hits can push killed past the
// quota, which is why AdvanceWaves tests for less than and not for equality.
void TutorialManager::CountHit(const TargetAI& target, int wave) {
    if (wave < 0 || wave >= static_cast<int>(tutorialWave.size()))
        return levelobjects::LogMissing(target, "training wave " + std::to_string(wave),
                                        "the hit counts nowhere");
    tutorialWave[static_cast<size_t>(wave)].killed += 1;
}

// Invoked by name from Start, so it must stay registered below. A missing button is logged by
// Show, and the animator lookup then yields an empty reference.
void TutorialManager::EnableSkipButton() {
    Show(*this, TutorialText, false, "opening hint");
    Show(*this, skipBtn, true, "skip button");
    if (auto animator = skipBtn ? skipBtn->GetComponent<Animator>() : Ref<Animator>())
        animator->SetBool("Animate", true);
}

// Each preference takes the other slot's gun, as the menu's training exit stores them.
void TutorialManager::StoreGunsCrosswise() {
    // With gun 3 as primary and 7 as secondary, "primaryWeaponGun" receives 7 and "secWeaponGun"
    // receives 3.
    const auto& game = GameState::GetInstance();
    PlayerPrefs::SetInt("primaryWeaponGun", static_cast<int>(game.secondaryWeapon));
    PlayerPrefs::SetInt("secWeaponGun", static_cast<int>(game.primaryWeapon));
}

void TutorialManager::isTrainingDone() {
    StoreGunsCrosswise();
    AnalyticsManager::GetInstance().FunnelTutorialWithStep(8, "wave_3_complete");
    GameState::GetInstance().isInTutorial = false;
    auto banner =
        trainCompDialog ? trainCompDialog->GetComponent<PowerUpNotifier>() : Ref<PowerUpNotifier>();
    if (banner)
        banner->Picked("Training Complete!");
    else
        levelobjects::LogMissing(*this, "completion banner", "no \"Training Complete!\"");
    PlayerPrefs::SetInt("TrainingDone", 1);
    // Starts the countdown in CountDownToMenu, which uses whatever CompleteTimer still holds.
    isDone = true;
}

void TutorialManager::skipTraining() {
    StoreGunsCrosswise();
    GameState::GetInstance().isInTutorial = false;
    PlayerPrefs::SetInt("TrainingDone", 1);
    isDone        = true;
    // Replaces the longer completion delay, so Update loads the menu about 0.2 s after the skip.
    CompleteTimer = kMenuAfterSkip;
    AnalyticsManager::GetInstance().TutoriaSkipped();
}

// Describes the fields of one wave record by name, for the entries of tutorialWave.
void TutorialManager::Waves::DescribeFields(RecordBuilder<Waves>& record) {
    record.Field("waveNumber", &Waves::waveNumber)
        .Field("targ", &Waves::targ)
        .Field("killed", &Waves::killed)
        .Field("targetsToKill", &Waves::targetsToKill);
}

REGISTER_COMPONENT(TutorialManager) {
    using T = TutorialManager;
    type.Field("FireBtn", &T::FireBtn)
        .Field("IronBtn", &T::IronBtn)
        .Field("ReloadBtn", &T::ReloadBtn)
        .Field("SwitchBtn", &T::SwitchBtn)
        .Field("GrenBtn", &T::GrenBtn)
        .Field("skipBtn", &T::skipBtn)
        .Field("FireText", &T::FireText)
        .Field("IronText", &T::IronText)
        .Field("ReloadText", &T::ReloadText)
        .Field("SwitchText", &T::SwitchText)
        .Field("GrenText", &T::GrenText)
        .Field("HealthText", &T::HealthText)
        .Field("moveArea", &T::moveArea)
        .Field("lookArea", &T::lookArea)
        .Field("CompleteText", &T::CompleteText)
        .Field("crossFadeMove", &T::crossFadeMove)
        .Field("crossFadeLook", &T::crossFadeLook)
        .Field("tutorialWave", &T::tutorialWave)
        .Field("index", &T::index)
        .Field("waveChangeTimer", &T::waveChangeTimer)
        .Field("CompleteTimer", &T::CompleteTimer)
        .Field("FPSWalker", &T::FPSWalker)
        .Field("FPSControl", &T::FPSControl)
        .Field("isDone", &T::isDone)
        .Field("trainCompDialog", &T::trainCompDialog)
        .Field("fade", &T::fade)
        .Field("joyStickBase", &T::joyStickBase)
        .Field("TutorialText", &T::TutorialText)
        .Method("WaveChange", &T::WaveChange)
        .Method("IncWave", &T::IncWave)
        .Method("EnableSkipButton", &T::EnableSkipButton)
        .Method("isTrainingDone", &T::isTrainingDone)
        .Method("skipTraining", &T::skipTraining);
}
