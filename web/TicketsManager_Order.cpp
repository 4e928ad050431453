// Page 3 of the booking panel: the seats held, the hold entered and the initial order placed.

#include <charconv>
#include <cstdint>

#include "engine/base/Log.h"
#include "web/TicketsApi.h"
#include "web/TicketsManager.h"
#include "web/TicketsReplies.h"

namespace {

using tickets::Json;
using tickets::ReplyReader;

void Show(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

}  // namespace

// Starts a chain of three requests, each sent from the reply handler of the one before: hold the
// seats, enter the hold, place the initial order. The loading panel raised here stays up until
// OnPlaceInitialOrderComplete accepts the order or ShowOrderError ends the chain. With no seat
// selected it returns before the page changes.
void TicketsManager::GoToProceedPayment() {
    if (selectedSeatList.empty()) return;
    OpenBookingPage(3);
    Show(loadingPanel3, true);
    Show(errorPanel3, false);
    Show(dataPanel3, false);
    TicketsApi::Api()->GetHoldSeats(selectedCinema, selectedShow, ReturnSeatString());
}

// Joins the seats in the order of selection, so "X-1" then "X-2" gives "X-1,X-2"; an empty
// selection gives "". The three requests each build it afresh, so they name the same seats only
// while selectedSeatList stays unchanged between them.
std::string TicketsManager::ReturnSeatString() {
    std::string out;
    for (const Seat& s : selectedSeatList) {
        if (!out.empty()) out += ",";
        out += s->completeseatno;
    }
    return out;
}

// A price that is not a decimal integer counts 0.
std::string TicketsManager::ReturnSeatPrices() {
    std::int64_t sum = 0;
    for (const Seat& s : selectedSeatList) {
        const std::string& p     = s->seatprice;
        std::int64_t       price = 0;
        const auto [end, ec]     = std::from_chars(p.data(), p.data() + p.size(), price);
        // from_chars stops at the first character it cannot use, so "12.50" yields 12 without an
        // error; comparing end with the end of the text rejects it. Prices "500" and "12.50"
        // therefore total "500".
        if (p.empty() || ec != std::errc() || end != p.data() + p.size()) {
            Log::Warning(
                "TicketsManager: the price '{}' of seat '{}' is no whole number; it counts 0", p,
                s->completeseatno);
            continue;
        }
        sum += price;
    }
    return std::to_string(sum);
}

void TicketsManager::OnHoldSeatsComplete(const std::string& responce) {
    const std::optional<Json> reply = tickets::Decode(responce);
    ReplyReader               r("OnHoldSeatsComplete");
    if (!reply) r.Fail("not JSON");
    r.Expect(reply && reply->is_object(), "an object");
    const Json*       data    = r.ok() ? r.Object(*reply, "data") : nullptr;
    // Without a data object the status stays empty, which keeps both branches below from
    // dereferencing a null data.
    const std::string status  = data ? r.String(*data, "STATUS") : "";
    std::string       message = "Connection Error";
    if (status == "SUCCESS") {
        const std::string id = r.String(*data, "InternalOrderId");
        if (r.ok() && id.empty()) r.Fail("'InternalOrderId' is missing");
        if (r.ok()) {
            r.Report();
            // Stored before the next request because OnEnterHoldSeatsComplete reads it again for
            // the order.
            internalOrderID = id;
            TicketsApi::Api()->GetEnterHoldSeats(selectedCinema, selectedShow, ReturnSeatString(),
                                                 std::to_string(selectedSeatList.size()),
                                                 internalOrderID, selectedShowObj.dateStart,
                                                 selectedShowObj.showTime);
            return;
        }
    } else if (status == "ERROR" && data->contains("Message")) {
        const std::string m = r.String(*data, "Message");
        if (r.ok()) message = m;
    }
    // A true Report means the reply was readable and the service declined the hold, so the status
    // is logged here; a misfit has been reported by the reader.
    if (r.Report()) Log::Warning("TicketsManager: the seats were not held ({})", status);
    internalOrderID.clear();
    ShowOrderError(message);
}

void TicketsManager::OnEnterHoldSeatsComplete(const std::string&) {
    // The reply's text is not read; its arrival alone moves the chain on. The selection is tested
    // first because front() below needs at least one seat to supply the movie name.
    if (selectedSeatList.empty()) {
        Log::Error(
            "TicketsManager: the hold was entered with no seat selected; no order is placed");
        ShowOrderError("Connection Error");
        return;
    }
    const std::string seats = std::to_string(selectedSeatList.size());
    TicketsApi::Api()->PostPlaceInitialOrder(
        selectedCinema, selectedShow, ReturnSeatString(), seats, internalOrderID,
        selectedShowObj.dateStart, selectedShowObj.showTime, selectedSeatList.front()->moviename,
        ReturnSeatPrices(), selectedCityId, internalOrderID);
}

void TicketsManager::OnPlaceInitialOrderComplete(const std::string& response) {
    const std::optional<Json> reply = tickets::Decode(response);
    ReplyReader               r("OnPlaceInitialOrderComplete");
    if (!reply) r.Fail("not JSON");
    r.Expect(reply && reply->is_object(), "an object");
    // The 0 is only a placeholder for an unreadable reply: finalOrderID is written after Report
    // has passed, so it never receives that 0.
    const std::int32_t orderId = r.ok() ? r.Int(*reply, "orderId") : 0;
    if (!r.Report()) {
        ShowOrderError("Connection Error");
        return;
    }
    Show(loadingPanel3, false);
    finalOrderID = std::to_string(orderId);
    Show(dataPanel3, true);
    Show(errorPanel3, false);
}

void TicketsManager::OnHoldSeatsFailed(const std::string&) {
    ShowOrderError("Connection Error");
}
void TicketsManager::OnEnterHoldSeatsFailed(const std::string&) {
    ShowOrderError("Connection Error");
}
void TicketsManager::OnPlaceInitialOrderFailed(const std::string&) {
    ShowOrderError("Connection Error");
}

// Common end of the failure paths on page 3. The message is set before the panel appears, and a
// panel without a text is still shown, so the loading panel never stays up after a failure.
void TicketsManager::ShowOrderError(const std::string& text) {
    if (errorPanel3) {
        if (Ref<Text> t = errorPanel3->GetComponentInChildren<Text>(true))
            t->text = text;
        else
            Log::Warning("TicketsManager: the panel '{}' has no text for \"{}\"", errorPanel3->name,
                         text);
    }
    Show(errorPanel3, true);
    Show(dataPanel3, false);
    Show(loadingPanel3, false);
}
