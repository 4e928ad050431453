#pragma once
// Hold-to-scroll arrows for the menu's chapter scroll views: while an arrow is held the first
// active scroll view moves sideways at `scrollSpeed`; an arrow with nowhere to go is not
// interactable and its icons are clear.

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"

class AutoScrollRectArrows : public Behaviour {
    COMPONENT(AutoScrollRectArrows, Behaviour)
  public:
    Ref<Button>                  leftArrow, rightArrow;
    std::vector<Ref<ScrollRect>> chapterScrollRects;
    float                        scrollSpeed = 0.5f;  // normalized positions per s

    Ref<ScrollRect> activeScroll;  // the first active chapter scroll view, or none
    bool            isHeld    = false;
    bool            moveRight = false;

    // Bound to pressing and releasing the arrows.
    void StartScrollRight();
    void StartScrollLeft();
    void StopScroll();

  protected:
    void Update() override;

  private:
    void FindActiveScroll();
    void Scroll();
    void UpdateArrows();
};
