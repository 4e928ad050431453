#include "menus/AchievementsUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "menus/GUIManager.h"

REGISTER_COMPONENT(AchievementsUI) {
    type.Method("Back", &AchievementsUI::Back);
}

void AchievementsUI::Back() {
    if (Ref<GUIManager> menu = GUIManager::instance) {
        menu->UpdateQuestsCount();
        if (menu->mainGui) menu->mainGui->SetActive(true);
    }
    gameObject()->SetActive(false);
}
