#pragma once
// The request layer of the tournament web service, on an object of its own that survives scene
// loads. One request per service operation; each starts a routine that sends the signed request
// MakeRequest builds and raises the operation's Complete event with the reply text, or its Failed
// event with the error text. The address, the WSSE password, the client identifier, timeouts and
// the reply cap come from "Settings/TournamentServices" under the resources, each replaceable by
// the program's platform settings ("tournament.<name>"). With no address (the default) a routine
// ends at once: nothing is sent, nothing raised.

#include <cstdint>
#include <string>

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/net/WebRequest.h"

class TournamentServices : public Behaviour {
    COMPONENT(TournamentServices, Behaviour)
  public:
    using ReplyEvent               = Event<const std::string&>;  // reply text, or error text
    using OnUpdateUserComplete     = ReplyEvent::Handler;
    using OnUpdateUserFailed       = ReplyEvent::Handler;
    using OnGetScoresComplete      = ReplyEvent::Handler;
    using OnGetScoresFailed        = ReplyEvent::Handler;
    using OnGetScoresDummyComplete = ReplyEvent::Handler;
    using OnGetScoresDummyFailed   = ReplyEvent::Handler;
    using OnPushScoresComplete     = ReplyEvent::Handler;
    using OnPushScoresFailed       = ReplyEvent::Handler;
    using OnRegisterUserComplete   = ReplyEvent::Handler;
    using OnRegisterUserFailed     = ReplyEvent::Handler;
    using OnGetTournamentsComplete = ReplyEvent::Handler;
    using OnGetTournamentsFailed   = ReplyEvent::Handler;

    static inline ReplyEvent updateUserComplete, updateUserFailed;
    static inline ReplyEvent getScoresComplete, getScoresFailed;
    static inline ReplyEvent getScoresDummyComplete, getScoresDummyFailed;
    static inline ReplyEvent pushScoresComplete, pushScoresFailed;
    static inline ReplyEvent registerUserComplete, registerUserFailed;
    static inline ReplyEvent getTournamentsComplete, getTournamentsFailed;

    static inline Ref<TournamentServices> instance;
    static Ref<TournamentServices>        Instance();  // made on first use, and again once gone
    static void                           StartTournamentServices();

    // --- Requests
    void GetTournaments();
    void ResgisterUser(std::string _email, std::string _userID, std::string _userName,
                       std::string _tournamentID);
    void UpdateUser(std::string _userID, std::string _tournamentID, std::string _mobileNo,
                    std::string _userEmail);
    void GetScores(std::string _userID, std::string _tournamentID, std::int32_t _fetchSize,
                   std::string _sortBy);
    void GetScoresDummy(std::string _userID, std::string _tournamentID, std::int32_t _fetchSize,
                        std::string _sortBy);
    void PushScores(std::string _email, std::string _userID, std::string _userName,
                    std::string _tournamentID, std::string _tKills, std::string _tHeadShots,
                    std::string _tFired, std::string _tHit, std::string _longestShot,
                    std::string _timePlayed, std::string _levelNO);

    // --- Their routines. Reads are GETs with escaped query parameters; what carries personal
    // data (registration, contact details, score pushes) goes in a form body, never the address.
    Routine GetAllTournaments();
    Routine ResgisterUserForTournament(std::string _email, std::string _userID,
                                       std::string _userName, std::string _tournamentID);
    Routine UpdateUserForTournament(std::string _userID, std::string _tournamentID,
                                    std::string _mobileNo, std::string _userEmail);
    Routine GetScoresForTournament(std::string _userID, std::string _tournamentID,
                                   std::int32_t _fetchSize, std::string _sortBy);
    Routine GetScoresDummyForTournament(std::string _userID, std::string _tournamentID,
                                        std::int32_t _fetchSize, std::string _sortBy);
    Routine PushScoresForTournament(std::string _email, std::string _userID, std::string _userName,
                                    std::string _tournamentID, std::string _tKills,
                                    std::string _tHeadShots, std::string _tFired, std::string _tHit,
                                    std::string _longestShot, std::string _timePlayed,
                                    std::string _levelNO);

    std::string GetUniqueDeviceID() const;
    // The signed request for an address, unsent: a GET, or with `_isGet` false a POST whose body
    // the caller sets. Its ten headers, in this order: Accept, Accept-Language, Accept-Encoding
    // (the reply is decoded), X-WSSE, Authorization, X-RequestHeader, x-qx-portal-type,
    // x-qx-user-id, x-qx-user-type, contenttype.
    WebRequest MakeRequest(std::string _url, bool _isGet) const;

    // --- Settings
    struct Settings {
        std::string        address;   // the service's base address; empty: requests are off
        std::string        password;  // of the WSSE digest
        std::string        clientID;  // sent in "X-RequestHeader"
        std::string        caFile;    // trusted certificates in place of the system's
        WebRequest::Limits limits;    // timeouts, reply cap (after decoding), redirects
    };
    static constexpr const char* kSettingsResource = "Settings/TournamentServices";
    static Settings              LoadSettings();

  private:
    static std::string Address(const Settings& s, const char* path);
    static void        Deliver(const WebRequest& r, ReplyEvent& complete, ReplyEvent& failed);
};
