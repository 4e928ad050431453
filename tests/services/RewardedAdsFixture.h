#pragma once
// A mission scene around the shipped in-mission canvas (its HUD offer slot, end-screen offer and
// reward popup), with the ads services as the first scene makes them and the scene's rewarded-ad
// layer. Every ad outcome comes from the platform settings a test sets before the services
// start or while an ad is open; the remote configuration sets no gap between rewarded ads.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/io/Application.h"
#include "engine/platform/MobileAds.h"
#include "engine/platform/PlatformConfig.h"
#include "engine/ui/Text.h"
#include "services/AdButton.h"
#include "services/AdButtonScheduling.h"
#include "services/AdRewardPopup.h"
#include "services/AdsManagerWG.h"
#include "services/ServerManager.h"
#include "tests/hud/MissionScreenFixture.h"

using RewardKind = GameState::AdRewardType;

class RewardedAdsTest : public MissionScreenTest {
  protected:
    void SetUp() override {
        MissionScreenTest::SetUp();
        data_ = std::filesystem::temp_directory_path() /
                ("rewarded-ads-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(data_);
        Application::SetPersistentDataPath(data_);
    }
    void TearDown() override {
        MissionScreenTest::TearDown();
        Application::SetPersistentDataPath({});
        std::filesystem::remove_all(data_);
    }

    // The persistent ads services, run until a rewarded ad is ready (or for two seconds when the
    // platform settings keep it away).
    void StartServices() {
        PlatformConfig::Set("remoteConfig.values.TimeBetweenInterstitialRewardedAds", "0");
        Ref<GameObject> made = Instantiate(Prefabs::Load("ServerManager"));
        ASSERT_TRUE(made);
        server = made->GetComponent<ServerManager>();
        ASSERT_TRUE(Instantiate(Prefabs::Load("AdmobAdsController")));
        for (int i = 0; i < 120 && !server->IsRewardInterstitialAdLoaded(); ++i) Engine::Step();
    }

    // The services, then the mission scene with its rewarded-ad layer, after its first frame.
    void StartMissionWithAds(Mission mission) {
        StartServices();
        rewarded = GameObject::Create("AdsManager")->AddComponent<AdsManagerWG>();
        StartMission(mission);
        popup  = AdRewardPopup::instance;
        offers = AdButtonScheduling::instance;
        ASSERT_TRUE(popup && offers) << "the canvas carries the popup and the offer scheduler";
    }

    // Asks for the ad and runs the frames in which it shows and gives its outcome.
    void Watch(RewardKind kind, int amount) {
        rewarded->KorvaShowRewardedAd(kind, "rewardedVideo", amount);
        Frames(6);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Step();
    }

    static int RewardedShows() {
        int n = 0;
        for (const auto& c : MobileAds::Calls())
            if (c.kind == "Show" && c.detail == AdFormatName(AdFormat::RewardedInterstitial)) ++n;
        return n;
    }

    bool        PopupShown() const { return popup->popUp && popup->popUp->activeSelf(); }
    std::string PopupLine() const { return popup->rewardText ? popup->rewardText->text : ""; }

    Ref<ServerManager>      server;
    Ref<AdsManagerWG>       rewarded;
    Ref<AdRewardPopup>      popup;
    Ref<AdButtonScheduling> offers;

  private:
    std::filesystem::path data_;
};
