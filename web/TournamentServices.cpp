/*
 * Sends the tournament requests to the web service and hands the outcome of each transfer to its
 * listeners. A public request method starts a coroutine on one shared component, which Instance()
 * creates at first use. The coroutine loads the settings, builds the address and the request,
 * waits for the transfer and passes it to Deliver, which raises the complete or the failed event
 * of that request. Callers get no return value, so they must have subscribed before the reply
 * arrives. The instance and the events are static and outlive any scene; a reset hook clears them.
 */
#include "web/TournamentServices.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/Url.h"
#include "engine/render/SystemInfo.h"

// Registers the two methods under their names, so these strings have to follow a rename.
REGISTER_COMPONENT(TournamentServices) {
    type.Method("GetTournaments", &TournamentServices::GetTournaments)
        .Method("GetAllTournaments", &TournamentServices::GetAllTournaments);
}

namespace {

// The constant exists for its initializer, which adds the hook when the program starts. Nothing
// reads the value, hence the attribute.
[[maybe_unused]] const int kResetHook = EngineHooks::reset().Add([] {
    using T     = TournamentServices;
    // Static members survive an engine reset. Without this, Instance() could return the component
    // of the previous run, and the events would still call handlers registered by objects that are
    // gone. A new event has to be added to the list below.
    T::instance = nullptr;
    for (T::ReplyEvent* e :
         {&T::updateUserComplete, &T::updateUserFailed, &T::getScoresComplete, &T::getScoresFailed,
          &T::getScoresDummyComplete, &T::getScoresDummyFailed, &T::pushScoresComplete,
          &T::pushScoresFailed, &T::registerUserComplete, &T::registerUserFailed,
          &T::getTournamentsComplete, &T::getTournamentsFailed})
        e->Clear();
});

}  // namespace

// The component is made on demand, so no scene has to contain it and callers need not check for
// null.
Ref<TournamentServices> TournamentServices::Instance() {
    if (!instance) StartTournamentServices();
    return instance;
}

// Makes a new object without looking for an existing one; that check is in Instance(), which is
// the way to get the component.
void TournamentServices::StartTournamentServices() {
    Ref<GameObject> go = GameObject::Create();
    // Keeps the object through scene changes. The coroutines run on its component, so a request
    // under way can still finish after the scene that started it is gone.
    DontDestroyOnLoad(go);
    instance = go->AddComponent<TournamentServices>();
}

std::string TournamentServices::GetUniqueDeviceID() const {
    return SystemInfo::deviceUniqueIdentifier();
}

// --- Requests

void TournamentServices::GetTournaments() {
    StartCoroutine(GetAllTournaments());
}

void TournamentServices::ResgisterUser(std::string _email, std::string _userID,
                                       std::string _userName, std::string _tournamentID) {
    // The texts are taken by value and moved into the coroutine's own parameters. They must live
    // there, because the caller's strings may be gone by the time the transfer has finished.
    StartCoroutine(ResgisterUserForTournament(std::move(_email), std::move(_userID),
                                              std::move(_userName), std::move(_tournamentID)));
}

void TournamentServices::UpdateUser(std::string _userID, std::string _tournamentID,
                                    std::string _mobileNo, std::string _userEmail) {
    StartCoroutine(UpdateUserForTournament(std::move(_userID), std::move(_tournamentID),
                                           std::move(_mobileNo), std::move(_userEmail)));
}

void TournamentServices::GetScores(std::string _userID, std::string _tournamentID,
                                   std::int32_t _fetchSize, std::string _sortBy) {
    // Returns at once; the scores arrive later through getScoresComplete or getScoresFailed.
    // Nothing here holds back a second request while one is running, so callers that mind must do
    // so, as the leaderboard does with its loading screen.
    StartCoroutine(GetScoresForTournament(std::move(_userID), std::move(_tournamentID), _fetchSize,
                                          std::move(_sortBy)));
}

void TournamentServices::GetScoresDummy(std::string _userID, std::string _tournamentID,
                                        std::int32_t _fetchSize, std::string _sortBy) {
    // The event does not tell which sort order it answers, so the caller has to remember it; the
    // badge query keeps it in flagDummy.
    StartCoroutine(GetScoresDummyForTournament(std::move(_userID), std::move(_tournamentID),
                                               _fetchSize, std::move(_sortBy)));
}

void TournamentServices::PushScores(std::string _email, std::string _userID, std::string _userName,
                                    std::string _tournamentID, std::string _tKills,
                                    std::string _tHeadShots, std::string _tFired, std::string _tHit,
                                    std::string _longestShot, std::string _timePlayed,
                                    std::string _levelNO) {
    StartCoroutine(PushScoresForTournament(
        std::move(_email), std::move(_userID), std::move(_userName), std::move(_tournamentID),
        std::move(_tKills), std::move(_tHeadShots), std::move(_tFired), std::move(_tHit),
        std::move(_longestShot), std::move(_timePlayed), std::move(_levelNO)));
}

// --- Their routines: with no address each ends here, before anything is built

