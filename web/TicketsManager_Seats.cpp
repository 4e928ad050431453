// Page 2 of the booking panel: the seat reply, the seat-plan grammar and the cells the seat map
// shows.

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.h"
#include "web/SeatScroller.h"
#include "web/TicketsApi.h"
#include "web/TicketsManager.h"
#include "web/TicketsReplies.h"

namespace {

using tickets::ReplyReader;
using SeatData = BookingInterface::SeatData;

void Show(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

void SetPanelText(const Ref<GameObject>& panel, const std::string& text) {
    if (!panel) return;
    if (Ref<Text> t = panel->GetComponentInChildren<Text>(true))
        t->text = text;
    else
        Log::Warning("TicketsManager: the panel '{}' has no text for \"{}\"", panel->name, text);
}

// Characters of a UTF-8 text.
size_t Characters(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// "A_12" -> row "A", number "12": before the first "_", and up to the next "_" or the end.
std::pair<std::string, std::string> SplitSeat(const std::string& seat) {
    const size_t u = seat.find('_');
    if (u == std::string::npos) return {seat, ""};
    const size_t next = seat.find('_', u + 1);
    return {seat.substr(0, u),
            seat.substr(u + 1, next == std::string::npos ? std::string::npos : next - u - 1)};
}

std::string SeatKey(const std::string& row, const std::string& number) {
    return row + '\0' + number;
}

// The text less its first character.
std::string DropFirst(std::string_view s) {
    return std::string(s.empty() ? s : s.substr(1));
}

}  // namespace

// The seats of dataArray by row and number, made once per seat reply, and where the grid's cells
// live. The first cell of each seat views the seat in dataArray itself, sharing the ownership of
// `store`, which takes dataArray's buffer when dataArray lets the seats go while a cell still
// holds one; the other cells (a seat named twice, seats not bookable, empty cells) are made in
// blocks they share, so a map of a thousand cells makes a few blocks rather than a thousand
// allocations.
struct tickets::SeatIndex {
    static constexpr size_t kBlock = 256;  // cells per block

    const TicketsManager* owner = nullptr;  // a copy of the panel shares the pointer, not this
    const SeatData*       data  = nullptr;  // the dataArray it was made from
    size_t                size  = 0;
    std::unordered_map<std::string, size_t> first;   // row and number -> the first such seat
    std::shared_ptr<std::vector<SeatData>>  block;   // the cells being made
    std::shared_ptr<std::vector<SeatData>>  store;   // unset: cells copy their seats
    std::vector<char>                       viewed;  // per seat of dataArray: a cell views it

    TicketsManager::Seat Make(SeatData seat) {
        if (!block || block->size() == block->capacity()) {
            block = std::make_shared<std::vector<SeatData>>();
            block->reserve(kBlock);
        }
        block->push_back(std::move(seat));
        return TicketsManager::Seat(block, &block->back());
    }
};

namespace {

// `fresh`: for a new reply, whose seats the cells may view. Otherwise dataArray changed under
// the index, and the cells made from now on copy their seats.
void BuildIndex(const std::vector<SeatData>& dataArray, tickets::SeatIndex& index, bool fresh) {
    index.data = dataArray.data();
    index.size = dataArray.size();
    index.first.clear();
    index.first.reserve(dataArray.size());
    index.block.reset();  // the cells of the last map keep theirs
    if (fresh) {
        index.store = std::make_shared<std::vector<SeatData>>();
        index.viewed.assign(dataArray.size(), 0);
    } else {
        index.viewed.clear();
    }
    for (size_t i = 0; i < dataArray.size(); ++i)
        index.first.emplace(SeatKey(dataArray[i].rowname, dataArray[i].seatno), i);
}

}  // namespace

tickets::SeatIndex& TicketsManager::OwnSeatIndex() {
    if (!seatIndex_ || seatIndex_->owner != this) {
        seatIndex_        = std::make_shared<tickets::SeatIndex>();
        seatIndex_->owner = this;
    }
    return *seatIndex_;
}

// Before dataArray changes: while cells view its seats, its buffer moves to the store, the seats
// staying where they are.
void TicketsManager::ReleaseSeats() {
    if (!seatIndex_ || seatIndex_->owner != this) return;
    tickets::SeatIndex& index = *seatIndex_;
    if (index.store && index.store.use_count() > 1) {
        const size_t n = dataArray.size();
        *index.store   = std::move(dataArray);
        dataArray      = {};
        dataArray.reserve(n);  // the next reply is likely as large
    }
    index.store.reset();
    index.viewed.clear();
    index.data = nullptr;
    index.size = 0;
}

// --- The seat reply

void TicketsManager::GoToSeatSelection() {
    if (!ShowChosen()) {
        Log::Error("TicketsManager: the seats button was pressed with no show chosen");
        return;
    }
    ResetProceedText();
    DecodeShowTimesData();
    OpenBookingPage(2);
    Show(loadingPanel2, true);
    Show(errorPanel2, false);
    if (Ref<SeatScroller> map = GetComponent<SeatScroller>()) map->ClearScrollView();
    selectedSeatList.clear();
    TicketsApi::Api()->GetSeats(selectedCinema, selectedShow);
}

void TicketsManager::OnGetSeatsComplete(const std::string& responce) {
    ReleaseSeats();
    dataArray.clear();
    allSeats = false;
    seatPlan.clear();
    selectedSeatList.clear();

    tickets::SeatReply reply;  // read into the last reply's lists, for their capacity
    reply.availableSeats.swap(dataArray);
    reply.seatPlan.swap(seatPlan);
    ReplyReader r("OnGetSeatsComplete");
    if (!tickets::ReadSeatReply(responce, reply, r)) {
        SeatReplyRejected(r);
        return;
    }
    r.Report();
    dataArray = std::move(reply.availableSeats);
    seatPlan  = std::move(reply.seatPlan);
    allSeats  = true;
    BuildIndex(dataArray, OwnSeatIndex(), true);

    PopulateSeatsGrid();
    const int height = static_cast<int>(seatDataGrid.size());
    const int width  = height > 0 ? static_cast<int>(seatDataGrid[0].size()) : 0;
    if (width == 0 || width > kMaxPlanSide || height > kMaxPlanSide) {
        ReplyReader size("OnGetSeatsComplete");
        size.Fail(width == 0 ? "the seat plan has no cells"
                             : fmt::format("the seat plan is over {0} x {0} cells", kMaxPlanSide));
        SeatReplyRejected(size);
        return;
    }
    ResetProceedText();
    Ref<SeatScroller> map = GetComponent<SeatScroller>();
    if (map) {
        map->ClearScrollView();  // a second reply for the same page replaces the first map
        map->populateScrollView(width, height);
    } else {
        Log::Error("TicketsManager on '{}': there is no seat map beside the panel", name());
    }
    Show(loadingPanel2, false);
}

// "No Seats Available!", with the map and its selection emptied so cells and list stay in step.
void TicketsManager::SeatReplyRejected(const ReplyReader& why) {
    why.Report();
    ReleaseSeats();
    dataArray.clear();
    allSeats = false;
    seatPlan.clear();
    seatDataGrid.clear();
    selectedSeatList.clear();
    seatIndex_.reset();
    if (Ref<SeatScroller> map = GetComponent<SeatScroller>()) map->ClearScrollView();
    ResetProceedText();
    SetPanelText(errorPanel2, "No Seats Available!");
    Show(errorPanel2, true);
    Show(loadingPanel2, false);
}

void TicketsManager::OnGetSeatsFailed(const std::string&) {
    SetPanelText(errorPanel2, "Connection Error!");
    Show(errorPanel2, true);
}

// --- The seat plan: rows of tokens split at "a". "[A_1]" is a seat, "[A_2]__" a seat and two
// empty cells, "___" three empty cells; anything else adds nothing. Rows are cut or padded to
// the first row's width; no row beyond kMaxPlanSide + 1 cells or rows is read.

void TicketsManager::PopulateSeatsGrid() {
    seatDataGrid.clear();
    const size_t cap = kMaxPlanSide + 1;
    seatDataGrid.reserve(std::min(seatPlan.size(), cap));
    for (size_t i = 0; i < seatPlan.size() && seatDataGrid.size() < cap; ++i) {
        const std::string& text  = seatPlan[i];
        const size_t       width = seatDataGrid.empty() ? cap : seatDataGrid[0].size();
        std::vector<Seat>  row;
        row.reserve(width);
        auto empties = [&](std::string_view gap) {
            for (size_t n = Characters(gap); n > 0 && row.size() < width; --n)
                row.push_back(AddEmptySeat());
        };
        size_t at = 0;
        while (at <= text.size() && row.size() < width) {
            size_t end = text.find('a', at);
            if (end == std::string::npos) end = text.size();
            const std::string_view token(text.data() + at, end - at);
            const size_t           close = token.find(']');
            if (token.find("]_") != std::string_view::npos) {
                row.push_back(FindAndAddSeat(DropFirst(token.substr(0, close))));
                const size_t next = token.find(']', close + 1);
                empties(token.substr(close + 1, next == std::string_view::npos
                                                    ? std::string_view::npos
                                                    : next - close - 1));
            } else if (token.find('[') != std::string_view::npos) {
                row.push_back(FindAndAddSeat(DropFirst(token.substr(0, close))));
            } else if (token.find('_') != std::string_view::npos &&
                       close == std::string_view::npos) {
                empties(token);
            }
            at = end + 1;
        }
        if (!seatDataGrid.empty()) {
            if (row.size() > width) row.resize(width);
            while (row.size() < width) row.push_back(AddEmptySeat());
        }
        seatDataGrid.push_back(std::move(row));
    }
}

TicketsManager::Seat TicketsManager::FindAndAddSeat(const std::string& seatString) {
    tickets::SeatIndex& index = OwnSeatIndex();
    if (index.data != dataArray.data() || index.size != dataArray.size())
        BuildIndex(dataArray, index, false);
    const auto [row, number] = SplitSeat(seatString);
    const auto it            = index.first.find(SeatKey(row, number));
    if (it == index.first.end()) return AddUnAvailableSeat(seatString);
    if (it->second < index.viewed.size() && !index.viewed[it->second]) {  // as the reply has it
        index.viewed[it->second] = 1;
        return Seat(index.store, &dataArray[it->second]);
    }
    SeatData seat         = dataArray[it->second];
    seat.inGameSeatStatus = 1;
    return index.Make(std::move(seat));
}

TicketsManager::Seat TicketsManager::AddUnAvailableSeat(const std::string& seatString) {
    const auto [row, number] = SplitSeat(seatString);
    SeatData s;
    s.rowname        = row;
    s.seatno         = number;
    s.completeseatno = "*-*-*-" + row + "-" + number;
    s.seatTypeId = s.seatStatusId = s.movietypeid = -1;
    s.inGameSeatStatus                            = 0;
    return MakeSeat(std::move(s));
}

TicketsManager::Seat TicketsManager::AddEmptySeat() {
    SeatData s;
    s.seatTypeId = s.seatStatusId = s.movietypeid = -1;
    s.inGameSeatStatus                            = -1;
    return MakeSeat(std::move(s));
}

// In the reply's blocks while there is a reply; on its own otherwise.
TicketsManager::Seat TicketsManager::MakeSeat(SeatData seat) {
    if (seatIndex_ && seatIndex_->owner == this) return seatIndex_->Make(std::move(seat));
    return std::make_shared<SeatData>(std::move(seat));
}

// --- What the seat map reads

TicketsManager::Seat TicketsManager::GetObject(int w, int h) {
    if (h >= 0 && h < static_cast<int>(seatDataGrid.size()) && w >= 0 &&
        w < static_cast<int>(seatDataGrid[static_cast<size_t>(h)].size()))
        return seatDataGrid[static_cast<size_t>(h)][static_cast<size_t>(w)];
    Log::Error("TicketsManager: the seat map asked for cell {} of row {}, outside the plan", w, h);
    return AddEmptySeat();
}

std::string TicketsManager::GetValidRowName(int row) {
    if (row < 0 || row >= static_cast<int>(seatDataGrid.size())) return "";
    for (const Seat& s : seatDataGrid[static_cast<size_t>(row)])
        if (!s->rowname.empty()) return s->rowname;
    return "";
}
