#pragma once
// The ads controller: loads one ad of each enabled format (interstitial, rewarded, rewarded
// interstitial) through the ads platform, replaces it once shown, limits how often loads may be
// asked for, shows an ad on request and answers a rewarded show through a callback. When created
// it makes its two children: the consent and SDK start-up object and the in-app review object.
// ServerManager paces the shows and says whether the SDK is up and which formats are on.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/platform/MobileAds.h"

class AdmobAdsController : public Behaviour {
    COMPONENT(AdmobAdsController, Behaviour)
  public:
    using ResultCallback = std::function<void(bool)>;

    static inline Ref<AdmobAdsController> Instance;  // the surviving copy

    // --- Values set on the ads object
    Ref<GameObject> GoogleUMPPrefab;         // template of the consent and SDK start-up object
    Ref<GameObject> AndroidAppReviewPrefab;  // template of the in-app review object
    std::string     interstitialAndroidG;    // ad-unit identifiers per platform and format
    std::string     rewardAndroidG;
    std::string     rewardInterstitialAndroidG;
    std::string     interstitialAppleG;
    std::string     rewardAppleG;
    std::string     rewardInterstitialAppleG;

    // --- The identifiers the loads use (the Android ones), copied at creation
    static inline std::string interstitialAndroid, rewardAndroid, rewardInterstitialAndroid;
    static inline std::string interstitialIOS, rewardIOS, rewardInterstitialIOS;

    // --- The one loaded ad of each format, and the load budget
    AdHandle       _interstitialAd, _rewardedAd, _rewardedInterstitialAd;
    int            interstitialAdCallsLeft         = 2;  // loads still allowed without a cooldown
    int            rewardedAdCallsLeft             = 2;
    int            rewardedInterstitialAdCallsLeft = 2;
    bool           interstitialAdCooldown          = false;  // a cooldown is running
    bool           rewardedAdCooldown              = false;
    bool           rewardedInterstitialAdCooldown  = false;
    int            timeInterstitialAdBlockage      = 7;  // s of game time per cooldown
    int            timeRewardedAdBlockage          = 10;
    int            timeRewardedInterstitialAdBlockage = 10;
    ResultCallback callBack;                    // result of the rewarded show
    ResultCallback callBackrewardInterstitial;  // result of the rewarded-interstitial show

    // --- Loads
    void InitAdmob();  // loads each enabled format once the SDK is up
    void LoadInterstitialAd();
    void LoadRewardedAd();
    void LoadRewardedInterstitialAd();

    // --- Ready tests: SDK up, device online, rewarded video not turned off, an ad held and
    // showable. The reloading ones ask for a load when only the ad is missing.
    bool IsInterstitialLoadedInternal();
    bool IsRewardVideoLoadedInternal();
    bool IsRewardInterstitialVideoLoadedInternal();
    bool IsInterstitialLoaded();
    bool IsRewardVideoLoaded();
    bool IsRewardInterstitialVideoLoaded();

    // --- Shows. A rewarded show answers once: true when the reward is earned, false when the ad
    // fails to open or closes without it, or when it cannot show.
    void ShowInterstitial();
    void ShowRewardBasedVideo(ResultCallback callback);
    void ShowRewardInterstitialBasedVideo(ResultCallback callback);

    void DestroyInterstitialAd();
    void DestroyRewardedAd();
    void DestroyRewardedInterstitialAd();

    // --- Log-only steps of the loads
    void ExecuteInterstitialAd();
    void ExecuteRewardedInterstitialAd();
    void ExecuteRewardedAd();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    struct Slot;  // the fields and texts of one format
    Slot            SlotOf(AdFormat format);
    void            Load(AdFormat format);
    void            Loaded(AdFormat format, AdHandle ad, const AdError& error);
    void            Register(AdFormat format, const AdHandle& ad);
    void            DestroyAd(AdFormat format);
    bool            Ready(AdFormat format, bool reload);
    void            ShowRewarded(AdFormat format, ResultCallback callback);
    void            Answer(AdFormat format, bool watched);
    Routine         Cooldown(AdFormat format);
    Ref<GameObject> MakeChild(const Ref<GameObject>& prefab, const char* childName);

    std::optional<AdFormat> openRewardedShow_;  // the rewarded show awaiting its answer
};
