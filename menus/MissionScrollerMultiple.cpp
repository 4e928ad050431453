/*
 * Builds a separate row list for each chapter and scrolls each to the player's progress in it.
 * LoadMissions sizes the per-chapter state first, then fills the chapters one by one; each fill
 * records the offsets that count as unscrolled and ends by scrolling. Scrolling always starts from
 * those recorded values, so repeating a call gives the same position. Scene lists, recorded
 * offsets and rows all share the chapter's index, counted from 0.
 */
#include "menus/MissionScrollerMultiple.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/LayoutGroup.h"

REGISTER_COMPONENT(MissionScrollerMultiple) {
    type.Field("ScrollItem", &MissionScrollerMultiple::ScrollItem)
        .Field("ScrollContent", &MissionScrollerMultiple::ScrollContent)
        .Field("contentRect", &MissionScrollerMultiple::contentRect)
        .Field("scrollTransform", &MissionScrollerMultiple::scrollTransform)
        .Field("itemWidth", &MissionScrollerMultiple::itemWidth)
        .Field("initialAnchorsMin", &MissionScrollerMultiple::initialAnchorsMin)
        .Field("initialAnchorsMax", &MissionScrollerMultiple::initialAnchorsMax)
        .Method("LoadMissions", &MissionScrollerMultiple::LoadMissions)
        .Method("ResetMenu", &MissionScrollerMultiple::ResetMenu);
}

void MissionScrollerMultiple::LoadMissions() {
    const MissionDetails& details  = MissionDetails::GetInstance();
    const auto&           chapters = details.chaptersList;
    if (chapters.size() < 3)
        Log::Warning("MissionScrollerMultiple on '{}': the catalogue has {} chapters, 3 expected",
                     name(), chapters.size());
    // Chapters absent from the catalogue become empty lists, so ch1 to ch3 never keep missions
    // from an earlier load.
    ch1 = chapters.size() > 0 ? chapters[0] : std::vector<MissionDetails::MissionRef>{};
    ch2 = chapters.size() > 1 ? chapters[1] : std::vector<MissionDetails::MissionRef>{};
    ch3 = chapters.size() > 2 ? chapters[2] : std::vector<MissionDetails::MissionRef>{};
    initialAnchorsMax.assign(chapters.size(), Vector2(0, 0));
    initialAnchorsMin.assign(chapters.size(), Vector2(0, 0));
    // Must come before the fill: HasChapterWidgets checks the size of scrollItems and would refuse
    // every chapter while it is empty. Assigning also drops the rows of an earlier load.
    scrollItems.assign(chapters.size(), {});
    for (size_t ch = 0; ch < chapters.size(); ++ch)
        populateScrollView(static_cast<int>(chapters[ch].size()), static_cast<int>(ch));
}

bool MissionScrollerMultiple::HasChapterWidgets(int ch) const {
    const auto i = static_cast<size_t>(ch);
    // The sign is tested first, so a negative chapter never reaches the indexing. The result is
    // also false until LoadMissions has sized scrollItems.
    return ch >= 0 && i < ScrollContent.size() && i < contentRect.size() && ScrollContent[i] &&
           contentRect[i] && i < scrollItems.size();
}

