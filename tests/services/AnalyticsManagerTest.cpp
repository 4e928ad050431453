// Analytics events as log lines, with the mission title and gun names read at each call.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/GameState.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/io/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/AnalyticsManager.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

// Checks the exact text that the analytics calls write to the log. The fixture fills the shared
// GameState before each test, since the calls receive no mission or weapon; the expected lines
// must therefore change together with the values set here.
class AnalyticsManagerTest : public ShippedResourcesTest {
  protected:
    void SetUp() override {
        // The base set-up runs first, so the values below are written on top of whatever state it
        // leaves.
        ShippedResourcesTest::SetUp();
        GameState& gs          = GameState::GetInstance();
        gs.currentMission      = GameState::AllMissions::k_TunnelDark;
        gs.currentMissionTitle = "Lights Out";
        gs.primaryWeapon       = GameState::AllGuns::AK47;
        // Paired with a weapon that has a name, this one makes the expected lines cover the "No
        // Name" fallback as well.
        gs.secondaryWeapon     = GameState::AllGuns::Katana;  // no catalogue entry
    }
    AnalyticsManager& a() { return AnalyticsManager::GetInstance(); }
};

TEST_F(AnalyticsManagerTest, EachEventWritesItsLine) {
    // The two timed rows go through the time buckets: 95 seconds is logged as [61-150], and -4
    // lands in the lowest bucket, [0-10].
    const struct {
        std::function<void()> event;
        const char*           line;
    } cases[] = {
        {[&] { a().WeaponUsed(); },
         "WeaponUsedPrimary = AK-47 Secondary = No Name Mission = Lights Out"},
        {[&] { a().WeaponUsedMission(); },
         "WeaponUsedMission Primary = AK-47 Secondary = No Name Mission = Lights Out"},
        {[&] { a().MissionStart(); }, "MissionStart = Lights Out"},
        {[&] { a().FunnelMission(); }, "Funnel_start_mission_6"},
        {[&] { a().MissionComplete(); }, "MissionComplete = Lights Out"},
        {[&] { a().MissionCompleteTime(95); }, "MissionCompleteTime = Lights Out Time = [61-150]"},
        {[&] { a().MissionFail(); }, "MissionFail = Lights Out"},
        {[&] { a().MissionFailedTime(-4); }, "MissionFailedTime = Lights Out Time = [0-10]"},
        {[&] { a().PlayerKilled(); }, "PlayerKilled = Lights Out"},
        {[&] { a().WeaponBuy("Armor"); }, "WeaponBuy = Armor"},
        {[&] { a().WeaponUpgrade("M4", 3); }, "WeaponUpgrade = M4 Level = 3"},
        {[&] { a().AchievementUnlocked("Kill 50 Enemies"); },
         "AchievementUnlocked = Kill 50 Enemies"},
        {[&] { a().AchievementClaimed("50 HeadShots"); }, "AchievementClaimed = 50 HeadShots"},
        {[&] { a().WatchAd(GameState::AdRewardType::hp_refill); },
         "WatchAd Reward Type = hp_refill"},
        {[&] { a().FunnelTutorialWithStep(9, "select_missions"); }, "STEP: 9, select_missions"},
        {[&] { a().AppLaunchedWithBundleCode(); }, "Version Code: 92"},
    };
    for (const auto& c : cases) {
        // A new capture per row means Lines()[0] belongs to this event alone. The size check is an
        // ASSERT because indexing an empty list would be undefined.
        LogCapture log;
        c.event();
        ASSERT_EQ(log.Lines().size(), 1u) << c.line;
        EXPECT_EQ(log.Lines()[0].text, c.line);
    }
    LogCapture log;
    // This call is expected to write nothing even though the events above were logging under the
    // same settings.
    a().TutoriaSkipped();
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnalyticsManagerTest, OnlyTheAdEventWritesWithoutTestLogs) {
    // The test above leaves this flag untouched and gets its lines, so clearing it is what
    // silences the first four calls here. WatchAd still writes, and the single captured line must
    // be its own.
    a().showTestLogs = false;
    LogCapture log;
    a().MissionStart();
    a().PlayerKilled();
    a().WeaponUsed();
    a().FunnelTutorialWithStep(1, "shop_opened");
    a().WatchAd(GameState::AdRewardType::none);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "WatchAd Reward Type = none");
}

// A plain TEST is enough because GetTimeWindow is static and takes its only input as an argument.
TEST(AnalyticsTimeWindow, Buckets) {
    // Upper bounds are inclusive: 10 stays in [0-10] while 11 moves to [11-30], and 2000 is the
    // last value before the open-ended bucket. Negative input shares the lowest bucket, and
    // INT32_MAX shows that the top one has no limit.
    const struct {
        int         seconds;
        const char* bucket;
    } cases[] = {
        {-5, "[0-10]"},       {0, "[0-10]"},         {10, "[0-10]"},     {11, "[11-30]"},
        {30, "[11-30]"},      {31, "[31-60]"},       {150, "[61-150]"},  {151, "[151-250]"},
        {350, "[251-350]"},   {450, "[351-450]"},    {600, "[451-600]"}, {800, "[601-800]"},
        {1200, "[801-1200]"}, {2000, "[1201-2000]"}, {2001, ">2000"},    {INT32_MAX, ">2000"}};
    for (const auto& c : cases) {
        EXPECT_EQ(AnalyticsManager::GetTimeWindow(c.seconds), c.bucket) << c.seconds;
    }
}

}  // namespace
