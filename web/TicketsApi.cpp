/*
 * Turns each ticket request into a coroutine that ends in one of two static events. A public call
 * passes its arguments to the matching routine, which loads the settings, builds the request,
 * suspends while it is sent and hands the result to Deliver. Callers get no result directly, so
 * they must subscribe to the events before the reply arrives. The events belong to the class, not
 * to the object, so subscriptions outlast a replaced instance until they are removed or the reset
 * hook clears them.
 */
#include "web/TicketsApi.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/Url.h"
#include "engine/render/SystemInfo.h"
#include "web/WebServiceSettings.h"

REGISTER_COMPONENT(TicketsApi) {
    type.Field("movieId", &TicketsApi::movieId)
        .Method("Handshake", &TicketsApi::Handshake)
        .Method("GetCity", &TicketsApi::GetCity);
}

namespace {

// The constant exists for its initialiser, which registers the hook during static initialisation.
// Statics outlive the objects they refer to, so the hook empties the reference and the events by
// hand; a handler left behind would still be called by the next request of its kind.
[[maybe_unused]] const int kResetHook = EngineHooks::reset().Add([] {
    TicketsApi::instance = nullptr;
    // A new pair of events has to be added to this list too, or its handlers stay registered after
    // a reset.
    for (TicketsApi::ReplyEvent* e :
         {&TicketsApi::onHandShakeComplete, &TicketsApi::onHandShakeFailed,
          &TicketsApi::getCityComplete, &TicketsApi::getCityFailed, &TicketsApi::getMoviesComplete,
          &TicketsApi::getMoviesFailed, &TicketsApi::getSeatsComplete, &TicketsApi::getSeatsFailed,
          &TicketsApi::getHoldSeatsComplete, &TicketsApi::getHoldSeatsFailed,
          &TicketsApi::getEnterHoldSeatsComplete, &TicketsApi::getEnterHoldSeatsFailed,
          &TicketsApi::postPlaceInitialOrderComplete, &TicketsApi::postPlaceInitialOrderFailed,
          &TicketsApi::unHoldSeatsComplete, &TicketsApi::unHoldSeatsFailed}) {
        e->Clear();
    }
});

}  // namespace

Ref<TicketsApi> TicketsApi::Api() {
    if (!instance) StartTicketsApi();
    return instance;
}

// Each call makes another object and points instance at it, without looking for an earlier one;
// Api tests for that first.
void TicketsApi::StartTicketsApi() {
    Ref<GameObject> go = GameObject::Create("TicketsApi");
    // Keeps a scene change from destroying the component while a reply is still awaited.
    DontDestroyOnLoad(go);
    instance = go->AddComponent<TicketsApi>();
}

std::string TicketsApi::GetUniqueDeviceID() const {
    return SystemInfo::deviceUniqueIdentifier();
}

void TicketsApi::Handshake() {
    StartCoroutine(StartHandshake());
}
void TicketsApi::GetCity() {
    StartCoroutine(GetCityForTickets());
}
// The strings are taken by value and moved on into the coroutine, whose frame owns its parameters,
// so they stay valid across the suspension whatever the caller does with its own copies.
void TicketsApi::GetMovies(std::string _id) {
    StartCoroutine(GetMoviesForTickets(std::move(_id)));
}
void TicketsApi::GetSeats(std::string _cinemaId, std::string _showId) {
    StartCoroutine(GetSeatsForTickets(std::move(_cinemaId), std::move(_showId)));
}
void TicketsApi::GetHoldSeats(std::string _cinemaId, std::string _showId,
                              std::string _completeSeatNumber) {
    StartCoroutine(GetHoldSeatsForTickets(std::move(_cinemaId), std::move(_showId),
                                          std::move(_completeSeatNumber)));
}
void TicketsApi::GetEnterHoldSeats(std::string _cinemaId, std::string _showId,
                                   std::string _completeSeatNumber, std::string _noOfSeats,
                                   std::string _orederID, std::string _showDate,
                                   std::string _showTime) {
    StartCoroutine(GetEnterHoldSeatsForTickets(
        std::move(_cinemaId), std::move(_showId), std::move(_completeSeatNumber),
        std::move(_noOfSeats), std::move(_orederID), std::move(_showDate), std::move(_showTime)));
}
// All eleven arguments are strings, so the compiler cannot tell two swapped ones apart; the order
// here, in the routine and in the call between them must agree.
void TicketsApi::PostPlaceInitialOrder(std::string _cinemaId, std::string _showId,
                                       std::string _completeSeatNumber, std::string _noOfSeats,
                                       std::string _orederID, std::string _showDate,
                                       std::string _showTime, std::string _movieName,
                                       std::string _amount, std::string _cityID,
                                       std::string _refOrder) {
    StartCoroutine(PostPlaceInitialOrderCoRoutine(
        std::move(_cinemaId), std::move(_showId), std::move(_completeSeatNumber),
        std::move(_noOfSeats), std::move(_orederID), std::move(_showDate), std::move(_showTime),
        std::move(_movieName), std::move(_amount), std::move(_cityID), std::move(_refOrder)));
}
void TicketsApi::UnHoldSeats(std::string _cinemaId, std::string _showId,
                             std::string _completeSeatNumber) {
    StartCoroutine(UnHoldSeatsForTickets(std::move(_cinemaId), std::move(_showId),
                                         std::move(_completeSeatNumber)));
}

