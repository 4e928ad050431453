/*
 * Passes a changed health value to two static HUD fields and prepares its own label once, sized to
 * the screen and left empty.
 */
#include "player/HealthText.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "hud/GUIManagerInGame.h"
#include "hud/GUI_Controller.h"

void HealthText::Awake() {
    auto label = GetComponent<Text>();
    if (!label) return;
    label->color = textColor;
    // Rounded to whole pixels: 0.032 * 1080 = 34.56 gives 35. Later changes of the screen height
    // are not followed.
    label->fontSize =
        static_cast<int>(std::nearbyint(fontScale * static_cast<float>(Screen::height())));
    label->text.clear();
}

void HealthText::Update() {
    // The starting -512 differs from any ordinary health, so even a first value of 0 is handed on.
    if (healthGui == oldHealthGui) return;
    GUIManagerInGame::health = healthGui;
    GUI_Controller::health   = healthGui;
    oldHealthGui             = healthGui;
}

REGISTER_COMPONENT(HealthText) {
    using H = HealthText;
    type.Field("healthGui", &H::healthGui)
        .Field("textColor", &H::textColor)
        .Field("horizontalOffset", &H::horizontalOffset)
        .Field("verticalOffset", &H::verticalOffset)
        .Field("fontScale", &H::fontScale)
        .Field("showNegativeHP", &H::showNegativeHP);
}
