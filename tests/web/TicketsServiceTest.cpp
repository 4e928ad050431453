// The ticket requests against a service on 127.0.0.1: each request as the service receives it
// and the event it raises, a booking from the cities to a placed order through the menu's
// panel, the failure paths a failed hold and a hold entered with no seat take, the shipped
// settings sending nothing, and the panel listening only while enabled.

#include <functional>

#include "engine/net/Net.h"
#include "tests/web/TicketsFixture.h"

namespace {

using namespace ticketstest;

// Every case runs against one service in one test, so the requests build up: case i is the request
// at index i, and the checks hold only if each call sends exactly one request. A new case must
// keep that, or every later index shifts.
TEST_F(BookingTest, EachRequestAsTheServiceReceivesItAndTheEventItRaises) {
    using Fields = std::map<std::string, std::string>;
    using A      = TicketsApi;
    // One row of the table. The event is held by pointer because the loop adds a listener to it
    // and also compares its address to tell the failing case from the others.
    struct Case {
        const char*           name;
        std::function<void()> send;
        const char*           method;
        const char*           path;
        Fields                fields;
        A::ReplyEvent*        complete;
    };
    OpenPanel();
    // No replies are given, so the service answers each path with an empty JSON object, except the
    // release path, which is set to fail.
    Serve({}, {"/seats/release"});
    Ref<TicketsApi> api = A::Api();
    // GetMovies takes only the city, so the movieId expected among its fields must come from this
    // member, set before the call.
    api->movieId        = "731";
    const Case cases[]  = {
         {"handshake", [&] { api->Handshake(); }, "GET", "/handshake", {}, &A::onHandShakeComplete},
         {"cities", [&] { api->GetCity(); }, "GET", "/cities", {}, &A::getCityComplete},
         {"movies",
          [&] { api->GetMovies("7 & 8"); },
          "GET",
          "/movies",
          {{"cityId", "7 & 8"}, {"movieId", "731"}},
          &A::getMoviesComplete},
         {"seats",
          [&] { api->GetSeats("12", "show/1?x"); },
          "GET",
          "/seats",
          {{"cinemaId", "12"}, {"showId", "show/1?x"}},
          &A::getSeatsComplete},
         {"hold",
          [&] { api->GetHoldSeats("12", "s1", "S-A-1,S-A-2"); },
          "POST",
          "/seats/hold",
          {{"cinemaId", "12"}, {"showId", "s1"}, {"seats", "S-A-1,S-A-2"}},
          &A::getHoldSeatsComplete},
         {"enter hold",
          [&] { api->GetEnterHoldSeats("12", "s1", "S-A-1", "1", "H-9", "2024-05-01", "18:00"); },
          "POST",
          "/seats/hold/enter",
          {{"cinemaId", "12"},
           {"showId", "s1"},
           {"seats", "S-A-1"},
           {"noOfSeats", "1"},
           {"orderId", "H-9"},
           {"showDate", "2024-05-01"},
           {"showTime", "18:00"}},
          &A::getEnterHoldSeatsComplete},
         {"order",
          [&] {
             // All the arguments are strings, so the compiler cannot catch two in the wrong order;
             // only the field comparison can. The order number is passed twice, once for orderId
             // and once for refOrder.
             api->PostPlaceInitialOrder("12", "s1", "S-A-1", "1", "H-9", "2024-05-01", "18:00",
                                         "Film & Co", "250", "7", "H-9");
         },
          "POST",
          "/orders",
          {{"cinemaId", "12"},
           {"showId", "s1"},
           {"seats", "S-A-1"},
           {"noOfSeats", "1"},
           {"orderId", "H-9"},
           {"showDate", "2024-05-01"},
           {"showTime", "18:00"},
           {"movieName", "Film & Co"},
           {"amount", "250"},
           {"cityId", "7"},
           {"refOrder", "H-9"}},
          &A::postPlaceInitialOrderComplete},
         {"release (failing)",
          [&] { api->UnHoldSeats("12", "s1", "S-A-1"); },
          "POST",
          "/seats/release",
          {{"cinemaId", "12"}, {"showId", "s1"}, {"seats", "S-A-1"}},
          &A::unHoldSeatsFailed},
    };
    // The count given to Settle is cumulative, not per case: the first case waits for 1 request,
    // the second for 2, and so on.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        std::vector<std::string> raised;
        // The listener must be in place before the request goes out, and it is removed below
        // because it captures a vector that ends with this iteration.
        const int id = c.complete->Add([&](const std::string& text) { raised.push_back(text); });
        c.send();
        ASSERT_TRUE(Settle(i + 1)) << Trace();
        c.complete->Remove(id);
        const Request got = Received().at(i);
        EXPECT_EQ(got.method, c.method);
        EXPECT_EQ(got.path, c.path);
        EXPECT_EQ(got.fields, c.fields);
        // A GET carries its fields in the target, so only a POST can be expected to have a target
        // equal to the bare path.
        if (got.method == "POST") {
            EXPECT_EQ(got.target, c.path) << "no field in the address";
        }
        // One event per request, no more. A success passes on the reply body, here "{}"; the
        // failure passes on the error text of the latest request in the network layer.
        ASSERT_EQ(raised.size(), 1u);
        EXPECT_EQ(raised[0],
                  c.complete == &A::unHoldSeatsFailed ? Net::Requests().back().errorText : "{}");
    }
}

