// Ad pacing, the show wrappers and the after-mission choice between a custom rate popup, the
// platform's review and a paced interstitial.

#include <climits>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Prefabs.h"
#include "engine/math/Math.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/AdmobAdsController.h"
#include "services/AppRating.h"
#include "services/Ratequill.h"
#include "services/RatequillPrefabScript.h"
#include "services/ServerManager.h"

namespace {

constexpr const char* kMissingRatequill = "Move RatequillPrefab in first scene";

// Must hold before the rate-prompt package is used in this file; the methods below test it first
// and log when the object is absent.
bool HasRatequill() {
    return static_cast<bool>(RatequillPrefabScript::Instance);
}

// Looked up afresh on each call and possibly null, so callers test the result.
Ref<AdmobAdsController> Ads() {
    return AdmobAdsController::Instance;
}

// The callback may ask for the next show, which replaces the stored one: call a copy.
void Deliver(const ServerManager::ResultCallback& stored, bool watched) {
    // An empty callback is skipped, but the outcome is still logged.
    if (ServerManager::ResultCallback callback = stored) callback(watched);
    if (watched)
        Log::Info("Reward given, user watched ad fully");
    else
        Log::Info("Reward failed, user didnt watched ad fully");
}

}  // namespace

// --- Pacing tests

bool ServerManager::CanShowInterstitialAds() {
    // Stamps only when the test passes, so a refused request does not push the next chance further
    // away.
    if (!CanShowInterstitialAdsExternal()) return false;
    timeInterstitial       = Time::time();
    // The force flag is good for one pass; after that the normal gap applies.
    ForceFirstInterstitial = false;
    return true;
}

bool ServerManager::CanShowInterstitialAdsExternal() {
    // Stamped at 100 s with a gap of 50 s, the answer is still no at 150 s and yes just after. The
    // force flag overrides the gap. Whether an ad is loaded is not part of this test.
    return Time::time() - timeInterstitial > TimeBetweenInterstitialAds || ForceFirstInterstitial;
}

bool ServerManager::CanShowRewardedAds() {
    if (!CanShowRewardedAdsExternal()) return false;
    // Both rewarded formats stamp this one clock, so a pass of either delays the other as well.
    timeRewarded = Time::time();
    return true;
}

bool ServerManager::CanShowRewardedAdsExternal() {
    return Time::time() - timeRewarded > TimeBetweenRewardedAds && IsRewardAdLoaded();
}

bool ServerManager::CanShowInterstitialRewardedAds() {
    if (!CanShowInterstitialRewardedAdsExternal()) return false;
    timeRewarded = Time::time();
    return true;
}

bool ServerManager::CanShowInterstitialRewardedAdsExternal() {
    // Measures its own gap on the shared clock: with a gap of 2 s and a rewarded pass at 30 s,
    // this format must wait until after 32 s.
    return Time::time() - timeRewarded > TimeBetweenInterstitialRewardedAds &&
           IsRewardInterstitialAdLoaded();
}

bool ServerManager::timeCheckDiffCustomAndNativeRate() {
    // A successful test uses itself up: it stamps the clock, so a second call straight after
    // returns false. RateChoice stamps the same clock when it picks the custom popup.
    if (!(Time::time() - timeCustomRate > timeDiffCustomNativeRate)) return false;
    timeCustomRate = Time::time();
    return true;
}

bool ServerManager::IsRewardAdLoaded() {
    // A missing controller counts as not loaded, which also makes the rewarded pacing test fail.
    return Ads() && Ads()->IsRewardVideoLoadedInternal();
}

bool ServerManager::IsRewardInterstitialAdLoaded() {
    return Ads() && Ads()->IsRewardInterstitialVideoLoadedInternal();
}

bool ServerManager::IsInterstitialAdLoaded() {
    return Ads() && Ads()->IsInterstitialLoadedInternal();
}

// --- Show wrappers

void ServerManager::ShowPacedInterstitial() {
    // Passing this test has already stamped the clock and used up the force flag, so it must be
    // called once per show.
    if (!CanShowInterstitialAds()) return;
    if (Ref<AdmobAdsController> ads = Ads())
        ads->ShowInterstitial();
    else
        Log::Info("ServerManager: interstitial requested; no ads controller");
}

void ServerManager::ShowInterstitialNoRateMe(bool /*isWin*/) {
    ShowPacedInterstitial();
}

void ServerManager::ShowInterstitial(bool isWin) {
    // With the win-only switch on, a lost mission skips the rate prompts and goes straight to the
    // paced ad.
    if (showRateOnWinOnly && !isWin) return ShowPacedInterstitial();
    RateChoice(true, true);
}

void ServerManager::ShowRatequillNoInterstitial() {
    // Neither falls back to an ad nor restarts the interstitial gap for a native review; the
    // custom popup restarts it in any case.
    RateChoice(false, false);
}

