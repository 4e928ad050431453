/*
 * Shows the reward popup and pays out claimed medals. ShowPopup and ShowPopupUnLockMission settle
 * the text line and hand it to Show, which plays the sound, stops the clock during play, swaps the
 * picture and opens the panel; HidePopup reverses the stop and closes the panel. The medal path is
 * separate: ShowAchievementReward adds to _medals and starts the claim animation, and
 * ClaimObjectOff, scheduled by name, moves the sum into the balance. StartMedalFlyAway enters the
 * same path from the animator's side.
 */
#include "services/AdRewardPopup.h"

#include <array>
#include <cmath>

#include "core/GameStatisticsManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "hud/GUIManagerInGame.h"
#include "player/FPSPlayer.h"

namespace {

// The static reference would otherwise outlive an engine reset and keep pointing at the old popup.
const int resetHook = EngineHooks::reset().Add([] { AdRewardPopup::instance = nullptr; });

// The label of a kind: the first keyword its name holds, in this order; else the name itself.
struct Keyword {
    const char* inName;
    const char* label;
};
// Matching is by substring and is case-sensitive, and the first hit wins, so the order of the rows
// is part of the result. A name such as "armor_buy" passes six rows and becomes "Armor".
constexpr std::array<Keyword, 7> kLabels = {{{"cash", "Cash"},
                                             {"medals", "Medals"},
                                             {"hp", "Health"},
                                             {"ammo", "Ammo"},
                                             {"timer", "Time"},
                                             {"grenade", "Grenade"},
                                             {"armor", "Armor"}}};

std::string LabelOf(const std::string& kindName) {
    for (const Keyword& k : kLabels)
        if (kindName.find(k.inName) != std::string::npos) return k.label;
    return kindName;
}

// The screen controller of the mission, while it is in play.
bool InPlay() {
    // Without a screen controller this is false, so the popup leaves the time scale alone there.
    const Ref<GUIManagerInGame> screens = GUIManagerInGame::instance;
    return screens && screens->stateGame == GUIManagerInGame::GamePlayState::GAME;
}

// The full health of the mission's player, or 0 when there is none.
float MaximumHealth() {
    const Ref<GUIManagerInGame> screens = GUIManagerInGame::instance;
    if (!screens || !screens->playerObj) return 0;
    const Ref<FPSPlayer> player = screens->playerObj->GetComponent<FPSPlayer>();
    return player ? player->maximumHitPoints : 0;
}

}  // namespace

REGISTER_COMPONENT(AdRewardPopup) {
    using P = AdRewardPopup;
    // Invoke is given "HidePopup" and "ClaimObjectOff" as strings, so a rename has to change the
    // entry here and the call together.
    type.Field("rewardImages", &P::rewardImages)
        .Field("popUp", &P::popUp)
        .Field("rewardText", &P::rewardText)
        .Field("rewardSound", &P::rewardSound)
        .Field("claimAnimatorObject", &P::claimAnimatorObject)
        .Field("_medals", &P::_medals)
        .Method("HidePopup", &P::HidePopup)
        .Method("ShowPopupTestButton", &P::ShowPopupTestButton)
        .Method("PlayClaimAnimation", &P::PlayClaimAnimation)
        .Method("ClaimObjectOff", &P::ClaimObjectOff);
}
REGISTER_STATE_BEHAVIOUR(StartMedalFlyAway);

void AdRewardPopup::Awake() {
    // A popup that wakes later takes over the reference. The source may be missing;
    // PlayRewardSound tests for that.
    instance = this;
    source   = GetComponent<AudioSource>();
}

// --- The reward popup

void AdRewardPopup::ShowPopup(Reward kind, int amount, bool autoHide) {
    Show(kind, RewardLine(kind, amount), true, autoHide);
}

void AdRewardPopup::ShowPopupUnLockMission(Reward kind, int /*amount*/, bool autoHide) {
    // With picture false, Show hides the old pictures and puts up none, so the kind has no effect
    // on the result.
    Show(kind, "Mission Unlocked", false, autoHide);
}

void AdRewardPopup::ShowPopupTestButton() {
    ShowPopup(Reward::armor_buy, 1, false);
}

