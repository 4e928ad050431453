#pragma once
// The row lists of the mission map, one per chapter: built once from the mission catalogue when
// mission selection starts, each scrolled to the player's last reached mission.

#include <vector>

#include "core/MissionDetails.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "menus/MissionScrollItem.h"

class MissionScrollerMultiple : public Behaviour {
    COMPONENT(MissionScrollerMultiple, Behaviour)
  public:
    // --- Scene (per chapter, index = chapter index)
    Ref<GameObject>                 ScrollItem;        // row template
    std::vector<Ref<GameObject>>    ScrollContent;     // parent of the chapter's rows
    std::vector<Ref<RectTransform>> contentRect;       // the scrolled content (horizontal layout)
    std::vector<Ref<RectTransform>> scrollTransform;   // the chapter's list view
    float                           itemWidth = 0.1f;  // share of the view added per row

    // --- Built
    std::vector<std::vector<Ref<MissionScrollItem>>> scrollItems;  // rows per chapter
    std::vector<Vector2>                    initialAnchorsMin, initialAnchorsMax;  // per chapter
    std::vector<MissionDetails::MissionRef> ch1, ch2, ch3;  // the catalogue's chapters 0..2

    void LoadMissions();
    void populateScrollView(int items, int ch);
    // The chapter's last reached row, 0 .. rows - 1.
    int  GetLevelForChapter(int ch) const;
    void ScrollToIndex(int index, int ch);
    void ResetMenu() {}

  private:
    bool HasChapterWidgets(int ch) const;
};
