// The objectives: the title, the trimming of the scene's three objectives, the per-mission texts
// localized onto the labels, ticking by index, the first banners and the banner delays.

#include "engine/localization/Localization.h"
#include "tests/mission/MissionFixture.h"

namespace {

class ObjectivesTest : public MissionTest {
  protected:
    // The objectives start without the controller, whose own banners would mix in.
    void Open(Mission mission, const char* language = "English") {
        Options options;
        options.controllerStarts = false;
        Build(mission, options);
        Localization::SetCurrentLanguage(language);
        Engine::Step();
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& o : objectives->missionObjectives) texts.push_back(o.objective);
        return texts;
    }
    static std::string L(const std::string& text) {
        return GameState::GetInstance().GetLocalizedString(text);
    }
};

// Positions in the scene's list: A, B, C; per-mission texts replace those of the trimmed list.
TEST_F(ObjectivesTest, EachMissionKeepsItsObjectivesWithItsTexts) {
    const char* A = kSceneTexts[0];
    const char* B = kSceneTexts[1];
    const char* C = kSceneTexts[2];
    const struct {
        int                      mission;
        std::vector<std::string> texts;  // English
    } cases[] = {
        {0, {A, B, C}},
        {1, {"Eliminate all threats and clear the area.", C}},
        {2, {A, B, C}},
        {3, {"Destroy Landmines and eliminate all hostile threats."}},
        {7,
         {"Kill the guard with knife and collect Ammo.", "Eliminate all hostile threats.",
          "Kill the gunner on roof and equip sniper rifle"}},
        {8, {A, B}},
        {10, {A, B}},
        {12,
         {"Eliminate all suicide bombers in the compound.", "Terminate all hostile threats.", C}},
        {16,
         {"Terminate all hostile threats.",
          "Reach target point and take position to kill all terrorists.", C}},
        {17, {"Stealth kill all hostile threats."}},
        {22, {A, B, C}},
        {26, {"Eliminate all enemies."}},
        {27, {A, B, C}},
        {33, {"Protect friendly vehicle", "Eliminate all threats."}},
        {37, {"Eliminate all threats.", C}},
        {40, {"Eliminate all threats."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission));
        Open(static_cast<Mission>(c.mission));
        std::vector<std::string> expected;
        for (const auto& text : c.texts) expected.push_back(L(text));
        EXPECT_EQ(Texts(), expected);
        for (size_t i = 0; i < expected.size(); ++i) {
            const auto& o = objectives->missionObjectives[i];
            EXPECT_EQ(o.inMapObjective->text, expected[i]);
            EXPECT_TRUE(o.inMapObjective->gameObject()->activeSelf());
            EXPECT_FALSE(o.inMapComplete->isOn());
        }
    }
}

TEST_F(ObjectivesTest, TheTitleGoesOnTheLabelAndTheMinimap) {
    Options options;
    options.controllerStarts = false;
    Build(Mission::k_JungleDay_Easy, options);
    GameState::GetInstance().currentMissionTitle = "Jungle Sweep";
    Engine::Step();
    EXPECT_EQ(titleText->text, "Jungle Sweep");
    EXPECT_EQ(objectives->missionDescriptionText, titleText);
    EXPECT_EQ(miniMap->levelName, "Jungle Sweep");
}

