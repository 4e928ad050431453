/*
 * Builds the seat map cell by cell and takes it down again. A build only adds: it appends to
 * scrollItems and grows the anchor from its present value, so ClearScrollView has to run between
 * two builds to drop the old cells and restore the anchor. Both paths first make sure the starting
 * anchor is saved, since Start may not have run yet.
 */
#include "web/SeatScroller.h"

#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/LayoutGroup.h"
#include "web/TicketsManager.h"

REGISTER_COMPONENT(SeatScroller) {
    type.Field("ScrollContent", &SeatScroller::ScrollContent)
        .Field("contentRect", &SeatScroller::contentRect)
        .Field("ScrollItem", &SeatScroller::ScrollItem)
        .Field("rowTitleItem", &SeatScroller::rowTitleItem)
        .Field("itemWidth", &SeatScroller::itemWidth)
        .Field("itemHeight", &SeatScroller::itemHeight)
        .Field("scrollItems", &SeatScroller::scrollItems)
        .Field("defaultAnchors", &SeatScroller::defaultAnchors)
        .Method("ClearScrollView", &SeatScroller::ClearScrollView);
}

void SeatScroller::TakeDefaultAnchors() {
    // Only the first successful call saves the anchor; a later one would store an already grown
    // value. Without contentRect the flag stays false, so another call can still save it.
    if (anchorsTaken_ || !contentRect) return;
    defaultAnchors = contentRect->anchorMax;
    anchorsTaken_  = true;
}

void SeatScroller::ClearScrollView() {
    for (const Ref<SeatPrefab>& cell : scrollItems)  // first to last
        if (cell) Destroy(cell->gameObject());
    scrollItems.clear();
    TakeDefaultAnchors();
    if (contentRect) contentRect->anchorMax = defaultAnchors;
}

void SeatScroller::populateScrollView(int width, int height) {
    Ref<TicketsManager> panel = TicketsManager::instance;
    // Checked before anything changes, so a refused build leaves the present map as it was.
    if (!ScrollContent || !contentRect || !ScrollItem || !rowTitleItem || !panel) {
        Log::Error("SeatScroller on '{}': its content, templates or booking panel are not set",
                   name());
        return;
    }
    // Zero passes: width 0 still makes one title cell per row, height 0 makes no cells.
    if (width < 0 || height < 0) {
        Log::Error("SeatScroller on '{}': no map of {} x {} cells", name(), width, height);
        return;
    }
    TakeDefaultAnchors();
    if (Ref<GridLayoutGroup> grid = contentRect->GetComponent<GridLayoutGroup>()) {
        grid->constraint      = GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = width + 1;
    } else {
        Log::Warning("SeatScroller on '{}': the content has no grid layout", name());
    }
    const Ref<Transform> content = ScrollContent->transform();
    scrollItems.reserve(scrollItems.size() +
                        static_cast<size_t>(width + 1) * static_cast<size_t>(height));
    for (int r = 0; r < height; ++r) {
        for (int i = -1; i < width; ++i) {
            // Title cells count in the width: a 3 x 2 map at 0.05 grows x by 4 * 0.05 = 0.2 and y
            // once, by 0.05, as the first row adds no height.
            if (r == 0)
                contentRect->anchorMax.x += itemWidth;
            else if (i == -1)
                contentRect->anchorMax.y += itemHeight;
            Ref<GameObject> made = Instantiate(i == -1 ? rowTitleItem : ScrollItem, content);
            made->GetTransform().SetLocalScale(Vector3(1, 1, 1));
            Ref<SeatPrefab> cell = made->GetComponent<SeatPrefab>();
            if (!cell) {
                Log::Error("SeatScroller on '{}': the cell template '{}' has no SeatPrefab", name(),
                           made->name);
                Destroy(made);
                continue;
            }
            if (i == -1) {
                cell->AssignRowTitle(panel->GetValidRowName(r));
            } else {
                cell->seatData = panel->GetObject(i, r);
                cell->selected = false;
                cell->SetImageColor();
            }
            scrollItems.push_back(cell);
        }
    }
}
