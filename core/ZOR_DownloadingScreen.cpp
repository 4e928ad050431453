#include "core/ZOR_DownloadingScreen.h"

#include "core/GameState.h"
#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(ZOR_DownloadingScreen) {
    type.Method("DownloadScene", &ZOR_DownloadingScreen::DownloadScene)
        .Method("DownloadFailed", &ZOR_DownloadingScreen::DownloadFailed);
}

void ZOR_DownloadingScreen::DownloadScene(const std::string& file) {
    Log::Info("ZOR_DownloadingScreen: download of '{}' requested; bundles are built in", file);
}

void ZOR_DownloadingScreen::DownloadFailed() {
    GameState::GetInstance().currentMission = GameState::AllMissions::k_None;
}
