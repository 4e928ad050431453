#include "core/LoadLocalGame.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace {
const int resetHook = EngineHooks::reset().Add([] { LoadLocalGame::CurrentLoadedGame = nullptr; });
}  // namespace

REGISTER_COMPONENT(LoadLocalGame) {}

void LoadLocalGame::UnLoadCurrentGame() {
    if (CurrentLoadedGame) Destroy(CurrentLoadedGame->gameObject());
    CurrentLoadedGame = nullptr;
}
