/*
 * Start hides both panels and launches a coroutine, which waits one second and then calls
 * LoadMenuScene to show them and change scene.
 */
#include "menus/ShowVideo.h"

#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "menus/MenuWidgets.h"

using menus::Show;

REGISTER_COMPONENT(ShowVideo) {
    type.Field("logoPanel", &ShowVideo::logoPanel)
        .Field("loaderPanel", &ShowVideo::loaderPanel)
        .Method("PlayVideoFromStorage", &ShowVideo::PlayVideoFromStorage)
        .Method("LoadMenuScene", &ShowVideo::LoadMenuScene);
}

void ShowVideo::Start() {
    Show(logoPanel, false);
    Show(loaderPanel, false);
    // Started by name, so the string has to match the method registered above.
    StartCoroutine("PlayVideoFromStorage");
}

Routine ShowVideo::PlayVideoFromStorage() {
    co_await WaitForSeconds{1};
    LoadMenuScene();
}

void ShowVideo::LoadMenuScene() {
    Show(logoPanel, true);
    Show(loaderPanel, true);
    SceneManager::LoadScene("Menu 1");
}
