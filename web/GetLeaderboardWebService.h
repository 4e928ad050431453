#pragma once
// The web leaderboard panel of a scene (menu or mission end screens): two mode buttons over a
// list of rows. Its fetch makes no request, so the panel stays on its loading overlay.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class GetLeaderboardWebService : public Behaviour {
    COMPONENT(GetLeaderboardWebService, Behaviour)
  public:
    static inline Ref<GetLeaderboardWebService> instance;  // the panel of the scene
    static Ref<GetLeaderboardWebService>        Instance() { return instance; }

    // --- Mode buttons: selected and unselected looks (scene)
    Ref<GameObject> HeroicSelected, Heroic, LegendarySelected, Legendary;
    Ref<GameObject> loadingScreen;
    std::string     gameModeString = "Heroic";

    void HeroicClicked();
    void LegendaryClicked();
    void FetchScores();

  protected:
    void Awake() override { instance = this; }
};
