// The booking panel of the menu scene fed with replies of the ticket service: cities, movies,
// dates and times, the dropdown flow and the seats button, pages, the payment form, and what a
// reply that does not read leaves behind.

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "tests/web/TicketsFixture.h"

namespace {

using namespace ticketstest;

TEST_F(BookingTest, TheFirstFrameHidesThePanelAndRefillsTheFormFromPreferences) {
    PlayerPrefs::SetString("payMobile", "03001234567");
    PlayerPrefs::SetString("payEmail", "ali@mail.pk");
    OpenPanel();
    EXPECT_FALSE(Shown(panel->ticketsPanel));
    EXPECT_FALSE(Shown(panel->seatsButton));
    EXPECT_FALSE(Shown(panel->webViewPanel));
    EXPECT_FALSE(panel->errorText->gameObject()->activeSelf());
    EXPECT_EQ(panel->proceedButtonText->text, "Proceed To Payment ");
    EXPECT_EQ(panel->proceedButtonText->color, Color(0, 0, 0, 0.5f));
    EXPECT_EQ(panel->mobileField->text(), "03001234567");
    EXPECT_EQ(panel->emailField->text(), "ali@mail.pk");
}

TEST_F(BookingTest, ThePaymentFormChecksItsFieldsAndANewPanelShowsWhatPassed) {
    struct Case {
        const char* mobile;
        const char* email;
        bool        passes;
    };
    const Case cases[] = {
        {"0", "ali@mail.pk", false},            // one character
        {"", "ali@mail.pk", false},             //
        {"03001234567", "ali@mailpk", false},   // no "."
        {"03001234567", "ali.mail.pk", false},  // no "@"
        {"03001234567", "@", false},
        {"03001234567", "a@.", true},
        {"03", "ali@mail.pk", true},
    };
    OpenPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mobile) + " / " + c.email);
        PlayerPrefs::DeleteAll();
        panel->webViewPanel->SetActive(true);
        panel->mobileField->SetText(c.mobile);
        panel->emailField->SetText(c.email);
        panel->PayWithCreditCard();
        EXPECT_EQ(panel->errorText->gameObject()->activeSelf(), !c.passes);
        EXPECT_EQ(Shown(panel->webViewPanel), !c.passes);
        EXPECT_EQ(PlayerPrefs::GetString("payMobile", "unset"), c.passes ? c.mobile : "unset");
        EXPECT_EQ(PlayerPrefs::GetString("payEmail", "unset"), c.passes ? c.email : "unset");
    }
    panel->mobileField->SetText("03335550000");
    panel->emailField->SetText("sara@mail.pk");
    panel->PayWithJazzCash();
    EXPECT_FALSE(panel->errorText->gameObject()->activeSelf());

    SceneManager::LoadScene("Menu 1");  // a new panel object
    Engine::Step();
    Engine::Step();
    Ref<TicketsManager> fresh = TicketsManager::instance;
    ASSERT_TRUE(fresh && !(fresh == panel));
    EXPECT_EQ(fresh->mobileField->text(), "03335550000");
    EXPECT_EQ(fresh->emailField->text(), "sara@mail.pk");
}

TEST_F(BookingTest, PagesOpenOneAtATimeAndTheBackKeyClosesTheWebViewFirst) {
    OpenPanel();
    auto page = [&] {
        std::string shown;
        for (size_t i = 0; i < panel->bookingPage.size(); ++i)
            if (Shown(panel->bookingPage[i])) shown += std::to_string(i + 1);
        return shown;
    };
    panel->OpenTicketsMenu();
    EXPECT_TRUE(Shown(panel->ticketsPanel));
    EXPECT_EQ(page(), "1");
    EXPECT_TRUE(Shown(panel->dataPanel));
    EXPECT_FALSE(panel->cinemaDropDown->interactable);
    panel->OpenBookingPage(3);
    EXPECT_EQ(page(), "3");
    for (int wrong : {0, 4, -1}) {
        LogCapture log;
        panel->OpenBookingPage(wrong);
        EXPECT_EQ(page(), "3") << wrong;
        EXPECT_TRUE(log.Contains("no booking page")) << wrong;
    }
    panel->OpenBookingPage(2);
    EXPECT_EQ(page(), "2");

    auto back = [] {
        InputInjector::Press(KeyCode::Escape);
        Engine::Step();
        Engine::Step();
    };
    panel->webViewPanel->SetActive(true);
    back();
    EXPECT_FALSE(Shown(panel->webViewPanel));
    EXPECT_TRUE(Shown(panel->ticketsPanel));
    back();
    EXPECT_FALSE(Shown(panel->ticketsPanel));
    EXPECT_TRUE(Shown(panel->dataPanel));
    EXPECT_FALSE(Shown(panel->errorPanel));
}