// --- Their routines: with no address each ends here, before anything is built

Routine TicketsApi::StartHandshake() {
    // The settings are loaded per request and kept in the coroutine's frame, so a request in
    // progress keeps the ones it began with.
    const Settings s = LoadSettings();
    if (s.address.empty()) co_return;
    WebRequest r = MakeRequest(s, "/handshake", true, {});
    // The routine suspends here and r lives on in its frame, so Deliver can read the result after
    // resuming.
    co_await r.Send();
    Deliver(r, onHandShakeComplete, onHandShakeFailed);
}

Routine TicketsApi::GetCityForTickets() {
    const Settings s = LoadSettings();
    if (s.address.empty()) co_return;
    WebRequest r = MakeRequest(s, "/cities", true, {});
    co_await r.Send();
    Deliver(r, getCityComplete, getCityFailed);
}

Routine TicketsApi::GetMoviesForTickets(std::string _id) {
    const Settings s = LoadSettings();
    if (s.address.empty()) co_return;
    // The movie is the member's value at the time the request is built; changing it later affects
    // only later requests.
    WebRequest r = MakeRequest(s, "/movies", true, {{"cityId", _id}, {"movieId", movieId}});
    co_await r.Send();
    Deliver(r, getMoviesComplete, getMoviesFailed);
}

Routine TicketsApi::GetSeatsForTickets(std::string _cinemaId, std::string _showId) {
    const Settings s = LoadSettings();
    if (s.address.empty()) co_return;
    WebRequest r = MakeRequest(s, "/seats", true, {{"cinemaId", _cinemaId}, {"showId", _showId}});
    co_await r.Send();
    Deliver(r, getSeatsComplete, getSeatsFailed);
}

Routine TicketsApi::GetHoldSeatsForTickets(std::string _cinemaId, std::string _showId,
                                           std::string _completeSeatNumber) {
    const Settings s = LoadSettings();
    if (s.address.empty()) co_return;
    // The false argument selects POST, so the seat list travels in the body rather than in the
    // URL.
    WebRequest r =
        MakeRequest(s, "/seats/hold", false,
                    {{"cinemaId", _cinemaId}, {"showId", _showId}, {"seats", _completeSeatNumber}});
    co_await r.Send();
    Deliver(r, getHoldSeatsComplete, getHoldSeatsFailed);
}

Routine TicketsApi::GetEnterHoldSeatsForTickets(std::string _cinemaId, std::string _showId,
                                                std::string _completeSeatNumber,
                                                std::string _noOfSeats, std::string _orederID,
                                                std::string _showDate, std::string _showTime) {
    const Settings s = LoadSettings();
    if (s.address.empty()) co_return;
    // The quoted keys are what the service receives; parameter names, such as _orederID, can
    // change without altering the request.
    WebRequest r = MakeRequest(s, "/seats/hold/enter", false,
                               {{"cinemaId", _cinemaId},
                                {"showId", _showId},
                                {"seats", _completeSeatNumber},
                                {"noOfSeats", _noOfSeats},
                                {"orderId", _orederID},
                                {"showDate", _showDate},
                                {"showTime", _showTime}});
    co_await r.Send();
    Deliver(r, getEnterHoldSeatsComplete, getEnterHoldSeatsFailed);
}

