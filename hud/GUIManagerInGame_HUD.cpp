// The play HUD of the in-mission screens: timer, kill counter, health bar and ammo, the
// low-time, low-health and bomber warnings, the sniper zoom slider, the first mission's control
// hints and the recovery kit.

#include <algorithm>
#include <cstdio>

#include "core/GameState.h"
#include "core/GameStatisticsManager.h"
#include "core/MissionDetails.h"
#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "hud/GUIManagerInGame.h"
#include "hud/GUIManagerInGame_Shared.h"
#include "hud/PowerUpNotifier.h"
#include "mission/BombManager.h"
#include "mission/CollectibleManager.h"
#include "mission/DestructibleManager.h"
#include "mission/GameController.h"
#include "mission/HostageManager.h"
#include "mission/LevelSoundManager.h"
#include "mission/ObjectivesManager.h"
#include "player/FPSPlayer.h"

using hud::Show;

namespace {

const Color kLowTimeColor{1, 0, 0, 1};

// Where the HUD timer of a mission reads its figure.
enum class TimerSource {
    MissionClock,         // the mission's play time
    BombText,             // the active bomb's countdown text
    HostageText,          // the active hostage's countdown text
    HostageThenCP,        // the hostage countdown until all are saved, then the checkpoint's
    Collectibles,         // the package countdown
    DestructiblesThenCP,  // the target countdown while targets remain, then the checkpoint's
    CheckpointOrClock,    // the checkpoint's countdown once it runs, else the mission clock
};

// Missions without a case here, 0 included, use the plain mission clock, so a special mission
// needs its own case.
TimerSource TimerSourceFor(int mission) {
    switch (mission) {
        case 5:
            return TimerSource::BombText;
        case 20:
            return TimerSource::Collectibles;
        case 21:
            return TimerSource::DestructiblesThenCP;
        case 15:
            return TimerSource::HostageThenCP;
        case 2:
        case 18:
        case 22:
            return TimerSource::HostageText;
        case 19:
        case 23:
        case 24:
            return TimerSource::CheckpointOrClock;
        default:
            return TimerSource::MissionClock;
    }
}

float MissionClock() {
    auto stats = GameStatisticsManager::instance;
    return stats ? stats->totalTimePlayedCurrentLevel : 0.f;
}

void ObjectivesAlert(const std::string& text) {
    if (ObjectivesManager::instance) ObjectivesManager::instance->ShowNotificiationAlert(text, 0);
}

Ref<FPSPlayer> TaggedPlayer() {
    auto obj = GameObject::FindWithTag("Player");
    return obj ? obj->GetComponent<FPSPlayer>() : Ref<FPSPlayer>();
}

}  // namespace

// A countdown run past zero shows 00:00.
std::string GUIManagerInGame::GetTimeString(int seconds) {
    // The clamp comes before the split because -5 / 60 and -5 % 60 give 0 and -5, which would
    // print as "00:-5".
    seconds     = std::max(seconds, 0);
    const int m = seconds / 60;
    const int s = seconds % 60;
    char      buffer[32];
    // Minutes do not roll over into hours: 65 gives "01:05" and 3725 gives "62:05".
    std::snprintf(buffer, sizeof buffer, m < 10 ? "0%d:%02d" : "%d:%02d", m, s);
    timeString = buffer;
    return timeString;
}

