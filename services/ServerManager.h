#pragma once
// The persistent ads and rating service object. At start-up it keeps the screen awake, starts the
// remote configuration and applies its keys (the one table of every remote key); it paces every
// interstitial and rewarded show of the game and makes the after-mission choice between a custom
// rate popup, the platform's review and an interstitial. Ads go through AdmobAdsController, the
// rate conditions through the rate-prompt package (Ratequill).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/platform/RemoteConfig.h"

class ServerManager : public Behaviour {
    COMPONENT(ServerManager, Behaviour)
  public:
    using ResultCallback = std::function<void(bool)>;
    using UserAttributes = RemoteConfig::Attributes;  // passed to the configuration fetch, empty
    using AppAttributes  = RemoteConfig::Attributes;

    // --- Values set on the service object
    bool LoadAdmobBeforeServerM = true;  // true: the ads SDK starts once consent allows it;
                                         // false: at the end of SetRemoteConfigValues
    float           timeScale = 1;       // game time scale restored when a rate popup is cancelled
    Ref<GameObject> RatequillPrefab;     // template of the rate-prompt object
    std::string     url;                 // the store link last built for the rate popups
    int  MinSessionCountNativeRate   = 0;  // native review session minimum (with allowRateChanges)
    bool isAdmobInitialised          = false;  // set by the SDK start-up; gates loads and shows
    bool EnableInterstitialAds       = true;
    bool EnableRewardAds             = true;
    bool EnableRewardInterstitialAds = true;     // carries every rewarded offer of the game
    bool alternateCustomRate         = true;     // alternate the two custom rate popups
    bool EnableDebugLogs             = true;     // switches the engine log on or off
    bool shouldReverseNativeCustomPopup = true;  // custom popup first; the rate delays swap
    int  counter                        = 0;     // working copy of "CustomRateCounter"
    Ref<GameObject> CustomRate;                  // the custom rate popup now open
    ResultCallback  callBack2;                   // result of the rewarded show
    ResultCallback  callBack3;                   // result of the rewarded-interstitial show

    // --- Shared for the run: the values before the configuration arrives (Engine::Reset
    // restores them)
    static inline Ref<ServerManager> instance;  // the surviving copy
    static inline std::string        AndroidRatingURI                   = "market://details?id={0}";
    static inline bool               disableAdmobCompletely             = false;
    static inline float              TimeBetweenInterstitialAds         = 50;  // s
    static inline bool               ForceFirstInterstitial             = false;
    static inline float              TimeBetweenRewardedAds             = 0;  // s
    static inline float              TimeBetweenInterstitialRewardedAds = 0;  // s
    static inline bool               TurnOffAdmobRewardVideo            = false;
    static inline float              nativeRateTime                     = 8;  // min
    static inline bool               allowRateChanges                   = false;
    static inline float              showRateAfterMinutes               = 8;  // min, native review
    static inline bool               showRateOnWinOnly                  = false;
    static inline std::string        rateTitle                          = "Loving the game?";
    static inline std::string        rateDesc =
        "You\u2019ve just unlocked Epic Mode! \U0001F389 Enjoying the game? Tap to rate us!";
    static inline std::string rateUiLink = "market://details?id={0}";  // AndroidRatingURI
    static inline std::string customRateDesc =
        "Let us know what you think \n <b><color=red>It "
        "only takes a second !!</color></b>";
    static inline float closeRateButtonTime      = 0;     // s
    static inline float showCustomRateAfter      = 1400;  // min, custom popup
    static inline bool  enableCustomRate         = true;
    static inline int   nextCustomRateDaysAfter  = 1;      // postpone periods
    static inline float timeDiffCustomNativeRate = 1400;   // s
    static inline bool  RemoteChecked            = false;  // requested in this run
    static inline float timeInterstitial         = 0;      // game-clock s of the last paced pass
    static inline float timeRewarded             = 0;      // shared by both rewarded formats
    static inline float timeCustomRate           = 0;
    static inline bool  customRateStarBased      = false;

    static Ref<ServerManager> Instance() { return instance; }

    // --- Start-up and the remote key table (ServerManager.cpp)
    void    InitAwake();
    Routine InitializeRemoteConfigAsync();
    void    ApplyRemoteSettings(const RemoteConfig::ConfigResponse& configResponse);
    void    SetRemoteConfigValues();
    void    InstantiateRatequill();
    void    UpdateRateMeValues();
    void    LoadServerManager();  // stamps the pacing clocks; called by the SDK start-up
    void    RegisterAnalytics(const std::string& eventName, const std::string& urlString);

    // --- Pacing: strictly more than the gap on the game clock (ServerManager_Pacing.cpp)
    bool CanShowInterstitialAds();  // stamps on success
    bool CanShowInterstitialAdsExternal();
    bool CanShowRewardedAds();
    bool CanShowRewardedAdsExternal();
    bool CanShowInterstitialRewardedAds();
    bool CanShowInterstitialRewardedAdsExternal();
    bool timeCheckDiffCustomAndNativeRate();
    bool IsRewardAdLoaded();
    bool IsRewardInterstitialAdLoaded();
    bool IsInterstitialAdLoaded();

    // --- Show wrappers and the after-mission choice
    void ShowInterstitialNoRateMe(bool isWin = false);  // isWin is not read
    void ShowInterstitial(bool isWin = false);
    void ShowRatequillNoInterstitial();
    void ShowRewardinterstitialVideo(ResultCallback callback);
    void ShowRewardVideo(ResultCallback callback);
    void OnVideoClosed(bool watched);
    void OnVideoClosed2(bool watched);

    // --- Rate prompts
    void ShowCustomRateMe();
    void CustomRateClosed();
    void ShowRatequill();
    bool RateMeConditionMet();
    bool RateMeConditionMetCustomRate();

    // --- The rate popups' way to the store and out (ServerManager_Rating.cpp)
    void CustomRateClicked();                 // the custom popup counts as rated
    void OpenRateMe();                        // the store's rating page
    void CancelRateMe(bool enableAnalytics);  // the game time resumes; the popup closes

    static std::vector<std::string> SeperateString(const std::string& text);

  protected:
    void Awake() override;

  private:
    Routine StartUp();
    bool    RateChoice(bool interstitialFallback, bool stampNative);
    void    ShowPacedInterstitial();

    std::optional<std::string> startUpError_;  // of InitializeRemoteConfigAsync
};
