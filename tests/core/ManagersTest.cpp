// The persistent managers: the shipped managers prefab made once by the start-up object and kept
// across scene loads, the play-time events of a first run, and game-services posting after the
// menu scene that held its manager has gone.

#include "ProgressionTestSupport.h"
#include "core/ManagersDontDestroyOnLoad.h"
#include "core/TimeEvents.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Application.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/PlatformConfig.h"
#include "services/GooglePlayServicesManager.h"

namespace {

// Boots small scenes written by the fixture around copies of shipped prefabs, and checks what
// survives from one scene or run to the next. SetUp fills a temporary resource folder, Boot and
// Step bring a scene up, and Load moves on to another. Ref handles taken before a change show
// afterwards whether the same object is still alive. Preferences outlast Engine::Reset, so a test
// can act out several runs of the program, or call PlayerPrefs::UseMemory to begin afresh.
class ManagersTest : public ProgressionTest {
  protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        // Has to precede the copies and writes: both build their paths on root_, which is empty
        // until this call, so the files would land in the working directory.
        UseOwnResources();
        for (const char* prefab :
             {"PersistentManagers", "ServerManager", "RatequillPrefab", "AdmobAdsController",
              "GoogleMobileAdsController", "AndroidAppReview"})
            CopyShipped(std::string("Prefabs/") + prefab + ".json");
        // The splash and menu scenes both carry this start-up object while GamePlay1 has none, so
        // a walk through the three can reveal a second set of managers as well as a lost one.
        const std::string startup =
            R"({"name": "Startup", "components": [{"type": "ManagersDontDestroyOnLoad",
                 "fields": {"managers": {"prefab": "Prefabs/PersistentManagers"}}}]})";
        Write("Scenes/SplashScene.json", R"({"objects": [)" + startup + "]}");
        Write("Scenes/Menu 1.json", R"({"objects": [)" + startup +
                                        R"(, {"name": "Services", "components": [
                                             {"type": "GooglePlayServicesManager"}]}]})");
        Write("Scenes/GamePlay1.json", R"({"objects": [{"name": "Level"}]})");
    }
    static void Load(const char* scene) {
        SceneManager::LoadScene(scene);
        Engine::RunFrames(2);
    }
};

TEST_F(ManagersTest, CreatedOnceAndKeptAcrossSceneLoads) {
    LogCapture log;
    ASSERT_TRUE(Engine::Boot("SplashScene"));
    Engine::Step();
    // Anything above Info during the boot fails the test, so a missing prefab or a broken
    // reference that logs a warning shows up here.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
    EXPECT_EQ(Application::targetFrameRate(), 60);
    auto managers = FindObjectsOfType<GameStatisticsManager>();
    ASSERT_EQ(managers.size(), 1u);
    // Held across the loads below: comparing it with the instance proves that the same object
    // stayed, not that an equal one replaced it.
    const Ref<GameStatisticsManager> kept = managers.front();
    EXPECT_EQ(GameStatisticsManager::instance, kept);
    // The prefab's scene data: both popups wired and hidden, a success cash per mission.
    EXPECT_TRUE(kept->killPointsObj && !kept->killPointsObj->activeSelf());
    EXPECT_TRUE(kept->killPointsHeadObj && !kept->killPointsHeadObj->activeSelf());
    EXPECT_TRUE(kept->killpointsText && kept->killpointsHeadText);
    EXPECT_EQ(kept->missionCashOnSuccess.size(), 40u);
    EXPECT_EQ(kept->MissionCashOnSuccessFor(3), 75);

    // Returning to scenes that hold a start-up object is the point of the order: each return would
    // add a second manager if the first were not noticed.
    for (const char* scene : {"Menu 1", "GamePlay1", "SplashScene", "Menu 1"}) {
        Load(scene);
        EXPECT_EQ(SceneManager::GetActiveScene().name(), scene);
        EXPECT_EQ(FindObjectsOfType<GameStatisticsManager>().size(), 1u) << scene;
        EXPECT_TRUE(kept) << scene;
        EXPECT_EQ(GameStatisticsManager::instance, kept) << scene;
        EXPECT_TRUE(TimeEvents::instance) << scene;
    }
}

