// The seat page and the order page of the booking panel: the seat-plan grammar, seat replies
// that are not accepted, the seat map's cells, anchor, colours and taps, the selection and its
// prices, and the hold and order replies.

#include "tests/web/TicketsFixture.h"

namespace {

using namespace ticketstest;

TEST_F(BookingTest, TheSeatPlanGrammar) {
    struct Case {
        const char*              name;
        std::vector<std::string> plan;
        std::vector<json>        seats;
        std::string              cells;  // Describe() of seatDataGrid
    };
    const Case cases[] = {
        {"a row of eight",
         {kRowOfEight},
         {SeatJson("A", "1"), SeatJson("A", "3")},
         "+A_1 xA_2 . . . . . +A_3"},
        {"a seat and two gaps in one token",
         {"[B_7]__a[B_8]"},
         {SeatJson("B", "8")},
         "xB_7 . . +B_8"},
        {"a seat number ends at the next underscore", {"[C_1_x]"}, {SeatJson("C", "1")}, "+C_1"},
        {"a seat without underscore", {"[D1]"}, {}, "xD1_"},
        {"tokens that add nothing", {"a[E_1]aa]aX"}, {}, "xE_1"},
        {"a longer row is cut to the first",
         {"[A_1]a_", "[B_1]a[B_2]a[B_3]"},
         {SeatJson("B", "3")},
         "xA_1 . | xB_1 xB_2"},
        {"a shorter row is padded", {"[A_1]a[A_2]a[A_3]", "_"}, {}, "xA_1 xA_2 xA_3 | . . ."},
        {"the first matching seat wins",
         {"[F_1]"},
         {SeatJson("F", "1", "100"), SeatJson("F", "1", "900")},
         "+F_1"},
    };
    OpenPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowSeats(c.plan, c.seats);
        EXPECT_EQ(Describe(panel->seatDataGrid), c.cells);
        EXPECT_FALSE(Shown(panel->loadingPanel2));
        EXPECT_FALSE(Shown(panel->errorPanel2));
    }
    const auto& grid = panel->seatDataGrid;
    EXPECT_EQ(grid[0][0]->seatprice, "100");

    ShowSeats({kRowOfEight}, {SeatJson("A", "1"), SeatJson("A", "3")});
    const auto& a2 = panel->seatDataGrid[0][1];
    EXPECT_EQ(a2->completeseatno, "*-*-*-A-2");
    EXPECT_EQ(a2->seatprice, "");
    EXPECT_EQ(a2->seatTypeId, -1);
    EXPECT_EQ(a2->movietypeid, -1);
    const auto& gap = panel->seatDataGrid[0][2];
    EXPECT_EQ(gap->rowname, "");
    EXPECT_EQ(gap->seatStatusId, -1);
    const auto& a1 = panel->seatDataGrid[0][0];
    EXPECT_EQ(a1->completeseatno, "S-A-1");
    EXPECT_EQ(a1->moviename, "The Film");
    EXPECT_EQ(a1->movietypeid, 2);
}

// Cells share the reply's seats; what a cell or the selection holds outlives the next reply,
// a rejected one and the panel itself.
TEST_F(BookingTest, SeatsHeldOutliveTheRepliesAndThePanel) {
    OpenPanel();
    ShowSeats({"[A_1]a[A_1]a[A_2]"}, {SeatJson("A", "1", "250"), SeatJson("A", "2", "300")});
    EXPECT_EQ(Describe(panel->seatDataGrid), "+A_1 +A_1 +A_2");
    const std::vector<TicketsManager::Seat> held = panel->seatDataGrid[0];
    EXPECT_TRUE(held[0] != held[1]) << "a seat named twice makes two cells";
    Tap(Cell(0, 0));
    Tap(Cell(1, 0));
    EXPECT_EQ(panel->selectedSeatList.size(), 2u);
    EXPECT_EQ(panel->ReturnSeatPrices(), "500");

    struct Step {
        const char* name;
        std::string reply;
    };
    const Step steps[] = {
        {"another reply", SeatReply({"[A_1]a[A_2]"}, {SeatJson("A", "1", "900")})},
        {"a rejected reply", "{"},
        {"a reply like the first",
         SeatReply({"[A_1]a[A_1]a[A_2]"}, {SeatJson("A", "1", "250"), SeatJson("A", "2", "300")})},
    };
    for (const Step& st : steps) {
        panel->OnGetSeatsComplete(st.reply);
        Engine::Step();  // frees the cells of the map it replaced
        EXPECT_EQ(held[0]->seatprice, "250") << st.name;
        EXPECT_EQ(held[1]->completeseatno, "S-A-1") << st.name;
        EXPECT_EQ(held[2]->seatprice, "300") << st.name;
    }
    const TicketsManager::Seat last = panel->seatDataGrid.at(0).at(2);
    panel                           = nullptr;
    map                             = nullptr;
    TicketsManager::instance        = nullptr;
    Engine::Reset();  // the panel and its cells are freed
    EXPECT_EQ(last->seatprice, "300");
    EXPECT_EQ(last->moviename, "The Film");
}

