// Page 1 of the booking panel: the handshake, cities, movies with their cinemas and shows, and
// the date and time options of the chosen cinema.

#include <algorithm>
#include <map>

#include "engine/base/Log.h"
#include "web/TicketsApi.h"
#include "web/TicketsManager.h"
#include "web/TicketsReplies.h"

namespace {

using tickets::Json;
using tickets::ReplyReader;

// A missing dropdown reads as 0, the place of "None", so code that subtracts 1 for that entry gets
// -1 and treats it as no choice.
int ValueOf(const Ref<Dropdown>& d) {
    return d ? d->value() : 0;
}

void SetValue(const Ref<Dropdown>& d, int v) {
    if (d) d->SetValue(v);
}

void SetInteractable(const Ref<Dropdown>& d, bool on) {
    if (d) d->interactable = on;
}

// One up and back: the dropdown's change handlers see both values.
void Nudge(const Ref<Dropdown>& d) {
    if (!d) return;
    // The starting value is set last, so the handlers end on the option the dropdown really shows.
    const int v = d->value();
    d->SetValue(v + 1);
    d->SetValue(v);
}

// The cinemas of a movies reply, each with its screens and their shows; nothing on a misfit.
std::vector<BookingInterface::Cinema> ReadCinemas(const std::vector<Json>& entries,
                                                  ReplyReader&             r) {
    // Works in two passes: the first makes one cinema per distinct cinema_id in order of
    // appearance, the second hangs every entry, as a screen, on its cinema. Entries with ids 7, 9,
    // 7 give two cinemas; seen maps 7 to 0 and 9 to 1, and the third entry becomes the second
    // screen of cinema 0.
    std::vector<BookingInterface::Cinema> cinemas;
    std::map<std::int32_t, size_t>        seen;  // cinema_id -> its place in cinemas
    for (size_t i = 0; i < entries.size() && r.ok(); ++i) {
        const Json& e = entries[i];
        r.At(fmt::format("entry {}", i));
        if (!r.Expect(e.is_object(), "an object")) break;
        const std::int32_t cinemaId = r.Int(e, "cinema_id");
        if (!r.ok() || seen.count(cinemaId)) continue;
        // The size before the push is the index this cinema is about to get.
        seen.emplace(cinemaId, cinemas.size());
        const Json* c = r.Object(e, "cinemas");
        if (!c) break;
        BookingInterface::Cinema cinema;
        cinema.id       = r.Int(*c, "id");
        cinema.name     = r.String(*c, "name");
        cinema.cityID   = r.Int(*c, "city_id");
        cinema.cityName = r.String(*c, "city_name");
        cinema.address  = r.String(*c, "address");
        cinema.phone    = r.String(*c, "phone");
        cinema.email    = r.String(*c, "email");
        cinemas.push_back(std::move(cinema));
    }
    for (size_t i = 0; i < entries.size() && r.ok(); ++i) {
        const Json& e = entries[i];
        r.At(fmt::format("entry {}", i));
        BookingInterface::Screen screen;
        screen.id         = r.Int(e, "id");
        screen.screen     = r.String(e, "screen");
        screen.movieID    = r.Int(e, "movie_id");
        screen.cinemaID   = r.Int(e, "cinema_id");
        const Json* shows = r.Array(e, "showtimes");
        for (size_t k = 0; shows && k < shows->size() && r.ok(); ++k) {
            const Json& s = (*shows)[k];
            r.At(fmt::format("entry {}, show {}", i, k));
            if (!r.Expect(s.is_object(), "an object")) break;
            BookingInterface::ShowTime show;
            show.id              = r.Int(s, "id");
            show.showID          = r.Int(s, "show_id");
            show.movieID         = r.Int(s, "movie_id");
            show.showTime        = r.String(s, "showtime");
            show.dateStart       = r.String(s, "date_start");
            show.dateEnd         = r.String(s, "date_end");
            show.apiUniqueShowID = r.String(s, "api_unique_show_id");
            screen.showsList.push_back(std::move(show));
        }
        // The id comes from the same cinema_id field the first pass recorded, so it leads back to
        // that cinema's place. The ok test comes first because an entry that failed to read must
        // not be filed under a placeholder id.
        if (r.ok()) cinemas[seen.at(screen.cinemaID)].screensList.push_back(std::move(screen));
    }
    // A misfit late in the reply discards the cinemas already read, so callers never get half a
    // list.
    if (!r.ok()) cinemas.clear();
    return cinemas;
}

}  // namespace