TEST_F(BookingTest, CitiesReplies) {
    struct Case {
        const char*              name;
        const char*              reply;
        std::vector<std::string> options;  // of the city dropdown afterwards
        std::vector<std::string> ids;      // of cityList
        bool                     error;    // errorPanel shown, the earlier cities kept
    };
    const Case cases[] = {
        {"in reply order",
         R"({"7": "Lahore", "3": "Karachi"})",
         {"None", "Lahore", "Karachi"},
         {"7", "3"},
         false},
        {"no keys", "{}", {"None"}, {}, false},
        {"not JSON", "<html>", {"None", "Old"}, {"1"}, true},
        {"an array", R"(["Lahore"])", {"None", "Old"}, {"1"}, true},
        {"a name that is a number", R"({"7": "Lahore", "3": 5})", {"None", "Old"}, {"1"}, true},
    };
    OpenPanel();
    panel->OpenTicketsMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel->OnGetCitiesComplete(R"({"1": "Old"})");
        panel->ShowNothing();
        LogCapture log;
        panel->OnGetCitiesComplete(c.reply);
        EXPECT_EQ(Options(panel->cityDropDown), c.options);
        std::vector<std::string> ids;
        for (const auto& city : panel->cityList) ids.push_back(city.id);
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(panel->cityDropDown->value(), 0);
        EXPECT_EQ(Shown(panel->errorPanel), c.error);
        EXPECT_EQ(log.Count(LogLevel::Error), c.error ? 1 : 0);
    }
}

TEST_F(BookingTest, OneCinemaFromTwoEntriesWithTheFirstEntrysData) {
    OpenPanel();
    ChooseShow();
    json second                = MovieEntry(12, "Renamed", 2, {{"2024-05-02", "21:00", "show-9"}});
    second["cinemas"]["phone"] = "999";
    const json reply = json::array({MovieEntry(12, "Cine One", 1, {{"2024-05-01", "18:00", "s1"}}),
                                    MovieEntry(30, "Cine Two", 5, {}), second});
    panel->OnGetMoviesComplete(reply.dump());
    ASSERT_EQ(panel->cinemaList.size(), 2u);
    const auto& one = panel->cinemaList[0];
    EXPECT_EQ(one.id, 12);
    EXPECT_EQ(one.name, "Cine One");
    EXPECT_EQ(one.phone, "042-1");
    EXPECT_EQ(one.cityID, 7);
    ASSERT_EQ(one.screensList.size(), 2u);
    EXPECT_EQ(one.screensList[0].id, 1);
    EXPECT_EQ(one.screensList[1].id, 2);
    EXPECT_EQ(one.screensList[1].showsList.at(0).apiUniqueShowID, "show-9");
    EXPECT_EQ(panel->cinemaList[1].screensList.size(), 1u);
    EXPECT_EQ(Options(panel->cinemaDropDown),
              (std::vector<std::string>{"None", "Cine One", "Cine Two"}));
    EXPECT_EQ(panel->cinemaDropDown->value(), 0) << "nudged up and back from a fresh list";
}

