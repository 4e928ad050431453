// The kept services objects (one copy across scene loads), the social login panel's Close, and
// the inert panel buttons and notification scheduler.

#include <functional>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/platform/GameServices.h"
#include "services/FacebookSdkInit.h"
#include "services/LocalNotificationManager.h"
#include "services/SecondaryFBUI.h"
#include "services/SocialController.h"
#include "tests/services/ServicesFixture.h"

namespace {

using SocialShellsTest = ServicesTest;

// The object made by hand exists before the scene load, so it already holds the instance when the
// persistent managers bring their own copy. The later copy has to give way, and the first has to
// outlive the load.
TEST_F(SocialShellsTest, KeptObjectsSurviveSceneLoadsAsOneCopy) {
    const struct {
        const char*                     type;
        std::function<Ref<Component>()> make;
        // A function and not a stored reference, so the static field is read afresh before and
        // after the load.
        std::function<Ref<Component>()> instance;
    } kinds[] = {
        {"SocialController",
         [] {
             return Ref<Component>(GameObject::Create("First")->AddComponent<SocialController>());
         },
         [] { return Ref<Component>(SocialController::instance); }},
        {"FacebookSdkInit",
         [] {
             return Ref<Component>(GameObject::Create("First")->AddComponent<FacebookSdkInit>());
         },
         [] { return Ref<Component>(FacebookSdkInit::instance); }},
    };
    for (const auto& k : kinds) {
        Restart();
        const Ref<Component> first = k.make();
        EXPECT_EQ(k.instance(), first) << k.type;
        // The first scene brings the persistent managers, which hold another copy.
        SceneManager::LoadScene("SplashScene");
        Frames(2);
        ASSERT_EQ(SceneManager::GetActiveScene().name(), "SplashScene") << k.type;
        EXPECT_TRUE(first) << k.type << ": kept across the load";
        EXPECT_EQ(k.instance(), first) << k.type;
        int live = 0;
        // Finds the component by its type name, because the table holds the type only as a string
        // and FindObjectsOfType needs it at compile time. Returning true keeps the walk going
        // through the remaining objects.
        engine::detail::ForEachObject(false, [&](GameObject& g) {
            if (g.GetComponent(k.type)) ++live;
            return true;
        });
        EXPECT_EQ(live, 1) << k.type << ": the managers' copy went";
    }
}

// The loads run SplashScene, Menu 1, Menu 1: the loop checks after the first two, and the counts
// at the end follow the third, so a copy added by a repeated menu load would show too.
TEST_F(SocialShellsTest, TheManagersBringOneOfEachKeptObject) {
    SceneManager::LoadScene("SplashScene");
    Frames(2);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(SocialController::instance && FacebookSdkInit::instance);
        for (const Ref<Component>& kept : {Ref<Component>(SocialController::instance),
                                           Ref<Component>(FacebookSdkInit::instance)})
            EXPECT_TRUE(
                kept->transform()->parent()->gameObject()->GetComponent("GameStatisticsManager"))
                << kept->TypeName() << " goes with the persistent managers";
        SceneManager::LoadScene("Menu 1");
        Frames(2);
    }
    EXPECT_EQ(FindObjectsOfType<SocialController>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<FacebookSdkInit>().size(), 1u);
}

// Root / Content / LoadingText, with the login parts beside it.
struct LoginPanel {
    Ref<GameObject>    root, content, loading, headerIn, headerOut;
    Ref<SecondaryFBUI> ui;

    // The argument is the number of parents above LoadingText: 2 puts it under Content, 1 directly
    // under the root, and any other value leaves it without a parent. No frame runs here, so the
    // fields are wired before the component's first frame.
    explicit LoginPanel(int levelsAboveLoading) {
        root      = GameObject::Create("FBPanel");
        content   = GameObject::Create("Content");
        loading   = GameObject::Create("LoadingText");
        headerIn  = GameObject::Create("HeaderLoggedIn");
        headerOut = GameObject::Create("HeaderNotLoggedIn");
        content->transform()->SetParent(root->transform());
        headerIn->transform()->SetParent(content->transform());
        headerOut->transform()->SetParent(content->transform());
        if (levelsAboveLoading == 2) loading->transform()->SetParent(content->transform());
        if (levelsAboveLoading == 1) loading->transform()->SetParent(root->transform());
        ui                    = root->AddComponent<SecondaryFBUI>();
        ui->LoadingText       = loading;
        ui->HeaderLoggedIn    = headerIn;
        ui->HeaderNotLoggedIn = headerOut;
    }
};

