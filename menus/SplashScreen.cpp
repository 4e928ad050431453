/*
 * Shows the logo in opaque white and changes to the "Menu 1" scene through a timed call three
 * seconds after Start.
 */
#include "menus/SplashScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

REGISTER_COMPONENT(SplashScreen) {
    // Invoke finds StartLevel by this name, so both strings must match. The other registered
    // methods have empty bodies.
    type.Method("StartLevel", &SplashScreen::StartLevel)
        .Method("VideoCopyComplete", &SplashScreen::VideoCopyComplete)
        .Method("FadeOut", &SplashScreen::FadeOut)
        .Method("StartVideoLoadingFromStreamingAssets",
                &SplashScreen::StartVideoLoadingFromStreamingAssets)
        .Method("PlayVideo", &SplashScreen::PlayVideo)
        .Method("CheckObbFile", &SplashScreen::CheckObbFile);
}

void SplashScreen::Start() {
    Invoke("StartLevel", 3);
    // UI images carry no material here: the logo's own colour is made opaque white.
    if (Ref<Image> logo = GetComponentInChildren<Image>()) logo->color = Color(1, 1, 1, 1);
}

void SplashScreen::StartLevel() {
    SceneManager::LoadScene("Menu 1");
}
