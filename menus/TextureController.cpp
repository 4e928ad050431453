/*
 * Turns pointer events on two buttons into panel movements. A click runs PlayButton, which plays
 * the sound, picks a branch by the object's name, sets the shared view flag and then starts or
 * stops the panels' animations. The flag is static, so the Play button sees what the Settings
 * button set. Hovering just swaps the texture.
 */
#include "menus/TextureController.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "menus/CompaignAnimations.h"
#include "menus/CompaignTabs.h"
#include "menus/OlderMenuParts.h"

using namespace menus::older;

namespace {
// The flag is static and outlives the components, so a reset hook restores the campaign view.
const int resetHook = EngineHooks::reset().Add([] { TextureController::texturestate = 1; });
}

REGISTER_COMPONENT(TextureController) {
    using T = TextureController;
    type.Field("normalTex", &T::normalTex)
        .Field("hoverTex", &T::hoverTex)
        .Field("Settingobject", &T::Settingobject)
        .Field("compaign1Levels", &T::compaign1Levels)
        .Field("compaign2Levels", &T::compaign2Levels)
        .Field("compaign3Levels", &T::compaign3Levels)
        .Field("btnClick", &T::btnClick)
        .Method("PlayButton", &T::PlayButton)
        .Method("StopSetting", &T::StopSetting);
}

void TextureController::Start() {
    texturestate = 1;
    if (name() != "PlayBtn" && name() != "Settings")
        Log::Warning(
            "TextureController on '{}': neither \"PlayBtn\" nor \"Settings\"; a click "
            "only sounds",
            name());
}

void TextureController::OnPointerEnter(const PointerEventData&) {
    ShowTexture(*this, hoverTex, warnedImage_);
}

void TextureController::OnPointerExit(const PointerEventData&) {
    ShowTexture(*this, normalTex, warnedImage_);
}

void TextureController::PlayButton() {
    ClickSound(*this, btnClick, kQuietClick, warnedAudio_);
    if (name() == "PlayBtn") {
        // In the campaign view a press on Play just sounds; the branch exists to return from the
        // settings.
        if (texturestate == 1) return;
        texturestate                          = 1;
        // Play returns to the first campaign, even if the settings were opened from the third.
        Compaign1Controller::compaingSelected = 1;
        if (auto first = PanelPart<compaign1Animation>(*this, compaign1Levels, "compaign1Levels"))
            first->loadAnimation();
        SlideSettings(false);
    } else if (name() == "Settings") {
        texturestate = 2;
        SlideSettings(true);
        // The selected campaign's panel makes way; only the second one has an animation.
        switch (Compaign1Controller::compaingSelected) {
            case 1:
                if (auto p =
                        PanelPart<compaign1Animation>(*this, compaign1Levels, "compaign1Levels"))
                    p->stopanimation();
                break;
            case 2:
                if (auto p =
                        PanelPart<compaign2Animation>(*this, compaign2Levels, "compaign2Levels"))
                    p->stopanimation();
                break;
            case 3:
                if (auto p =
                        PanelPart<compaign3Animation>(*this, compaign3Levels, "compaign3Levels"))
                    p->stopanimation();
                break;
            default:
                break;
        }
    }
}

void TextureController::StopSetting() {
    // texturestate is left alone: after Settings it stays 2, so a later press on Play still runs
    // its whole branch.
    SlideSettings(false);
}

void TextureController::SlideSettings(bool in) {
    auto panel = PanelPart<SettingAnimationLoader>(*this, Settingobject, "Settingobject");
    // Without the panel nothing slides, though PlayButton has already changed texturestate.
    if (!panel) return;
    if (in)
        panel->loadSettingAnimation();
    else
        panel->stopSettinganimation();
}
