/*
 * Runs two toggle buttons, a music player and a menu picture, all driven by shared state that they
 * poll every frame. A click flips a preference and updates the picture at once; the Update methods
 * then bring pictures and music in line with the stored value. Both toggles share the helpers
 * below, which need the image and audio source that Start checks for.
 */
#include "hud/SettingToggles.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RawImage.h"
#include "menus/TextureController.h"

REGISTER_COMPONENT(musicController) {
    type.Field("OnTexture", &musicController::OnTexture)
        .Field("OffTexture", &musicController::OffTexture)
        .Field("bgmusic", &musicController::bgmusic)
        .Field("btnClick", &musicController::btnClick);
}

REGISTER_COMPONENT(MiniMapController) {
    type.Field("OnTexture", &MiniMapController::OnTexture)
        .Field("OffTexture", &MiniMapController::OffTexture)
        .Field("btnClick", &MiniMapController::btnClick);
}

REGISTER_COMPONENT(bgmusic) {
    type.Field("bgmusicaud", &bgmusic::bgmusicaud);
}

REGISTER_COMPONENT(playActive) {
    type.Field("activetexture", &playActive::activetexture)
        .Field("normaltexture", &playActive::normaltexture);
}

namespace {

// Whether the toggle's object carries its raw image and audio source; one line when not.
bool HasToggleParts(const Component& c) {
    const bool image = static_cast<bool>(c.GetComponent<RawImage>());
    const bool audio = static_cast<bool>(c.GetComponent<AudioSource>());
    if (!image || !audio)
        Log::Error("{} on '{}': no {} on the object; the toggle stays idle", c.TypeName(), c.name(),
                   !image ? "raw image" : "audio source");
    return image && audio;
}

void ShowSwitch(const Component& c, bool on, const std::string& onTexture,
                const std::string& offTexture) {
    // The image is used without a null check, so callers must first have passed HasToggleParts;
    // ready_ guards this.
    c.GetComponent<RawImage>()->texture = on ? onTexture : offTexture;
}

// A first run stores the switch as on.
void StoreDefault(std::string_view key) {
    // Only the unset value 0 is replaced. A stored 2, meaning off, survives later starts.
    if (PlayerPrefs::GetInt(key, 0) == 0) PlayerPrefs::SetInt(key, 1);
}

// The click (only while sound effects are on), then the switch flips between 1 and 2.
void Flip(const Component& c, std::string_view key, const std::string& click,
          const std::string& onTexture, const std::string& offTexture) {
    // Sound effects count as on only at 1, so an unset "soundfx" stays silent. An empty clip name
    // skips the sound but not the flip.
    if (PlayerPrefs::GetInt("soundfx", 0) == 1 && !click.empty())
        c.GetComponent<AudioSource>()->PlayOneShot(AudioClip::Load(click));
    // Any value other than 1 turns the switch on: 1 becomes 2, while 2 and 0 become 1.
    const bool on = PlayerPrefs::GetInt(key, 0) != 1;
    PlayerPrefs::SetInt(key, on ? 1 : 2);
    ShowSwitch(c, on, onTexture, offTexture);
}

}  // namespace

// --- musicController

void musicController::Start() {
    ready_ = HasToggleParts(*this);
    if (!ready_) return;
    // Inside this class, bgmusic means the object reference, not the component class of the same
    // name. It is optional: the toggle still works without it.
    if (!bgmusic)
        Log::Error(
            "musicController on '{}': bgmusic is not set; only the picture follows the "
            "setting",
            name());
    StoreDefault("music");
}

void musicController::Update() {
    if (!ready_) return;
    const bool on = PlayerPrefs::GetInt("music", 0) == 1;
    // The picture is set from the store each frame, so it also follows changes made by something
    // other than this button.
    ShowSwitch(*this, on, OnTexture, OffTexture);
    if (bgmusic) bgmusic->SetActive(on);
}

void musicController::OnPointerClick(const PointerEventData&) {
    if (ready_) Flip(*this, "music", btnClick, OnTexture, OffTexture);
}

// --- MiniMapController

void MiniMapController::Start() {
    ready_ = HasToggleParts(*this);
    if (ready_) StoreDefault("minimap");
}

void MiniMapController::Update() {
    if (ready_) ShowSwitch(*this, PlayerPrefs::GetInt("minimap", 0) == 1, OnTexture, OffTexture);
}

void MiniMapController::OnPointerClick(const PointerEventData&) {
    if (ready_) Flip(*this, "minimap", btnClick, OnTexture, OffTexture);
}

// --- bgmusic

void bgmusic::Start() {
    // The result is kept for Update, so an absent audio source is logged once and not every frame.
    ready_ = static_cast<bool>(GetComponent<AudioSource>());
    if (!ready_)
        Log::Error("bgmusic on '{}': no audio source on the object; no music plays", name());
}

void bgmusic::Update() {
    // An empty clip name skips the whole step, so the source is neither started nor stopped here.
    if (!ready_ || bgmusicaud.empty()) return;
    Ref<AudioSource> source = GetComponent<AudioSource>();
    const int        music  = PlayerPrefs::GetInt("music", 0);
    // The isPlaying test keeps the music from being started again each frame. The unset value 0
    // matches neither branch and leaves playback as it is.
    if (music == 1 && !source->isPlaying()) {
        source->PlayOneShot(AudioClip::Load(bgmusicaud));
        source->Play();
    } else if (music == 2) {
        source->Stop();
    }
}

// --- playActive

void playActive::Update() {
    // Any texturestate other than 1 selects the normal picture; without a raw image nothing
    // happens.
    if (Ref<RawImage> image = GetComponent<RawImage>())
        image->texture = TextureController::texturestate == 1 ? activetexture : normaltexture;
}
