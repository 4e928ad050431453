#pragma once
// The older single list of every mission, with three spacers at its end. Nothing builds it in
// the menu; the debug panel scrolls it when the menu's object carries a filled one.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "menus/MissionScrollItem.h"

class MissionScroller : public Behaviour {
    COMPONENT(MissionScroller, Behaviour)
  public:
    Ref<GameObject>                     ScrollContent;  // parent of the rows
    Ref<GameObject>                     ScrollItem;     // row template
    Ref<GameObject>                     ScrollItem2;    // spacer template
    std::vector<Ref<MissionScrollItem>> scrollItems;
    Ref<RectTransform>                  contentRect;
    float                               itemWidth = 0.1f;

    void LoadMissions();
    void populateScrollView(int items);
    void ScrollToIndex(int index);  // an index outside the rows scrolls nothing
    void ResetMenu() {}
};