TEST_F(ManagersTest, ATemplateHoldingTheStartUpObjectItselfCreatesNothingMore) {
    const struct {
        const char* name;
        const char* objects;   // of the scene "Loop"
        size_t      startUps;  // start-up objects after the wake
    } cases[] = {
        {"the object itself",
         R"({"id": 1, "name": "Startup", "components": [{"type": "ManagersDontDestroyOnLoad",
             "fields": {"managers": {"ref": 1}}}]})",
         1},
        {"the object's parent",
         R"({"id": 1, "name": "Root", "children": [{"name": "Startup", "components": [
             {"type": "ManagersDontDestroyOnLoad", "fields": {"managers": {"ref": 1}}}]}]})",
         1},
        {"a prefab whose start-up object names its own root",
         R"({"name": "Startup", "components": [{"type": "ManagersDontDestroyOnLoad",
             "fields": {"managers": {"prefab": "Prefabs/Looping"}}}]})",
         2},
    };
    // The scene's own start-up object makes one copy of this prefab. The start-up object in that
    // copy names its own root and stops there, which gives the 2 expected above and a single log
    // line.
    Write("Prefabs/Looping.json",
          R"({"objects": [{"id": 1, "name": "Looping", "components": [
              {"type": "ManagersDontDestroyOnLoad", "fields": {"managers": {"ref": 1}}}]}]})");
    for (const auto& c : cases) {
        Engine::Reset();
        Write("Scenes/Loop.json", std::string(R"({"objects": [)") + c.objects + "]}");
        LogCapture log;
        ASSERT_TRUE(Engine::Boot("Loop")) << c.name;
        Engine::Step();
        EXPECT_EQ(FindObjectsOfType<ManagersDontDestroyOnLoad>().size(), c.startUps) << c.name;
        EXPECT_TRUE(FindObjectsOfType<GameStatisticsManager>().empty()) << c.name;
        EXPECT_EQ(log.Count("the managers template holds this start-up object itself; none "
                            "created"),
                  1)
            << c.name;
        // The frame rate is still set when the template is refused, so the refusal must not cut
        // the rest of the start-up short.
        EXPECT_EQ(Application::targetFrameRate(), 60) << c.name;
    }
}

TEST_F(ManagersTest, PlayTimeEventsWakeBeforeTheSeedingOnlyOnAFirstRun) {
    const struct {
        const char* run;
        bool        tracked;
    } runs[] = {{"first run", true}, {"second run", false}, {"third run", false}};
    // Only the first pass begins with no firstTimeLoaded preference. The flag is already 1 when
    // that pass is checked, yet TimeEvents exists, so it has to wake before the flag is written.
    // The cash stays at 350 in all three passes, so later runs must not add to it.
    for (const auto& r : runs) {
        Engine::Reset();  // a new start of the program; the preferences stay
        LogCapture log;
        ASSERT_TRUE(Engine::Boot("SplashScene"));
        Engine::Step();
        EXPECT_EQ(static_cast<bool>(TimeEvents::instance), r.tracked) << r.run;
        EXPECT_EQ(log.Contains("Already firstTimeLoaded"), !r.tracked) << r.run;
        EXPECT_EQ(PlayerPrefs::GetInt("firstTimeLoaded"), 1) << r.run;
        EXPECT_EQ(PlayerPrefs::GetInt("StatstotalCash"), 350) << r.run;
    }
}

TEST_F(ManagersTest, MissionsStartedAreCountedAndDistinctOnesRemembered) {
    ASSERT_TRUE(Engine::Boot("SplashScene"));
    ASSERT_TRUE(TimeEvents::instance);
    LogCapture log;
    // Three calls with two different numbers: the repeated 3 raises the total to 3 but is stored
    // once, and allMissions keeps the order of first appearance.
    for (int mission : {3, 3, 5}) TimeEvents::instance->AddMissionNum(mission);
    EXPECT_TRUE(log.Contains("Missions Played = 3 Unique Missions Played = 2"));
    EXPECT_EQ(TimeEvents::instance->allMissions, (std::vector<int>{3, 5}));
    EXPECT_TRUE(TimeEvents::instance->shouldReportEvents);
}

TEST_F(ManagersTest, PlayTimeWindows) {
    const struct {
        float       seconds;
        const char* window;
    } cases[] = {{-5, "[10-30]"},         {0, "[10-30]"},     {30.9f, "[10-30]"},
                 {31, "[31-60]"},         {60.5f, "[31-60]"}, {61, "[61-120]"},
                 {250, "[121-250]"},      {251, "[251-400]"}, {450, "[401-550]"},
                 {551, "[551-700]"},      {900, "[701-900]"}, {1200, "[901-1200]"},
                 {1200.9f, "[901-1200]"}, {1201, "1200+"},    {1e9f, "1200+"}};
    for (const auto& c : cases)
        EXPECT_EQ(TimeEvents::GetTimeWindow(c.seconds), c.window) << c.seconds;
}

