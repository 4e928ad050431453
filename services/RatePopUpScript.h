#pragma once
// The older rate prompt of the in-mission screens. After every third counted win it shows its
// own rate panel (with enjoy and feedback panels beside it) until the player has answered; after
// the other wins it hands over to the ads service's after-mission choice. Its state is kept in
// the preferences "missionsSucceeded" and "Rated".

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class RatePopUpScript : public Behaviour {
    COMPONENT(RatePopUpScript, Behaviour)
  public:
    Ref<GameObject> enjoyGamePopup, ratePopup, feedbackPopup;  // the panels

    bool RatePopupCriteria();  // the coming check will show the panel
    bool CheckAndShowPopup();  // the after-win step; true when the panel was shown

    // --- Panel switches and buttons
    void ShowRatePopup();
    void ShowEnjoyGamePopup();
    void ShowFeedbackPopup();
    void RateYesPressed();
    void RateNoPressed();
    void FeedBackYesPressed();
    void FeedBackNoPressed();

    // Form escaping with spaces as "%20" rather than "+".
    static std::string MyEscapeURL(std::string_view url);

  private:
    void Backdrop(bool on);
    void Answered(const Ref<GameObject>& panel, bool rated, bool toStore);
};