TEST_F(BookingTest, FromTheCitiesToAPlacedOrder) {
    OpenPanel();
    const json movies =
        json::array({MovieEntry(12, "Cine One", 1, {{"2024-05-01", "18:00", "show-1"}})});
    // The city keys are deliberately not in numeric order: 7 comes before 3. The drop-down is
    // expected to list Lahore and then Karachi, which a sort by id would reverse.
    Serve({{"/handshake", R"({"movieId": "731"})"},
           {"/cities", R"({"7": "Lahore", "3": "Karachi"})"},
           {"/movies", movies.dump()},
           {"/seats",
            SeatReply({kRowOfEight}, {SeatJson("A", "1", "300"), SeatJson("A", "3", "250")})},
           {"/seats/hold", R"({"data": {"STATUS": "SUCCESS", "InternalOrderId": "H-9"}})"},
           {"/seats/hold/enter", R"({"ok": true})"},
           {"/orders", R"({"orderId": 981})"}});

    // The test itself calls only the handshake on the service; the cities and movies requests must
    // follow without further calls from here.
    panel->OpenTicketsMenu();
    TicketsApi::Api()->Handshake();
    ASSERT_TRUE(Settle(3))
        << Trace();  // the handshake, the cities and the movies of the nudged first city
    EXPECT_EQ(Options(panel->cityDropDown),
              (std::vector<std::string>{"None", "Lahore", "Karachi"}));
    EXPECT_EQ(panel->cityDropDown->value(), 0);
    // Index 0 is "None", so 2 picks Karachi, whose id is 3. The change alone sends the fourth
    // request.
    panel->cityDropDown->SetValue(2);
    ASSERT_TRUE(Settle(4)) << Trace();
    const auto requests = Received();
    // The movieId 731 here was never set by the test; it comes from the handshake reply.
    EXPECT_EQ(requests[2].fields,
              (std::map<std::string, std::string>{{"cityId", "7"}, {"movieId", "731"}}));
    EXPECT_EQ(requests[3].fields.at("cityId"), "3");
    EXPECT_TRUE(panel->cinemaDropDown->interactable);
    panel->cinemaDropDown->SetValue(1);
    panel->dateDropDown->SetValue(1);
    panel->timeDropDown->SetValue(1);
    ASSERT_TRUE(Shown(panel->seatsButton));
    ASSERT_TRUE(panel->seatsButton->GetComponent<Button>()->Press());
    ASSERT_TRUE(Settle(5)) << Trace();
    EXPECT_EQ(Received()[4].fields,
              (std::map<std::string, std::string>{{"cinemaId", "12"}, {"showId", "show-1"}}));
    EXPECT_FALSE(Shown(panel->loadingPanel2));
    ASSERT_EQ(map->scrollItems.size(), 9u);
    // Cell 7 is seat A-3 at 250 and cell 0 is seat A-1 at 300. They are tapped right to left so
    // that the seat list below shows tap order, "S-A-3,S-A-1", and the amount is 250 + 300 = 550.
    Tap(Cell(7, 0));
    Tap(Cell(0, 0));
    EXPECT_EQ(panel->proceedButtonText->text, "Proceed To Payment (2)");
    Ref<Button> proceed = panel->proceedButtonText->GetComponentInParent<Button>();
    ASSERT_TRUE(proceed && proceed->Press());
    // One press leads to three requests, taking the total from 5 to 8: the hold, entering the
    // hold, then the order. The id H-9 in the hold reply is what the later two send as orderId.
    ASSERT_TRUE(Settle(8)) << Trace();

    EXPECT_EQ(Paths(), (std::vector<std::string>{"GET /handshake", "GET /cities", "GET /movies",
                                                 "GET /movies", "GET /seats", "POST /seats/hold",
                                                 "POST /seats/hold/enter", "POST /orders"}));
    const auto got = Received();
    EXPECT_EQ(got[5].fields.at("seats"), "S-A-3,S-A-1");
    EXPECT_EQ(got[6].fields.at("orderId"), "H-9");
    EXPECT_EQ(got[6].fields.at("noOfSeats"), "2");
    EXPECT_EQ(got[7].fields, (std::map<std::string, std::string>{{"cinemaId", "12"},
                                                                 {"showId", "show-1"},
                                                                 {"seats", "S-A-3,S-A-1"},
                                                                 {"noOfSeats", "2"},
                                                                 {"orderId", "H-9"},
                                                                 {"showDate", "2024-05-01"},
                                                                 {"showTime", "18:00"},
                                                                 {"movieName", "The Film"},
                                                                 {"amount", "550"},
                                                                 {"cityId", "7"},
                                                                 {"refOrder", "H-9"}}));
    EXPECT_TRUE(Shown(panel->bookingPage[2]));
    EXPECT_TRUE(Shown(panel->dataPanel3));
    EXPECT_FALSE(Shown(panel->loadingPanel3));
    EXPECT_FALSE(Shown(panel->errorPanel3));
    // The reply holds 981 as a JSON number, while the panel keeps it as text.
    EXPECT_EQ(panel->finalOrderID, "981");
}

