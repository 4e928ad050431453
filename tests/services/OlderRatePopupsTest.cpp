// The older rate prompts: the in-mission panel on every third counted win until answered, handing
// the other wins to the after-mission choice, and the menu panel on the sixth start and every
// sixth after until the player answers later or never.

#include <functional>

#include "engine/ui/Image.h"
#include "services/RatePopUpScript.h"
#include "services/RateScript.h"
#include "tests/services/ServicesFixture.h"

namespace {

class OlderRatePopupsTest : public ServicesTest {
  protected:
    // The in-mission prompt with its backdrop and three panels, the services beside it.
    Ref<RatePopUpScript> MakeInMissionPrompt() {
        server                   = MakeServerManager();
        Ref<GameObject> holder   = GameObject::Create("RatePopUp");
        Ref<Image>      backdrop = holder->AddComponent<Image>();
        backdrop->SetEnabled(false);
        auto prompt = holder->AddComponent<RatePopUpScript>();
        for (auto* panel : {&prompt->enjoyGamePopup, &prompt->ratePopup, &prompt->feedbackPopup}) {
            *panel = GameObject::Create("Panel");
            (*panel)->transform()->SetParent(holder->transform());
            (*panel)->SetActive(false);
        }
        return prompt;
    }
    static const char* kRateChoice;  // logged by the after-mission choice without a package
};
const char* OlderRatePopupsTest::kRateChoice = "Move,<color=red> RatequillPrefab in first scene";

TEST_F(OlderRatePopupsTest, TheInMissionPanelComesOnEveryThirdWinUntilAnswered) {
    struct Case {
        const char* name;
        int         succeeded, rated;  // preferences before the win
        bool        panel;             // shown, else handed to the after-mission choice
        int         stored;
    };
    const Case cases[] = {
        {"the third win", 2, 0, true, 3},          {"the fourth win", 3, 0, false, 4},
        {"the first win", 0, 0, false, 1},         {"the sixth win", 5, 0, true, 6},
        {"answered: never again", 5, 1, false, 6},
    };
    for (const Case& c : cases) {
        Restart();
        PlayerPrefs::SetInt("missionsSucceeded", c.succeeded);
        PlayerPrefs::SetInt("Rated", c.rated);
        auto prompt = MakeInMissionPrompt();
        // The end screen asks first, then checks 3 s later; both agree.
        EXPECT_EQ(prompt->RatePopupCriteria(), c.panel) << c.name;
        LogCapture log;
        EXPECT_EQ(prompt->CheckAndShowPopup(), c.panel) << c.name;
        EXPECT_EQ(prompt->ratePopup->activeSelf(), c.panel) << c.name;
        EXPECT_FALSE(prompt->enjoyGamePopup->activeSelf()) << c.name;
        EXPECT_EQ(log.Count(kRateChoice) > 0, !c.panel) << c.name << ": the choice runs";
        EXPECT_EQ(PlayerPrefs::GetInt("missionsSucceeded"), c.stored) << c.name;
    }
}

TEST_F(OlderRatePopupsTest, ThePanelsAnswers) {
    struct Case {
        const char*                           name;
        std::function<void(RatePopUpScript&)> answer;
        bool                                  store;
        int                                   rated;
    };
    const Case cases[] = {
        {"rate yes", [](RatePopUpScript& p) { p.RateYesPressed(); }, true, 1},
        {"rate no: the panel comes back", [](RatePopUpScript& p) { p.RateNoPressed(); }, false, 0},
        {"feedback yes goes to the store",
         [](RatePopUpScript& p) {
             p.ShowFeedbackPopup();
             p.FeedBackYesPressed();
         },
         true, 1},
        {"feedback no",
         [](RatePopUpScript& p) {
             p.ShowFeedbackPopup();
             p.FeedBackNoPressed();
         },
         false, 1},
    };
    for (const Case& c : cases) {
        Restart();
        PlayerPrefs::SetInt("missionsSucceeded", 2);
        auto prompt = MakeInMissionPrompt();
        prompt->CheckAndShowPopup();
        prompt->ShowEnjoyGamePopup();
        EXPECT_TRUE(prompt->GetComponent<Image>()->enabled()) << c.name << ": the backdrop";
        prompt->ShowRatePopup();
        c.answer(*prompt);
        EXPECT_FALSE(prompt->ratePopup->activeSelf() || prompt->feedbackPopup->activeSelf())
            << c.name;
        EXPECT_FALSE(prompt->GetComponent<Image>()->enabled()) << c.name;
        EXPECT_EQ(Application::openedURLs().size(), c.store ? 1u : 0u) << c.name;
        EXPECT_EQ(PlayerPrefs::GetInt("Rated"), c.rated) << c.name;
        // Three wins later.
        PlayerPrefs::SetInt("missionsSucceeded", 5);
        EXPECT_EQ(prompt->CheckAndShowPopup(), c.rated == 0) << c.name;
    }
    EXPECT_EQ(RatePopUpScript::MyEscapeURL("FEEDBACK/SUGGESTION"), "FEEDBACK%2FSUGGESTION");
    EXPECT_EQ(RatePopUpScript::MyEscapeURL("a b+c\n"), "a%20b%2Bc%0A");
}

TEST_F(OlderRatePopupsTest, TheMenuPanelOnTheSixthStartAndEverySixthUntilLaterOrNever) {
    struct Case {
        const char*      name;
        const char*      answer;  // on the panel's first showing; "" leaves it open
        std::vector<int> shown;   // the starts (1 to 20) that show it
    };
    const Case cases[] = {
        {"open, then rate", "Rate", {6, 12, 18}},
        {"later ends it", "Later", {6}},
        {"never ends it", "Never", {6}},
        {"no answer", "", {6, 12, 18}},
    };
    for (const Case& c : cases) {
        Restart();
        server = MakeServerManager();
        std::vector<int> shown;
        for (int start = 1; start <= 20; ++start) {
            Restart(false);  // the menu scene loads again on a new start; preferences stay
            server                = MakeServerManager();
            Ref<GameObject> panel = GameObject::Create("RatePopup");
            Ref<RateScript> rate  = GameObject::Create("RateScript")->AddComponent<RateScript>();
            rate->ratePopUp       = panel;
            Frames(1);
            if (!panel->activeSelf()) continue;
            shown.push_back(start);
            if (shown.size() > 1) continue;
            if (std::string(c.answer) == "Rate") rate->Rate();
            if (std::string(c.answer) == "Later") rate->Later();
            if (std::string(c.answer) == "Never") rate->Never();
            if (*c.answer) {
                EXPECT_FALSE(panel->activeSelf()) << c.name;
            }
            EXPECT_EQ(Application::openedURLs().size(), std::string(c.answer) == "Rate" ? 1u : 0u)
                << c.name;
        }
        EXPECT_EQ(shown, c.shown) << c.name;
    }
}

}  // namespace