// If the manager that a mission's timer depends on is missing, the method returns before its last
// line and the label keeps its previous text.
void GUIManagerInGame::UpdateTimerText() {
    if (!levelTimeText) return;
    // Any checkpoint value above -1 counts as running, 0 included, so a countdown that has run out
    // stays at 00:00 rather than jumping to the mission clock.
    const auto clockOrCP = [this] {
        return GetTimeString(
            static_cast<int>(timerValueFromCP > -1 ? timerValueFromCP : MissionClock()));
    };
    std::string shown;
    switch (TimerSourceFor(hud::Mission())) {
        case TimerSource::MissionClock:
            shown = GetTimeString(static_cast<int>(MissionClock()));
            break;
        case TimerSource::BombText:
            if (!BombManager::instance || !BombManager::instance->currentTimerText) return;
            shown = BombManager::instance->currentTimerText->text;
            break;
        case TimerSource::HostageText:
            if (!HostageManager::instance) return;
            shown = HostageManager::instance->currentTimerString;
            break;
        case TimerSource::HostageThenCP:
            if (!HostageManager::instance) return;
            shown = HostageManager::instance->AllHostagesSaved()
                        ? clockOrCP()
                        : HostageManager::instance->currentTimerString;
            break;
        case TimerSource::Collectibles:
            if (!CollectibleManager::instance) return;
            shown = GetTimeString(static_cast<int>(CollectibleManager::instance->timerValue));
            break;
        case TimerSource::DestructiblesThenCP: {
            auto targets = DestructibleManager::instance;
            if (!targets) return;
            shown = targets->destructedDestructibles < targets->totalDestructibles
                        ? GetTimeString(static_cast<int>(targets->timerValue))
                        : clockOrCP();
            break;
        }
        case TimerSource::CheckpointOrClock:
            shown = clockOrCP();
            break;
    }
    levelTimeText->text = shown;
}

// Mission 10 shows a target one above enemiesShouldDie: with 9 stored and 3 kills the text is "3 /
// 10". That test comes before the endless one, so mission 10 keeps its number even when the
// mission is endless.
void GUIManagerInGame::UpdateKillCounter() {
    if (!killCounter) return;
    const int   S = GameController::enemiesShouldDie;
    std::string target;
    if (hud::Mission() == 10)
        target = std::to_string(S + 1);
    else if (hud::IsEndless())
        target = "∞";
    else
        target = std::to_string(S);
    killCounter->text = std::to_string(KilledAnimals) + " / " + target;
}

// A missing mission record or a full health of 0 leaves the bar as it is.
void GUIManagerInGame::UpdateHealthBar() {
    if (hud::Mission() == 0 || !healthCounter) return;
    const auto& catalogue = MissionDetails::GetInstance();
    // The number counts from 1 while MissionAt takes a position from 0, so mission 1 reads entry
    // 0. The returned pointer can be null and is tested before use.
    const int number = catalogue.GetMissionNumberFromEnum(GameState::GetInstance().currentMission);
    const auto* mission = catalogue.MissionAt(number - 1);
    if (!mission || mission->playerHealth == 0) {
        if (!healthBarSkipLogged_)
            Log::Warning("GUIManagerInGame on '{}': no full health for mission {}; health bar kept",
                         name(), hud::Mission());
        healthBarSkipLogged_ = true;
        return;
    }
    // The bar takes a fraction of full health, so 75 of 150 sets 0.5.
    healthCounter->SetValue(health / static_cast<float>(mission->playerHealth));
}

// A magazine size of 0 leaves the icons as they are.
void GUIManagerInGame::UpdateAmmo() {
    const int n = static_cast<int>(ammoBulletsHUD.size());
    if (totalbulletsPerMagazine != 0) {
        // Spreads the rounds over the icons as a fraction. With 7 of 30 rounds and 10 icons,
        // filled is about 2.33, so icons 0, 1 and 2 are lit. The strict comparison keeps a single
        // round visible as one icon (0.33 is above 0) and turns all icons off at zero rounds.
        const float filled = static_cast<float>(magazinebullets) /
                             static_cast<float>(totalbulletsPerMagazine) * static_cast<float>(n);
        for (int i = 0; i < n; ++i) Show(ammoBulletsHUD[i], filled > static_cast<float>(i));
    }
    if (ammoCounter)
        ammoCounter->text = std::to_string(magazinebullets) + " / " +
                            (hud::IsEndless() ? std::string("∞") : std::to_string(totalbullets));
}

