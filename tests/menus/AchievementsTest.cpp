// The achievements screen of the shipped main menu: the order and looks of its rows, the claim
// through the reward popup, the labels and the texts of a later opening, and the way back.

#include "core/AchievementsManager.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "menus/AchievementsUI.h"
#include "services/AdRewardPopup.h"
#include "tests/menus/MenuFixture.h"

namespace {

using Achievements::Achievement;
using Achievements::AchievementsManager;

// Fills the achievements table with made-up kill milestones, opens the screen and compares its
// rows with the look each state calls for. UseTable() must come before OpenScreen(), because the
// list is built once, on the screen's first frame. Claims then run through the rows to the reward
// popup, which pays the medals after about a second, while the row and its stored flag change at
// once. The tests therefore watch the row, the balance and the labels separately.
enum class Look { Going, Waiting, Claimed };

// The progress is a fraction that may exceed 1, as 1.5 does for a milestone overshot. It is
// independent of the look, which alone sets the completed and claimed flags.
struct Milestone {
    const char* condition;  // kills
    float       progress;
    Look        look;
    int         reward = 5;
};

// Every test starts with the main menu open and the achievements screen found but not yet shown,
// which leaves room to replace the table first.
class AchievementsTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Must be stored before the menu opens, to keep the language chooser from covering it.
        PlayerPrefs::SetInt("firstTimeLanguage", 1);
        OpenMenu();
        screen = gui->achievementsObj->GetComponent<AchievementsUI>();
        ASSERT_TRUE(screen) << "the menu carries the achievements screen";
    }

    // The table replaced by kill milestones in the given states, before the screen is built.
    static std::vector<std::shared_ptr<Achievement>> UseTable(const std::vector<Milestone>& rows) {
        AchievementsManager&                      manager = AchievementsManager::GetInstance();
        std::vector<std::shared_ptr<Achievement>> list;
        // The tally of unclaimed medals is rebuilt along with the table: only waiting rows add
        // their reward. Left over from the shipped table, it would spoil the count that the main
        // panel shows.
        manager.unclaimedMedals = 0;
        for (const Milestone& r : rows) {
            auto a       = std::make_shared<Achievement>("k_totalKills", 10, r.condition);
            a->progress  = r.progress;
            a->completed = r.look == Look::Going ? 0 : 1;
            a->claimed   = r.look == Look::Claimed ? 1 : 0;
            a->reward    = r.reward;
            if (r.look == Look::Waiting) manager.unclaimedMedals += r.reward;
            list.push_back(a);
        }
        // This replaces all the groups, not just the kills. The returned pointers share the
        // manager's own entries, so a test can read an id from them.
        manager.allAchievements = {{"k_totalKills", list}};
        return list;
    }

    void OpenScreen() {
        gui->ShowAchievements();
        Engine::Step();  // the screen's first frame builds the list
    }

    // Each look fixes the state of all seven parts of a row, so at most one of the three can
    // match. A row caught between two looks matches none; the sum is then 0, the expectation
    // fails, and the returned Claimed is only a fallback.
    static Look LookOf(const IndividualAchievement& row) {
        const bool going = Shown(row.bgProgress) && Shown(row.progress) &&
                           row.progressText->gameObject()->activeSelf() &&
                           row.rewardValue->gameObject()->activeSelf() && !Shown(row.claimButton) &&
                           !Shown(row.completedButton) && !Shown(row.tickMark);
        const bool waiting = !Shown(row.bgProgress) && !Shown(row.progress) &&
                             !row.progressText->gameObject()->activeSelf() &&
                             row.rewardValue->gameObject()->activeSelf() &&
                             Shown(row.claimButton) && !Shown(row.completedButton) &&
                             !Shown(row.tickMark);
        const bool claimed = !Shown(row.bgProgress) && !Shown(row.progress) &&
                             !row.progressText->gameObject()->activeSelf() &&
                             !row.rewardValue->gameObject()->activeSelf() &&
                             !Shown(row.claimButton) && Shown(row.completedButton) &&
                             Shown(row.tickMark);
        EXPECT_EQ(going + waiting + claimed, 1) << "one look at a time: " << row.description->text;
        return going ? Look::Going : waiting ? Look::Waiting : Look::Claimed;
    }

    std::vector<std::string> Descriptions() const {
        std::vector<std::string> out;
        for (const auto& row : screen->allUIAchievements) out.push_back(row->description->text);
        return out;
    }

    Ref<AchievementsUI> screen;
};