TEST_F(BookingTest, MoviesRepliesThatDoNotReadKeepTheCinemas) {
    auto entry = [](auto change) {
        json e = MovieEntry(40, "New", 1, {{"2024-06-01", "20:00", "n1"}});
        change(e);
        return json::array({e}).dump();
    };
    struct Case {
        const char* name;
        std::string reply;
    };
    const Case cases[] = {
        {"not JSON", "oops"},
        {"an object", R"({"cinema_id": 40})"},
        {"an entry that is no object", "[5]"},
        {"no cinemas", entry([](json& e) { e.erase("cinemas"); })},
        {"cinemas a string", entry([](json& e) { e["cinemas"] = "Cine"; })},
        {"cinema_id text", entry([](json& e) { e["cinema_id"] = "40"; })},
        {"a show id with a fraction", entry([](json& e) { e["showtimes"][0]["id"] = 1.5; })},
        {"a city id beyond 32 bits", entry([](json& e) { e["cinemas"]["city_id"] = 4294967296; })},
        {"a name that is a number", entry([](json& e) { e["cinemas"]["name"] = 5; })},
        {"no showtimes", entry([](json& e) { e.erase("showtimes"); })},
    };
    OpenPanel();
    ChooseShow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel->ShowData();
        LogCapture log;
        panel->OnGetMoviesComplete(c.reply);
        EXPECT_TRUE(Shown(panel->errorPanel));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        ASSERT_EQ(panel->cinemaList.size(), 1u);
        EXPECT_EQ(panel->cinemaList[0].name, "Cine One");
        EXPECT_EQ(Options(panel->cinemaDropDown), (std::vector<std::string>{"None", "Cine One"}));
        EXPECT_TRUE(Shown(panel->seatsButton)) << "the show chosen stays chosen";
    }
    LogCapture log;
    panel->OnGetMoviesComplete(entry([](json& e) { e["cinemas"].erase("phone"); }));
    EXPECT_FALSE(Shown(panel->errorPanel)) << "a missing text reads as empty";
    EXPECT_TRUE(log.Contains("'phone' is missing"));
    ASSERT_EQ(panel->cinemaList.size(), 1u);
    EXPECT_EQ(panel->cinemaList[0].phone, "");
    panel->OnGetMoviesFailed("timeout");
    EXPECT_TRUE(Shown(panel->errorPanel));
}

TEST_F(BookingTest, TimeOptionsListASharedTimeOncePerScreen) {
    OpenPanel();
    panel->OpenTicketsMenu();
    panel->OnGetCitiesComplete(R"({"7": "Lahore"})");
    panel->cityDropDown->SetValue(1);
    const json reply = json::array({
        MovieEntry(12, "Cine One", 1,
                   {{"2024-05-01", "18:00", "a-18"},
                    {"2024-05-02", "21:00", "a-21"},
                    {"2024-05-01", "18:00", "a-18-again"},
                    {"2024-05-01", "15:00", "a-15"}}),
        MovieEntry(12, "Cine One", 2, {{"2024-05-01", "18:00", "b-18"}}),
    });
    panel->OnGetMoviesComplete(reply.dump());
    panel->cinemaDropDown->SetValue(1);
    EXPECT_EQ(panel->datesList, (std::vector<std::string>{"2024-05-01", "2024-05-02"}));
    EXPECT_EQ(Options(panel->dateDropDown),
              (std::vector<std::string>{"None", "2024-05-01", "2024-05-02"}));
    EXPECT_EQ(panel->timesListArray[0],
              (std::vector<std::string>{"18:00*0", "15:00*0", "18:00*1"}));
    EXPECT_EQ(panel->showTimeListArray[0], (std::vector<std::string>{"a-18", "a-15", "b-18"}));
    EXPECT_TRUE(panel->dateDropDown->interactable);
    EXPECT_FALSE(panel->timeDropDown->interactable);

    panel->dateDropDown->SetValue(1);
    EXPECT_EQ(Options(panel->timeDropDown),
              (std::vector<std::string>{"None", "18:00", "15:00", "18:00"}));
    EXPECT_TRUE(panel->timeDropDown->interactable);
    for (auto [time, show] : {std::pair{1, "a-18"}, {3, "b-18"}, {2, "a-15"}}) {
        panel->timeDropDown->SetValue(time);
        panel->DecodeShowTimesData();
        EXPECT_EQ(panel->selectedShow, show) << time;
        EXPECT_EQ(panel->selectedShowObj.apiUniqueShowID, show) << time;
        EXPECT_EQ(panel->selectedCinema, "12");
        EXPECT_EQ(panel->selectedCityId, "7");
    }
    panel->dateDropDown->SetValue(2);
    EXPECT_EQ(Options(panel->timeDropDown), (std::vector<std::string>{"None", "21:00"}));
    EXPECT_EQ(panel->timeDropDown->value(), 0);
}

