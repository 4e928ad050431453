/*
 * Switches a chapter button between its open and locked looks and fills in the progress that
 * belongs to the look. SetStateNew chooses the look through ShowLook, then computes mission
 * progress for an open chapter or star progress for a locked one; SetState stops after the look.
 * Nothing updates by itself, so chapterNumber must be set before SetStateNew, which has to be
 * called again when progress changes.
 */
#include "menus/ChapterButton.h"

#include "core/GameState.h"
#include "core/MissionDetails.h"
#include "engine/core/TypeRegistry.h"
#include "menus/LevelManager.h"
#include "menus/MissionScrollerMultiple.h"

REGISTER_COMPONENT(ChapterButton) {
    type.Field("chapterNumber", &ChapterButton::chapterNumber)
        .Field("normalState", &ChapterButton::normalState)
        .Field("unselectedState", &ChapterButton::unselectedState)
        .Field("lockedState", &ChapterButton::lockedState)
        .Field("fractionText", &ChapterButton::fractionText)
        .Field("progressIMage", &ChapterButton::progressIMage)
        .Field("progressIMage2", &ChapterButton::progressIMage2)
        .Method("SetStateNew", &ChapterButton::SetStateNew)
        .Method("SetState", &ChapterButton::SetState);
}

namespace {
void Show(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}
}  // namespace

// Everything is hidden before one look is shown, so no earlier look stays behind. unselectedState
// is only ever hidden here.
void ChapterButton::ShowLook(bool open) {
    Show(normalState, false);
    Show(unselectedState, false);
    Show(lockedState, false);
    Show(open ? normalState : lockedState, true);
}

void ChapterButton::SetStateNew(int state) {
    ShowLook(state == 0);
    const MissionDetails& details = MissionDetails::GetInstance();
    if (state == 0) {
        // The sign is tested before the cast, since a negative index would turn into a huge
        // unsigned one.
        const bool known =
            chapterNumber >= 0 && static_cast<size_t>(chapterNumber) < details.chaptersList.size();
        const int rows =
            known
                ? static_cast<int>(details.chaptersList[static_cast<size_t>(chapterNumber)].size())
                : 0;
        Ref<LevelManager> levels = LevelManager::instance;
        // Counted from 0, hence the + 1 below: level 4 in a chapter of 10 rows fills 5 / 10 = 0.5.
        // Without a scroller the level is 0.
        const int         level  = levels && levels->missionScrollerMultiple
                                       ? levels->missionScrollerMultiple->GetLevelForChapter(chapterNumber)
                                       : 0;
        // A chapter without rows shows no progress.
        if (progressIMage2)
            progressIMage2->SetFillAmount(
                rows > 0 ? static_cast<float>(level + 1) / static_cast<float>(rows) : 0);
        // The star text and bar belong to the locked look and are left as they were.
        return;
    }
    const int  stars  = GameState::GetInstance().GetTotalStarsForCurrentMode();
    const auto list   = details.starsQualificationsList;
    const bool known  = chapterNumber >= 0 && static_cast<size_t>(chapterNumber) < list.size();
    // With 12 stars and a threshold of 30 the text is 12/30 and the bar 0.4. A chapter outside the
    // list gets threshold 0 and so a full bar.
    const int  needed = known ? list[static_cast<size_t>(chapterNumber)] : 0;
    if (fractionText) fractionText->text = std::to_string(stars) + "/" + std::to_string(needed);
    // A threshold of 0 is reached from the start.
    if (progressIMage)
        progressIMage->SetFillAmount(
            needed > 0 ? static_cast<float>(stars) / static_cast<float>(needed) : 1);
}

void ChapterButton::SetState(int state) {
    ShowLook(state == 0);
}
