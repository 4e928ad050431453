#pragma once
// The request facade of the ticket booking client, on an object "TicketsApi" that survives scene
// loads. One completion and one failure event per request kind; every request starts a routine
// that ends at once: nothing is sent, no event is raised and no argument is kept.

#include <string>

#include "engine/base/Event.h"
#include "engine/core/Component.h"

class TicketsApi : public Behaviour {
    COMPONENT(TicketsApi, Behaviour)
  public:
    using ReplyEvent          = Event<const std::string&>;  // the reply text, or the error text
    using OnHandShakeComplete = ReplyEvent::Handler;
    using OnHandShakeFailed   = ReplyEvent::Handler;
    using OnGetCitiesComplete = ReplyEvent::Handler;
    using OnGetCitiesFailed   = ReplyEvent::Handler;
    using OnGetMoviesComplete = ReplyEvent::Handler;
    using OnGetMoviesFailed   = ReplyEvent::Handler;
    using OnGetSeatsComplete  = ReplyEvent::Handler;
    using OnGetSeatsFailed    = ReplyEvent::Handler;
    using OnHoldSeatsComplete = ReplyEvent::Handler;
    using OnHoldSeatsFailed   = ReplyEvent::Handler;
    using OnEnterHoldSeatsComplete    = ReplyEvent::Handler;
    using OnEnterHoldSeatsFailed      = ReplyEvent::Handler;
    using OnPlaceInitialOrderComplete = ReplyEvent::Handler;
    using OnPlaceInitialOrderFailed   = ReplyEvent::Handler;
    using OnUnHoldSeatsComplete       = ReplyEvent::Handler;
    using OnUnHoldSeatsFailed         = ReplyEvent::Handler;

    static inline ReplyEvent onHandShakeComplete, onHandShakeFailed;
    static inline ReplyEvent getCityComplete, getCityFailed;
    static inline ReplyEvent getMoviesComplete, getMoviesFailed;
    static inline ReplyEvent getSeatsComplete, getSeatsFailed;
    static inline ReplyEvent getHoldSeatsComplete, getHoldSeatsFailed;
    static inline ReplyEvent getEnterHoldSeatsComplete, getEnterHoldSeatsFailed;
    static inline ReplyEvent postPlaceInitialOrderComplete, postPlaceInitialOrderFailed;
    static inline ReplyEvent unHoldSeatsComplete, unHoldSeatsFailed;

    static inline Ref<TicketsApi> instance;
    std::string                   movieId = "492";  // the current movie; a handshake replaces it
    std::string                   authToken, userId, customerName, customerAddressId;

    static Ref<TicketsApi> Api();  // made on first use, and again if its object was destroyed
    static void            StartTicketsApi();
    std::string            GetUniqueDeviceID() const;

    // --- Requests
    void Handshake();
    void GetCity();
    void GetMovies(std::string _id);
    void GetSeats(std::string _cinemaId, std::string _showId);
    void GetHoldSeats(std::string _cinemaId, std::string _showId, std::string _completeSeatNumber);
    void GetEnterHoldSeats(std::string _cinemaId, std::string _showId,
                           std::string _completeSeatNumber, std::string _noOfSeats,
                           std::string _orederID, std::string _showDate, std::string _showTime);
    void PostPlaceInitialOrder(std::string _cinemaId, std::string _showId,
                               std::string _completeSeatNumber, std::string _noOfSeats,
                               std::string _orederID, std::string _showDate, std::string _showTime,
                               std::string _movieName, std::string _amount, std::string _cityID,
                               std::string _refOrder);
    void UnHoldSeats(std::string _cinemaId, std::string _showId, std::string _completeSeatNumber);

    // --- Their routines
    Routine StartHandshake();
    Routine GetCityForTickets();
    Routine GetMoviesForTickets(std::string _id);
    Routine GetSeatsForTickets(std::string _cinemaId, std::string _showId);
    Routine GetHoldSeatsForTickets(std::string _cinemaId, std::string _showId,
                                   std::string _completeSeatNumber);
    Routine GetEnterHoldSeatsForTickets(std::string _cinemaId, std::string _showId,
                                        std::string _completeSeatNumber, std::string _noOfSeats,
                                        std::string _orederID, std::string _showDate,
                                        std::string _showTime);
    Routine PostPlaceInitialOrderCoRoutine(std::string _cinemaId, std::string _showId,
                                           std::string _completeSeatNumber, std::string _noOfSeats,
                                           std::string _orederID, std::string _showDate,
                                           std::string _showTime, std::string _movieName,
                                           std::string _amount, std::string _cityID,
                                           std::string _refOrder);
    Routine UnHoldSeatsForTickets(std::string _cinemaId, std::string _showId,
                                  std::string _completeSeatNumber);
};