// Unclaimed rows are ordered by falling progress, 1.5, 0.9, 0.4, whatever their place in the
// table. The claimed ones follow; with equal progress they keep their table order, 100 before 20.
TEST_F(AchievementsTest, RowsToClaimComeFirstByProgressThenTheClaimedOnes) {
    UseTable({{"40", 0.4f, Look::Going},
              {"100", 1.0f, Look::Claimed},
              {"90", 0.9f, Look::Going},
              {"30", 1.5f, Look::Waiting},
              {"20", 1.0f, Look::Claimed}});
    OpenScreen();
    EXPECT_EQ(Descriptions(),
              (std::vector<std::string>{"Kill 30 Enemies", "Kill 90 Enemies", "Kill 40 Enemies",
                                        "Kill 100 Enemies", "Kill 20 Enemies"}));
    const Look looks[] = {Look::Waiting, Look::Going, Look::Going, Look::Claimed, Look::Claimed};
    for (size_t i = 0; i < std::size(looks); ++i)
        EXPECT_EQ(LookOf(*screen->allUIAchievements.at(i)), looks[i]) << "row " << i;
    EXPECT_EQ(screen->scrollContent->transform()->childCount(), 5u);
    // A row takes 1280 / 720 * 0.0727 + 0.10827, about 0.2375 of the height, so five rows put the
    // lower anchor near -0.1876: the content reaches below its parent and can be scrolled.
    EXPECT_NEAR(screen->rect->anchorMin.y, 1 - 5 * (1280.0f / 720 * 0.0727f + 0.10827f), 1e-4);
}

// The percentage is cut, not rounded, so 0.999 reads 99 %. The 0.57f case guards the other side:
// as a float it lies just below 0.57, yet must read 57 and not 56. Rewards are padded to two
// digits.
TEST_F(AchievementsTest, RowsShowTheirRewardAndWholePercent) {
    struct Case {
        int         reward;
        float       progress;
        const char* rewardText;
        const char* percent;
    };
    const Case             cases[] = {{5, 0.4f, "+ 05", "40 %"},
                                      {9, 0.57f, "+ 09", "57 %"},
                                      {10, 0.999f, "+ 10", "99 %"},
                                      {25, 0.0f, "+ 25", "0 %"}};
    std::vector<Milestone> rows;
    for (const Case& c : cases) rows.push_back({"50", c.progress, Look::Going, c.reward});
    UseTable(rows);
    OpenScreen();
    for (const Ref<IndividualAchievement>& row : screen->allUIAchievements) {
        const Case* c = nullptr;
        for (const Case& k : cases)
            if (k.progress == row->achievement->progress) c = &k;
        ASSERT_TRUE(c);
        SCOPED_TRACE(c->rewardText);
        EXPECT_EQ(row->rewardValue->text, c->rewardText);
        EXPECT_EQ(row->progressText->text, c->percent);
        EXPECT_FLOAT_EQ(row->progress->GetComponent<Image>()->fillAmount(), c->progress);
    }
}

TEST_F(AchievementsTest, AClaimSwitchesTheRowAtOnceAndTheLabelFollowsTheBalance) {
    auto table = UseTable({{"50", 1.2f, Look::Waiting, 12}, {"80", 0.5f, Look::Going, 5}});
    OpenScreen();
    Ref<GameStatisticsManager> stats  = GameStatisticsManager::instance;
    // Later checks are made relative to this value, so the test does not depend on the starting
    // balance.
    const int                  before = stats->totalMedals;
    EXPECT_EQ(screen->medals->text, std::to_string(before));
    Ref<IndividualAchievement> row = screen->allUIAchievements.at(0);
    ASSERT_TRUE(row->claimButton->GetComponent<Button>()->Press());
    EXPECT_EQ(LookOf(*row), Look::Claimed);
    // The claimed flag is stored before any medals arrive, so it does not wait for the animation.
    EXPECT_EQ(PlayerPrefs::GetInt("ACHIEVEMENT_CLAIMED_" + table[0]->id), 1);
    EXPECT_TRUE(Shown(AdRewardPopup::instance->claimAnimatorObject));
    // 0.9 s is just short of the payment and the 0.2 s below goes just past it; in between,
    // balance and label must still agree on the old value.
    RunFor(0.9f);
    EXPECT_EQ(stats->totalMedals, before);
    EXPECT_EQ(screen->medals->text, std::to_string(before));
    RunFor(0.2f);
    EXPECT_EQ(stats->totalMedals, before + 12);
    EXPECT_EQ(PlayerPrefs::GetInt("StatstotalMedals"), before + 12);
    EXPECT_EQ(screen->medals->text, std::to_string(before + 12));
    EXPECT_FALSE(Shown(AdRewardPopup::instance->claimAnimatorObject));

    row->ClaimReward();  // claimed already: nothing more is paid
    RunFor(2);
    EXPECT_EQ(stats->totalMedals, before + 12);
    EXPECT_EQ(LookOf(*row), Look::Claimed);
}