Routine TicketsApi::PostPlaceInitialOrderCoRoutine(std::string _cinemaId, std::string _showId,
                                                   std::string _completeSeatNumber,
                                                   std::string _noOfSeats, std::string _orederID,
                                                   std::string _showDate, std::string _showTime,
                                                   std::string _movieName, std::string _amount,
                                                   std::string _cityID, std::string _refOrder) {
    const Settings s = LoadSettings();
    if (s.address.empty()) co_return;
    // Amount and seat count go out as the caller's text, only form-encoded, so their format is the
    // caller's to choose.
    WebRequest r = MakeRequest(s, "/orders", false,
                               {{"cinemaId", _cinemaId},
                                {"showId", _showId},
                                {"seats", _completeSeatNumber},
                                {"noOfSeats", _noOfSeats},
                                {"orderId", _orederID},
                                {"showDate", _showDate},
                                {"showTime", _showTime},
                                {"movieName", _movieName},
                                {"amount", _amount},
                                {"cityId", _cityID},
                                {"refOrder", _refOrder}});
    co_await r.Send();
    Deliver(r, postPlaceInitialOrderComplete, postPlaceInitialOrderFailed);
}

Routine TicketsApi::UnHoldSeatsForTickets(std::string _cinemaId, std::string _showId,
                                          std::string _completeSeatNumber) {
    const Settings s = LoadSettings();
    if (s.address.empty()) co_return;
    // Takes the same three fields as the hold request, so a release can name its seats just as the
    // hold did.
    WebRequest r =
        MakeRequest(s, "/seats/release", false,
                    {{"cinemaId", _cinemaId}, {"showId", _showId}, {"seats", _completeSeatNumber}});
    co_await r.Send();
    Deliver(r, unHoldSeatsComplete, unHoldSeatsFailed);
}

// --- Settings and requests

TicketsApi::Settings TicketsApi::LoadSettings() {
    const WebServiceSettings file(kSettingsResource, "tickets");
    // These values are the fallback limits handed to file.Limits. Connect at 10 and stall at 15
    // both lie under the total of 30, so either can end a request before the total does.
    WebRequest::Limits       defaults;
    defaults.connectTimeout = 10;
    defaults.stallTimeout   = 15;
    defaults.totalTimeout   = 30;
    // 2 << 20 is 2 * 1,048,576 = 2,097,152 bytes, computed in 64 bits.
    defaults.maxBytes       = std::int64_t{2} << 20;
    defaults.maxRedirects   = 3;
    return {file.Address(), file.CaFile(), file.Limits(defaults)};
}

WebRequest TicketsApi::MakeRequest(const Settings& s, const char* path, bool isGet,
                                   const Fields& fields) {
    // Trailing slashes are cut because each path brings its own: a base ending in "//" loses both,
    // and "/cities" then follows with a single slash.
    std::string url = s.address;
    while (!url.empty() && url.back() == '/') url.pop_back();
    url += path;
    // Fields reach the URL only for a GET: cityId 7 and movieId 492 give "?cityId=7&movieId=492".
    // An empty list adds no question mark.
    if (isGet && !fields.empty()) url += "?" + Url::Form(fields);
    WebRequest r(isGet ? WebRequest::Method::Get : WebRequest::Method::Post, std::move(url));
    r.SetRequestHeader("Accept", "application/json");
    if (!isGet) r.SetBody(Url::Form(fields), "application/x-www-form-urlencoded");
    r.SetLimits(s.limits);
    if (!s.caFile.empty()) r.SetCaFile(s.caFile);
    return r;
}

// The transfer loop has logged the outcome; the booking panel decides what the player sees.
void TicketsApi::Deliver(const WebRequest& r, ReplyEvent& complete, ReplyEvent& failed) {
    // Exactly one of the two events is raised per finished request. Handlers get the text by
    // reference for the length of the call, so one that needs it later must copy it.
    if (r.Succeeded())
        complete.Raise(r.text());
    else
        failed.Raise(r.errorText());
}
