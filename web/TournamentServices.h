#pragma once
// The tournament web-service facade, on an object that survives scene loads. Its request layer
// sends nothing: a score push starts a routine that ends at once and raises no event.

#include <string>

#include "engine/base/Event.h"
#include "engine/core/Component.h"

class TournamentServices : public Behaviour {
    COMPONENT(TournamentServices, Behaviour)
  public:
    using ReplyEvent           = Event<const std::string&>;
    using OnPushScoresComplete = ReplyEvent::Handler;  // the response text
    using OnPushScoresFailed   = ReplyEvent::Handler;  // the error text

    static inline ReplyEvent pushScoresComplete;
    static inline ReplyEvent pushScoresFailed;

    static Ref<TournamentServices> Instance();  // made on first use

    void PushScores(std::string _email, std::string _userID, std::string _userName,
                    std::string _tournamentID, std::string _tKills, std::string _tHeadShots,
                    std::string _tFired, std::string _tHit, std::string _longestShot,
                    std::string _timePlayed, std::string _levelNO);

  private:
    Routine PushScoresRoutine();

    static inline Ref<TournamentServices> instance_;
};
