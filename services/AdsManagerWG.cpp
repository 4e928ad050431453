#include "services/AdsManagerWG.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace {

const int resetHook = EngineHooks::reset().Add([] { AdsManagerWG::instance = nullptr; });

}  // namespace

REGISTER_COMPONENT(AdsManagerWG) {
    type.Field("firstLoadCalled", &AdsManagerWG::firstLoadCalled)
        .Field("firstLoadDone", &AdsManagerWG::firstLoadDone)
        .Method("AdmobShowBanner", &AdsManagerWG::AdmobShowBanner)
        .Method("AdmobHideBanner", &AdsManagerWG::AdmobHideBanner)
        .Method("AdmobShowForceInterstitial", &AdsManagerWG::AdmobShowForceInterstitial)
        .Method("KorvaShowAd", &AdsManagerWG::KorvaShowAd);
}

bool AdsManagerWG::KorvaRewardedAdAvailable(const std::string& /*zone*/) {
    return false;
}

void AdsManagerWG::KorvaShowRewardedAd(GameState::AdRewardType kind, const std::string& zone,
                                       int amount) {
    Log::Info("AdsManagerWG: rewarded ad requested for {} (zone '{}', amount {}); no ad loaded",
              GameState::NameOf(kind), zone, amount);
}

void AdsManagerWG::AdmobShowBanner() {
    Log::Info("AdsManagerWG: banner requested; no banner in this build");
}

void AdsManagerWG::AdmobHideBanner() {
    Log::Info("AdsManagerWG: banner hidden; no banner in this build");
}

void AdsManagerWG::AdmobShowForceInterstitial(bool priority) {
    Log::Info("AdsManagerWG: forced interstitial requested (priority {}); no ad loaded", priority);
}

bool AdsManagerWG::KorvaAdAvailable(const std::string& /*zone*/) {
    return false;
}

void AdsManagerWG::KorvaShowAd(const std::string& zone) {
    Log::Info("AdsManagerWG: video requested for zone '{}'; no ad loaded", zone);
}
