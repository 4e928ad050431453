#pragma once
// The tournament screen: joining a tournament and the player's tournament identity, kept in the
// preferences under the key names below. Of the screen itself only what the main menu and the
// name-entry login call is declared: the popup and its pages, the leaderboard screen, the menu
// button check, the back key, the loading and error pages and joining.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class TournamentManager : public Behaviour {
    COMPONENT(TournamentManager, Behaviour)
  public:
    static constexpr const char* tournamentID = "TournamentID";  // the tournament joined
    static constexpr const char* userEmail    = "userEmail_tournament";
    static constexpr const char* userID       = "userID_tournament";
    static constexpr const char* userName     = "userName_tournament";

    static inline Ref<TournamentManager> instance;  // set when it wakes

    Ref<GameObject> tournamentPopup;        // the popup as a whole
    Ref<GameObject> loadingPanel;           // popup page "loading"
    Ref<GameObject> tournamentPanel;        // popup page of the tournament
    Ref<GameObject> errorPanel;             // popup page of a connection error
    Ref<GameObject> loginPanel;             // popup page of the name-entry login
    Ref<GameObject> infoPanel;              // popup page of the tournament information
    Ref<GameObject> tournamentLeaderBoard;  // the leaderboard screen

    // The main menu asks whether a tournament runs; no request is made in this build.
    void CheckTournamentsAndShowButton() {}
    // The menu's back key while the popup or the leaderboard is open: closes the one on top.
    void AndroidBack();
    // The popup's pages: loading alone, or the error page in place of loading.
    void EnableLoading();
    void ConnectionError();
    // Registers the player for the current tournament; no request is made in this build.
    void Participate();

  protected:
    void Awake() override { instance = this; }
};
