// The rate package's own dialog: shown behind the native gate, one alert at a time in order, its
// buttons' actions, and a window presenter on the configuring object taking over from the native
// dialog.

#include <vector>

#include "tests/services/RateFixture.h"

namespace {

using Tindlewick::Alert;
using Tindlewick::AlertManager;

class RatequillDialogTest : public RateTest {};

// A window of the game's own that presents the dialog.
class RateWindow : public Behaviour, public Tindlewick::IAlertPlatformAdapter {
    COMPONENT(RateWindow, Behaviour)
  public:
    std::vector<std::string> shown;
    void                     Show(Alert& alert) override { shown.push_back(alert.Title); }
    void                     Dismiss(Alert&) override {}
};

TEST_F(RatequillDialogTest, TheDialogShowsBehindTheGateAndItsButtonsAct) {
    Rate().Show();
    EXPECT_FALSE(AlertManager::Current()) << "not configured: nothing shows";

    Ref<RatequillPrefabScript> script =
        GameObject::Create("RatequillPrefab")->AddComponent<RatequillPrefabScript>();
    script->rejectButton = "Never";
    script->Configure();
    At(90000);  // past the native review's delay
    Rate().Show();
    std::shared_ptr<Alert> alert = AlertManager::Current();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->Title, "Like the game?");
    EXPECT_EQ(alert->PositiveButton->Title, "Rate");
    EXPECT_EQ(alert->NeutralButton->Title, "Later");
    ASSERT_TRUE(alert->NegativeButton);
    EXPECT_EQ(Rate().Statistics.DialogShownAt, Tindlewick::Ratequill::Time());
    // Behind the gate a second Show waits 22 hours; ForceShow queues one at once.
    Rate().Show();
    EXPECT_EQ(AlertManager::Waiting(), 0u);
    Rate().ForceShow("Second", "m", "Rate", "Later", std::nullopt);
    Rate().ForceShow("Third", "m", "Rate", "Later", std::nullopt);
    EXPECT_EQ(AlertManager::Waiting(), 2u);

    // Rate: rated, the store opens, the next alert follows.
    EXPECT_TRUE(alert->Press(Alert::Button::Positive));
    EXPECT_TRUE(Rate().Statistics.DialogIsRated);
    EXPECT_EQ(Application::openedURLs(),
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=" +
                                       Application::identifier()});
    ASSERT_TRUE(AlertManager::Current());
    EXPECT_EQ(AlertManager::Current()->Title, "Second");
    EXPECT_FALSE(AlertManager::Current()->NegativeButton) << "no reject title, no button";
    EXPECT_FALSE(alert->Press(Alert::Button::Neutral)) << "no longer shown";

    // A waiting alert dismissed leaves the queue with its dismiss action.
    std::shared_ptr<Alert> third;
    int                    dismissed = 0;
    AlertManager::Current()->Press(Alert::Button::Neutral);
    third = AlertManager::Current();
    ASSERT_TRUE(third);
    auto waiting       = std::make_shared<Alert>();
    waiting->Title     = "Waiting";
    waiting->OnDismiss = [&] { ++dismissed; };
    waiting->Show();
    waiting->Dismiss();
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(AlertManager::Waiting(), 0u);
    third->Dismiss();
    EXPECT_FALSE(AlertManager::Current());
    EXPECT_EQ(Application::openedURLs().size(), 1u) << "postponing opens nothing";
}

TEST_F(RatequillDialogTest, RejectingMarksTheDialogAndAWindowPresentsIt) {
    Ref<GameObject>            window    = GameObject::Create("RateWindow");
    Ref<RateWindow>            presenter = window->AddComponent<RateWindow>();
    Ref<RatequillPrefabScript> script =
        GameObject::Create("RatequillPrefab")->AddComponent<RatequillPrefabScript>();
    script->rejectButton   = "No thanks";
    script->customUIWindow = window;
    script->Configure();
    EXPECT_FALSE(window->activeSelf()) << "the window is hidden until it presents";
    Rate().ForceShow();
    EXPECT_EQ(presenter->shown, std::vector<std::string>{"Like the game?"});
    ASSERT_TRUE(AlertManager::Current());
    EXPECT_TRUE(AlertManager::Current()->Press(Alert::Button::Negative));
    EXPECT_TRUE(Rate().Statistics.DialogIsRejected);
    At(90000);
    EXPECT_FALSE(Rate().CheckConditionsAreMet());
    NewRun();
    EXPECT_TRUE(Rate().Statistics.DialogIsRejected) << "saved";
}

}  // namespace