// In mission 1 the trimmed list is the scene's A and C: index 1 is C, index 2 is no objective.
TEST_F(ObjectivesTest, TickingGoesByTheTrimmedList) {
    const struct {
        int  index;
        int  ticked;  // position in the scene's list; -1: none
        bool logged;
    } cases[] = {{1, 2, false}, {0, 0, false}, {2, -1, true}, {-1, -1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        Open(Mission::k_JungleDay_Easy);
        LogCapture log;
        objectives->ObjectiveCompleted(c.index);
        for (int i : {0, 2}) EXPECT_EQ(ticks[i]->isOn(), i == c.ticked) << "tick " << i;
        EXPECT_EQ(log.Count("INDEX OUT OF RANGE FOR OBJECTIVE = " + std::to_string(c.index)),
                  c.logged ? 1 : 0);
        if (c.ticked >= 0) {
            EXPECT_EQ(ObjectiveBannerText(), labels[c.ticked]->text);
        }
    }
}

// A tick in mission 7 writes the English texts again and localizes them again: the labels keep
// showing the localized texts, and the ticked one stays ticked.
TEST_F(ObjectivesTest, ATickRewritesTheTextsInTheCurrentLanguage) {
    Open(Mission::k_JungleNight_First, "Spanish");
    const std::vector<std::string> spanish = Texts();
    EXPECT_EQ(spanish[0], "Mata al guardia con el cuchillo y recoge la munición.");
    objectives->ObjectiveCompleted(1);
    EXPECT_EQ(Texts(), spanish);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(labels[i]->text, spanish[i]);
    EXPECT_TRUE(ticks[1]->isOn());
    EXPECT_TRUE(objectives->missionObjectives[1].isComplete);
    EXPECT_EQ(ObjectiveBannerText(), spanish[1]);
}

TEST_F(ObjectivesTest, TheFirstBannersComeByMission) {
    using Shown = std::vector<std::pair<float, std::string>>;  // s after the start
    const struct {
        int   mission;
        Shown shown;
    } cases[] = {
        {4, {{0.9f, ""}, {1.1f, L("Eliminate all hostile threats.")}}},
        {1,
         {{1.9f, ""},
          {2.1f, L("Eliminate all threats and clear the area.")},
          {17.9f, ""},
          {18.1f, L("Follow Minimap, <color=red>Red-Dots</color> are Enemies location")}}},
        {12,
         {{2.1f, L("Eliminate all suicide bombers in the compound.")},
          {8.1f, L("Terminate all hostile threats.")}}},
        {15, {{2.1f, L("Rescue hostages without alerting enemy.")}}},
        {21, {{1.9f, ""}, {2.1f, L("Destroy all 5 digital equipments in time.")}}},
        {33, {{4.9f, ""}, {5.1f, L("Eliminate all threats.")}}},
        {2, {{1.1f, ""}, {2.1f, ""}, {6, ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission));
        Open(static_cast<Mission>(c.mission));
        const float started = Time::time();
        for (const auto& [at, text] : c.shown) {
            while (Time::time() < started + at) Engine::Step();
            EXPECT_EQ(Alert(), text) << "at " << at;
        }
    }
}

// The text is localized at the call and shown when the wait ends: a wait of 0 on the next frame.
TEST_F(ObjectivesTest, BannersWaitTheirDelayOfGameTime) {
    const struct {
        const char* name;
        void (*show)(ObjectivesManager&, float);
        float       delay;
        std::string shown;
    } cases[] = {
        {"plain", [](ObjectivesManager& o, float d) { o.ShowNotificiationAlert("Ready", d); }, 0,
         "Ready"},
        {"added text",
         [](ObjectivesManager& o, float d) { o.ShowNotificiationAlert("Hostages", " 2/3", d); },
         0.5f, "Hostages 2/3"},
        {"colour",
         [](ObjectivesManager& o, float d) { o.ShowNotificiationAlertColor("Go", d, "cyan"); }, 1,
         "<color=cyan>Go</color>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(Mission::k_JungleDay_Hostages);
        c.show(*objectives, c.delay);
        EXPECT_EQ(Alert(), "") << "within the call";
        if (c.delay > 0) {
            RunFor(c.delay - 0.1f);
            EXPECT_EQ(Alert(), "");
            Time::SetTimeScale(0);  // paused: the wait stops
            RunFor(2);
            EXPECT_EQ(Alert(), "");
            Time::SetTimeScale(1);
            RunFor(0.15f);
        } else {
            Engine::Step();
        }
        EXPECT_EQ(Alert(), c.shown);
    }
}

// A localized text passed again comes back unchanged.
TEST_F(ObjectivesTest, ALocalizedTextIsNotChangedByLocalizingAgain) {
    Open(Mission::k_JungleDay_Hostages, "Spanish");
    const std::string once = L("Recommended Weapon");
    ASSERT_NE(once, "Recommended Weapon");
    objectives->ShowNotificiationAlert(once, " =M1911-S", 0);
    Engine::Step();
    EXPECT_EQ(Alert(), once + " =M1911-S");
}

}  // namespace