TEST_F(BookingTest, SeatRepliesThatAreNotAcceptedShowNoSeatsAvailable) {
    auto reply = [](auto change) {
        json r = json::parse(SeatReply({kRowOfEight}, {SeatJson("A", "1")}));
        change(r);
        return r.dump();
    };
    std::string wide = "[A_1]a";
    for (int i = 0; i < 100; ++i) wide += "_";
    const std::vector<std::string> tall(101, "[A_1]");
    struct Case {
        const char* name;
        std::string reply;
    };
    const Case cases[] = {
        {"no allSeats", reply([](json& r) { r.erase("allSeats"); })},
        {"allSeats null", reply([](json& r) { r["allSeats"] = nullptr; })},
        {"no availableSeats", reply([](json& r) { r.erase("availableSeats"); })},
        {"no seatPlan", reply([](json& r) { r.erase("seatPlan"); })},
        {"seatPlan an object", reply([](json& r) { r["seatPlan"] = json::object(); })},
        {"a plan row that is a number", reply([](json& r) { r["seatPlan"][0] = 7; })},
        {"a seat id that is text",
         reply([](json& r) { r["availableSeats"][0]["seatTypeId"] = "1"; })},
        {"a seat without movietypeid",
         reply([](json& r) { r["availableSeats"][0].erase("movietypeid"); })},
        {"a seat that is no object", reply([](json& r) { r["availableSeats"][0] = "A_1"; })},
        {"not JSON", "Service Unavailable"},
        {"an array", "[]"},
        {"a plan with no rows", SeatReply({}, {})},
        {"a plan of empty rows", SeatReply({"", "xyz"}, {})},
        {"101 cells wide", SeatReply({wide}, {})},
        {"101 rows", SeatReply(tall, {})},
    };
    OpenPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowSeats({kRowOfEight}, {SeatJson("A", "1")});
        Tap(Cell(0, 0));  // a seat selected on the map before
        ASSERT_EQ(panel->selectedSeatList.size(), 1u);
        LogCapture log;
        panel->OnGetSeatsComplete(c.reply);
        EXPECT_EQ(PanelText(panel->errorPanel2), "No Seats Available!");
        EXPECT_TRUE(Shown(panel->errorPanel2));
        EXPECT_FALSE(Shown(panel->loadingPanel2));
        EXPECT_TRUE(map->scrollItems.empty());
        EXPECT_TRUE(panel->seatDataGrid.empty());
        EXPECT_TRUE(panel->selectedSeatList.empty());
        EXPECT_TRUE(panel->dataArray.empty() && panel->seatPlan.empty() && !panel->allSeats);
        EXPECT_EQ(panel->proceedButtonText->text, "Proceed To Payment ");
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }

    panel->GoToSeatSelection();
    LogCapture log;
    panel->OnGetSeatsComplete(reply([](json& r) {
        r["allSeats"]                           = {{"count", 2}};
        r["availableSeats"][0]["layout"]        = {{"x", json::array({1, 2})}, {"rowname", 5}};
        r["availableSeats"][0]["SeatNameLabel"] = nullptr;
        r["availableSeats"][0].erase("Category");
    }));
    EXPECT_FALSE(Shown(panel->errorPanel2)) << "allSeats of any kind, unread fields skipped";
    EXPECT_EQ(Describe(panel->seatDataGrid), "+A_1 xA_2 . . . . . xA_3");
    EXPECT_EQ(panel->dataArray.at(0).SeatNameLabel, "");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(log.Contains("'SeatNameLabel' is missing")) << "noted once, the first";

    ShowSeats({kRowOfEight}, {SeatJson("A", "1")});
    panel->loadingPanel2->SetActive(true);
    panel->OnGetSeatsFailed("timeout");
    EXPECT_EQ(PanelText(panel->errorPanel2), "Connection Error!");
    EXPECT_TRUE(Shown(panel->errorPanel2));
    EXPECT_TRUE(Shown(panel->loadingPanel2));
}