// --- Handshake and cities

void TicketsManager::HandleOnHandShakeComplete(const std::string& responce) {
    const std::optional<Json> reply = tickets::Decode(responce);
    ReplyReader               r("HandleOnHandShakeComplete");
    if (!reply) r.Fail("not JSON");
    r.Expect(reply && reply->is_object(), "an object");
    // The default iterator only fills the variable when the reply is no object; it is neither
    // compared nor dereferenced then, since the next test checks ok first and a failed Report
    // returns.
    const auto movie = r.ok() ? reply->find("movieId") : Json::const_iterator();
    if (r.ok() && (movie == reply->end() || !movie->is_string()))
        r.Fail("'movieId' is missing or not a string");
    if (!r.Report()) return;
    const std::string movieId = movie->get<std::string>();
    if (movieId == "000") {
        Log::Info("TicketsManager: no movie is on offer");
        return;
    }
    // Set before the cities are requested, so the id is in place for the requests that follow the
    // handshake.
    TicketsApi::Api()->movieId = movieId;
    GetCitiesForTickets();
}

void TicketsManager::GetCitiesForTickets() {
    TicketsApi::Api()->GetCity();
}

// Keys in the order of the reply.
void TicketsManager::OnGetCitiesComplete(const std::string& responce) {
    // ordered_json keeps the service's order, where plain json would sort the keys as text and put
    // "10" before "2". The false argument makes bad input come back as a discarded value instead
    // of an exception.
    const nlohmann::ordered_json reply = nlohmann::ordered_json::parse(responce, nullptr, false);
    ReplyReader                  r("OnGetCitiesComplete");
    if (reply.is_discarded()) r.Fail("not JSON");
    r.Expect(reply.is_object(), "an object");
    // All names are checked before cityList and the dropdown are cleared, so a bad reply leaves
    // the previous cities in place.
    for (auto it = reply.begin(); r.ok() && it != reply.end(); ++it)
        if (!it->is_string())
            r.Fail(fmt::format("the name of city '{}' is not a string", it.key()));
    if (!r.Report()) {
        ShowError();
        return;
    }
    cityList.clear();
    if (cityDropDown) cityDropDown->ClearOptions();
    std::vector<std::string> options;
    // With "None" first, city i of cityList is option i + 1; without it the two positions are
    // equal. OnCitySelect undoes this shift.
    if (showNoneValue) options.push_back("None");
    if (!reply.empty()) {
        for (auto it = reply.begin(); it != reply.end(); ++it) {
            City city;
            city.SetCity(it.key(), it->get<std::string>());
            options.push_back(city.name);
            cityList.push_back(std::move(city));
        }
    }
    if (cityDropDown) cityDropDown->AddOptions(options);
    if (!reply.empty()) Nudge(cityDropDown);
}

// Turns the dropdown value into a cityList index and asks for that city's movies;
// OnGetMoviesComplete carries on from the reply. With "None" shown, value 3 means index 2, and
// value 0 locks the three later dropdowns without sending a request.
void TicketsManager::OnCitySelect(Ref<Dropdown> dropdown) {
    int index = ValueOf(dropdown ? dropdown : cityDropDown);
    if (showNoneValue) {
        if (index == 0) {
            SetInteractable(cinemaDropDown, false);
            SetInteractable(dateDropDown, false);
            SetInteractable(timeDropDown, false);
            CheckSeatsButtonCondition();
            return;
        }
        --index;
    }
    if (index < 0 || index >= static_cast<int>(cityList.size())) {
        Log::Error("TicketsManager: there is no city {} of {}", index, cityList.size());
        CheckSeatsButtonCondition();
        return;
    }
    ShowLoading();
    // The later choices go back to their first option before the request, so a cinema, date or
    // time picked for the previous city does not stay selected while the reply is awaited.
    SetValue(cinemaDropDown, 0);
    SetValue(dateDropDown, 0);
    SetValue(timeDropDown, 0);
    TicketsApi::Api()->GetMovies(cityList[static_cast<size_t>(index)].id);
    CheckSeatsButtonCondition();
}

