#pragma once
// The game-side layer of the rewarded ads, one per menu and mission scene (the copy created last
// is `instance`). Every rewarded offer asks it for an ad of a reward kind and an amount; it keeps
// the pending amount, has the ad shown through ServerManager's pacing and, when the ad earns,
// delivers the reward where it belongs and announces it on AdRewardPopup. It also carries the
// older ad facade (banners, forced interstitials, test menu), whose operations show nothing.

#include <memory>
#include <string>

#include "core/GameState.h"
#include "engine/core/Component.h"

class Canvas;

class AdsManagerWG : public Behaviour {
    COMPONENT(AdsManagerWG, Behaviour)
  public:
    using Reward = GameState::AdRewardType;

    enum class AdSettings : std::int32_t { rewardedOnly = 0, korvaOnly = 1, allAds = 2, noAds = 3 };

    // What the older facade's event handlers are given; nothing raises them.
    struct AdEventArgs {
        std::string message;
    };

    static inline Ref<AdsManagerWG> instance;  // the copy of the current scene
    static Ref<AdsManagerWG>        Instance() { return instance; }

    // --- Values set on the scene object
    AdSettings adSettings = AdSettings::allAds;  // noAds turns every rewarded offer off
    bool       showMenu   = false;               // show the test canvas on the first frame

    // --- Pending rewards: each request of a kind overwrites its amount before the ad shows
    int    armorAmountReward   = 2;   // armour units (armor_buy, armor_equip)
    int    grenadeAmountReward = 2;   // grenades
    int    hpAmountReward      = 25;  // health points
    int    ammoAmountReward    = 25;  // rounds
    int    timerAmountReward   = 15;  // s of countdown
    int    cashAmountReward    = 50;  // % of the mission's success cash, then the cash paid
    Reward lastIncentive       = Reward::armor_buy;  // kind of the ad being shown

    // --- Older facade state
    std::string adsDebug        = "empty";  // text of the last older-facade ad event
    bool        firstLoadCalled = false;    // set by the mission intro after its forced request
    bool        firstLoadDone   = false;    // an interstitial loaded after that; stays false
    bool        priorityAd      = false;

    // --- Rewarded offers (the zone names the offer; it is not read)
    bool KorvaRewardedAdAvailable(const std::string& zone);
    // Asks for an ad for the kind; with no ad ready nothing happens and the caller gets no answer.
    void KorvaShowRewardedAd(Reward kind, const std::string& zone, int amount);
    // The answer of the ad being shown: delivers the reward of lastIncentive once it is earned.
    void OnVideoClosed(bool ok);
    void AddAmmo(int n);  // fills the magazine of the gun in hand and tops up its reserve

    // --- Test canvas: the first canvas among the children
    void ShowTestMenu();
    void HideTestMenu();

    // --- Older facade: banners, interstitials and videos, without effect
    void    AdmobShowBanner();
    void    AdmobHideBanner();
    void    AdmobRequestBanner();
    void    AdmobRequestInterstitial();
    void    AdmobShowInterstitial();
    void    AdmobShowForceInterstitial(bool priority);
    void    KorvaShowAd(const std::string& zone);
    bool    KorvaAdAvailable(const std::string& zone);  // always false
    void    ShowInterstitial();
    void    ShowInterstitialAdmobPriority();
    void    InvokeGameEndInterstitial(float seconds);  // "ShowInterstitial" after that long
    Routine WaitForAd();                               // ends at once

    // --- Older facade event handlers; they act only with allAds
    void HandleOnAdLoadedI(const Ref<Object>& sender, const AdEventArgs& args);
    void HandleAdClosed(const Ref<Object>& sender, const AdEventArgs& args);
    void HandleAdLeftApplication(const Ref<Object>& sender, const AdEventArgs& args);
    void HandleOnAdOpened(const Ref<Object>& sender, const AdEventArgs& args);

  protected:
    void Awake() override { instance = this; }
    void Start() override;

  private:
    // One request whose ad was asked for: its kind and pending amount, answered at most once.
    struct Request {
        Reward kind;
        int    amount;
        bool   answered = false;
    };

    bool        NoAds() const { return adSettings == AdSettings::noAds; }
    int         HealthPointsFor(int percent) const;  // of the current mission's full health
    int&        PendingAmount(Reward kind);  // the field of the kind; a spare for the others
    void        Answer(const std::shared_ptr<Request>& request, bool ok);
    void        Deliver();
    bool        RefillTimer();
    bool        PayAdditionalCash();
    void        Announce(Reward kind, int amount);
    Ref<Canvas> TestCanvas() const;

    std::shared_ptr<Request> lastRequest_;  // the request lastIncentive belongs to
    int                      noPending_ = 0;
};