TEST_F(ManagersTest, PostingKeepsWorkingAfterTheMenuSceneHasGone) {
    // Each mission end posts five scores, hence 10. Kills reach 60 and then 120, passing one
    // threshold at each end, so successful reports number 1 + 1 = 2. When they fail, the second
    // end repeats the first report beside the new one: 1 + 2 = 3.
    const struct {
        const char* name;
        bool        signedIn;
        const char* progressOutcome;
        int         scores, reports;  // platform calls over two mission ends
        const char* adsDebug;
    } cases[] = {{"signed in", true, "success", 10, 2, "ach push SUCCESS"},
                 {"reports fail, tried again", true, "fail", 10, 3, "ach push FAILURE"},
                 {"not signed in", false, "success", 0, 0, "login FAILURE"}};
    for (const auto& c : cases) {
        // Fresh preferences for each case: kill totals or achievements remembered from the
        // previous one would change the number of reports.
        PlayerPrefs::UseMemory();
        Engine::Reset();
        PlatformConfig::Set("gameServices.reportProgress", c.progressOutcome);
        // The menu signs in on its first frame; refused here, the player stays signed out.
        if (!c.signedIn) PlatformConfig::Set("gameServices.signIn", "fail");
        ASSERT_TRUE(Engine::Boot("Menu 1"));
        GameServices::Activate();
        if (c.signedIn) GameServices::Authenticate(nullptr);
        Engine::Step();
        // Taken while the menu is still loaded. After the load the handle tests false, but
        // adsDebug and the identifier lists are still read through it below.
        const Ref<GooglePlayServicesManager> menuServices = GooglePlayServicesManager::instance;
        ASSERT_TRUE(menuServices) << c.name;
        Load("GamePlay1");
        ASSERT_FALSE(menuServices) << c.name << ": the menu scene has gone";

        Ref<GameStatisticsManager> m = GameStatisticsManager::instance;
        for (int mission = 0; mission < 2; ++mission) {
            m->killsCurrentLevel           = 60;  // 120 after the second: two thresholds
            m->totalTimePlayedCurrentLevel = 12.5f;
            m->UpdateCurrentLevelStatsToTotalStats();
            Engine::Step();  // the platform's completions
        }
        EXPECT_EQ(GameServices::CountCalls("ReportScore"), c.scores) << c.name;
        EXPECT_EQ(GameServices::CountCalls("ReportProgress"), c.reports) << c.name;
        EXPECT_EQ(menuServices->adsDebug, c.adsDebug) << c.name;
        // Two reports occur only in the case where they succeed; a failed or unsent achievement
        // must stay unmarked so that it can be tried again.
        const bool remembered = c.reports == 2;
        EXPECT_EQ(PlayerPrefs::GetInt("Achievement" + menuServices->achievementIDs[0]),
                  remembered ? 1 : 0)
            << c.name;
        if (c.scores) {
            // Starts at -1 so that a missing time score fails the check. The last post carries the
            // running total, 12.5 + 12.5 = 25 s.
            float lastTime = -1;
            for (const auto& call : GameServices::Calls())
                if (call.kind == "ReportScore" && call.id == menuServices->leaderboardIDs[1])
                    lastTime = static_cast<float>(call.value);
            EXPECT_EQ(lastTime, 25000) << c.name << ": 25 s in milliseconds";
        }
    }
}

TEST_F(ManagersTest, PostingOutsideTheIdentifierListsIsRefused) {
    ASSERT_TRUE(Engine::Boot("Menu 1"));
    GameServices::Activate();
    // Signed in on purpose: otherwise the zero counts below could come from the missing login and
    // not from the identifier check.
    GameServices::Authenticate(nullptr);
    Engine::Step();
    LogCapture log;
    for (int id : {-1, 6, 99}) {
        GooglePlayServicesManager::instance->GPSGPostScoreToLeaderBoard(id, 5);
        GooglePlayServicesManager::instance->GPSGPostAchievement(id, 100);
    }
    EXPECT_EQ(GameServices::CountCalls("ReportScore") + GameServices::CountCalls("ReportProgress"),
              0);
    // Three identifiers, each refused once as a score and once as an achievement.
    EXPECT_EQ(log.Count("has no entry"), 6);
}

}  // namespace
