#pragma once
// A chapter button of the mission map: the open look with the chapter's mission progress, or the
// locked look with the star progress toward the chapter's threshold.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class ChapterButton : public Behaviour {
    COMPONENT(ChapterButton, Behaviour)
  public:
    int             chapterNumber = 0;  // chapter index
    Ref<GameObject> normalState, unselectedState, lockedState;
    Ref<Text>       fractionText;    // locked look: stars / threshold
    Ref<Image>      progressIMage;   // locked look: star progress
    Ref<Image>      progressIMage2;  // open look: mission progress

    // 0 open, anything else locked; with the progress of the look.
    void SetStateNew(int state);
    // The looks alone.
    void SetState(int state);

  private:
    void ShowLook(bool open);
};
