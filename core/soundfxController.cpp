/*
 * Keeps the sound-effects preference and the button's texture in step: Start fills in a missing
 * preference, a click flips it and Update redraws from it every frame.
 */
#include "core/soundfxController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RawImage.h"

REGISTER_COMPONENT(soundfxController) {
    type.Field("OnTexture", &soundfxController::OnTexture)
        .Field("OffTexture", &soundfxController::OffTexture)
        .Field("btnClick", &soundfxController::btnClick);
}

void soundfxController::Start() {
    if (PlayerPrefs::GetInt("soundfx", 0) == 0) PlayerPrefs::SetInt("soundfx", 1);
}

void soundfxController::Update() {
    Show(PlayerPrefs::GetInt("soundfx", 0) == 1);
}

void soundfxController::OnPointerClick(const PointerEventData&) {
    const bool on = PlayerPrefs::GetInt("soundfx", 0) != 1;
    // Off is stored as 2 because Start takes 0 for unset and would switch the sound back on.
    PlayerPrefs::SetInt("soundfx", on ? 1 : 2);
    Show(on);
    // Only switching on plays the click.
    if (!on || btnClick.empty()) return;
    Ref<AudioSource> source = GetComponent<AudioSource>();
    if (source) source->PlayOneShot(AudioClip::Load(btnClick));
}

void soundfxController::Show(bool on) {
    Ref<RawImage> image = GetComponent<RawImage>();
    if (image) image->texture = on ? OnTexture : OffTexture;
}