// --- Warnings

Ref<Animator> GUIManagerInGame::TimerAnimator() const {
    return levelTimeText ? levelTimeText->GetComponent<Animator>() : Ref<Animator>();
}

// The animator sits on the bar's first child, so reordering the children in the scene would break
// the low-health animation. The child count is tested first because GetChild(0) needs one.
Ref<Animator> GUIManagerInGame::HealthAnimator() const {
    if (!healthCounter) return {};
    auto t = healthCounter->transform();
    if (t->childCount() == 0) return {};
    return t->GetChild(0)->gameObject()->GetComponent<Animator>();
}

// The animator's enabled flag doubles as the record that the warning is on. Repeated calls
// therefore return early, and the sound is started once per warning instead of on each call.
// Without an animator nothing happens, not even the colour change.
void GUIManagerInGame::TriggerLowTime() {
    auto animator = TimerAnimator();
    if (!animator || animator->enabled()) return;
    levelTimeText->color = kLowTimeColor;
    animator->SetEnabled(true);
    if (LevelSoundManager::instance) LevelSoundManager::instance->PlayTimerSound();
}

void GUIManagerInGame::UnTriggerLowTime() {
    auto animator = TimerAnimator();
    if (!animator || !animator->enabled()) return;
    levelTimeText->color = Color::white;
    animator->SetEnabled(false);
    if (LevelSoundManager::instance) LevelSoundManager::instance->StopTimerSound();
}

void GUIManagerInGame::AnimateLowHealth() {
    auto animator = HealthAnimator();
    if (!animator || animator->enabled()) return;
    animator->SetEnabled(true);
    animator->Play("healthBarAnim");
}

void GUIManagerInGame::DeAnimateLowHealth() {
    auto animator = HealthAnimator();
    if (animator && animator->enabled()) animator->SetEnabled(false);
}

void GUIManagerInGame::EnableSuicideWarning(bool enable) {
    Show(suicideAttackWarning, enable);
}

void GUIManagerInGame::SetSuicideWarningTypeAttack(bool isAttack) {
    Show(attackWarning, isAttack);
    Show(rangeWarning, !isAttack);
}

// A bomber asks every frame while it is near; the warning hides sec seconds after the last ask,
// not after the first one (the older asks would hide it at the end of every later frame).
void GUIManagerInGame::DisableWarningAfterDelay(float sec) {
    // Both calls name the same method, so the cancel removes the pending hide before a new one is
    // set: asks at 10.0 and 10.5 seconds with sec at 2 hide the warning at 12.5.
    CancelInvoke("DisableSuicideWarning");
    Invoke("DisableSuicideWarning", sec);
}

// Hides the warning only while its range form is active. After SetSuicideWarningTypeAttack(true),
// a timer that runs out changes nothing, and it takes EnableSuicideWarning(false) to remove the
// warning.
void GUIManagerInGame::DisableSuicideWarning() {
    if (rangeWarning && rangeWarning->activeSelf()) Show(suicideAttackWarning, false);
}

// --- Zoom slider and first-mission hints

void GUIManagerInGame::SetUpZoomSlider() {
    if (!sniperZoomSlider) return;
    sniperZoomSlider->SetMinValue(minZoom);
    sniperZoomSlider->SetMaxValue(maxZoom);
    sniperZoomSlider->SetValue((maxZoom - minZoom) * 0.5f);
    sniperZoomSlider->gameObject()->SetActive(false);
}

