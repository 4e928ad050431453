#include "services/AdRewardPopup.h"

#include "core/GameStatisticsManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {
const int resetHook = EngineHooks::reset().Add([] { AdRewardPopup::instance = nullptr; });
}  // namespace

REGISTER_COMPONENT(AdRewardPopup) {
    using P = AdRewardPopup;
    type.Field("popUp", &P::popUp)
        .Field("rewardSound", &P::rewardSound)
        .Field("claimAnimatorObject", &P::claimAnimatorObject)
        .Field("_medals", &P::_medals)
        .Method("HidePopup", &P::HidePopup)
        .Method("PlayClaimAnimation", &P::PlayClaimAnimation)
        .Method("ClaimObjectOff", &P::ClaimObjectOff);
}

void AdRewardPopup::Awake() {
    instance = this;
    source   = GetComponent<AudioSource>();
}

void AdRewardPopup::ShowPopup(GameState::AdRewardType kind, int amount, bool autoHide) {
    Log::Info("AdRewardPopup: {} +{}{}", GameState::NameOf(kind), amount,
              autoHide ? " (hides by itself)" : "");
    if (popUp) popUp->SetActive(true);
}

void AdRewardPopup::HidePopup() {
    if (popUp) popUp->SetActive(false);
}

void AdRewardPopup::ShowAchievementReward(GameState::AdRewardType, int medals) {
    _medals += medals;
    if (PlayerPrefs::GetInt("soundfx", 0) == 1 && source && !rewardSound.empty()) {
        source->SetClip(AudioClip::Load(rewardSound));
        source->Play();
    }
    PlayClaimAnimation();
}

void AdRewardPopup::PlayClaimAnimation() {
    Log::Info("{}", transform()->root()->gameObject()->name);
    if (claimAnimatorObject) claimAnimatorObject->SetActive(true);
    Invoke("ClaimObjectOff", kClaimPayDelay);
}

void AdRewardPopup::ClaimObjectOff() {
    if (claimAnimatorObject) claimAnimatorObject->SetActive(false);
    if (popUp) popUp->SetActive(false);
    const int medals = _medals;
    _medals          = 0;
    if (medals == 0) return;
    if (Ref<GameStatisticsManager> stats = GameStatisticsManager::instance) {
        stats->IncrementMedals(medals);
        return;
    }
    Log::Warning("AdRewardPopup: no statistics manager; {} medals go to the stored balance",
                 medals);
    PlayerPrefs::SetInt("StatstotalMedals", PlayerPrefs::GetInt("StatstotalMedals", 0) + medals);
    PlayerPrefs::Save();
}
