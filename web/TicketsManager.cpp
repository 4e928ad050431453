// The booking panel's registration, life cycle, page control and payment form.

#include "web/TicketsManager.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "web/TicketsApi.h"

namespace {
const int resetHook = EngineHooks::reset().Add([] { TicketsManager::instance = nullptr; });

void Show(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

void SetInteractable(const Ref<Dropdown>& d, bool on) {
    if (d) d->interactable = on;
}

// A missing dropdown reads as 0, the same as one still at its first entry.
int ValueOf(const Ref<Dropdown>& d) {
    return d ? d->value() : 0;
}

// Characters of a UTF-8 text (bytes that do not continue a character).
size_t Characters(const std::string& s) {
    size_t n = 0;
    // Continuation bytes have the form 10xxxxxx, so masking with 0xC0 leaves 0x80 and they add
    // nothing: "é" is the bytes C3 A9 and counts once.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

REGISTER_COMPONENT(TicketsManager) {
    using T = TicketsManager;
    type.Field("ticketsPanel", &T::ticketsPanel)
        .Field("bookingPage", &T::bookingPage)
        .Field("cityDropDown", &T::cityDropDown)
        .Field("cinemaDropDown", &T::cinemaDropDown)
        .Field("dateDropDown", &T::dateDropDown)
        .Field("timeDropDown", &T::timeDropDown)
        .Field("errorPanel", &T::errorPanel)
        .Field("dataPanel", &T::dataPanel)
        .Field("seatsButton", &T::seatsButton)
        .Field("loadingPanel2", &T::loadingPanel2)
        .Field("errorPanel2", &T::errorPanel2)
        .Field("proceedButtonText", &T::proceedButtonText)
        .Field("loadingPanel3", &T::loadingPanel3)
        .Field("errorPanel3", &T::errorPanel3)
        .Field("dataPanel3", &T::dataPanel3)
        .Field("mobileField", &T::mobileField)
        .Field("emailField", &T::emailField)
        .Field("errorText", &T::errorText)
        .Field("webViewPanel", &T::webViewPanel)
        .Field("showNoneValue", &T::showNoneValue)
        .Field("selectedCinema", &T::selectedCinema)
        .Field("selectedCityId", &T::selectedCityId)
        .Field("selectedShow", &T::selectedShow)
        .Field("internalOrderID", &T::internalOrderID)
        .Field("finalOrderID", &T::finalOrderID)
        .Method("OpenTicketsMenu", &T::OpenTicketsMenu)
        .Method("CloseTicketsMenu", &T::CloseTicketsMenu)
        .Method("OpenBookingPage", &T::OpenBookingPage)
        .Method("OnCitySelect", &T::OnCitySelect)
        .Method("OnCinemaSelect", &T::OnCinemaSelect)
        .Method("OnDateSelect", &T::OnDateSelect)
        .Method("OnTimeSelect", &T::OnTimeSelect)
        .Method("GoToSeatSelection", &T::GoToSeatSelection)
        .Method("GoToProceedPayment", &T::GoToProceedPayment)
        .Method("PayWithCreditCard", &T::PayWithCreditCard)
        .Method("PayWithJazzCash", &T::PayWithJazzCash)
        .Method("CloseWebView", &T::CloseWebView)
        .Method("ShowTicketsWebView", &T::ShowTicketsWebView)
        .Method("ShowTicketButtonMain", &T::ShowTicketButtonMain)
        .Method("GetCitiesForTickets", &T::GetCitiesForTickets)
        .Method("HandleOnHandShakeComplete", &T::HandleOnHandShakeComplete)
        .Method("OnGetCitiesComplete", &T::OnGetCitiesComplete)
        .Method("OnGetMoviesComplete", &T::OnGetMoviesComplete)
        .Method("OnGetSeatsComplete", &T::OnGetSeatsComplete)
        .Method("OnHoldSeatsComplete", &T::OnHoldSeatsComplete)
        .Method("OnEnterHoldSeatsComplete", &T::OnEnterHoldSeatsComplete)
        .Method("OnPlaceInitialOrderComplete", &T::OnPlaceInitialOrderComplete)
        .Method("TicketsApi_onHandShakeFailed", &T::TicketsApi_onHandShakeFailed)
        .Method("OnGetCitiesFailed", &T::OnGetCitiesFailed)
        .Method("OnGetMoviesFailed", &T::OnGetMoviesFailed)
        .Method("OnGetSeatsFailed", &T::OnGetSeatsFailed)
        .Method("OnHoldSeatsFailed", &T::OnHoldSeatsFailed)
        .Method("OnEnterHoldSeatsFailed", &T::OnEnterHoldSeatsFailed)
        .Method("OnPlaceInitialOrderFailed", &T::OnPlaceInitialOrderFailed);
}

TicketsManager::TicketsManager()                        = default;
TicketsManager::TicketsManager(const TicketsManager& o) = default;
TicketsManager::~TicketsManager() {
    ReleaseSeats();  // the seat cells may outlive the panel
}

// --- Life cycle

void TicketsManager::OnEnable() {
    using A      = TicketsApi;
    using Method = void (TicketsManager::*)(const std::string&);
    // The order of this table matters: ids are stored by position and OnDisable pairs them with
    // its own list. An entry added, removed or moved here needs the same change there.
    const std::pair<A::ReplyEvent*, Method> handlers[] = {
        {&A::onHandShakeComplete, &TicketsManager::HandleOnHandShakeComplete},
        {&A::onHandShakeFailed, &TicketsManager::TicketsApi_onHandShakeFailed},
        {&A::getCityComplete, &TicketsManager::OnGetCitiesComplete},
        {&A::getCityFailed, &TicketsManager::OnGetCitiesFailed},
        {&A::getMoviesComplete, &TicketsManager::OnGetMoviesComplete},
        {&A::getMoviesFailed, &TicketsManager::OnGetMoviesFailed},
        {&A::getSeatsComplete, &TicketsManager::OnGetSeatsComplete},
        {&A::getSeatsFailed, &TicketsManager::OnGetSeatsFailed},
        {&A::getHoldSeatsComplete, &TicketsManager::OnHoldSeatsComplete},
        {&A::getHoldSeatsFailed, &TicketsManager::OnHoldSeatsFailed},
        {&A::getEnterHoldSeatsComplete, &TicketsManager::OnEnterHoldSeatsComplete},
        {&A::getEnterHoldSeatsFailed, &TicketsManager::OnEnterHoldSeatsFailed},
        {&A::postPlaceInitialOrderComplete, &TicketsManager::OnPlaceInitialOrderComplete},
        {&A::postPlaceInitialOrderFailed, &TicketsManager::OnPlaceInitialOrderFailed},
    };
    handlerIds_.clear();
    for (const auto& [event, method] : handlers) {
        // The lambda outlives the local table, so it copies the method pointer instead of
        // referring to it. The events are static and may outlast the panel, hence the test of self
        // before the call.
        handlerIds_.push_back(event->Add(
            [self = Ref<TicketsManager>(this), method = method](const std::string& text) {
                if (self) ((*self).*method)(text);
            }));
    }
}

void TicketsManager::OnDisable() {
    using A                       = TicketsApi;
    // Must keep the order of the table in OnEnable: the id at index 2, say, was given by
    // getCityComplete and has to be removed from that event.
    A::ReplyEvent* const events[] = {
        &A::onHandShakeComplete,
        &A::onHandShakeFailed,
        &A::getCityComplete,
        &A::getCityFailed,
        &A::getMoviesComplete,
        &A::getMoviesFailed,
        &A::getSeatsComplete,
        &A::getSeatsFailed,
        &A::getHoldSeatsComplete,
        &A::getHoldSeatsFailed,
        &A::getEnterHoldSeatsComplete,
        &A::getEnterHoldSeatsFailed,
        &A::postPlaceInitialOrderComplete,
        &A::postPlaceInitialOrderFailed,
    };
    // Stops at the shorter of the two lists, so a panel that holds no ids removes nothing.
    for (size_t i = 0; i < handlerIds_.size() && i < std::size(events); ++i)
        events[i]->Remove(handlerIds_[i]);
    handlerIds_.clear();
}

// Puts the panel into its closed state whatever was left active in the scene, then fills in the
// contact details that CheckPaymentForm stored; the preference keys must match the ones used
// there.
void TicketsManager::Start() {
    Show(ticketsPanel, false);
    Show(seatsButton, false);
    Show(webViewPanel, false);
    ResetProceedText();
    if (errorText) errorText->gameObject()->SetActive(false);
    if (mobileField) mobileField->SetText(PlayerPrefs::GetString("payMobile", ""));
    if (emailField) emailField->SetText(PlayerPrefs::GetString("payEmail", ""));
}

// Called at the start and at each opening of the menu, so a text or colour set in between does not
// carry over to the next visit.
void TicketsManager::ResetProceedText() {
    if (!proceedButtonText) return;
    proceedButtonText->text  = "Proceed To Payment ";
    proceedButtonText->color = Color(0, 0, 0, 0.5f);
}

// --- Panel control

void TicketsManager::OpenBookingPage(int pageNumber) {
    // Pages count from 1, the vector from 0: with three pages, 1 to 3 are valid and 3 is index 2.
    // A wrong number is refused before any page is hidden.
    if (pageNumber < 1 || pageNumber > static_cast<int>(bookingPage.size())) {
        Log::Error("TicketsManager on '{}': there is no booking page {} of {}", name(), pageNumber,
                   bookingPage.size());
        return;
    }
    if (errorText) errorText->gameObject()->SetActive(false);
    for (const Ref<GameObject>& page : bookingPage) Show(page, false);
    Show(bookingPage[static_cast<size_t>(pageNumber - 1)], true);
}

void TicketsManager::OpenTicketsMenu() {
    ResetProceedText();
    Show(ticketsPanel, true);
    OpenBookingPage(1);
    // A value above 0 is a choice kept from before, and the dropdowns stay as they were. At 0
    // without a "None" entry the first city counts as chosen, so its selection is run by hand.
    if (ValueOf(cityDropDown) == 0) {
        ShowNothing();
        if (!showNoneValue) OnCitySelect(cityDropDown);
    }
}

void TicketsManager::CloseTicketsMenu() {
    Show(ticketsPanel, false);
    // Clears a leftover error while the panel is hidden. The dropdown values stay, which is why
    // OpenTicketsMenu tests the city.
    ShowNothing();
}

void TicketsManager::CloseWebView() {
    Show(webViewPanel, false);
}

void TicketsManager::ShowNothing() {
    Show(errorPanel, false);
    Show(dataPanel, true);
    // Each dropdown needs a choice in the one before it. This method only switches them off; one
    // whose predecessor has a choice keeps its state.
    if (CityIndex() < 0) SetInteractable(cinemaDropDown, false);
    if (CinemaIndex() < 0) SetInteractable(dateDropDown, false);
    if (ValueOf(dateDropDown) == 0) SetInteractable(timeDropDown, false);
}

// Locks the three dependent dropdowns but leaves the city as it is. ShowError does not unlock
// them, so they stay locked after a failure until other code enables them.
void TicketsManager::ShowLoading() {
    Show(errorPanel, false);
    SetInteractable(cinemaDropDown, false);
    SetInteractable(dateDropDown, false);
    SetInteractable(timeDropDown, false);
}

void TicketsManager::ShowError() {
    Show(errorPanel, true);
}

void TicketsManager::ShowData() {
    Show(errorPanel, false);
    // Undoes only the cinema part of ShowLoading; date and time are not unlocked here.
    if (CityIndex() >= 0) SetInteractable(cinemaDropDown, true);
}

void TicketsManager::CheckSeatsButtonCondition() {
    // City and cinema go through their index, since entry 0 can be a real choice for them; for
    // date and time 0 means no choice.
    Show(seatsButton, CityIndex() >= 0 && CinemaIndex() >= 0 && ValueOf(dateDropDown) > 0 &&
                          ValueOf(timeDropDown) > 0);
}

// With "None" first a value above 0 chooses; without it the city and cinema count from 0.
int TicketsManager::CityIndex() const {
    // With "None" first, value 3 in a list of five cities gives index 2 and value 0 gives -1;
    // without it, value 0 gives index 0. The upper bound turns an empty list, or a value past its
    // end, into -1, so any other result can index cityList.
    const int i = ValueOf(cityDropDown) - (showNoneValue ? 1 : 0);
    return i >= 0 && i < static_cast<int>(cityList.size()) ? i : -1;
}

int TicketsManager::CinemaIndex() const {
    const int i = ValueOf(cinemaDropDown) - (showNoneValue ? 1 : 0);
    return i >= 0 && i < static_cast<int>(cinemaList.size()) ? i : -1;
}

// --- Payment form

void TicketsManager::PayWithCreditCard() {
    CheckPaymentForm();
}

void TicketsManager::PayWithJazzCash() {
    CheckPaymentForm();
}

void TicketsManager::CheckPaymentForm() {
    // A missing field reads as empty, counts 0 characters and so fails the check.
    const std::string mobile = mobileField ? mobileField->text() : "";
    const std::string email  = emailField ? emailField->text() : "";
    const bool        passes = Characters(mobile) > 1 && Characters(email) > 1 &&
                        email.find('@') != std::string::npos &&
                        email.find('.') != std::string::npos;
    // Set on both outcomes, so a corrected form hides the error of the last try.
    if (errorText) errorText->gameObject()->SetActive(!passes);
    if (!passes) return;
    Show(webViewPanel, false);
    // Reached only with a passing form, so a rejected entry does not replace the details saved
    // before.
    PlayerPrefs::SetString("payMobile", mobile);
    PlayerPrefs::SetString("payEmail", email);
    PlayerPrefs::Save();
}