// Close finds the panel by going up two parents from LoadingText, not from its own object. With
// one level or none above it there is no second parent, so Close logs "nothing closed" and the
// root stays shown. Whether the headers and the loading text are shown makes no difference.
TEST_F(SocialShellsTest, CloseHidesThePanelTwoLevelsAboveTheLoadingText) {
    const struct {
        const char* name;
        int         levels;      // above LoadingText
        bool        partsShown;  // headers and loading text
        bool        closed;
    } cases[] = {
        {"parts shown", 2, true, true},
        {"parts hidden", 2, false, true},
        {"loading text one level down", 1, true, false},
        {"loading text at the top", 0, true, false},
    };
    for (const auto& c : cases) {
        Restart();
        LoginPanel panel(c.levels);
        EXPECT_EQ(SecondaryFBUI::Instance(), panel.ui) << c.name;
        for (const auto& part : {panel.loading, panel.headerIn, panel.headerOut})
            part->SetActive(c.partsShown);
        LogCapture log;
        panel.ui->Close();
        EXPECT_EQ(panel.root->activeSelf(), !c.closed) << c.name;
        // activeSelf is the object's own flag, so Content still reports true under a hidden root;
        // Close must switch off the root and leave Content's flag alone.
        EXPECT_TRUE(panel.content->activeSelf()) << c.name;
        EXPECT_EQ(log.Contains("nothing closed"), !c.closed) << c.name;
    }
    // Without a loading text nothing is closed either.
    LoginPanel panel(2);
    panel.ui->LoadingText = nullptr;
    panel.ui->Close();
    EXPECT_TRUE(panel.root->activeSelf());
}

// Unlike the kept objects, where the first copy stays the instance, the newest panel takes over
// here, and the earlier component is not destroyed.
TEST_F(SocialShellsTest, ALaterPanelReplacesTheFirst) {
    LoginPanel first(2), later(2);
    EXPECT_EQ(SecondaryFBUI::Instance(), later.ui);
    EXPECT_TRUE(first.ui);
}

// The methods are called by name through SendMessage. Inert means no log line, no change to the
// shown parts, no call to the game services, and scheduler fields still at 0 and false.
TEST_F(SocialShellsTest, ThePanelButtonsAndTheSchedulerAreInert) {
    LoginPanel                          panel(2);
    const Ref<GameObject>               notifier = GameObject::Create("Notifications");
    const Ref<LocalNotificationManager> scheduler =
        notifier->AddComponent<LocalNotificationManager>();
    const struct {
        Ref<GameObject> target;
        const char*     method;
        Value           argument;
    } calls[] = {
        {panel.root, "RedrawUI", Value()},
        {panel.root, "OnLoginClicked", Value()},
        {panel.root, "OnChallengeClicked", Value(2)},
        {panel.root, "OnBragClicked", Value(0)},
        {notifier, "ScheduleLocalNotification", Value()},
    };
    // Opened before the first frame and not cleared in the loop, so each zero count covers the
    // scheduler's start and all the calls so far.
    LogCapture log;
    Frames(1);  // the scheduler's first frame
    for (const auto& c : calls) {
        c.target->SendMessage(c.method, c.argument);
        Frames(1);
        EXPECT_EQ(log.Lines().size(), 0u) << c.method;
        for (const auto& part : {panel.root, panel.content, panel.loading, panel.headerIn})
            EXPECT_TRUE(part->activeSelf()) << c.method << " " << part->name;
    }
    EXPECT_TRUE(GameServices::Calls().empty());
    EXPECT_EQ(scheduler->timeOffset, 0);
    EXPECT_FALSE(scheduler->isCancelled);
}

}  // namespace