TEST_F(BookingTest, TheSeatMapGrowsItsAnchorPerCellAndClearingRestoresItExactly) {
    OpenPanel();
    const Vector2 start = map->contentRect->anchorMax;
    EXPECT_EQ(map->defaultAnchors, start);
    ShowSeats({"[b_1]a[b_2]a[b_3]", "___"}, {SeatJson("b", "2")});
    ASSERT_EQ(map->scrollItems.size(), 8u);
    int titles = 0;
    for (const auto& cell : map->scrollItems) titles += cell->seatData == nullptr;
    EXPECT_EQ(titles, 2);
    Ref<GridLayoutGroup> grid = map->contentRect->GetComponent<GridLayoutGroup>();
    EXPECT_EQ(grid->constraint, GridLayoutGroup::Constraint::FixedColumnCount);
    EXPECT_EQ(grid->constraintCount, 4);
    Vector2 grown = start;
    for (int i = 0; i < 4; ++i) grown.x += map->itemWidth;
    grown.y += map->itemHeight;
    EXPECT_EQ(map->contentRect->anchorMax, grown);

    Engine::Step();  // the layout pass: four columns, the title of row 2 under that of row 1
    auto position = [&](int c, int r) {
        return Cell(c, r)->GetComponent<RectTransform>()->anchoredPosition;
    };
    EXPECT_EQ(position(-1, 1).x, position(-1, 0).x);
    EXPECT_LT(position(-1, 1).y, position(-1, 0).y);
    EXPECT_LT(position(1, 0).x, position(2, 0).x);
    EXPECT_EQ(position(2, 1).x, position(2, 0).x);

    EXPECT_EQ(Cell(-1, 0)->rowText->text, "B") << "the row name in upper case";
    EXPECT_EQ(Cell(-1, 1)->rowText->text, "") << "a row of empty cells";

    map->ClearScrollView();
    EXPECT_TRUE(map->scrollItems.empty());
    EXPECT_EQ(map->contentRect->anchorMax, start);
    Engine::Step();
    EXPECT_EQ(map->ScrollContent->transform()->childCount(), 0);
}