// The test reads the stored "currentLevel" preference and not hud::Mission(); a missing preference
// counts as 0 and so skips the hints. Both paths end by enabling the stick, if there is one.
void GUIManagerInGame::PrepareControlHints() {
    const bool firstMission = PlayerPrefs::GetInt("currentLevel", 0) == 1;
    if (!firstMission) {
        if (simpleJoystick) simpleJoystick->SetEnabled(true);
        return;
    }
    if (joystick) simpleJoystick = joystick->GetComponentInChildren<OnScreenStick>(true);
    const bool trained = PlayerPrefs::GetInt("TrainingDoneNew", 0) != 0;
    if (!trained) {
        Show(moveArea, true);
        Show(lookArea, true);
    } else {
        Show(moveArea, false);
        Show(lookArea, false);
    }
    if (simpleJoystick) simpleJoystick->SetEnabled(true);
}

// Works across calls: input seen at the bottom sets a flag, and the next call hides the matching
// area at the top. Once both flags are set the preference is stored, and from then on the first
// branch clears whatever is still visible.
void GUIManagerInGame::UpdateControlHints() {
    if (PlayerPrefs::GetInt("TrainingDoneNew", 0) != 0) {
        if (moveArea && moveArea->activeSelf()) Show(moveArea, false);
        if (lookArea && lookArea->activeSelf()) Show(lookArea, false);
        return;
    }
    if (crossFadeMove && moveArea && moveArea->activeSelf()) {
        Show(moveArea, false);
        if (simpleJoystick) simpleJoystick->SetEnabled(true);
    }
    if (crossFadeLook && lookArea && lookArea->activeSelf()) Show(lookArea, false);
    if (FPSControl && (FPSControl->rotationX != 0 || FPSControl->rotationY != 0))
        crossFadeLook = true;
    if (FPSWalker && FPSWalker->inputY != 0) crossFadeMove = true;
    if (crossFadeMove && crossFadeLook) PlayerPrefs::SetInt("TrainingDoneNew", 1);
}

// --- Recovery kit

void GUIManagerInGame::EnableInjection() {
    // The offer is made once. The flag is set only where the panel is opened, so a call with
    // neither an ad nor enough medals leaves the offer open for a later call. An available ad wins
    // over medals, and each path hides the other's button. DisableInjection does not clear the
    // flag.
    if (injectionAlreadyShown) return;
    if (hud::RewardedAdAvailable()) {
        Show(injectionPanel, true);
        Show(injectionButtonAds, true);
        Show(injectionButtonMedals, false);
        injectionAlreadyShown = true;
        if (powerUpNotifier)
            if (auto banner = powerUpNotifier->GetComponent<PowerUpNotifier>())
                banner->Picked("Health Low! Use Recovery Kit!");
        return;
    }
    auto stats = GameStatisticsManager::instance;
    // The balance must exceed the price: at a price of 50, 50 medals bring no offer and 51 do.
    // InjectionWithMedals subtracts without comparing again, so it relies on this test.
    if (!stats || stats->totalMedals <= injectionPrice) return;
    Show(injectionPanel, true);
    Show(injectionButtonMedals, true);
    Show(injectionButtonAds, false);
    injectionAlreadyShown = true;
    ObjectivesAlert("Health Low! Use Recovery Kit!");
}

void GUIManagerInGame::DisableInjection() {
    Show(injectionPanel, false);
}

// The heal comes at once, while the ad is only noted in showInjectionAd and not shown here.
void GUIManagerInGame::InjectionWithAds() {
    Show(injectionPanel, false);
    showInjectionAd = true;
    if (auto player = TaggedPlayer()) player->HealPlayer(150);
    ObjectivesAlert("Health Recovered! Ad will show at end.");
}

// A dead player cannot be healed, so the kit is not charged then.
void GUIManagerInGame::InjectionWithMedals() {
    Show(injectionPanel, false);
    auto player = TaggedPlayer();
    if (player && player->hitPoints < 1) return;
    if (auto stats = GameStatisticsManager::instance) {
        stats->totalMedals -= injectionPrice;
        PlayerPrefs::SetInt("StatstotalMedals", stats->totalMedals);
        PlayerPrefs::Save();
    }
    if (player) player->RecoveryKitCalled();
    ObjectivesAlert("Health Recovered!");
}
