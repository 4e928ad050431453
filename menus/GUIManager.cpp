#include "menus/GUIManager.h"

#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(GUIManager) {
    type.Field("debugMode", &GUIManager::debugMode)
        .Field("additionalStars", &GUIManager::additionalStars)
        .Field("btnClick", &GUIManager::btnClick)
        .Field("languageSelectionParent", &GUIManager::languageSelectionParent)
        .Field("languageSelectionBlocker", &GUIManager::languageSelectionBlocker);
}
