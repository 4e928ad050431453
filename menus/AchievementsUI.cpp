/*
 * Builds the scrolling list of achievement rows and passes claimed medals on to the reward popup.
 * Start flattens the manager's table into allList, Sort orders it and picks out the claimed
 * entries, and Display turns both lists into rows through MakeItem. OnEnable refreshes what is
 * already built, so on the first opening it finds empty lists and only updates the balances. Claim
 * hands over the reward and has UpdateMedals reread the balance a second later.
 */
#include "menus/AchievementsUI.h"

#include <utility>

#include "core/GameStatisticsManager.h"
#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "menus/GUIManager.h"
#include "services/AdRewardPopup.h"

REGISTER_COMPONENT(AchievementsUI) {
    using A = AchievementsUI;
    type.Field("scrollContent", &A::scrollContent)
        .Field("medals", &A::medals)
        .Field("cash", &A::cash)
        .Field("rect", &A::rect)
        .Field("allUIAchievements", &A::allUIAchievements)
        .Field("heightAdd", &A::heightAdd)
        .Method("Back", &A::Back)
        .Method("Claim", &A::Claim)
        .Method("UpdateMedals", &A::UpdateMedals)
        .Method("Sort", &A::Sort)
        .Method("Display", &A::Display);
}

void AchievementsUI::Start() {
    if (!scrollContent) {
        Log::Error("AchievementsUI on '{}': no scrollContent; no rows", name());
        return;
    }
    rect = scrollContent->GetComponent<RectTransform>();
    // The grouping by type is dropped here. allList holds shared pointers, so it refers to the
    // manager's own achievements and sees their later progress and claims.
    for (const auto& [type, list] :
         Achievements::AchievementsManager::GetInstance().allAchievements)
        allList.insert(allList.end(), list.begin(), list.end());
    // Sort must come first: it also fills claimedList, from which Display makes the last rows.
    Sort();
    Display();
}

void AchievementsUI::OnEnable() {
    ShowBalances();
    // The achievements renew their texts before the loop below copies them into the rows.
    for (const AchievementRef& a : allList) a->UpdateText();
    for (const Ref<IndividualAchievement>& row : allUIAchievements)
        if (row && row->achievement && row->description)
            row->description->text = row->achievement->text;
}

void AchievementsUI::ShowBalances() {
    Ref<GameStatisticsManager> stats = GameStatisticsManager::instance;
    if (!stats) return;
    if (medals) medals->text = std::to_string(stats->totalMedals);
    if (cash) cash->text = std::to_string(stats->totalCash);
}

// Descending progress by pairwise swaps; equal values keep their places relative to the swap
// order, as the rows have always been shown.
void AchievementsUI::Sort() {
    // Progress 2, 9, 5 becomes 9, 2, 5 after the first pass and 9, 5, 2 after the second. Writing
    // i + 1 < size keeps an empty list from wrapping around, as size() - 1 would.
    for (size_t i = 0; i + 1 < allList.size(); ++i)
        for (size_t j = i + 1; j < allList.size(); ++j)
            if (allList[i]->progress < allList[j]->progress) std::swap(allList[i], allList[j]);
    // Emptied first so that sorting again does not list an entry twice; the copies inherit the
    // descending order.
    claimedList.clear();
    for (const AchievementRef& a : allList)
        if (a->claimed == 1) claimedList.push_back(a);
}

void AchievementsUI::Display() {
    // Expects Sort to have run, and appends rows without removing earlier ones.
    for (const AchievementRef& a : allList)
        if (a->claimed != 1) MakeItem(a);
    for (const AchievementRef& a : claimedList) MakeItem(a);
}

void AchievementsUI::MakeItem(const AchievementRef& achievement) {
    // The row height grows with the screen's aspect ratio: 16:9 gives 1.778 * 0.0727 + 0.10827,
    // about 0.2375 of anchor height. A screen height of 0 counts as square, which avoids the
    // division.
    const float aspect = Screen::height() > 0 ? static_cast<float>(Screen::width()) /
                                                    static_cast<float>(Screen::height())
                                              : 1.0f;
    heightAdd          = aspect * 0.0727f + 0.10827f;
    if (rect) rect->anchorMin.y -= heightAdd;  // the content grows down by one row
    const Ref<Transform> under = scrollContent ? scrollContent->transform() : Ref<Transform>();
    Ref<GameObject>      obj   = IndividualAchievement::MakeAchievement(achievement, this, under);
    if (!obj) return;
    obj->transform()->SetLocalScale(Vector3(1, 1, 1));
    allUIAchievements.push_back(obj->GetComponent<IndividualAchievement>());
}

void AchievementsUI::Back() {
    if (Ref<GUIManager> menu = GUIManager::instance) {
        menu->UpdateQuestsCount();
        if (menu->mainGui) menu->mainGui->SetActive(true);
    }
    gameObject()->SetActive(false);
}

void AchievementsUI::Claim(int _medals) {
    Ref<GameStatisticsManager> stats = GameStatisticsManager::instance;
    // Shows the balance as it stands before this reward is added.
    if (medals && stats) medals->text = std::to_string(stats->totalMedals);
    if (Ref<AdRewardPopup> popup = AdRewardPopup::instance) {
        popup->ShowAchievementReward(GameState::AdRewardType::armor_buy, _medals);
    } else if (stats) {
        Log::Warning("AchievementsUI: no reward popup; {} medals paid at once", _medals);
        stats->IncrementMedals(_medals);
    } else {
        Log::Error(
            "AchievementsUI: neither reward popup nor statistics manager; {} medals are "
            "added to the stored balance",
            _medals);
        // With no manager to hold the balance, the medals go straight to the stored value and are
        // saved at once.
        PlayerPrefs::SetInt("StatstotalMedals",
                            PlayerPrefs::GetInt("StatstotalMedals", 0) + _medals);
        PlayerPrefs::Save();
    }
    // Runs by its registered name and picks up whatever has been paid by then.
    Invoke("UpdateMedals", 1);
}

void AchievementsUI::UpdateMedals() {
    Ref<GameStatisticsManager> stats = GameStatisticsManager::instance;
    if (medals && stats) medals->text = std::to_string(stats->totalMedals);
}
