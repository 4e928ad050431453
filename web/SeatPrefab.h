#pragma once
// One cell of the seat map: a seat coloured by its status, or a row title. A tap on a bookable
// seat selects or deselects it, keeps the booking panel's selection list and writes the number
// of selected seats into the panel's proceed button.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "web/BookingInterface.h"

class SeatPrefab : public Behaviour {
    COMPONENT(SeatPrefab, Behaviour)
  public:
    // The seat shown, shared with the panel's grid and selection; unset in a row-title cell.
    std::shared_ptr<BookingInterface::SeatData> seatData;
    bool                                        selected = false;  // in the panel's selection
    Ref<Image>                                  seatImage;         // coloured by the status
    Ref<Text>                                   rowText;           // a row-title cell's text

    void SeatClicked();  // bound to the cell's button
    void AssignRowTitle(std::string index);
    void AssignSeatData(std::shared_ptr<BookingInterface::SeatData> sData);
    void SetImageColor();
    void AddRemoveToList();

    // By inGameSeatStatus: -1 an empty cell, 0 not bookable, 1 bookable; selected seats.
    static constexpr Color kEmpty{0, 0, 0, 0};
    static constexpr Color kUnavailable{1, 0, 0, 1};
    static constexpr Color kAvailable{0, 1, 0, 1};
    static constexpr Color kSelected{0.5019608f, 0, 0.5019608f, 1};
};