// Two claims within the claim animation's second are both paid, once each.
TEST_F(AchievementsTest, ClaimsCloseTogetherArePaidOnceEach) {
    UseTable({{"50", 1.0f, Look::Waiting, 12}, {"60", 1.0f, Look::Waiting, 5}});
    OpenScreen();
    Ref<GameStatisticsManager> stats  = GameStatisticsManager::instance;
    const int                  before = stats->totalMedals;
    screen->allUIAchievements.at(0)->ClaimReward();
    RunFor(0.5f);
    screen->allUIAchievements.at(1)->ClaimReward();
    // This extra call must not pay a pending claim twice; the total stays at 12 + 5 = 17.
    AdRewardPopup::instance->PlayClaimAnimation();  // the animation's state hook, once more
    RunFor(3);
    EXPECT_EQ(stats->totalMedals, before + 17);
}

TEST_F(AchievementsTest, WithoutARewardPopupTheMedalsArePaidAtOnce) {
    UseTable({{"50", 1.0f, Look::Waiting, 12}});
    // Removed before the screen opens, so the claim finds no popup to hand the medals to.
    Destroy(AdRewardPopup::instance->gameObject());
    OpenScreen();
    ASSERT_FALSE(AdRewardPopup::instance);
    Ref<GameStatisticsManager> stats  = GameStatisticsManager::instance;
    const int                  before = stats->totalMedals;
    screen->allUIAchievements.at(0)->ClaimReward();
    // No frame runs between the claim and this check, so the payment has to happen inside
    // ClaimReward(). The later check shows that it is not made a second time.
    EXPECT_EQ(stats->totalMedals, before + 12);
    RunFor(2);
    EXPECT_EQ(stats->totalMedals, before + 12);
    EXPECT_EQ(screen->medals->text, std::to_string(before + 12));
}

TEST_F(AchievementsTest, ALaterOpeningRefreshesTheTextsAndTheBalances) {
    UseTable({{"50", 0.2f, Look::Going}});
    OpenScreen();
    EXPECT_EQ(Descriptions(), std::vector<std::string>{"Kill 50 Enemies"});
    screen->Back();
    Localization::SetCurrentLanguage("Spanish");
    GameStatisticsManager::instance->IncrementCash(250);
    // No frame follows, so the opening itself has to refresh the texts and balances; it does so on
    // the existing row rather than by building a new one.
    gui->ShowAchievements();
    EXPECT_EQ(Descriptions(), std::vector<std::string>{"Elimina a 50 enemigos"});
    EXPECT_EQ(screen->cash->text, std::to_string(GameStatisticsManager::instance->totalCash));
    EXPECT_EQ(screen->allUIAchievements.size(), 1u) << "the list is built once";
}

TEST_F(AchievementsTest, BackUpdatesTheQuestCountAndReturnsToTheMainPanel) {
    UseTable({{"50", 1.0f, Look::Waiting, 12}, {"60", 1.0f, Look::Waiting, 5}});
    OpenScreen();
    EXPECT_FALSE(Shown(gui->mainGui));
    screen->allUIAchievements.at(0)->ClaimReward();
    screen->Back();
    // The count is in medals, not rows: 12 + 5 are waiting, and the claim takes off 12 at once,
    // without waiting for the animation, which leaves 5, shown with two digits.
    EXPECT_EQ(gui->questsText->text, "05");
    EXPECT_TRUE(Shown(gui->mainGui));
    EXPECT_FALSE(Shown(gui->achievementsObj));
}

}  // namespace
