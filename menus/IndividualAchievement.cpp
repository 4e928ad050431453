/*
 * Creates achievement rows from a template and keeps their widgets in step with the achievement.
 * MakeAchievement hands the new row its achievement and screen, then SetUp derives the visible
 * parts from the completed and claimed flags. ClaimReward passes a successful claim on to the
 * screen and runs SetUp again. The row shares the achievement object with its owner, so it must be
 * set before SetUp is called.
 */
#include "menus/IndividualAchievement.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "menus/AchievementsUI.h"
#include "menus/MenuWidgets.h"

using menus::Show;

REGISTER_COMPONENT(IndividualAchievement) {
    using I = IndividualAchievement;
    type.Field("rewardValue", &I::rewardValue)
        .Field("description", &I::description)
        .Field("progressText", &I::progressText)
        .Field("tickMark", &I::tickMark)
        .Field("completedButton", &I::completedButton)
        .Field("claimButton", &I::claimButton)
        .Field("bgProgress", &I::bgProgress)
        .Field("progress", &I::progress)
        .Field("parent", &I::parent)
        .Method("SetUp", &I::SetUp)
        .Method("ClaimReward", &I::ClaimReward);
}

namespace {

std::string RewardText(int reward) {
    // Pads to two digits: 5 reads "+ 05" and 12 reads "+ 12".
    return (reward < 10 ? "+ 0" : "+ ") + std::to_string(reward);
}

// The whole percent; the small allowance keeps 0.57 from reading 56 through float rounding.
std::string PercentText(float progress) {
    // Rounding down keeps 0.999 at "99 %", so a nearly finished achievement does not read as full.
    return std::to_string(static_cast<long long>(std::floor(progress * 100.0 + 1e-4))) + " %";
}

}  // namespace

Ref<GameObject> IndividualAchievement::MakeAchievement(
    std::shared_ptr<Achievements::Achievement> _achievement, const Ref<AchievementsUI>& _parent,
    const Ref<Transform>& under) {
    Ref<GameObject> templ = Prefabs::Load(kTemplate);
    if (!templ) return {};
    Ref<GameObject>            obj = under ? Instantiate(templ, under) : Instantiate(templ);
    Ref<IndividualAchievement> row = obj->GetComponent<IndividualAchievement>();
    if (!row) {
        Log::Error("IndividualAchievement: the template \"{}\" has no IndividualAchievement",
                   kTemplate);
        // The copy is already in the scene, so it is destroyed rather than left behind as an empty
        // row.
        Destroy(obj);
        return {};
    }
    row->achievement = std::move(_achievement);
    row->parent      = _parent;
    row->SetUp();
    return obj;
}

void IndividualAchievement::SetUp() {
    if (!achievement) {
        Log::Warning("IndividualAchievement on '{}': no achievement to show", name());
        return;
    }
    Achievements::Achievement& a = *achievement;
    if (rewardValue) rewardValue->text = RewardText(a.reward);
    // The text is refreshed first, because the next line copies it.
    a.UpdateText();
    if (description) description->text = a.text;
    if (progress)
        if (Ref<Image> bar = progress->GetComponent<Image>()) bar->SetFillAmount(a.progress);
    if (progressText) progressText->text = PercentText(a.progress);

    const bool claimed   = a.claimed == 1;
    const bool completed = a.completed == 1;
    // Claimed wins over completed. Neither flag shows the progress bar, completed alone shows the
    // claim button, and claimed shows the tick and the completed button without the reward.
    const bool waiting   = completed && !claimed;  // the reward can be claimed
    const bool going     = !completed && !claimed;
    Show(bgProgress, going);
    Show(progress, going);
    if (progressText) progressText->gameObject()->SetActive(going);
    if (rewardValue) rewardValue->gameObject()->SetActive(!claimed);
    Show(claimButton, waiting);
    Show(tickMark, claimed);
    Show(completedButton, claimed);
}

void IndividualAchievement::ClaimReward() {
    // The screen gets the reward after Claim has returned true, so a refused claim passes nothing
    // on. The row is redrawn in both cases.
    if (achievement && achievement->Claim() && parent) parent->Claim(achievement->reward);
    SetUp();
}
