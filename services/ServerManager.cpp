#include "services/ServerManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace {

const int resetHook = EngineHooks::reset().Add([] { ServerManager::instance = nullptr; });

}  // namespace

REGISTER_COMPONENT(ServerManager) {
    type.Method("ShowInterstitialNoRateMe", &ServerManager::ShowInterstitialNoRateMe)
        .Method("OpenRateMe", &ServerManager::OpenRateMe);
}

// The first copy survives scene loads; a later scene's copy removes itself.
void ServerManager::Awake() {
    if (instance && instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
}

void ServerManager::ShowInterstitialNoRateMe(bool /*isWin*/) {
    Log::Info("ServerManager: interstitial requested; no ad loaded");
}

void ServerManager::OpenRateMe() {
    Log::Info("ServerManager: rating page requested; no store link in this build");
}