Routine TournamentServices::GetAllTournaments() {
    // Settings are loaded anew for each request, so a request does not depend on what an earlier
    // one found.
    const Settings s = LoadSettings();
    // Neither event is raised in this case, so a listener hears nothing at all, not even a
    // failure.
    if (s.address.empty()) co_return;
    // The flag is true for the requests that carry no body and false for those that get a form
    // through SetBody; a new request has to follow the same split.
    WebRequest r = MakeRequest(Address(s, "/tournaments"), true);
    co_await r.Send();
    Deliver(r, getTournamentsComplete, getTournamentsFailed);
}

Routine TournamentServices::ResgisterUserForTournament(std::string _email, std::string _userID,
                                                       std::string _userName,
                                                       std::string _tournamentID) {
    const Settings s = LoadSettings();
    if (s.address.empty()) co_return;
    WebRequest r = MakeRequest(Address(s, "/users/register"), false);
    // The form text and the content type belong together: the server reads the body as form fields
    // because of this type. The field names are the service's and are independent of the parameter
    // names here.
    r.SetBody(Url::Form({{"email", _email},
                         {"userID", _userID},
                         {"userName", _userName},
                         {"tournamentID", _tournamentID}}),
              "application/x-www-form-urlencoded");
    co_await r.Send();
    Deliver(r, registerUserComplete, registerUserFailed);
}

Routine TournamentServices::UpdateUserForTournament(std::string _userID, std::string _tournamentID,
                                                    std::string _mobileNo, std::string _userEmail) {
    const Settings s = LoadSettings();
    if (s.address.empty()) co_return;
    WebRequest r = MakeRequest(Address(s, "/users/update"), false);
    r.SetBody(Url::Form({{"userID", _userID},
                         {"tournamentID", _tournamentID},
                         {"mobileNo", _mobileNo},
                         {"userEmail", _userEmail}}),
              "application/x-www-form-urlencoded");
    co_await r.Send();
    Deliver(r, updateUserComplete, updateUserFailed);
}

Routine TournamentServices::GetScoresForTournament(std::string _userID, std::string _tournamentID,
                                                   std::int32_t _fetchSize, std::string _sortBy) {
    const Settings s = LoadSettings();
    if (s.address.empty()) co_return;
    // The values go into the query rather than a body, in the same form encoding, so a blank or an
    // ampersand in an id cannot break the address. A fetch size of 50 by points ends in
    // "fetchSize=50&sortBy=points".
    WebRequest r = MakeRequest(Address(s, "/scores") + "?" +
                                   Url::Form({{"userID", _userID},
                                              {"tournamentID", _tournamentID},
                                              {"fetchSize", std::to_string(_fetchSize)},
                                              {"sortBy", _sortBy}}),
                               true);
    co_await r.Send();
    Deliver(r, getScoresComplete, getScoresFailed);
}

// The reward-badge query: the same read as the leaderboard's, with its own events.
Routine TournamentServices::GetScoresDummyForTournament(std::string  _userID,
                                                        std::string  _tournamentID,
                                                        std::int32_t _fetchSize,
                                                        std::string  _sortBy) {
    const Settings s = LoadSettings();
    if (s.address.empty()) co_return;
    WebRequest r = MakeRequest(Address(s, "/scores") + "?" +
                                   Url::Form({{"userID", _userID},
                                              {"tournamentID", _tournamentID},
                                              {"fetchSize", std::to_string(_fetchSize)},
                                              {"sortBy", _sortBy}}),
                               true);
    co_await r.Send();
    // Separate events keep the badge reply away from OnGetScoresComplete, which would append its
    // rows to the list and could show the claim button.
    Deliver(r, getScoresDummyComplete, getScoresDummyFailed);
}

Routine TournamentServices::PushScoresForTournament(std::string _email, std::string _userID,
                                                    std::string _userName,
                                                    std::string _tournamentID, std::string _tKills,
                                                    std::string _tHeadShots, std::string _tFired,
                                                    std::string _tHit, std::string _longestShot,
                                                    std::string _timePlayed, std::string _levelNO) {
    const Settings s = LoadSettings();
    if (s.address.empty()) co_return;
    WebRequest r = MakeRequest(Address(s, "/scores/push"), false);
    // The figures arrive as text and go out as given; nothing is checked or converted here. All
    // the parameters are strings in a row, so the compiler cannot notice two that are swapped.
    r.SetBody(Url::Form({{"email", _email},
                         {"userID", _userID},
                         {"userName", _userName},
                         {"tournamentID", _tournamentID},
                         {"tKills", _tKills},
                         {"tHeadShots", _tHeadShots},
                         {"tFired", _tFired},
                         {"tHit", _tHit},
                         {"longestShot", _longestShot},
                         {"timePlayed", _timePlayed},
                         {"levelNO", _levelNO}}),
              "application/x-www-form-urlencoded");
    co_await r.Send();
    Deliver(r, pushScoresComplete, pushScoresFailed);
}

// Joins with exactly one slash: trailing slashes are taken off the address and each path brings
// its own at the front. A base ending in "/api//" with "/scores" gives "/api/scores".
std::string TournamentServices::Address(const Settings& s, const char* path) {
    std::string base = s.address;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + path;
}

// The transfer loop has logged the outcome; the handlers decide what the player sees.
void TournamentServices::Deliver(const WebRequest& r, ReplyEvent& complete, ReplyEvent& failed) {
    if (r.Succeeded())
        complete.Raise(r.text());
    else
        failed.Raise(r.errorText());
}
