// The daily bonus of the shipped main menu: the check two seconds after the menu starts, the
// calendar it arranges, the claim with its rewards, popup and close, and the wall clock's dates.

#include <optional>

#include "engine/audio/AudioHistory.h"
#include "engine/base/WallClock.h"
#include "engine/render/Camera.h"
#include "menus/DailyBonusManager.h"
#include "tests/menus/MenuFixture.h"

namespace {

using State = DailyBonus::ClaimState;

// Fixture for the daily bonus. OpenMenuAt has to come first in a test: it pins the clock, opens
// the menu and fills bonus and rowStart, which TileLooks, CalendarOpen and RowMoved all read.
// StoreClaim writes the earlier claim that the check looks at, so a test calls it before the check
// runs; the check itself comes two seconds after the menu starts, or at a direct call of
// DailyBonusStart.
class DailyBonusTest : public MenuTest {
  protected:
    // The menu on a local time of Berlin (which changes to summer time on 2024-03-31), with the
    // first run behind the player and one mission row tapped, unless the case says otherwise.
    void OpenMenuAt(const char* localTime, int firstPlay = 1) {
        // The zone is set before the time because the text is a local time. gtest allows ASSERT
        // macros only in functions that return void, hence the return type of this helper.
        ASSERT_TRUE(WallClock::SetTimeZone("Europe/Berlin"));
        ASSERT_TRUE(WallClock::Set(localTime)) << localTime;
        PlayerPrefs::SetInt("firstTimeLanguage", 1);
        PlayerPrefs::SetInt("FirstPlay", firstPlay);
        OpenMenu();
        bonus = FindObjectOfType<DailyBonusManager>();
        ASSERT_TRUE(bonus) << "the menu carries the daily bonus";
        ASSERT_EQ(bonus->_dailyBonuses.size(), 10u);
        // Taken before any frame of the two-second wait has run, so RowMoved measures only what
        // the calendar does to the row.
        rowStart = bonus->scroller->content->anchoredPosition;
    }

    // The day is the last one claimed, not the one to offer: a claim of day 3 stored for yesterday
    // makes the check offer day 4.
    static void StoreClaim(CalendarDate date, int day) {
        PlayerPrefs::SetInt("BonusYear", date.year);
        PlayerPrefs::SetInt("BonusMonth", date.month);
        PlayerPrefs::SetInt("BonusDay", date.day);
        PlayerPrefs::SetInt("DailyClaim", day);
    }

    static CalendarDate StoredClaimDate() {
        return {PlayerPrefs::GetInt("BonusYear"), PlayerPrefs::GetInt("BonusMonth"),
                PlayerPrefs::GetInt("BonusDay")};
    }

    // Each tile as it shows: R ready (glow, full alpha), c claimed (tick, dimmed), . not ready
    // (dimmed), ? anything else.
    std::string TileLooks() const {
        // One letter per tile in day order. With day 4 offered the result is "cccR......", and
        // after its claim "cccc......". A half-updated tile, such as one with a glow but still
        // dimmed, gives "?" and so fails every comparison.
        std::string s;
        for (const Ref<DailyBonus>& tile : bonus->_dailyBonuses) {
            const float alpha = tile->content->alpha();
            const bool  glow = Shown(tile->glow), tick = Shown(tile->claimedTick);
            if (glow && !tick && alpha == 1.0f)
                s += 'R';
            else if (!glow && tick && alpha == DailyBonus::kDimmedAlpha)
                s += 'c';
            else if (!glow && !tick && alpha == DailyBonus::kDimmedAlpha)
                s += '.';
            else
                s += '?';
        }
        return s;
    }

    bool  CalendarOpen() const { return Shown(bonus->DailyBonusMenu); }
    // Positive for a move to the left, since the content's x falls as later days come into view.
    float RowMoved() const { return rowStart.x - bonus->scroller->content->anchoredPosition.x; }
    static float CameraDepth() { return Camera::main()->depth; }

