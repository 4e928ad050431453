#pragma once
// The loader of the current mission's content bundles, kept across scene loads while a mission
// is played. Only the unload that mission selection makes on every menu visit is declared; the
// build starts missions from built-in scenes, so nothing is ever loaded.

#include "engine/core/Component.h"

class LoadLocalGame : public Behaviour {
    COMPONENT(LoadLocalGame, Behaviour)
  public:
    static inline Ref<LoadLocalGame> CurrentLoadedGame;  // none while nothing is loaded

    // Destroys the current loader, if any; with nothing loaded it does nothing.
    static void UnLoadCurrentGame();
};