// --- Movies: cinemas, their screens and shows

void TicketsManager::OnGetMoviesComplete(const std::string& responce) {
    const std::optional<Json> reply = tickets::Decode(responce);
    if (!reply || !reply->is_array()) {
        Log::Error("TicketsManager.OnGetMoviesComplete: the reply is {}; it is ignored",
                   reply ? "not an array" : "not JSON");
        ShowError();
        return;
    }
    // Copied into a vector because ReadCinemas is shared with PopulateData, which receives its
    // entries in that form.
    const std::vector<Json> entries(reply->begin(), reply->end());
    ReplyReader             r("OnGetMoviesComplete");
    // Read into a local list first; cinemaList is replaced only after Report passes, so a rejected
    // reply keeps the cinemas already held.
    std::vector<Cinema>     cinemas = ReadCinemas(entries, r);
    if (!r.Report()) {
        ShowError();
        return;
    }
    ShowData();
    cinemaList = std::move(cinemas);
    RebuildCinemaOptions();
}

// Same reading and replacement as OnGetMoviesComplete, for entries that are already parsed. On
// success it does not call ShowData, so switching the panel is left to the caller.
void TicketsManager::PopulateData(const std::vector<nlohmann::json>& responseData) {
    ReplyReader         r("PopulateData");
    std::vector<Cinema> cinemas = ReadCinemas(responseData, r);
    if (!r.Report()) {
        ShowError();
        return;
    }
    cinemaList = std::move(cinemas);
    RebuildCinemaOptions();
}

// Options follow the order of cinemaList, after "None" if shown, and CinemaIndex depends on that
// match. Change the list and the options together.
void TicketsManager::RebuildCinemaOptions() {
    if (!cinemaDropDown) return;
    cinemaDropDown->ClearOptions();
    std::vector<std::string> options;
    if (showNoneValue) options.push_back("None");
    for (const Cinema& c : cinemaList) options.push_back(c.name);
    cinemaDropDown->AddOptions(options);
    Nudge(cinemaDropDown);
}

void TicketsManager::OnGetMoviesFailed(const std::string&) {
    ShowError();
}
void TicketsManager::OnGetCitiesFailed(const std::string&) {}
void TicketsManager::TicketsApi_onHandShakeFailed(const std::string&) {}

// --- Cinema, date and time

void TicketsManager::OnCinemaSelect(Ref<Dropdown> dropdown) {
    // Value 0 means no cinema only while "None" is listed; otherwise it is the first cinema and
    // falls through to the dates.
    if (showNoneValue && ValueOf(dropdown ? dropdown : cinemaDropDown) == 0) {
        SetInteractable(dateDropDown, false);
        SetInteractable(timeDropDown, false);
        CheckSeatsButtonCondition();
        return;
    }
    // The date options are rebuilt before the value is set, so 0 lands on the new list's "None".
    PopulateDatesData();
    SetInteractable(dateDropDown, true);
    SetValue(dateDropDown, 0);
    SetValue(timeDropDown, 0);
    CheckSeatsButtonCondition();
}

