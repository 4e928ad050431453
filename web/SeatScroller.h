#pragma once
// The seat map on the booking panel's object: per row of the seat plan a row-title cell and one
// cell per plan cell, in a grid of width + 1 columns. Each cell grows the content's upper anchor
// (every cell of the first row by itemWidth in x, each further row by itemHeight in y), and
// clearing the map puts the anchor back. The cells' seats come from TicketsManager.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "web/SeatPrefab.h"

class SeatScroller : public Behaviour {
    COMPONENT(SeatScroller, Behaviour)
  public:
    Ref<GameObject>              ScrollContent;         // the cells' parent
    Ref<RectTransform>           contentRect;           // its object has the grid layout
    Ref<GameObject>              ScrollItem;            // seat cell template
    Ref<GameObject>              rowTitleItem;          // row-title cell template
    float                        itemWidth  = 0.05f;    // anchor units per cell of the first row
    float                        itemHeight = 0.05f;    // anchor units per further row
    std::vector<Ref<SeatPrefab>> scrollItems;           // the cells, in order of creation
    Vector2                      defaultAnchors{0, 0};  // the content's upper anchor at start

    void ClearScrollView();
    void populateScrollView(int width, int height);

  protected:
    void Start() override { TakeDefaultAnchors(); }

  private:
    void TakeDefaultAnchors();  // once: on the first frame, or at the first build before it
    bool anchorsTaken_ = false;
};
