// ShopManagerNew: the first-run walk-through. Each state lights its highlight and its arrow and
// reports a funnel step; its end stores the equipped guns and reloads the menu.

#include "core/GameState.h"
#include "engine/base/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "menus/MenuWidgets.h"
#include "menus/ShopManagerNew.h"
#include "menus/Tutorial.h"
#include "services/AnalyticsManager.h"

using State = ShopManagerNew::TutorialState;

namespace {

// Indexed by the state's number, so the names must stay in the order of TutorialState, up to
// secondary_confirmed.
constexpr const char* kStepNames[] = {"shop_opened", "primary_selected", "primary_confirmed",
                                      "secondary_selected", "secondary_confirmed"};

}  // namespace

void ShopManagerNew::UpdateTutorialStateTo(TutorialState state) {
    const int s = static_cast<int>(state);
    // Callers can pass a cast number; not_started is taken as the highest valid state.
    if (s < 0 || s > static_cast<int>(State::not_started)) {
        Log::Warning("ShopManagerNew on '{}': no walk-through state {}; ignored", name(), s);
        return;
    }
    const State previous = tutorialState;
    tutorialState        = state;

    for (const auto& animator : tutorialStateAnimators) {
        if (!animator) continue;
        animator->SetEnabled(false);
        // A highlight stopped partway could leave its item scaled, so the size is put back.
        animator->transform()->SetLocalScale(Vector3(1, 1, 1));
    }
    // A state beyond the end of the list lights nothing.
    if (static_cast<size_t>(s) < tutorialStateAnimators.size())
        if (const Ref<Animator>& lit = tutorialStateAnimators[static_cast<size_t>(s)])
            lit->SetEnabled(true);
    for (const auto& arrow : tutorialStateArrows) menus::Show(arrow, false);
    if (static_cast<size_t>(s) < tutorialStateArrows.size())
        menus::Show(tutorialStateArrows[static_cast<size_t>(s)], true);

    if (state == State::shop_closed) {
        PlayerPrefs::SetInt("ShopTutorial", 1);
        PlayerPrefs::Save();
        if (Ref<Tutorial> tutorial = GetComponent<Tutorial>()) tutorial->isShopTutorialDone();
        // Other ways into shop_closed, such as Tutorial::Start or a gun that cannot be paid for,
        // must not load the menu again.
        if (previous == State::secondary_confirmed) {
            auto& game = GameState::GetInstance();
            PlayerPrefs::SetInt("primaryWeaponGun", static_cast<int>(game.primaryWeapon));
            PlayerPrefs::SetInt("secWeaponGun", static_cast<int>(game.secondaryWeapon));
            game.isInTutorial = false;
            // After the reload, Tutorial::Start finds this flag and takes its training-done case
            // instead of starting the mission.
            PlayerPrefs::SetInt("TrainingDone", 1);
            Log::Info("<color=green>AAAA</color>");
            SceneManager::LoadScene("Menu 1");
        }
    } else if (s <= static_cast<int>(State::secondary_confirmed)) {
        // Steps count from 1: state 0 reports step 1 and state 4 reports step 5.
        AnalyticsManager::GetInstance().FunnelTutorialWithStep(s + 1, kStepNames[s]);
    }
}