// Rebuilds datesList and three parallel tables indexed by date, then by time: the label, the show
// id and the show itself. They are emptied before the cinema is looked up, so with no cinema
// chosen no show of the previous one can be reached.
void TicketsManager::PopulateDatesData() {
    if (dateDropDown) dateDropDown->ClearOptions();
    datesList.clear();
    timesListArray.clear();
    showTimeListArray.clear();
    showTimeObjArray.clear();
    // Dates and times begin with "None" whatever showNoneValue says, which is why their indices
    // are always the dropdown value less 1.
    std::vector<std::string> options{"None"};
    const int                c = CinemaIndex();
    if (c < 0) {
        Log::Warning("TicketsManager: no cinema is chosen; there are no dates");
        if (dateDropDown) dateDropDown->AddOptions(options);
        return;
    }
    const Cinema& cinema = cinemaList[static_cast<size_t>(c)];
    // Dates are compared as text and kept in the order first met, screen by screen; they are not
    // sorted.
    for (const BookingInterface::Screen& screen : cinema.screensList)
        for (const ShowTime& show : screen.showsList)
            if (std::find(datesList.begin(), datesList.end(), show.dateStart) == datesList.end())
                datesList.push_back(show.dateStart);
    options.insert(options.end(), datesList.begin(), datesList.end());
    if (dateDropDown) dateDropDown->AddOptions(options);
    timesListArray.resize(datesList.size());
    showTimeListArray.resize(datesList.size());
    showTimeObjArray.resize(datesList.size());
    // A time shared by two screens is listed twice, each leading to its own screen's show.
    for (size_t s = 0; s < cinema.screensList.size(); ++s) {
        for (const ShowTime& show : cinema.screensList[s].showsList) {
            // The search always succeeds, because datesList was gathered from these same shows
            // just above.
            const size_t d = static_cast<size_t>(
                std::find(datesList.begin(), datesList.end(), show.dateStart) - datesList.begin());
            // The screen index keeps equal times apart: "18:30" on screens 0 and 1 becomes
            // "18:30*0" and "18:30*1", and both stay. A second "18:30" on screen 0 for the same
            // date is skipped, leaving the first show's id.
            const std::string text  = show.showTime + "*" + std::to_string(s);
            auto&             times = timesListArray[d];
            if (std::find(times.begin(), times.end(), text) != times.end()) continue;
            // The three tables grow together, and only here, so one pair of indices finds the
            // label, id and show of the same entry.
            times.push_back(text);
            showTimeListArray[d].push_back(show.apiUniqueShowID);
            showTimeObjArray[d].push_back(show);
        }
    }
}

void TicketsManager::OnDateSelect(Ref<Dropdown> dropdown) {
    if (showNoneValue && ValueOf(dropdown ? dropdown : dateDropDown) == 0) {
        SetInteractable(timeDropDown, false);
        CheckSeatsButtonCondition();
        return;
    }
    // The old time is dropped before its options are replaced, so an index from the previous date
    // does not carry over to the new list.
    SetValue(timeDropDown, 0);
    SetInteractable(timeDropDown, true);
    PopulateTimesData();
    CheckSeatsButtonCondition();
}

void TicketsManager::PopulateTimesData() {
    if (!timeDropDown) return;
    timeDropDown->ClearOptions();
    std::vector<std::string> options{"None"};
    // Date value 2 gives d = 1, the second date; "None" or a missing dropdown gives -1 and leaves
    // "None" as the sole time option.
    const int                d = ValueOf(dateDropDown) - 1;
    // The screen suffix is cut for display only, so "18:30*1" reads "18:30". Equal labels are not
    // merged, since option n must remain entry n - 1 of the tables.
    if (d >= 0 && d < static_cast<int>(timesListArray.size()))
        for (const std::string& t : timesListArray[static_cast<size_t>(d)])
            options.push_back(t.substr(0, t.find('*')));
    timeDropDown->AddOptions(options);
}

// The chosen time is not stored here; DecodeShowTimesData reads the dropdowns when the user moves
// on to the seats.
void TicketsManager::OnTimeSelect(Ref<Dropdown>) {
    CheckSeatsButtonCondition();
}

// Date value 2 and time value 1 check entry [1][0]. The date is bounded before it indexes the
// table, so the order of these tests matters.
bool TicketsManager::ShowChosen() const {
    const int d = ValueOf(dateDropDown) - 1, t = ValueOf(timeDropDown) - 1;
    return CinemaIndex() >= 0 && d >= 0 && d < static_cast<int>(showTimeListArray.size()) &&
           t >= 0 && t < static_cast<int>(showTimeListArray[static_cast<size_t>(d)].size());
}

// Copies the choice into the selected fields that the seat, hold and order requests use, so
// rebuilding the page 1 lists later does not alter it. ShowChosen guards every index below; when
// it fails, the earlier selection is left as it was.
void TicketsManager::DecodeShowTimesData() {
    if (!ShowChosen()) {
        Log::Error("TicketsManager: the cinema, date and time do not name a show");
        return;
    }
    const Cinema& cinema = cinemaList[static_cast<size_t>(CinemaIndex())];
    const size_t  d      = static_cast<size_t>(ValueOf(dateDropDown) - 1);
    const size_t  t      = static_cast<size_t>(ValueOf(timeDropDown) - 1);
    selectedCinema       = std::to_string(cinema.id);
    selectedCityId       = std::to_string(cinema.cityID);
    selectedShow         = showTimeListArray[d][t];
    selectedShowObj      = showTimeObjArray[d][t];
}
