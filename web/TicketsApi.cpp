#include "web/TicketsApi.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SystemInfo.h"

REGISTER_COMPONENT(TicketsApi) {
    type.Field("movieId", &TicketsApi::movieId)
        .Method("Handshake", &TicketsApi::Handshake)
        .Method("GetCity", &TicketsApi::GetCity);
}

namespace {

[[maybe_unused]] const int kResetHook = EngineHooks::reset().Add([] {
    TicketsApi::instance = nullptr;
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

void TicketsApi::StartTicketsApi() {
    Ref<GameObject> go = GameObject::Create("TicketsApi");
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

// The routines end at their first step: there is no ticket service to talk to.
Routine TicketsApi::StartHandshake() {
    co_return;
}
Routine TicketsApi::GetCityForTickets() {
    co_return;
}
Routine TicketsApi::GetMoviesForTickets(std::string) {
    co_return;
}
Routine TicketsApi::GetSeatsForTickets(std::string, std::string) {
    co_return;
}
Routine TicketsApi::GetHoldSeatsForTickets(std::string, std::string, std::string) {
    co_return;
}
Routine TicketsApi::GetEnterHoldSeatsForTickets(std::string, std::string, std::string, std::string,
                                                std::string, std::string, std::string) {
    co_return;
}
Routine TicketsApi::PostPlaceInitialOrderCoRoutine(std::string, std::string, std::string,
                                                   std::string, std::string, std::string,
                                                   std::string, std::string, std::string,
                                                   std::string, std::string) {
    co_return;
}
Routine TicketsApi::UnHoldSeatsForTickets(std::string, std::string, std::string) {
    co_return;
}
