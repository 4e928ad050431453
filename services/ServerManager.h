#pragma once
// The persistent ads and rating service object: it paces interstitials for every screen.
// Only the pacing request and the rating link of the screens are declared; no ad is loaded in
// this build.

#include "engine/core/Component.h"

class ServerManager : public Behaviour {
    COMPONENT(ServerManager, Behaviour)
  public:
    static inline Ref<ServerManager> instance;  // the surviving copy
    static Ref<ServerManager>        Instance() { return instance; }

    // An interstitial when the pacing allows it, never a rate prompt; isWin is not read.
    void ShowInterstitialNoRateMe(bool isWin = false);
    // Opens the store's rating page for the game.
    void OpenRateMe();

  protected:
    void Awake() override;
};
