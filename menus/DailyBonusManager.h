#pragma once
// The ten-day daily bonus of the main menu. A while after the menu scene starts it compares
// today's local date with the date of the last claim: the next day offers the next day of the
// streak, a later day restarts it at day 1, the same day offers nothing. The claim pays the
// day's reward at once, shows its popup and closes the calendar a few seconds later. The streak
// lives in the preference keys only: "BonusYear", "BonusMonth", "BonusDay" (the last claim's
// date) and "DailyClaim" (the day claimed then).

#include <string>
#include <vector>

#include "engine/base/WallClock.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "menus/DailyBonus.h"

class DailyBonusManager : public Behaviour {
    COMPONENT(DailyBonusManager, Behaviour)
  public:
    static constexpr int   kDays       = 10;
    static constexpr float kRowStep    = 324;   // canvas units per tile of the row
    static constexpr float kPopupDelay = 0.8f;  // s from the claim to its popup
    static constexpr float kCloseDelay = 3;     // s from the popup to the close

    // --- Check and offer
    CalendarDate today;             // the local date at the check
    CalendarDate previous;          // the date of the last claim, from the keys
    int          day       = 1;     // the day offered, 1 to 10
    float        showTimer = 2.0f;  // s from creation to the check

    // --- Scene
    std::vector<Ref<DailyBonus>> _dailyBonuses;   // day 1 first
    Ref<GameObject>              DailyBonusMenu;  // the calendar panel
    Ref<GameObject>              PopupView;       // the claim popup
    Ref<ScrollRect>              scroller;        // the tile row
    Ref<RectTransform>           content;
    std::string                  ClaimClip;  // clip name, played once at the claim
    Ref<GameObject>              bonus1, bonus2, bonus3, grenade, medal, armor;

    // --- Operations
    void DailyBonusStart();  // the check
    void ClaimBonus();       // the claim button
    void CloseDailyBonus();
    void VanishBonus();
    void ResetPrevious();  // the next check restarts the streak

    // --- Steps
    void    ArrangeDailyBonus(int _dailyClaim);
    int     CompareDates(const CalendarDate& dateOld, const CalendarDate& dateNew);  // days
    void    ResetDailyBonus();
    void    AwardDailyBonus(const CalendarDate& date);
    Routine ShowPopUp(float seconds, int shownDay);

  protected:
    void Awake() override;
    void Start() override;

  private:
    Ref<DailyBonus> Tile(int dayNumber) const;  // none (with a log line) when missing
    CalendarDate    StoredDate() const;
    void            MoveRowTo(int claimedDay);
    void            PayReward(int dayNumber);

    bool offerOpen_ = false;  // a day is on offer and not claimed yet
};
