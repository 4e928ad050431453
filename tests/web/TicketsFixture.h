#pragma once
// The booking panel as the menu scene ships it, with replies of the ticket service written as
// JSON by the tests, and a local server on 127.0.0.1 for the cases that follow the requests.

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioHistory.h"
#include "engine/net/Net.h"
#include "engine/platform/PlatformConfig.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "tests/engine/net/LocalServers.h"
#include "tests/menus/MenuFixture.h"
#include "web/SeatScroller.h"
#include "web/TicketsApi.h"
#include "web/TicketsManager.h"

namespace ticketstest {

using nlohmann::json;

// Seat A_1, seat A_2 and two empty cells, three empty cells, seat A_3: eight cells.
inline const std::string kRowOfEight = "[A_1]a[A_2]__a___a[A_3]";

// A seat object of the seat reply; its full id is "S-" row "-" number.
inline json SeatJson(const std::string& row, const std::string& number,
                     const std::string& price = "250") {
    return {{"rowname", row},
            {"seatno", number},
            {"completeseatno", "S-" + row + "-" + number},
            {"seatprice", price},
            {"Newseatprice", price},
            {"date", "2024-05-01"},
            {"moviename", "The Film"},
            {"movietime", "18:00"},
            {"SeatNameLabel", row + number},
            {"Category", "Gold"},
            {"seatType", "Normal"},
            {"seatStatus", "Free"},
            {"movietypename", "2D"},
            {"seatTypeId", 1},
            {"seatStatusId", 1},
            {"movietypeid", 2}};
}

inline std::string SeatReply(const std::vector<std::string>& plan, const std::vector<json>& seats) {
    return json{{"availableSeats", seats}, {"seatPlan", plan}, {"allSeats", json::array()}}.dump();
}

struct Show {
    std::string date, time, id;
};

// One entry of the movies reply: a movie on a screen of a cinema, with its shows.
inline json MovieEntry(int cinemaId, const std::string& cinemaName, int screenId,
                       const std::vector<Show>& shows, int cityId = 7) {
    json times = json::array();
    for (size_t i = 0; i < shows.size(); ++i)
        times.push_back({{"id", 100 + static_cast<int>(i)},
                         {"show_id", 200 + static_cast<int>(i)},
                         {"movie_id", 492},
                         {"showtime", shows[i].time},
                         {"date_start", shows[i].date},
                         {"date_end", shows[i].date},
                         {"api_unique_show_id", shows[i].id}});
    return {{"cinema_id", cinemaId},
            {"cinemas",
             {{"id", cinemaId},
              {"name", cinemaName},
              {"city_id", cityId},
              {"city_name", "Lahore"},
              {"address", "Mall Road"},
              {"phone", "042-1"},
              {"email", "box@cinema.pk"}}},
            {"id", screenId},
            {"screen", "Screen " + std::to_string(screenId)},
            {"movie_id", 492},
            {"showtimes", times}};
}

// The cells of seatDataGrid, row by row: "+A_1" bookable, "xA_2" not bookable, "." empty.
inline std::string Describe(const std::vector<std::vector<TicketsManager::Seat>>& grid) {
    std::string out;
    for (const auto& row : grid) {
        if (!out.empty()) out += " | ";
        std::string cells;
        for (const auto& s : row) {
            if (!cells.empty()) cells += " ";
            cells += s->inGameSeatStatus == 1   ? "+" + s->rowname + "_" + s->seatno
                     : s->inGameSeatStatus == 0 ? "x" + s->rowname + "_" + s->seatno
                                                : ".";
        }
        out += cells;
    }
    return out;
}

// What a local ticket service received.
struct Request {
    std::string                        method, path, target;  // target: path and query
    std::map<std::string, std::string> fields;                // query parameters or form fields
};

class BookingTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        PlayerPrefs::SetInt("firstTimeLanguage", 1);
    }

    // The menu scene and its first frame; the panel and its seat map.
    void OpenPanel() {
        OpenMenu();
        panel = TicketsManager::instance;
        ASSERT_TRUE(panel) << "the menu scene carries the booking panel";
        map = panel->GetComponent<SeatScroller>();
        ASSERT_TRUE(map) << "the seat map sits on the panel's object";
    }

    // A show chosen through the dropdowns as a player does, from canned replies: Lahore, the
    // cinema "Cine One" with one screen showing 18:00 on 2024-05-01 as "show-1".
    void ChooseShow() {
        panel->OpenTicketsMenu();
        panel->OnGetCitiesComplete(R"({"7": "Lahore"})");
        panel->cityDropDown->SetValue(1);
        panel->OnGetMoviesComplete(
            json::array({MovieEntry(12, "Cine One", 1, {{"2024-05-01", "18:00", "show-1"}})})
                .dump());
        panel->cinemaDropDown->SetValue(1);
        panel->dateDropDown->SetValue(1);
        panel->timeDropDown->SetValue(1);
    }

    // The seats page with a seat reply shown.
    void ShowSeats(const std::vector<std::string>& plan, const std::vector<json>& seats) {
        ChooseShow();
        panel->GoToSeatSelection();
        panel->OnGetSeatsComplete(SeatReply(plan, seats));
    }

    // The cell of the seat map for column c (-1: the row title) of row r.
    Ref<SeatPrefab> Cell(int c, int r) const {
        const int width = static_cast<int>(panel->seatDataGrid.at(0).size());
        return map->scrollItems.at(static_cast<size_t>(r * (width + 1) + c + 1));
    }
    static bool Tap(const Ref<SeatPrefab>& cell) { return cell->GetComponent<Button>()->Press(); }

    static std::vector<std::string> Options(const Ref<Dropdown>& d) {
        std::vector<std::string> out;
        for (const auto& o : d->options) out.push_back(o.text);
        return out;
    }
    static std::string PanelText(const Ref<GameObject>& panel) {
        return panel->GetComponentInChildren<Text>(true)->text;
    }

    // --- A local ticket service: replies by path, every request kept.
    void Serve(std::map<std::string, std::string> replies, std::set<std::string> failing = {}) {
        replies_    = std::move(replies);
        failing_    = std::move(failing);
        auto handle = [this](const httplib::Request& q, httplib::Response& res) {
            Request got{q.method, q.path, q.target, {}};
            for (const auto& [k, v] : q.params) got.fields[k] = v;
            if (q.method == "POST") {
                httplib::Params form;
                httplib::detail::parse_query_text(q.body, form);
                for (const auto& [k, v] : form) got.fields[k] = v;
            }
            std::lock_guard lock(m_);
            received_.push_back(got);
            if (failing_.count(q.path)) {
                res.status = 500;
                res.set_content("down", "text/plain");
                return;
            }
            const auto it = replies_.find(q.path);
            res.set_content(it != replies_.end() ? it->second : "{}", "application/json");
        };
        server_.server().Get(".*", handle);
        server_.server().Post(".*", handle);
        ASSERT_TRUE(server_.Start());
        PlatformConfig::Set("tickets.address", server_.Url(""));
    }
    std::vector<Request> Received() {
        std::lock_guard lock(m_);
        return received_;
    }
    std::vector<std::string> Paths() {
        std::vector<std::string> out;
        for (const Request& r : Received()) out.push_back(r.method + " " + r.path);
        return out;
    }
    // Frames until the server has seen n requests, none is in flight and their routines have
    // raised their events.
    bool Settle(size_t requests) {
        const bool done = testnet::StepUntil(
            [&] { return Received().size() >= requests && Net::InFlight() == 0; });
        Engine::RunFrames(2);
        return done && Net::InFlight() == 0;
    }

    // For failure messages: what the service received and what the transfer loop finished.
    std::string Trace() {
        std::string out = "received:";
        for (const std::string& p : Paths()) out += " " + p + ";";
        out += " finished:";
        for (const Net::Record& r : Net::Requests()) out += " " + Net::Describe(r) + ";";
        return out;
    }

    Ref<TicketsManager> panel;
    Ref<SeatScroller>   map;

  private:
    std::mutex                         m_;
    std::vector<Request>               received_;
    std::map<std::string, std::string> replies_;
    std::set<std::string>              failing_;
    testnet::HttpServer<>              server_;  // stops first
};

}  // namespace ticketstest
