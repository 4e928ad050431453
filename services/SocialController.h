#pragma once
// The kept game-services object: signs the player in two seconds after the remote configuration
// has been applied (ServerManager asks), and offers score, achievement and screen operations that
// nothing in the game calls. A later copy destroys its own object.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

class SocialController : public Behaviour {
    COMPONENT(SocialController, Behaviour)
  public:
    static inline Ref<SocialController> instance;  // the live copy

    void StartSocialController();  // Authenticate in 2 s of game time
    void Authenticate();           // activates the service and signs in
    void ProcessAuthentication(bool success);

    void ReportScore(std::int32_t score, const std::string& leaderboardID);
    // Signed out, these sign in instead. The identifier is not used: all leaderboards show.
    void ShowLeaderboard();
    void ShowLeaderboard(const std::string& leaderboardID);
    void ShowAchivementUI();
    void UnlockAchievement(const std::string& id);  // progress 100

  protected:
    void Awake() override;
};