TEST_F(BookingTest, AnyDropdownBackAtNoneHidesTheSeatsButton) {
    OpenPanel();
    for (const char* which : {"city", "cinema", "date", "time"}) {
        SCOPED_TRACE(which);
        ChooseShow();
        ASSERT_TRUE(Shown(panel->seatsButton));
        EXPECT_TRUE(panel->cinemaDropDown->interactable);
        EXPECT_TRUE(panel->dateDropDown->interactable);
        EXPECT_TRUE(panel->timeDropDown->interactable);
        const std::map<std::string, Ref<Dropdown>> dropdowns = {{"city", panel->cityDropDown},
                                                                {"cinema", panel->cinemaDropDown},
                                                                {"date", panel->dateDropDown},
                                                                {"time", panel->timeDropDown}};
        dropdowns.at(which)->SetValue(0);
        EXPECT_FALSE(Shown(panel->seatsButton));
        if (std::string(which) != "time") {
            EXPECT_FALSE(panel->timeDropDown->interactable);
        }
    }
}

TEST_F(BookingTest, WithoutNoneTheFirstCityAndCinemaAreChoicesAndNoLookupGoesBelowZero) {
    OpenPanel();
    panel->showNoneValue = false;
    LogCapture log;
    panel->OpenTicketsMenu();  // city value 0 with no cities yet
    panel->OnCinemaSelect(panel->cinemaDropDown);
    panel->OnDateSelect(panel->dateDropDown);
    panel->GoToSeatSelection();
    EXPECT_FALSE(Shown(panel->bookingPage[1])) << "no show is chosen";

    panel->OnGetCitiesComplete(R"({"7": "Lahore", "3": "Karachi"})");
    EXPECT_EQ(Options(panel->cityDropDown), (std::vector<std::string>{"Lahore", "Karachi"}));
    panel->OnGetMoviesComplete(
        json::array({MovieEntry(12, "Cine One", 1, {{"2024-05-01", "18:00", "show-1"}})}).dump());
    EXPECT_EQ(Options(panel->cinemaDropDown), (std::vector<std::string>{"Cine One"}));
    panel->OnCinemaSelect(panel->cinemaDropDown);
    EXPECT_EQ(panel->datesList, (std::vector<std::string>{"2024-05-01"}));
    panel->dateDropDown->SetValue(1);
    panel->timeDropDown->SetValue(1);
    EXPECT_TRUE(Shown(panel->seatsButton));
    panel->DecodeShowTimesData();
    EXPECT_EQ(panel->selectedShow, "show-1");
    EXPECT_EQ(panel->selectedCinema, "12");
}

TEST_F(BookingTest, AHandshakeStoresTheMovieUnlessNoneIsOnOffer) {
    struct Case {
        const char* reply;
        const char* movieId;  // of the facade afterwards
        int         errors;
    };
    const Case cases[] = {
        {R"({"movieId": "731"})", "731", 0},
        {R"({"movieId": "000"})", "492", 0},
        {"not json", "492", 1},
        {R"({"movieId": 731})", "492", 1},
        {R"({"id": "731"})", "492", 1},
        {"[]", "492", 1},
    };
    OpenPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        TicketsApi::Api()->movieId = "492";
        LogCapture log;
        panel->HandleOnHandShakeComplete(c.reply);
        EXPECT_EQ(TicketsApi::Api()->movieId, c.movieId);
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors);
    }
    panel->TicketsApi_onHandShakeFailed("timeout");
    panel->OnGetCitiesFailed("timeout");
    EXPECT_EQ(TicketsApi::Api()->movieId, "492");
}

}  // namespace
