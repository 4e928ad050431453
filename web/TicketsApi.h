#pragma once
// The request facade of the ticket booking client, on an object "TicketsApi" that survives scene
// loads. One completion and one failure event per request kind; each request starts a routine
// that sends it through engine/net and raises the kind's Complete event with the reply text, or
// its Failed event with the error text. The service's address, timeouts and reply cap come from
// "Settings/TicketsApi" under the resources, each replaceable by the program's platform settings
// ("tickets.<name>"). With no address (the default) a routine ends at once: nothing is sent,
// no event is raised and no argument is kept.

#include <string>

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/net/WebRequest.h"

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

    // --- Their routines. Reads are GETs with escaped query parameters; holds, the order and
    // releases go as form bodies of POSTs.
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

    // --- Settings
    struct Settings {
        std::string        address;  // the service's base address; empty: requests are off
        std::string        caFile;   // trusted certificates in place of the system's
        WebRequest::Limits limits;   // timeouts, reply cap (after decoding), redirects
    };
    static constexpr const char* kSettingsResource = "Settings/TicketsApi";
    static Settings              LoadSettings();

  private:
    using Fields = std::vector<std::pair<std::string, std::string>>;
    // The request to a path of the service, unsent: a GET with the fields as its query, or a
    // POST with them as its form body.
    static WebRequest MakeRequest(const Settings& s, const char* path, bool isGet,
                                  const Fields& fields);
    static void       Deliver(const WebRequest& r, ReplyEvent& complete, ReplyEvent& failed);
};
