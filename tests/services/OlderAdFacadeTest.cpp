// The older ad facade carried by the rewarded-ad layer: the test canvas follows showMenu on the
// first frame, the event handlers act only with every kind of ad allowed, and nothing shows.

#include "engine/platform/MobileAds.h"
#include "engine/ui/Canvas.h"
#include "services/AdsManagerWG.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

using Settings = AdsManagerWG::AdSettings;

class OlderAdFacadeTest : public EngineTest {
  protected:
    // The layer with a canvas of its own and a test canvas below it.
    Ref<AdsManagerWG> Make(bool showMenu) {
        auto obj = GameObject::Create("AdsManager");
        obj->AddComponent<Canvas>();
        testCanvas = GameObject::Create("TestMenu");
        testCanvas->transform()->SetParent(obj->transform());
        testCanvas->AddComponent<Canvas>();
        auto ads      = obj->AddComponent<AdsManagerWG>();
        ads->showMenu = showMenu;
        Engine::Step();
        return ads;
    }
    Ref<GameObject> testCanvas;
};

TEST_F(OlderAdFacadeTest, TheTestCanvasFollowsShowMenuOnTheFirstFrame) {
    for (bool showMenu : {true, false}) {
        Engine::Reset();
        auto ads = Make(showMenu);
        EXPECT_EQ(testCanvas->activeSelf(), showMenu) << "showMenu " << showMenu;
        EXPECT_TRUE(ads->gameObject()->activeSelf()) << "its own canvas is not the test canvas";
    }
}

TEST_F(OlderAdFacadeTest, EventHandlersActOnlyWithAllAdsAndNothingShows) {
    using Handler = void (AdsManagerWG::*)(const Ref<Object>&, const AdsManagerWG::AdEventArgs&);
    struct Case {
        Handler     handler;
        const char* debug;
    };
    const Case cases[] = {
        {&AdsManagerWG::HandleOnAdLoadedI, "ADMOB SUCCESS: "},
        {&AdsManagerWG::HandleAdClosed, "ADMOB CLOSED: "},
        {&AdsManagerWG::HandleAdLeftApplication, "ADMOB LeftApp: "},
        {&AdsManagerWG::HandleOnAdOpened, "ADMOB OPENED: "},
    };
    for (Settings settings :
         {Settings::allAds, Settings::rewardedOnly, Settings::korvaOnly, Settings::noAds}) {
        const bool acts = settings == Settings::allAds;
        for (const Case& c : cases) {
            Engine::Reset();
            auto ads             = Make(false);
            ads->adSettings      = settings;
            ads->firstLoadCalled = true;
            ads->priorityAd      = true;
            (ads.get()->*c.handler)(nullptr, {});
            const std::string name =
                std::string(c.debug) + ", settings " + std::to_string(static_cast<int>(settings));
            EXPECT_EQ(ads->adsDebug, acts ? c.debug : "empty") << name;
            const bool loaded = acts && c.handler == &AdsManagerWG::HandleOnAdLoadedI;
            EXPECT_EQ(ads->firstLoadDone, loaded) << name;
            EXPECT_EQ(ads->priorityAd, !loaded) << name;
        }
    }

    // The older show calls show nothing; the game-end interstitial is only an invocation.
    Engine::Reset();
    auto ads = Make(false);
    EXPECT_FALSE(ads->KorvaAdAvailable("video"));
    ads->AdmobShowForceInterstitial(true);
    ads->KorvaShowAd("video");
    ads->AdmobShowBanner();
    ads->AdmobHideBanner();
    ads->InvokeGameEndInterstitial(2);
    EXPECT_TRUE(ads->IsInvoking("ShowInterstitial"));
    for (int i = 0; i < 150; ++i) Engine::Step();
    EXPECT_FALSE(ads->IsInvoking("ShowInterstitial"));
    EXPECT_EQ(MobileAds::CountCalls("Show"), 0);
}

}  // namespace