// The seat reply is read by the panel's own scanner: it takes what a JSON parser takes and
// refuses the rest as "not JSON", and decodes strings alike. Each case is an "allSeats" value
// (read past) or, with `whole`, the entire reply.
TEST_F(BookingTest, SeatRepliesReadAsStrictJson) {
    const std::string seat = SeatJson("A", "1").dump();
    struct Case {
        const char* name;
        std::string text;
        bool        whole = false;
    };
    std::string deep(5000, '[');
    deep += std::string(5000, ']');
    const std::string good    = SeatReply({"[A_1]"}, {SeatJson("A", "1")});
    const Case        cases[] = {
               {"nested values", R"({"a":{"b":[true,false,null,{}]},"c":[]})"},
               {"numbers", "[1,-2,3.5e-3,-0,0.0,1E+2,2e-0,18446744073709551616,-9223372036854775809]"},
               {"escapes", R"(["\u00e9\ud83d\ude00\n\"\\\/\b\f\r\t"])"},
               {"UTF-8 text", "[\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\"]"},
               {"white space", " \t\r\n[ 1 ,\n 2 ] "},
               {"5000 levels deep", deep},
               {"a trailing comma in an array", "[1,]"},
               {"a trailing comma in an object", R"({"a":1,})"},
               {"a leading zero", "[01]"},
               {"a bare point", "[1.]"},
               {"no integer part", "[.5]"},
               {"a lone minus", "[-]"},
               {"an empty exponent", "[1e]"},
               {"a plus sign", "[+1]"},
               {"a cut literal", "[tru]"},
               {"a capital literal", "[Null]"},
               {"a control character", "[\"a\x01\"]"},
               {"a lone high surrogate", R"(["\ud800"])"},
               {"a lone low surrogate", R"(["\udc00"])"},
               {"a high surrogate and a letter", R"(["\ud800\u0041"])"},
               {"an unknown escape", R"(["\x"])"},
               {"a bad hex digit", R"(["\u12G4"])"},
               {"cut UTF-8", "[\"\xc3\"]"},
               {"a surrogate in UTF-8", "[\"\xed\xa0\x80\"]"},
               {"overlong UTF-8", "[\"\xc0\xaf\"]"},
               {"UTF-8 past U+10FFFF", "[\"\xf4\x90\x80\x80\"]"},
               {"two values in an array", "[1 2]"},
               {"no colon", R"({"a" 1})"},
               {"a number as a name", "{1:2}"},
               {"an unclosed array", "[1"},
               {"an unclosed string", "[\"abc"},
               {"single quotes", "['a']"},
               {"a byte-order mark", "\xef\xbb\xbf" + good, true},
               {"half a byte-order mark", "\xef\xbb" + good, true},
               {"text after the reply", good + " x", true},
               {"a second reply", good + good, true},
               {"nothing", "", true},
               {"only white space", "  ", true},
    };
    OpenPanel();
    for (const Case& c : cases) {
        const std::string reply = c.whole
                                      ? c.text
                                      : R"({"availableSeats":[)" + seat +
                                            R"(],"seatPlan":["[A_1]"],"allSeats":)" + c.text + "}";
        const bool        json  = json::accept(reply);
        SCOPED_TRACE(std::string(c.name) + (json ? ": JSON" : ": not JSON"));
        ChooseShow();
        panel->GoToSeatSelection();
        LogCapture log;
        panel->OnGetSeatsComplete(reply);
        EXPECT_EQ(Shown(panel->errorPanel2), !json);
        EXPECT_EQ(log.Contains("(not JSON)"), !json);
        EXPECT_EQ(map->scrollItems.size(), json ? 2u : 0u);
    }

    // Strings decode as the parser decodes them.
    const char* names[] = {
        R"("plain")",
        R"("\u00e9t\u00E9 \ud83c\udfac \"quoted\" back\\slash \/ \b\f\n\r\t")",
        "\"caf\xc3\xa9 \xe2\x82\xac\"",
        R"("")",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        json s          = SeatJson("A", "1");
        s["moviename"]  = "@";
        std::string raw = SeatReply({"[A_1]"}, {s});
        raw.replace(raw.find("\"@\""), 3, name);
        ChooseShow();
        panel->GoToSeatSelection();
        panel->OnGetSeatsComplete(raw);
        ASSERT_EQ(panel->dataArray.size(), 1u);
        EXPECT_EQ(panel->dataArray[0].moviename, json::parse(name).get<std::string>());
    }
}

// Strings are scanned eight bytes at a time: wherever a quote, an escape, a multi-byte or a bad
// character falls in a string, kept (a seat's movie name) or read past (in "allSeats"), the
// reply reads as the JSON parser reads it.
TEST_F(BookingTest, StringsReadAlikeWhereverTheirSpecialCharactersFall) {
    struct Special {
        const char* name;
        const char* text;  // as it stands between the quotes
    };
    const Special specials[] = {
        {"an escaped quote", "\\\""}, {"a unicode escape", "\\u00e9"},
        {"UTF-8", "\xc3\xa9"},        {"a control character", "\x01"},
        {"cut UTF-8", "\xc3"},        {"a byte of 0x7f", "\x7f"},
    };
    OpenPanel();
    for (const Special& sp : specials) {
        for (size_t at = 0; at <= 17; ++at) {
            const std::string text = "\"" + std::string(at, 'x') + sp.text + "yz\"";
            const bool        json = json::accept(text);
            SCOPED_TRACE(fmt::format("{} after {} bytes: {}", sp.name, at, json ? "JSON" : "not"));
            for (const bool kept : {true, false}) {
                nlohmann::json seat = SeatJson("A", "1");
                seat["moviename"]   = "@";
                std::string reply   = SeatReply({"[A_1]"}, {seat});
                if (kept)
                    reply.replace(reply.find("\"@\""), 3, text);
                else
                    reply.replace(reply.find(R"("allSeats":[])"), 13,
                                  R"("allSeats":[)" + text + "]");
                ChooseShow();
                panel->GoToSeatSelection();
                panel->OnGetSeatsComplete(reply);
                EXPECT_EQ(Shown(panel->errorPanel2), !json) << (kept ? "kept" : "read past");
                if (kept && json) {
                    ASSERT_EQ(panel->dataArray.size(), 1u);
                    EXPECT_EQ(panel->dataArray[0].moviename, json::parse(text).get<std::string>());
                }
            }
        }
    }
}

