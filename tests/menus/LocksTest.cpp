// Chapter and row locks of mission selection, the chapter warnings and the stars of the rows.

#include "menus/ChapterButton.h"
#include "menus/MissionScrollItem.h"
#include "tests/menus/MenuFixture.h"

namespace {

// "o" for an open row, "x" for a locked one, a chapter's rows in order.
std::string Locks(const std::vector<Ref<MissionScrollItem>>& chapter) {
    std::string s;
    for (const auto& row : chapter) s += row->locked ? 'x' : 'o';
    return s;
}

// Opens the menu once per stored progress and compares the locks of all three chapters with a
// string for each.
TEST_F(MenuTest, RowLocksFollowProgressAndChapterStars) {
    struct Case {
        const char*                              name;
        int                                      missionsCompleted;  // -1: absent
        int                                      stars;
        std::vector<std::pair<std::string, int>> keys;
        std::string                              chapter0, chapter1, chapter2;
    };
    // The lengths are the row counts of the chapters: 23, 13 and 4. A case replaces the front of a
    // fully locked string with one "o" for each open row.
    const std::string c0(23, 'x'), c1(13, 'x'), c2(4, 'x');
    // Chapter 0 opens one row more than the missions completed: 5 give six rows. Chapter 1 needs
    // 40 stars; its first row then opens by itself and each later one by its key, where key n
    // belongs to row n - 23, so 24 is the second row. Chapter 2 needs 70 stars and opens all four
    // rows at once, whatever keys are set. Below the threshold a key opens nothing.
    const Case        cases[] = {
               {"fresh install", -1, 0, {}, "o" + c0.substr(1), c1, c2},
               {"five completed", 5, 0, {}, "oooooo" + c0.substr(6), c1, c2},
               {"chapter two key, short of stars",
                23,
                39,
                {{"MissionUnlockedNumber24", 1}},
                std::string(23, 'o'),
                c1,
                c2},
               {"chapter two key with the stars",
                23,
                40,
                {{"MissionUnlockedNumber24", 1}},
                std::string(23, 'o'),
                "oo" + c1.substr(2),
                c2},
               {"chapter two open, no key", 23, 40, {}, std::string(23, 'o'), "o" + c1.substr(1), c2},
               {"last chapter ignores its keys",
                23,
                69,
                {{"MissionUnlockedNumber37", 1}},
                std::string(23, 'o'),
                "o" + c1.substr(1),
                c2},
               {"last chapter open", 23, 70, {}, std::string(23, 'o'), "o" + c1.substr(1), "oooo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // -1 leaves the key absent, which is the state of a fresh install and not the same as a
        // stored 0.
        if (c.missionsCompleted >= 0) PlayerPrefs::SetInt("MissionsCompleted", c.missionsCompleted);
        SetStars(c.stars);
        for (const auto& [key, value] : c.keys) PlayerPrefs::SetInt(key, value);
        OpenMenu();
        EXPECT_EQ(Locks(rows->scrollItems[0]), c.chapter0);
        EXPECT_EQ(Locks(rows->scrollItems[1]), c.chapter1);
        EXPECT_EQ(Locks(rows->scrollItems[2]), c.chapter2);
        // The padlock image has to agree with the flag in every row, or a row would look open and
        // refuse the tap.
        for (const auto& chapter : rows->scrollItems)
            for (const auto& row : chapter) EXPECT_EQ(row->locked, row->lockImage->activeSelf());
    }
}

// A row opened by its key while the chapter is short of stars opens at the next refresh once
// the stars are there.
TEST_F(MenuTest, AKeyedRowOpensAtTheNextRefreshOnceTheStarsAreThere) {
    PlayerPrefs::SetInt("MissionUnlockedNumber24", 1);
    SetStars(10);
    OpenMenu();
    EXPECT_TRUE(Row(1, 1)->locked);
    // New stars alone change no row: the lock is a stored flag that only moves when the locks are
    // worked out again, here by CheckMissionLocksCompletedRewards.
    SetStars(45);
    EXPECT_TRUE(Row(1, 1)->locked);
    levels->CheckMissionLocksCompletedRewards();
    EXPECT_FALSE(Row(1, 1)->locked);
    // The row after it has no key 25, so the stars alone do not open it.
    EXPECT_TRUE(Row(1, 2)->locked);
}

TEST_F(MenuTest, ChapterButtonsShowTheirLookAndProgress) {
    struct Case {
        const char* name;
        int         missionsCompleted;  // -1: absent
        int         keysInChapterTwo;   // "MissionUnlockedNumber" 24.. set
        int         stars;
        float       fill0, fill1;  // chapter 0 and 1: mission progress, or star progress if locked
        bool        open1;
        std::string fraction1;
    };
    // Progress is held at a full bar: 40 completed missions in a chapter of 23 rows still give 1.
    // Chapter 1 counts keys instead: none gives 1/13, and the thirteen keys 24 to 36 give 1. While
    // it is locked it shows stars against its threshold, 7 of 40.
    const Case cases[] = {
        {"fresh install", -1, 0, 7, 2 / 23.0f, 7 / 40.0f, false, "7/40"},
        {"all of chapter 0", 40, 0, 40, 1, 1 / 13.0f, true, ""},
        {"chapter two done", 23, 13, 40, 1, 1, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        if (c.missionsCompleted >= 0) PlayerPrefs::SetInt("MissionsCompleted", c.missionsCompleted);
        for (int i = 0; i < c.keysInChapterTwo; ++i)
            PlayerPrefs::SetInt("MissionUnlockedNumber" + std::to_string(24 + i), 1);
        SetStars(c.stars);
        OpenMenu();
        Ref<ChapterButton> b0 = levels->chapterButtons[0], b1 = levels->chapterButtons[1];
        EXPECT_TRUE(b0->normalState->activeSelf());
        EXPECT_FALSE(b0->lockedState->activeSelf());
        EXPECT_FALSE(b0->unselectedState->activeSelf());
        EXPECT_FLOAT_EQ(b0->progressIMage2->fillAmount(), c.fill0);
        EXPECT_EQ(b1->normalState->activeSelf(), c.open1);
        EXPECT_EQ(b1->lockedState->activeSelf(), !c.open1);
        // An open chapter fills progressIMage2 with missions, a locked one progressIMage with
        // stars. The fraction text goes with the locked look, so it is compared only there.
        EXPECT_FLOAT_EQ((c.open1 ? b1->progressIMage2 : b1->progressIMage)->fillAmount(), c.fill1);
        if (!c.open1) {
            EXPECT_EQ(b1->fractionText->text, c.fraction1);
        }
    }
}

// 7 of 30 stars: the locked-row warning and the lock dialogue of the mission canvas.
TEST_F(MenuTest, ChapterWarningShowsPercentFractionAndFill) {
    // Stored before the menu opens, so the menu starts on the locked chapter 1 and shows its lock
    // dialogue without a tap.
    PlayerPrefs::SetInt("lastSelectedChapter", 1);
    SetStars(7);
    // The threshold is replaced before the menu reads it for the dialogue: 7 of 30 is no whole
    // percentage and so tells the text from the fill.
    MissionDetails::GetInstance().starsQualificationsList[1] = 30;
    OpenMenu();
    EXPECT_TRUE(Shown(levels->chapterLockDialogue));
    EXPECT_EQ(levels->chapterLockText->text, "7 / 30");
    EXPECT_NEAR(levels->chapterLockProgress->fillAmount(), 7 / 30.0f, 1e-6);

    // A tap on a locked row of a locked chapter opens the warning window, unlike one in an open
    // chapter, which shows none.
    Row(1, 3)->PlayMission();
    EXPECT_TRUE(Shown(levels->chapterLockedWindow));
    EXPECT_EQ(levels->percentageText->text, "23%");
    EXPECT_EQ(levels->fractionText->text, "7/30");
    // The text drops the fraction of 23.33 percent but the fill keeps it. The tolerance of 1e-4 is
    // tight enough to reject a fill taken from the shortened 0.23.
    EXPECT_NEAR(levels->progressIMage->fillAmount(), 0.2333f, 1e-4);
    levels->HideChapterLockWindow();
    EXPECT_FALSE(Shown(levels->chapterLockedWindow));
}

// A threshold of 0 stars is reached from the start: full bars instead of a division by zero.
TEST_F(MenuTest, AChapterThresholdOfZeroShowsFullBars) {
    OpenMenu();
    // Set after the menu has opened, so each display is refreshed by hand below and meets the zero
    // there.
    MissionDetails::GetInstance().starsQualificationsList[0] = 0;
    levels->ShowWarningChapterWarning();
    EXPECT_EQ(levels->percentageText->text, "100%");
    EXPECT_EQ(levels->fractionText->text, "0/0");
    EXPECT_FLOAT_EQ(levels->progressIMage->fillAmount(), 1);
    levels->EnableChapterLock();
    EXPECT_FLOAT_EQ(levels->chapterLockProgress->fillAmount(), 1);
    Ref<ChapterButton> b0 = levels->chapterButtons[0];
    // State 1 fills the star bar and the fraction of the locked look, state 0 the mission bar of
    // the open look. Each has its own divisor, so both are tried.
    b0->SetStateNew(1);
    EXPECT_EQ(b0->fractionText->text, "0/0");
    EXPECT_FLOAT_EQ(b0->progressIMage->fillAmount(), 1);
    b0->chapterNumber = 7;  // no such chapter: no rows, no threshold
    b0->SetStateNew(0);
    EXPECT_FLOAT_EQ(b0->progressIMage2->fillAmount(), 0);
}

TEST_F(MenuTest, LockedRowInAnOpenChapterOnlyCountsTheTap) {
    PlayerPrefs::SetInt("soundfx", 1);
    OpenMenu();
    LogCapture log;
    // On a fresh store only the first row is open, so the fifth is locked while its chapter is
    // not.
    Row(0, 4)->PlayMission();
    // The tap is counted before the lock is looked at. The daily bonus depends on this count: it
    // offers nothing while "FirstPlay" is 0.
    EXPECT_EQ(PlayerPrefs::GetInt("FirstPlay"), 1);
    EXPECT_FALSE(Shown(levels->chapterLockedWindow));
    EXPECT_EQ(levels->lastSelectedMission, -1);
    EXPECT_TRUE(log.Contains("PlayMissionCalled: k_TunnelBombs"));
    // The two messages differ after "PlayMission", so the line logged for every tap cannot be
    // mistaken for the one of a mission that starts.
    EXPECT_FALSE(log.Contains("PlayMission: k_TunnelBombs"));
}

TEST_F(MenuTest, RowStarsFillInThirdsAndTheLastChapterShowsNone) {
    const std::string mode = "rewardsHeroic";
    // Star keys count missions from 1 through all chapters: 1 is Row(0, 0), 24 is Row(1, 0) and 37
    // is Row(2, 0). The "MissionUnlockedNumber" keys are one off from this, as their 24 belongs to
    // Row(1, 1).
    PlayerPrefs::SetInt(mode + "1", 3);
    PlayerPrefs::SetInt(mode + "2", 1);
    PlayerPrefs::SetInt(mode + "24", 2);
    PlayerPrefs::SetInt(mode + "37", 3);
    OpenMenu();
    levels->CalculateAndShowStars();
    // Each star adds 0.33, so three stars give 0.99 and not 1.
    EXPECT_FLOAT_EQ(Row(0, 0)->starsImage->fillAmount(), 0.99f);
    EXPECT_FLOAT_EQ(Row(0, 1)->starsImage->fillAmount(), 0.33f);
    EXPECT_FLOAT_EQ(Row(0, 2)->starsImage->fillAmount(), 0);
    EXPECT_FLOAT_EQ(Row(1, 0)->starsImage->fillAmount(), 0.66f);
    // The last chapter hides the stars together with the object around them, although three stars
    // are stored for this row.
    EXPECT_FALSE(Row(2, 0)->starsImage->gameObject()->activeSelf());
    EXPECT_FALSE(Row(2, 0)->starsImage->transform()->parent()->gameObject()->activeSelf());
}

TEST_F(MenuTest, AStoredChapterOutsideTheChaptersFallsBackToTheFirst) {
    // The chapters are 0 to 2, so 3 is the first value past the end and -1 the first below the
    // start.
    for (int stored : {-1, 3, 99}) {
        SCOPED_TRACE(stored);
        Restart();
        PlayerPrefs::SetInt("lastSelectedChapter", stored);
        OpenMenu();
        EXPECT_EQ(levels->selectedChapter, 0);
        EXPECT_TRUE(rows->scrollTransform[0]->gameObject()->activeSelf());
        // The fallback is written back as well, so the bad value does not return at the next
        // start.
        EXPECT_EQ(PlayerPrefs::GetInt("lastSelectedChapter"), 0);
    }
}

}  // namespace