TEST_F(BookingTest, AFailedHoldShowsConnectionErrorAndAHoldWithNoSeatPlacesNoOrder) {
    OpenPanel();
    // The show is chosen before the service is set up, so the movies request made on the way is
    // not received and the seats request counts as the first.
    ChooseShow();
    Serve({{"/seats", SeatReply({kRowOfEight}, {SeatJson("A", "1")})}}, {"/seats/hold"});
    panel->GoToSeatSelection();
    ASSERT_TRUE(Settle(1)) << Trace();
    Tap(Cell(0, 0));
    panel->GoToProceedPayment();
    ASSERT_TRUE(Settle(2)) << Trace();
    EXPECT_EQ(PanelText(panel->errorPanel3), "Connection Error");
    EXPECT_TRUE(Shown(panel->errorPanel3));
    EXPECT_FALSE(Shown(panel->loadingPanel3));
    EXPECT_FALSE(Shown(panel->dataPanel3));

    panel->GoToSeatSelection();  // the selection empties while a hold is in flight
    ASSERT_TRUE(Settle(3)) << Trace();
    LogCapture log;
    // The handler is called directly, as if the reply to entering a hold had arrived after the
    // selection was emptied.
    panel->OnEnterHoldSeatsComplete("{}");
    // Settle can only wait for requests that do arrive, so a few frames are run to give a wrongly
    // placed order the chance to show up in the paths.
    Engine::RunFrames(5);
    EXPECT_EQ(Paths(), (std::vector<std::string>{"GET /seats", "POST /seats/hold", "GET /seats"}))
        << "no order is placed";
    EXPECT_TRUE(log.Contains("no seat selected"));
    EXPECT_EQ(PanelText(panel->errorPanel3), "Connection Error");
}

TEST_F(BookingTest, TheShippedSettingsHaveNoAddressSoNothingIsSent) {
    OpenPanel();
    const TicketsApi::Settings shipped = TicketsApi::LoadSettings();
    EXPECT_EQ(shipped.address, "");
    // 2 << 20 is 2,097,152 bytes, or 2 MiB.
    EXPECT_EQ(shipped.limits.maxBytes, 2 << 20);
    EXPECT_EQ(shipped.limits.totalTimeout, 30);
    // Settings are read from the configuration on each load, so the timeout moves from 30 to 5 at
    // once. A value that is not a number leaves the default in place and logs the key.
    PlatformConfig::Set("tickets.timeout", "5");
    PlatformConfig::Set("tickets.maxReplyBytes", "lots");
    LogCapture log;
    EXPECT_EQ(TicketsApi::LoadSettings().limits.totalTimeout, 5);
    EXPECT_EQ(TicketsApi::LoadSettings().limits.maxBytes, 2 << 20);
    EXPECT_TRUE(log.Contains("tickets.maxReplyBytes"));

    ChooseShow();  // the panel asks for movies on the way
    panel->GoToSeatSelection();
    Ref<TicketsApi> api = TicketsApi::Api();
    api->Handshake();
    api->GetHoldSeats("12", "s1", "S-A-1");
    api->UnHoldSeats("12", "s1", "S-A-1");
    Engine::RunFrames(3);
    EXPECT_EQ(Net::InFlight(), 0);
    // Stronger than nothing being in flight: with an empty address the calls do not even leave a
    // record in the network layer.
    EXPECT_TRUE(Net::Requests().empty());
    EXPECT_TRUE(Shown(panel->loadingPanel2)) << "no reply comes";
}

// Disabling the panel stops it listening, not the request: the first one still completes, but its
// reply never reaches the city list.
TEST_F(BookingTest, ThePanelHearsRepliesOnlyWhileEnabled) {
    OpenPanel();
    Serve({{"/cities", R"({"7": "Lahore"})"}});
    panel->SetEnabled(false);
    TicketsApi::Api()->GetCity();
    ASSERT_TRUE(Settle(1)) << Trace();
    EXPECT_TRUE(panel->cityList.empty());
    panel->SetEnabled(true);
    // A second request is needed because a reply raised while the panel was disabled is not
    // delivered later. The list then holds one city, from this reply alone.
    TicketsApi::Api()->GetCity();
    ASSERT_TRUE(Settle(2)) << Trace();
    ASSERT_EQ(panel->cityList.size(), 1u);
    EXPECT_EQ(panel->cityList[0].name, "Lahore");
}

}  // namespace