TEST_F(BookingTest, CellColoursAndTapsOnEachKindOfCell) {
    PlayerPrefs::SetInt("soundfx", 1);
    OpenPanel();
    ShowSeats({"a_a[B_1]a[B_2]"}, {SeatJson("B", "2")});
    EXPECT_EQ(Cell(-1, 0)->rowText->text, "B") << "named by its first seat that cannot be booked";
    struct Case {
        const char* name;
        int         column;  // -1: the row title
        Color       before, after;
        size_t      selected;
    };
    const Case cases[] = {
        {"empty cell", 0, SeatPrefab::kEmpty, SeatPrefab::kEmpty, 0},
        {"seat that cannot be booked", 1, SeatPrefab::kUnavailable, SeatPrefab::kUnavailable, 0},
        {"row title", -1, Color::white, Color::white, 0},
        {"bookable seat", 2, SeatPrefab::kAvailable, SeatPrefab::kSelected, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<SeatPrefab> cell  = Cell(c.column, 0);
        Ref<Image>      image = cell->seatImage;
        if (image) {
            EXPECT_EQ(image->color, c.before);
        }
        const int clicks = AudioHistory::Count("Sounds/Click");
        ASSERT_TRUE(Tap(cell));
        EXPECT_EQ(AudioHistory::Count("Sounds/Click"), clicks + 1);
        if (image) {
            EXPECT_EQ(image->color, c.after);
        }
        EXPECT_EQ(cell->selected, c.selected == 1);
        EXPECT_EQ(panel->selectedSeatList.size(), c.selected);
    }
    EXPECT_EQ(SeatPrefab::kSelected, Color(128 / 255.0f, 0, 128 / 255.0f, 1));
}

TEST_F(BookingTest, TheSelectionKeepsTheTapOrderAndNamesItsCountOnTheProceedButton) {
    OpenPanel();
    ShowSeats({kRowOfEight}, {SeatJson("A", "1", "300"), SeatJson("A", "3", "250")});
    Ref<SeatPrefab> a1 = Cell(0, 0), a3 = Cell(7, 0);
    struct Step {
        Ref<SeatPrefab> tap;
        const char*     seats;  // ReturnSeatString afterwards
        const char*     text;
        float           alpha;
    };
    const Step steps[] = {
        {a3, "S-A-3", "Proceed To Payment (1)", 1},
        {a1, "S-A-3,S-A-1", "Proceed To Payment (2)", 1},
        {a3, "S-A-1", "Proceed To Payment (1)", 1},  // removed from the front
        {a3, "S-A-1,S-A-3", "Proceed To Payment (2)", 1},
        {a1, "S-A-3", "Proceed To Payment (1)", 1},
        {a3, "", "Proceed To Payment ", 0.5f},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        Tap(steps[i].tap);
        EXPECT_EQ(panel->ReturnSeatString(), steps[i].seats);
        EXPECT_EQ(panel->proceedButtonText->text, steps[i].text);
        EXPECT_EQ(panel->proceedButtonText->color, Color(0, 0, 0, steps[i].alpha));
    }
    EXPECT_EQ(panel->ReturnSeatPrices(), "0");
    Tap(a3);
    Tap(a1);
    EXPECT_EQ(panel->ReturnSeatPrices(), "550");
    EXPECT_TRUE(panel->selectedSeatList[0] == panel->seatDataGrid[0][7]) << "shared, not copied";

    panel->GoToSeatSelection();  // a new entry starts with nothing selected
    EXPECT_TRUE(panel->selectedSeatList.empty());
    EXPECT_TRUE(map->scrollItems.empty());
    EXPECT_EQ(panel->proceedButtonText->text, "Proceed To Payment ");
    EXPECT_TRUE(Shown(panel->loadingPanel2));
}

TEST_F(BookingTest, PricesThatDoNotReadCountZero) {
    OpenPanel();
    ShowSeats({"[A_1]a[A_2]a[A_3]a[A_4]"}, {SeatJson("A", "1", "250"), SeatJson("A", "2", "12.5"),
                                            SeatJson("A", "3", ""), SeatJson("A", "4", "x9")});
    for (int c = 0; c < 4; ++c) Tap(Cell(c, 0));
    LogCapture log;
    EXPECT_EQ(panel->ReturnSeatPrices(), "250");
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_TRUE(log.Contains("'12.5'"));
}

TEST_F(BookingTest, ProceedingWithoutASeatDoesNothing) {
    OpenPanel();
    ShowSeats({kRowOfEight}, {SeatJson("A", "1")});
    panel->GoToProceedPayment();
    EXPECT_TRUE(Shown(panel->bookingPage[1]));
    EXPECT_FALSE(Shown(panel->bookingPage[2]));
    Tap(Cell(0, 0));
    panel->GoToProceedPayment();
    EXPECT_TRUE(Shown(panel->bookingPage[2]));
    EXPECT_TRUE(Shown(panel->loadingPanel3));
    EXPECT_FALSE(Shown(panel->errorPanel3));
    EXPECT_FALSE(Shown(panel->dataPanel3));
}

TEST_F(BookingTest, HoldAndOrderReplies) {
    struct Case {
        const char* name;
        const char* hold;   // the hold reply, or nothing
        const char* order;  // the order reply, or nothing
        const char* error;  // the text of errorPanel3, or nothing: the payment form shows
        const char* internalOrderID;
        const char* finalOrderID;
    };
    const Case cases[] = {
        {"held", R"({"data": {"STATUS": "SUCCESS", "InternalOrderId": "H-9"}})", nullptr, nullptr,
         "H-9", ""},
        {"refused with a message", R"({"data": {"STATUS": "ERROR", "Message": "Seats taken"}})",
         nullptr, "Seats taken", "", ""},
        {"refused without a message", R"({"data": {"STATUS": "ERROR"}})", nullptr,
         "Connection Error", "", ""},
        {"another status", R"({"data": {"STATUS": "PENDING", "Message": "wait"}})", nullptr,
         "Connection Error", "", ""},
        {"hold not JSON", "<html>", nullptr, "Connection Error", "", ""},
        {"hold without data", R"({"STATUS": "SUCCESS"})", nullptr, "Connection Error", "", ""},
        {"data not an object", R"({"data": "SUCCESS"})", nullptr, "Connection Error", "", ""},
        {"a status that is a number", R"({"data": {"STATUS": 1}})", nullptr, "Connection Error", "",
         ""},
        {"held without an order id", R"({"data": {"STATUS": "SUCCESS"}})", nullptr,
         "Connection Error", "", ""},
        {"a message that is a number", R"({"data": {"STATUS": "ERROR", "Message": 4}})", nullptr,
         "Connection Error", "", ""},
        {"ordered", nullptr, R"({"orderId": 981})", nullptr, "", "981"},
        {"order not JSON", nullptr, "fail", "Connection Error", "", ""},
        {"order without id", nullptr, R"({"id": 981})", "Connection Error", "", ""},
        {"order id as text", nullptr, R"({"orderId": "981"})", "Connection Error", "", ""},
        {"order id beyond 32 bits", nullptr, R"({"orderId": 9876543210})", "Connection Error", "",
         ""},
    };
    OpenPanel();
    ShowSeats({kRowOfEight}, {SeatJson("A", "1")});
    Tap(Cell(0, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel->internalOrderID = "before";
        panel->finalOrderID    = "";
        panel->GoToProceedPayment();
        LogCapture log;
        if (c.hold) panel->OnHoldSeatsComplete(c.hold);
        if (c.order) panel->OnPlaceInitialOrderComplete(c.order);
        if (c.order) {
            EXPECT_EQ(Shown(panel->dataPanel3), c.error == nullptr);
            EXPECT_FALSE(Shown(panel->loadingPanel3));
        } else {
            EXPECT_FALSE(Shown(panel->dataPanel3));
            EXPECT_EQ(Shown(panel->loadingPanel3), c.error == nullptr) << "still waiting";
            EXPECT_EQ(panel->internalOrderID, c.internalOrderID);
        }
        EXPECT_EQ(Shown(panel->errorPanel3), c.error != nullptr);
        if (c.error) {
            EXPECT_EQ(PanelText(panel->errorPanel3), c.error);
        }
        EXPECT_EQ(panel->finalOrderID, c.finalOrderID);
        EXPECT_EQ(panel->selectedSeatList.size(), 1u) << "the selection stays";
    }
    for (auto failed : {&TicketsManager::OnHoldSeatsFailed, &TicketsManager::OnEnterHoldSeatsFailed,
                        &TicketsManager::OnPlaceInitialOrderFailed}) {
        panel->GoToProceedPayment();
        ((*panel).*failed)("timeout");
        EXPECT_EQ(PanelText(panel->errorPanel3), "Connection Error");
        EXPECT_TRUE(Shown(panel->errorPanel3));
        EXPECT_FALSE(Shown(panel->loadingPanel3));
        EXPECT_FALSE(Shown(panel->dataPanel3));
    }
}

}  // namespace
