#pragma once
// One row of the mission map: the mission's picture, title and description, its lock, its stars
// and the loading bar of a start. Mission selection locks, unlocks and fills it; a tap hands the
// mission to mission selection (or, locked, shows why) and asks the ad pacing for an interstitial.

#include <string>

#include "core/MissionDetails.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class MissionScrollItem : public Behaviour {
    COMPONENT(MissionScrollItem, Behaviour)
  public:
    // --- Row template
    Ref<Image>      missionImage;
    Ref<Text>       missionTitle;
    Ref<Text>       missionDescription;
    Ref<Image>      starsImage;   // three stars, filled; its parent is the stars frame
    Ref<Image>      progressBar;  // loading bar, inside a parent hidden until a start
    Ref<GameObject> lockImage;

    // --- State
    bool                       locked = false;
    MissionDetails::MissionRef mission;          // none until AssignMission
    std::string                descriptionTerm;  // untranslated

    void AssignMission(const MissionDetails::MissionRef& m);
    void Translate();
    void LockMission();
    void UnlockMission();
    void AssignStars(float fill);
    void PlayMission();  // the row's button

  protected:
    void OnEnable() override;

  private:
    bool        InLastChapter() const;  // chapter number 3 shows no stars
    void        HideStars();
    std::string MissionName() const;
};