// The custom popup and the native review in the order of the reverse switch; without either,
// the paced interstitial when asked for. True when a rate prompt was chosen.
bool ServerManager::RateChoice(bool interstitialFallback, bool stampNative) {
    // The clocks are stamped before the popup is asked for, so they restart even if
    // ShowCustomRateMe then opens nothing.
    const auto custom = [] {
        timeCustomRate   = Time::time();
        timeInterstitial = Time::time();  // the gap restarts although no ad shows
        if (instance) instance->ShowCustomRateMe();
    };
    const auto native = [stampNative] {
        if (stampNative) timeInterstitial = Time::time();
        if (HasRatequill()) {
            Tindlewick::Ratequill::Instance().IncrementCustomCounter(1);
            Tindlewick::Ratequill::Instance().ShowAppReview();
        }
        // The coroutine is started on the AppRating object, not on this one.
        if (Ref<AppRating> review = AppRating::instance)
            review->StartCoroutine(review->LaunchReview());
        else
            Log::Warning("ServerManager: no AppRating object; the review does not start");
    };
    // The second condition is asked only when the first fails, so at most one prompt is chosen per
    // call. The comma form runs the choice and then returns true.
    if (shouldReverseNativeCustomPopup) {
        if (RateMeConditionMetCustomRate()) return custom(), true;
        if (RateMeConditionMet()) return native(), true;
    } else {
        if (RateMeConditionMet()) return native(), true;
        if (RateMeConditionMetCustomRate()) return custom(), true;
    }
    if (interstitialFallback) ShowPacedInterstitial();
    return false;
}

void ServerManager::ShowRewardinterstitialVideo(ResultCallback callback) {
    // An empty callback leaves the earlier one stored, and that one then receives this show's
    // result.
    if (callback) callBack3 = std::move(callback);
    // A refusal is answered at once with false, so the caller does not wait for an ad that will
    // not come.
    if (!CanShowInterstitialRewardedAds() || !EnableRewardInterstitialAds)
        return OnVideoClosed2(false);
    if (!Ads()) {
        Log::Warning("ServerManager: rewarded ad requested; no ads controller");
        return OnVideoClosed2(false);
    }
    // The answer comes later, from the ad: it goes to this show's callback, not to a newer one.
    Ads()->ShowRewardInterstitialBasedVideo(
        [show = callBack3](bool watched) { Deliver(show, watched); });
}

void ServerManager::ShowRewardVideo(ResultCallback callback) {
    // Kept apart from callBack3, so the two rewarded formats do not replace each other's callback.
    if (callback) callBack2 = std::move(callback);
    if (!CanShowRewardedAds() || !EnableRewardAds) return OnVideoClosed(false);
    if (!Ads()) {
        Log::Warning("ServerManager: rewarded ad requested; no ads controller");
        return OnVideoClosed(false);
    }
    Ads()->ShowRewardBasedVideo([show = callBack2](bool watched) { Deliver(show, watched); });
}

void ServerManager::OnVideoClosed(bool watched) {
    Deliver(callBack2, watched);
}

void ServerManager::OnVideoClosed2(bool watched) {
    Deliver(callBack3, watched);
}

// --- Rate prompts

void ServerManager::ShowCustomRateMe() {
    if (!enableCustomRate) return;
    // The saved counter wins over the field, so the turns continue across launches; the field's
    // value is saved only when there is none yet.
    if (PlayerPrefs::HasKey("CustomRateCounter"))
        counter = PlayerPrefs::GetInt("CustomRateCounter");
    else
        PlayerPrefs::SetInt("CustomRateCounter", counter);
    // One popup at a time. Leaving before the counter moves means that a blocked request does not
    // use up a turn.
    if (CustomRate) return;
    bool star = customRateStarBased;
    // Alternation overrides customRateStarBased. A saved 0 becomes 1, odd, and gives the star
    // popup; the next call makes it 2 and gives the other one.
    if (alternateCustomRate) {
        counter = counter == INT_MAX ? 0 : counter + 1;  // a stored maximum wraps, keeping turns
        PlayerPrefs::SetInt("CustomRateCounter", counter);
        star = counter % 2 != 0;  // the first popup ever is the star popup
    }
    const char* resource  = star ? "CustomRate/CustomRateStarBased" : "CustomRate/CustomRatePopUp";
    Ref<GameObject> popup = Prefabs::Load(resource);
    if (!popup) {
        Log::Error("ServerManager on '{}': no custom rate popup '{}'", name(), resource);
        return;
    }
    // The reference blocks further popups until CancelRateMe destroys the object and clears it.
    CustomRate = Instantiate(popup, Vector3(0, 0, 0), Quat::identity());
}

void ServerManager::CustomRateClosed() {
    // CancelRateMe calls this before it destroys the popup; without the prompt object the time is
    // not recorded, but the popup still closes.
    if (!HasRatequill()) return Log::Error(kMissingRatequill);
    Tindlewick::Ratequill::Instance().SetCustomRateShownTime();
}

void ServerManager::ShowRatequill() {
    if (!HasRatequill()) return Log::Error(kMissingRatequill);
    Tindlewick::Ratequill::Instance().IncrementCustomCounter(1);
    Tindlewick::Ratequill::Instance().Show();
}

bool ServerManager::RateMeConditionMet() {
    // A missing prompt object answers false, so RateChoice can still go on to the interstitial.
    if (HasRatequill()) return Tindlewick::Ratequill::Instance().CheckConditionsAreMet();
    Log::Info("Move,<color=red> RatequillPrefab in first scene</color>");
    return false;
}

bool ServerManager::RateMeConditionMetCustomRate() {
    if (HasRatequill()) return Tindlewick::Ratequill::Instance().CheckConditionsAreMetCustomRate();
    Log::Info("Move,<color=red> RatequillPrefab in first scene</color>");
    return false;
}

// Splits at commas and trims each part, keeping empty ones: " a, ,b" gives "a", "" and "b", and an
// empty text gives one empty part.
std::vector<std::string> ServerManager::SeperateString(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t              start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        std::string       part =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // A part of nothing but white space has no first character to keep, so it is stored as an
        // empty string.
        const auto first = part.find_first_not_of(" \t\r\n\f\v");
        const auto last  = part.find_last_not_of(" \t\r\n\f\v");
        parts.push_back(first == std::string::npos ? "" : part.substr(first, last - first + 1));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}