void MissionScrollerMultiple::populateScrollView(int items, int ch) {
    const auto& chapters = MissionDetails::GetInstance().chaptersList;
    if (!HasChapterWidgets(ch) || static_cast<size_t>(ch) >= chapters.size()) {
        Log::Error("MissionScrollerMultiple on '{}': chapter {} has no row list in the scene",
                   name(), ch);
        return;
    }
    if (!ScrollItem) {
        Log::Error("MissionScrollerMultiple on '{}': no row template; no rows built", name());
        return;
    }
    const auto          c       = static_cast<size_t>(ch);
    Ref<RectTransform>& content = contentRect[c];
    // A request for more rows than the chapter has missions is cut to the mission count, which
    // keeps the indexing below in range.
    items                       = std::min(items, static_cast<int>(chapters[c].size()));
    for (int i = 0; i < items; ++i) {
        content->anchorMax.x += itemWidth;
        Ref<GameObject>        row  = Instantiate(ScrollItem, ScrollContent[c]->transform());
        Ref<MissionScrollItem> item = row->GetComponent<MissionScrollItem>();
        // All rows come from the same template, so one without the component means the rest would
        // fail too; the build stops and the scroll is skipped.
        if (!item) {
            Log::Error("MissionScrollerMultiple on '{}': the row template has no MissionScrollItem",
                       name());
            Destroy(row);
            return;
        }
        item->AssignMission(chapters[c][static_cast<size_t>(i)]);
        row->name =
            GameState::NameOf(chapters[c][static_cast<size_t>(i)]->enumValue);  // for the console
        scrollItems[c].push_back(item);
        // Overwritten for each row, so the values of the last row remain: the anchors after all
        // widening. They serve as the offsets too and are the base ScrollToIndex shifts from.
        initialAnchorsMax[c] = content->anchorMax;
        initialAnchorsMin[c] = content->anchorMin;
        content->SetOffsetMin(initialAnchorsMin[c]);
        content->SetOffsetMax(initialAnchorsMax[c]);
    }
    ScrollToIndex(GetLevelForChapter(ch), ch);
}

// Gives the row to scroll to. The first chapter uses the saved progress; the others count their
// unlocked missions, wherever those lie in the chapter.
int MissionScrollerMultiple::GetLevelForChapter(int ch) const {
    const MissionDetails& details = MissionDetails::GetInstance();
    if (ch < 0 || static_cast<size_t>(ch) >= details.chaptersList.size()) return 0;
    const int rows  = static_cast<int>(details.chaptersList[static_cast<size_t>(ch)].size());
    int       level = 0;
    if (ch == 0) {
        level = PlayerPrefs::GetInt("MissionsCompleted", 1);
    } else {
        for (int i = 0; i < rows; ++i) {
            // Keys run one above the sequence number: sequence number 12 is looked up as
            // "MissionUnlockedNumber13".
            const int number = details.GetSequenceNumber(ch, i) + 1;
            if (PlayerPrefs::GetInt("MissionUnlockedNumber" + std::to_string(number), 0) != 0)
                ++level;
        }
    }
    // With 10 rows, 3 unlocked gives 3 and all 10 unlocked gives 9. The inner maximum keeps the
    // upper bound at 0 for an empty chapter, since clamp requires it not to be below the lower
    // one.
    return std::clamp(level, 0, std::max(rows - 1, 0));
}

void MissionScrollerMultiple::ScrollToIndex(int index, int ch) {
    // The third chapter is never scrolled and keeps the offsets its build gave it.
    if (ch == 2 || !HasChapterWidgets(ch)) return;
    const auto& rows = scrollItems[static_cast<size_t>(ch)];
    if (rows.empty()) return;
    if (index < 0) {
        Log::Warning("MissionScrollerMultiple on '{}': scroll index {} in chapter {}; using 0",
                     name(), index, ch);
        index = 0;
    }
    // The empty case has returned already, so the last index is at least 0 and a larger request
    // ends on the last row.
    index                      = std::min(index, static_cast<int>(rows.size()) - 1);
    Ref<RectTransform> rowRect = rows[static_cast<size_t>(index)]->GetComponent<RectTransform>();
    const float        w       = rowRect ? rowRect->rect().width : 0;
    Ref<RectTransform> content = contentRect[static_cast<size_t>(ch)];
    Ref<HorizontalLayoutGroup> layout = content->GetComponent<HorizontalLayoutGroup>();
    const float                inset  = layout ? static_cast<float>(layout->Padding().left) : 0;
    // The step per row is the width divided by 1.15, counted from index 1. With width 230 and left
    // padding 30, index 3 gives 200 * 2 + 30 = 430 and index 1 gives 30, while index 0 gives -170
    // and moves the content right.
    const float                shift  = w / 1.15f * static_cast<float>(index - 1) + inset;
    const Vector2              min    = initialAnchorsMin[static_cast<size_t>(ch)];
    const Vector2              max    = initialAnchorsMax[static_cast<size_t>(ch)];
    // Only x changes, by the same amount on both sides, so the width and the vertical placement
    // stay as recorded.
    content->SetOffsetMin(Vector2(min.x - shift, min.y));
    content->SetOffsetMax(Vector2(max.x - shift, max.y));
}
