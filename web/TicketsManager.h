#pragma once
// The cinema-ticket booking panel of the menu scene, in three pages: a show chosen by city,
// cinema, date and time; seats picked on the seat map (SeatScroller, on the same object); the
// seats held, an initial order placed and a payment form. It asks TicketsApi for each step and
// turns the service's JSON replies into the booking data of BookingInterface, dropdown options
// and seat-map cells. While enabled its reply handlers listen to the facade's events. A reply
// that does not read is logged and takes its step's failure path; nothing chosen is lost.

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "web/BookingInterface.h"

namespace tickets {
class ReplyReader;
struct SeatIndex;
}  // namespace tickets

class TicketsManager : public Behaviour {
    COMPONENT(TicketsManager, Behaviour)
  public:
    using City     = BookingInterface::City;
    using Cinema   = BookingInterface::Cinema;
    using ShowTime = BookingInterface::ShowTime;
    using Seat     = std::shared_ptr<BookingInterface::SeatData>;  // shared with the seat cells

    TicketsManager();
    TicketsManager(const TicketsManager& o);
    ~TicketsManager() override;

    static inline Ref<TicketsManager> instance;  // set when it wakes
    static Ref<TicketsManager>        Instance() { return instance; }

    // --- Widgets
    Ref<GameObject>              ticketsPanel;  // the whole booking panel
    std::vector<Ref<GameObject>> bookingPage;   // page n is element n - 1
    // Page 1
    Ref<Dropdown>   cityDropDown, cinemaDropDown, dateDropDown, timeDropDown;
    Ref<GameObject> errorPanel, dataPanel;
    Ref<GameObject> seatsButton;
    // Page 2
    Ref<GameObject> loadingPanel2, errorPanel2;  // the first text under the error panel speaks
    Ref<Text>       proceedButtonText;
    // Page 3
    Ref<GameObject> loadingPanel3, errorPanel3, dataPanel3;  // dataPanel3: the payment form
    Ref<InputField> mobileField, emailField;
    Ref<Text>       errorText;     // the form's error line, shown and hidden by its object
    Ref<GameObject> webViewPanel;  // nothing shows it in this build

    // --- Booking state
    std::vector<City>                     cityList;
    std::vector<Cinema>                   cinemaList;
    std::vector<std::string>              datesList;          // distinct show dates, in order
    std::vector<std::vector<std::string>> timesListArray;     // per date: time "*" screen index
    std::vector<std::vector<std::string>> showTimeListArray;  // per date: apiUniqueShowID
    std::vector<std::vector<ShowTime>>    showTimeObjArray;   // per date: the show
    std::string                           selectedCinema, selectedCityId, selectedShow;
    ShowTime                              selectedShowObj;
    std::string                           internalOrderID, finalOrderID;
    // The seat reply, read as it streams past rather than kept as JSON, so a large plan stays
    // quick: the seats of "availableSeats", the rows of "seatPlan", and whether "allSeats" (whose
    // content is not read) was there. The map's cells view dataArray's seats: only the seat
    // reply changes it.
    std::vector<BookingInterface::SeatData> dataArray;
    bool                                    allSeats = false;
    std::vector<std::string>                seatPlan;
    std::vector<std::vector<Seat>>          seatDataGrid;      // rows, left to right
    std::vector<Seat>                       selectedSeatList;  // in the order of selection
    bool showNoneValue = true;  // the city and cinema dropdowns begin with "None"

    static constexpr int kMaxPlanSide = 100;  // cells per row and rows of a seat plan

    // --- Panel control
    void OpenTicketsMenu();
    void CloseTicketsMenu();
    void OpenBookingPage(int pageNumber);  // 1 to 3
    void ShowNothing();
    void ShowLoading();
    void ShowError();
    void ShowData();
    void CheckSeatsButtonCondition();
    void CloseWebView();
    void ShowTicketsWebView(std::string /*_url*/) {}
    void ShowTicketButtonMain() {}

    // --- Show selection (page 1)
    void GetCitiesForTickets();
    void OnCitySelect(Ref<Dropdown> dropdown);
    void OnCinemaSelect(Ref<Dropdown> dropdown);
    void OnDateSelect(Ref<Dropdown> dropdown);
    void OnTimeSelect(Ref<Dropdown> dropdown);
    void PopulateData(const std::vector<nlohmann::json>& responseData);
    void PopulateDatesData();
    void PopulateTimesData();
    void DecodeShowTimesData();

    // --- Seat selection (page 2)
    void GoToSeatSelection();
    void PopulateSeatsGrid();
    Seat FindAndAddSeat(const std::string& seatString);
    Seat AddUnAvailableSeat(const std::string& seatString);
    Seat AddEmptySeat();
    Seat MakeSeat(BookingInterface::SeatData seat);
    // The seat map's sources: a cell of seatDataGrid (an empty cell outside it) and a row title.
    Seat        GetObject(int w, int h);
    std::string GetValidRowName(int row);

    // --- Hold and order (page 3)
    void        GoToProceedPayment();
    std::string ReturnSeatString();
    std::string ReturnSeatPrices();

    // --- Payment form: checks the two fields and stores them; no payment is made
    void PayWithCreditCard();
    void PayWithJazzCash();

    // --- Reply handlers, attached to TicketsApi's events while enabled
    void HandleOnHandShakeComplete(const std::string& responce);
    void OnGetCitiesComplete(const std::string& responce);
    void OnGetMoviesComplete(const std::string& responce);
    void OnGetSeatsComplete(const std::string& responce);
    void OnHoldSeatsComplete(const std::string& responce);
    void OnEnterHoldSeatsComplete(const std::string& response);
    void OnPlaceInitialOrderComplete(const std::string& response);
    void TicketsApi_onHandShakeFailed(const std::string& error);
    void OnGetCitiesFailed(const std::string& error);
    void OnGetMoviesFailed(const std::string& error);
    void OnGetSeatsFailed(const std::string& error);
    void OnHoldSeatsFailed(const std::string& error);
    void OnEnterHoldSeatsFailed(const std::string& error);
    void OnPlaceInitialOrderFailed(const std::string& error);

  protected:
    void Awake() override { instance = this; }
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

  private:
    void ResetProceedText();
    void CheckPaymentForm();
    // Index into cityList / cinemaList for a dropdown value ("None" first or not); -1 for none.
    int  CityIndex() const;
    int  CinemaIndex() const;
    void RebuildCinemaOptions();  // from cinemaList, then nudged
    bool ShowChosen() const;      // the cinema, date and time name a show
    void SeatReplyRejected(const tickets::ReplyReader& why);
    void ShowOrderError(const std::string& text);

    // This panel's seat index, made anew for a copy of the panel; ReleaseSeats comes before
    // dataArray changes, so the cells keep the seats they view.
    tickets::SeatIndex& OwnSeatIndex();
    void                ReleaseSeats();

    std::vector<int>                    handlerIds_;  // on TicketsApi's events, in order attached
    std::shared_ptr<tickets::SeatIndex> seatIndex_;   // the seat reply's seats by row and number
};
