#include "web/TicketsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace {
const int resetHook = EngineHooks::reset().Add([] { TicketsManager::instance = nullptr; });
}  // namespace

REGISTER_COMPONENT(TicketsManager) {
    type.Field("ticketsPanel", &TicketsManager::ticketsPanel)
        .Field("webViewPanel", &TicketsManager::webViewPanel)
        .Method("CloseTicketsMenu", &TicketsManager::CloseTicketsMenu)
        .Method("CloseWebView", &TicketsManager::CloseWebView);
}

void TicketsManager::CloseTicketsMenu() {
    if (ticketsPanel) ticketsPanel->SetActive(false);
}

void TicketsManager::CloseWebView() {
    if (webViewPanel) webViewPanel->SetActive(false);
}