void AdRewardPopup::Show(Reward kind, const std::string& line, bool picture, bool autoHide) {
    // Comes before the panel test, so the reward is still heard when there is no panel to show.
    PlayRewardSound();
    if (!popUp) {
        // Without a panel nothing could close it: the game is not stopped for it.
        Log::Warning("AdRewardPopup on '{}': no popup panel; '{}' is not shown", name(), line);
        return;
    }
    if (InPlay()) Time::SetTimeScale(0);  // the game waits for the popup to be closed
    // The picture of an earlier popup may still be on, so all are hidden before one is chosen.
    for (const Ref<GameObject>& image : rewardImages)
        if (image) image->SetActive(false);
    if (rewardText) rewardText->text = line;
    // The kind's value is the picture's index. With 5 pictures, 0 to 4 fit and 5 ends in the
    // warning; an empty entry within the range leaves the line alone without a warning.
    const auto index = static_cast<long long>(kind);
    if (picture && index >= 0 && index < static_cast<long long>(rewardImages.size())) {
        if (const Ref<GameObject>& image = rewardImages[static_cast<size_t>(index)])
            image->SetActive(true);
    } else if (picture) {
        Log::Warning("AdRewardPopup on '{}': no picture for {} ({} pictures); the line shows alone",
                     name(), GameState::NameOf(kind), rewardImages.size());
    }
    popUp->SetActive(true);
    if (autoHide) Invoke("HidePopup", kAutoHideDelay);
}

// "<label> +<amount>": health in per cent of the player's full health, rounded up.
std::string AdRewardPopup::RewardLine(Reward kind, int amount) {
    const std::string label = LabelOf(GameState::NameOf(kind));
    if (label != "Health") return label + " +" + std::to_string(amount);
    const float maximum = MaximumHealth();
    // The negated test also catches a NaN maximum; the division below needs a positive number.
    if (!(maximum > 0)) {
        Log::Warning("AdRewardPopup: no player health to size {} points against; shown as points",
                     amount);
        return label + " +" + std::to_string(amount);
    }
    // 25 points against a maximum of 150 give 16.67, shown as 17%. Rounding up keeps a small
    // positive amount from reading 0%.
    const double percent = std::ceil(static_cast<double>(amount) * 100.0 / maximum);
    return label + " +" + std::to_string(static_cast<long long>(percent)) + "%";
}

void AdRewardPopup::HidePopup() {
    if (InPlay()) Time::SetTimeScale(1);
    if (popUp) popUp->SetActive(false);
}

void AdRewardPopup::PlayRewardSound() {
    if (!source || rewardSound.empty()) return;
    source->SetClip(AudioClip::Load(rewardSound));
    // A missing setting reads as 0, which means silent.
    if (PlayerPrefs::GetInt("soundfx", 0) == 1) source->Play();
}

// --- The medal claim

void AdRewardPopup::ShowAchievementReward(Reward, int medals) {
    // Claims of 5 and 10 within a second make 15: the first ClaimObjectOff pays 15, the second
    // finds 0.
    _medals += medals;
    PlayRewardSound();
    PlayClaimAnimation();
}

void AdRewardPopup::PlayClaimAnimation() {
    Log::Info("{}", transform()->root()->gameObject()->name);
    if (claimAnimatorObject) claimAnimatorObject->SetActive(true);
    Invoke("ClaimObjectOff", kClaimPayDelay);
}

// Pays what is pending once: a pay-out the animation's hook scheduled later pays nothing.
void AdRewardPopup::ClaimObjectOff() {
    if (claimAnimatorObject) claimAnimatorObject->SetActive(false);
    if (popUp) popUp->SetActive(false);
    const int medals = _medals;
    _medals          = 0;
    if (medals == 0) return;
    if (Ref<GameStatisticsManager> stats = GameStatisticsManager::instance) {
        // The live total and the stored one change together, so they agree after the pay-out.
        stats->totalMedals += medals;
        PlayerPrefs::SetInt("StatstotalMedals", stats->totalMedals);
        return;
    }
    Log::Warning("AdRewardPopup: no statistics manager; {} medals go to the stored balance",
                 medals);
    // The stored balance is read and written under the same key: 120 stored and 15 pending give
    // 135.
    PlayerPrefs::SetInt("StatstotalMedals", PlayerPrefs::GetInt("StatstotalMedals", 0) + medals);
}

void StartMedalFlyAway::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
    const Ref<Transform>     parent = animator.transform()->parent();
    const Ref<AdRewardPopup> popup  = parent ? parent->GetComponent<AdRewardPopup>() : nullptr;
    if (popup)
        popup->PlayClaimAnimation();
    else
        Log::Warning("StartMedalFlyAway on '{}': no AdRewardPopup on the parent", animator.name());
}
