/*
 * Builds one horizontal list from the whole mission catalogue and scrolls it to the player's
 * progress. LoadMissions passes the catalogue size on, the build fills scrollItems in catalogue
 * order, and ScrollToIndex uses that order to find a row. The content is widened and shifted in
 * place, so its current anchors and offsets are the starting point of each call.
 */
#include "menus/MissionScroller.h"

#include "core/MissionDetails.h"
#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/LayoutGroup.h"

REGISTER_COMPONENT(MissionScroller) {
    type.Field("ScrollContent", &MissionScroller::ScrollContent)
        .Field("ScrollItem", &MissionScroller::ScrollItem)
        .Field("ScrollItem2", &MissionScroller::ScrollItem2)
        .Field("scrollItems", &MissionScroller::scrollItems)
        .Field("contentRect", &MissionScroller::contentRect)
        .Field("itemWidth", &MissionScroller::itemWidth)
        .Method("LoadMissions", &MissionScroller::LoadMissions)
        .Method("populateScrollView", &MissionScroller::populateScrollView)
        .Method("ScrollToIndex", &MissionScroller::ScrollToIndex)
        .Method("ResetMenu", &MissionScroller::ResetMenu);
}

void MissionScroller::LoadMissions() {
    populateScrollView(static_cast<int>(MissionDetails::GetInstance().missionsList.size()));
}

void MissionScroller::populateScrollView(int items) {
    const auto& missions = MissionDetails::GetInstance().missionsList;
    if (!ScrollContent || !ScrollItem || !ScrollItem2 || !contentRect) {
        Log::Error("MissionScroller on '{}': its list, templates or content are not set", name());
        return;
    }
    scrollItems.clear();
    // Rows come first, then spacers for every place without a mission. Asking for 10 with 8
    // missions makes 13 objects: 8 rows and 5 spacers. The content widens for spacers as well.
    for (int i = 0; i < items + 3; ++i) {
        contentRect->anchorMax.x += itemWidth;
        const bool      row = i < items && static_cast<size_t>(i) < missions.size();
        Ref<GameObject> made =
            Instantiate(row ? ScrollItem : ScrollItem2, ScrollContent->transform());
        if (!row) continue;
        if (Ref<MissionScrollItem> item = made->GetComponent<MissionScrollItem>()) {
            item->AssignMission(missions[static_cast<size_t>(i)]);
            scrollItems.push_back(item);
        }
    }
    // The key counts from 1 and rows from 0: the default 1 gives row 0, and 5 gives row 4. A
    // stored 0 gives -1, which ScrollToIndex ignores.
    const int index = PlayerPrefs::GetInt("MissionsCompleted", 1) - 1;
    Log::Info("CL={}", index);
    ScrollToIndex(index);
}

void MissionScroller::ScrollToIndex(int index) {
    if (index < 0 || static_cast<size_t>(index) >= scrollItems.size() || !contentRect) return;
    Ref<RectTransform> rowRect =
        scrollItems[static_cast<size_t>(index)]->GetComponent<RectTransform>();
    const float                w       = rowRect ? rowRect->rect().width : 0;
    Ref<HorizontalLayoutGroup> layout  = contentRect->GetComponent<HorizontalLayoutGroup>();
    const float                spacing = layout ? layout->spacing : 0;
    const float                inset   = layout ? static_cast<float>(layout->Padding().left) : 0;
    // With width 400, spacing 20, left padding 30 and index 2 the shift is 450 * 2 - 125 * 2 =
    // 650. Index 0 shifts nothing.
    const float                shift =
        (w + spacing + inset) * static_cast<float>(index) - 125 * static_cast<float>(index);
    // Moving both offsets by the same amount keeps the width and slides the content left. The
    // shift is relative to the current offsets, so successive calls add up.
    contentRect->SetOffsetMin(contentRect->offsetMin() - Vector2(shift, 0));
    contentRect->SetOffsetMax(contentRect->offsetMax() - Vector2(shift, 0));
}
