#pragma once
// The game-side ads facade of the menu and mission scenes; the copy created last is `instance`.
// No ad is loaded in this build: availability answers false and show requests only log.

#include <string>

#include "core/GameState.h"
#include "engine/core/Component.h"

class AdsManagerWG : public Behaviour {
    COMPONENT(AdsManagerWG, Behaviour)
  public:
    static inline Ref<AdsManagerWG> instance;  // the copy of the current scene
    static Ref<AdsManagerWG>        Instance() { return instance; }

    // --- The older facade's first load: the mission intro sets firstLoadCalled after its forced
    // interstitial request; firstLoadDone would follow a load event, which nothing raises here.
    bool firstLoadCalled = false;
    bool firstLoadDone   = false;

    // --- Rewarded offers (the zone names the offer; it is not read)
    bool KorvaRewardedAdAvailable(const std::string& zone);
    // Asks for a rewarded ad for a reward kind; with no ad loaded the caller gets no result.
    void KorvaShowRewardedAd(GameState::AdRewardType kind, const std::string& zone, int amount);

    // --- Older facade: banners and legacy videos, without effect
    void AdmobShowBanner();
    void AdmobHideBanner();
    void AdmobShowForceInterstitial(bool priority);
    bool KorvaAdAvailable(const std::string& zone);
    void KorvaShowAd(const std::string& zone);

  protected:
    void Awake() override { instance = this; }
};