    Ref<DailyBonusManager> bonus;
    Vector2                rowStart;
};

// Runs the check once per case and compares everything it leaves behind: calendar, stored streak,
// row position, tiles and camera.
TEST_F(DailyBonusTest, TheCheckOffersTheDayTheStreakCallsFor) {
    struct Case {
        const char*                 name;
        const char*                 now;  // local time
        // nullopt leaves the four claim keys unwritten, as on a first run; the value in "claimed"
        // is then not used.
        std::optional<CalendarDate> stored;
        int                         claimed;    // "DailyClaim"
        int                         firstPlay;  // mission-row taps
        int                         offered;    // 0: no calendar
        int                         claimAfter;
        float                       moved;  // canvas units the row moves left
    };
    // A claim from yesterday offers the next day and leaves "DailyClaim" alone until the player
    // claims. A gap, a finished day 10, an impossible date or a negative streak offers day 1 and
    // stores 0. A claim dated today or later offers nothing and keeps the count. The row moves 324
    // units for each offered day past the third: day 5 gives 2 * 324 = 648, day 6 gives 972 and
    // day 10 gives 7 * 324 = 2268.
    const Case cases[] = {
        {"first check ever", "2024-03-11 10:00:00", std::nullopt, 0, 1, 1, 0, 0},
        {"the next day", "2024-03-11 10:00:00", CalendarDate{2024, 3, 10}, 1, 1, 2, 1, 0},
        {"a missed day", "2024-03-12 10:00:00", CalendarDate{2024, 3, 10}, 1, 1, 1, 0, 0},
        {"day 10 claimed yesterday", "2024-03-11 10:00:00", CalendarDate{2024, 3, 10}, 10, 1, 1, 0,
         0},
        {"day 2 claimed yesterday", "2024-03-11 10:00:00", CalendarDate{2024, 3, 10}, 2, 1, 3, 2,
         0},
        {"day 4 claimed yesterday", "2024-03-11 10:00:00", CalendarDate{2024, 3, 10}, 4, 1, 5, 4,
         648},
        {"day 9 claimed yesterday", "2024-03-11 10:00:00", CalendarDate{2024, 3, 10}, 9, 1, 10, 9,
         2268},
        {"claimed today", "2024-03-11 10:00:00", CalendarDate{2024, 3, 11}, 3, 1, 0, 3, 0},
        {"a claim date in the future", "2024-03-11 10:00:00", CalendarDate{2024, 4, 2}, 3, 1, 0, 3,
         0},
        {"no mission row tapped yet", "2024-03-11 10:00:00", std::nullopt, 0, 0, 0, 0, 0},
        {"just past local midnight, still the 10th in UTC", "2024-03-11 00:30:00",
         CalendarDate{2024, 3, 10}, 1, 1, 2, 1, 0},
        {"over the change to summer time", "2024-03-31 23:30:00", CalendarDate{2024, 3, 30}, 5, 1,
         6, 5, 972},
        {"a stored date that is no calendar date", "2024-03-11 10:00:00", CalendarDate{2024, 2, 30},
         3, 1, 1, 0, 0},
        {"a stored day below the streak", "2024-03-11 10:00:00", CalendarDate{2024, 3, 10}, -4, 1,
         1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // The claim is stored after Restart and before the menu opens, so the check finds it in
        // place.
        if (c.stored) StoreClaim(*c.stored, c.claimed);
        OpenMenuAt(c.now, c.firstPlay);
        // 1.9 and then 2.1 seconds lie on either side of the two-second wait, which pins the delay
        // from both ends.
        RunFor(1.9f);
        EXPECT_FALSE(CalendarOpen()) << "the check waits two seconds";
        RunFor(0.2f);
        EXPECT_EQ(CalendarOpen(), c.offered > 0);
        EXPECT_EQ(PlayerPrefs::GetInt("DailyClaim", 0), c.claimAfter);
        EXPECT_FLOAT_EQ(RowMoved(), c.moved);
        // Without a calendar the camera keeps depth 1, and there is no offered day whose tiles
        // could be compared. An open calendar raises the depth to 3.
        if (c.offered == 0) {
            EXPECT_FLOAT_EQ(CameraDepth(), 1);
            continue;
        }
        EXPECT_EQ(bonus->day, c.offered);
        // Builds the expected tiles from the offered day: for day 3 the loop marks two claimed
        // tiles and the result is "ccR.......". For day 1 the loop does not run and only the first
        // tile is ready.
        std::string looks(10, '.');
        for (int i = 0; i < c.offered - 1; ++i) looks[static_cast<size_t>(i)] = 'c';
        looks[static_cast<size_t>(c.offered - 1)] = 'R';
        EXPECT_EQ(TileLooks(), looks);
        EXPECT_FLOAT_EQ(CameraDepth(), 3);
    }
}

// Day k offered (day k - 1 claimed yesterday) and claimed: what each day pays, in its keys.
TEST_F(DailyBonusTest, EachDayPaysItsReward) {
    struct Case {
        int                                      day;
        std::vector<std::pair<std::string, int>> before;  // keys set before the claim
        std::vector<std::pair<std::string, int>> after;   // keys after it
        int                                      medals;  // medals added
    };
    // Day 5 comes twice because a weapon reward depends on ownership: an unowned M4_3 is bought at
    // level 1, an owned one at level 2 goes up to 3. Grenades and armour add to what is there (3 +
    // 2 = 5, 1 + 3 = 4). The weapon days also list the other weapon's level, which has to stay at
    // 0.
    const Case cases[] = {
        {1, {}, {}, 5},
        {2, {{"Grenades", 3}}, {{"Grenades", 5}}, 0},
        {3, {{"HasArmor", 1}}, {{"HasArmor", 4}}, 0},
        {4, {}, {}, 10},
        {5,
         {{"WeaponPurchasedM4_3", 0}, {"WeaponLevelM4_3", 0}},
         {{"WeaponPurchasedM4_3", 1}, {"WeaponLevelM4_3", 1}, {"WeaponLevelAK47_2", 0}},
         0},
        {5,
         {{"WeaponPurchasedM4_3", 1}, {"WeaponLevelM4_3", 2}},
         {{"WeaponPurchasedM4_3", 1}, {"WeaponLevelM4_3", 3}},
         0},
        {6, {}, {}, 12},
        {7, {}, {}, 15},
        {8, {}, {}, 20},
        {9, {}, {}, 25},
        {10,
         {{"WeaponPurchasedAK47_2", 0}},
         {{"WeaponPurchasedAK47_2", 1}, {"WeaponLevelAK47_2", 1}, {"WeaponLevelM4_3", 0}},
         0},
    };
    OpenMenuAt("2024-03-11 10:00:00");
    Ref<GameStatisticsManager> stats = GameStatisticsManager::instance;
    for (const Case& c : cases) {
        SCOPED_TRACE("day " + std::to_string(c.day));
        // All cases share one menu and one store, so the keys start from 0 each time. Otherwise
        // the M4_3 level of 3 left by the second day 5 case would break the day 10 case, which
        // expects 0.
        for (const char* key : {"Grenades", "HasArmor", "WeaponPurchasedM4_3", "WeaponLevelM4_3",
                                "WeaponPurchasedAK47_2", "WeaponLevelAK47_2"})
            PlayerPrefs::SetInt(key, 0);
        for (const auto& [key, value] : c.before) PlayerPrefs::SetInt(key, value);
        // Replaces the claim made by the previous case, which is dated today and would leave
        // nothing to offer. For day 1 this stores a streak of 0.
        StoreClaim({2024, 3, 10}, c.day - 1);
        // The medal total grows from case to case, so each case compares the difference.
        const int medals = stats->totalMedals;
        // Called directly to run the check at once instead of waiting two seconds for it in every
        // case.
        bonus->DailyBonusStart();
        ASSERT_EQ(bonus->day, c.day);
        bonus->ClaimBonus();
        EXPECT_EQ(stats->totalMedals, medals + c.medals);
        EXPECT_EQ(PlayerPrefs::GetInt("StatstotalMedals"), medals + c.medals);
        for (const auto& [key, value] : c.after) EXPECT_EQ(PlayerPrefs::GetInt(key), value) << key;
        EXPECT_EQ(PlayerPrefs::GetInt("DailyClaim"), c.day);
        EXPECT_EQ(StoredClaimDate(), (CalendarDate{2024, 3, 11}));
    }
}

TEST_F(DailyBonusTest, TheClaimShowsItsPopupThenClosesTheCalendarAndPaysOnce) {
    PlayerPrefs::SetInt("soundfx", 2);  // the claim sound plays whatever the setting
    // Day 3 claimed yesterday makes day 4 the offer, which pays the 10 medals expected below.
    StoreClaim({2024, 3, 10}, 3);
    OpenMenuAt("2024-03-11 10:00:00");
    RunFor(2.1f);
    ASSERT_TRUE(CalendarOpen());
    const int medals = GameStatisticsManager::instance->totalMedals;
    bonus->ClaimBonus();
    EXPECT_EQ(TileLooks(), "cccc......");
    EXPECT_EQ(AudioHistory::Count("Sounds/BonusClaim"), 1);
    EXPECT_EQ(GameStatisticsManager::instance->totalMedals, medals + 10);

    bonus->ClaimBonus();  // a second tap while the calendar is still open
    EXPECT_EQ(GameStatisticsManager::instance->totalMedals, medals + 10);
    EXPECT_EQ(PlayerPrefs::GetInt("DailyClaim"), 4);
    EXPECT_EQ(AudioHistory::Count("Sounds/BonusClaim"), 1);

    // Index 3 is the tile of day 4, as the list starts with day 1.
    const Ref<GameObject> tilePopup = bonus->_dailyBonuses[3]->popUp;
    // Times count from the claim: no popup at 0.75 s, the popup at 0.85 s, the calendar still open
    // at 3.75 s and everything closed at 3.95 s. The pairs of checks bracket each delay, so a
    // changed delay needs new numbers here.
    RunFor(0.75f);
    EXPECT_FALSE(Shown(bonus->PopupView));
    RunFor(0.1f);
    EXPECT_TRUE(Shown(bonus->PopupView));
    EXPECT_TRUE(Shown(tilePopup));
    RunFor(2.9f);
    EXPECT_TRUE(CalendarOpen());
    EXPECT_FLOAT_EQ(CameraDepth(), 3);
    RunFor(0.2f);
    EXPECT_FALSE(CalendarOpen());
    EXPECT_FALSE(Shown(bonus->PopupView));
    EXPECT_FLOAT_EQ(CameraDepth(), 1);
    // Closing must not pay either, so the total still holds a single reward of 10.
    EXPECT_EQ(GameStatisticsManager::instance->totalMedals, medals + 10);
}

// The date stored at the claim is the one of the check, though midnight passed in between; the
// next day's visit goes on with the streak.
TEST_F(DailyBonusTest, MidnightPassingWithTheCalendarOpenKeepsTheCheckedDay) {
    // The check runs at about 23:59:52 on the 10th and the ten seconds after it carry the clock
    // past midnight. Were the 11th stored at the claim, a visit later on the 11th would count as
    // claimed today and day 4 would not be offered.
    StoreClaim({2024, 3, 9}, 2);
    OpenMenuAt("2024-03-10 23:59:50");
    RunFor(2.1f);
    ASSERT_EQ(bonus->day, 3);
    RunFor(10);
    ASSERT_EQ(WallClock::Today(), (CalendarDate{2024, 3, 11}));
    EXPECT_EQ(bonus->day, 3);
    bonus->ClaimBonus();
    EXPECT_EQ(StoredClaimDate(), (CalendarDate{2024, 3, 10}));

    // The second visit starts from a new run with the claim written by hand, in the form the first
    // half has just proved: day 3 on the 10th.
    Restart();
    StoreClaim({2024, 3, 10}, 3);
    OpenMenuAt("2024-03-11 00:00:30");
    RunFor(2.1f);
    EXPECT_EQ(bonus->day, 4);
}

TEST_F(DailyBonusTest, MissingTilesAreSkippedAndTheDayStillPays) {
    StoreClaim({2024, 3, 10}, 8);
    OpenMenuAt("2024-03-11 10:00:00");
    // Cut down after the menu has opened and before the check runs. Days 8 to 10 then have no tile
    // and day 3 has an empty entry, so the check meets both kinds of gap while it offers day 9.
    bonus->_dailyBonuses.resize(7);
    bonus->_dailyBonuses[2] = nullptr;
    LogCapture log;
    RunFor(2.1f);
    ASSERT_TRUE(CalendarOpen());
    EXPECT_EQ(bonus->day, 9);
    EXPECT_TRUE(log.Contains("no tile for day 9"));
    const int medals = GameStatisticsManager::instance->totalMedals;
    bonus->ClaimBonus();
    // One second is past the popup's delay, so the popup is up even though the claimed day has no
    // tile.
    RunFor(1);
    EXPECT_EQ(GameStatisticsManager::instance->totalMedals, medals + 25);
    EXPECT_TRUE(Shown(bonus->PopupView));
}

TEST_F(DailyBonusTest, AResetPreviousDateRestartsTheStreakAtTheNextCheck) {
    StoreClaim({2024, 3, 10}, 6);
    OpenMenuAt("2024-03-11 10:00:00");
    // Called within the two-second wait. Without it the stored claim of day 6 from yesterday would
    // lead to day 7.
    bonus->ResetPrevious();
    RunFor(2.1f);
    EXPECT_EQ(bonus->day, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("DailyClaim"), 0);
}

}  // namespace
