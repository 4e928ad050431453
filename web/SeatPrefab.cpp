/*
 * Shows one seat or row title and keeps the booking panel's selection in step with taps.
 * SeatClicked flips selected, recolours the cell and then calls AddRemoveToList, which brings the
 * panel's list and its proceed button in line with the flag.
 */
#include "web/SeatPrefab.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "menus/GUIManager.h"
#include "web/TicketsManager.h"

REGISTER_COMPONENT(SeatPrefab) {
    type.Field("selected", &SeatPrefab::selected)
        .Field("seatImage", &SeatPrefab::seatImage)
        .Field("rowText", &SeatPrefab::rowText)
        .Method("SeatClicked", &SeatPrefab::SeatClicked)
        .Method("AssignRowTitle", &SeatPrefab::AssignRowTitle)
        .Method("SetImageColor", &SeatPrefab::SetImageColor)
        .Method("AddRemoveToList", &SeatPrefab::AddRemoveToList);
}

void SeatPrefab::AssignRowTitle(std::string index) {
    // The unsigned char parameter matters: toupper is undefined for the negative values a plain
    // char may hold.
    std::transform(index.begin(), index.end(), index.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (rowText)
        rowText->text = std::move(index);
    else
        Log::Warning("SeatPrefab on '{}': a row title has no text", name());
}

void SeatPrefab::AssignSeatData(std::shared_ptr<BookingInterface::SeatData> sData) {
    seatData = std::move(sData);
    // Cleared before colouring, since SetImageColor reads it for a bookable seat.
    selected = false;
    SetImageColor();
}

void SeatPrefab::SetImageColor() {
    if (!seatImage) return;
    // A cell without a seat counts as empty and gets the fully transparent colour.
    const int status = seatData ? seatData->inGameSeatStatus : -1;
    seatImage->color = status == 1   ? (selected ? kSelected : kAvailable)
                       : status == 0 ? kUnavailable
                                     : kEmpty;
}

void SeatPrefab::SeatClicked() {
    if (Ref<GUIManager> gui = GUIManager::instance) gui->ButtonClick();
    // The click reaches the GUI manager before this test, so taps on seats that cannot be chosen
    // are reported too.
    if (!seatData || seatData->inGameSeatStatus != 1 || !seatImage) return;
    selected = !selected;
    SetImageColor();
    AddRemoveToList();
}

void SeatPrefab::AddRemoveToList() {
    Ref<TicketsManager> panel = TicketsManager::instance;
    if (!panel) {
        Log::Error("SeatPrefab on '{}': there is no booking panel to keep the selection", name());
        return;
    }
    auto&      list = panel->selectedSeatList;
    // Compares shared pointers, so it finds this very seat object and not another one with equal
    // fields. The tests below make repeated calls harmless: a seat is not added twice, nor removed
    // when absent.
    const auto at   = std::find(list.begin(), list.end(), seatData);
    if (selected && at == list.end() && seatData) list.push_back(seatData);
    if (!selected && at != list.end()) list.erase(at);
    if (Ref<Text> proceed = panel->proceedButtonText) {
        const size_t n = list.size();
        // With no seats the text is half transparent and has no number; two seats give "Proceed To
        // Payment (2)" at full opacity.
        proceed->color = Color(0, 0, 0, n == 0 ? 0.5f : 1);
        proceed->text =
            n == 0 ? "Proceed To Payment " : "Proceed To Payment (" + std::to_string(n) + ")";
    }
}
