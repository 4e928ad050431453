/*
 * Shows pictures, plays clicks and logs missing panel parts for the older menu's buttons; the
 * caller owns the warned flag, so a step repeated every frame still logs a missing part once.
 */
#include "menus/OlderMenuParts.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RawImage.h"

namespace menus::older {

void ShowTexture(const Component& c, const Ref<RawImage>& image, const std::string& texture,
                 bool& warned) {
    if (image) {
        image->texture = texture;
        return;
    }
    if (!warned)
        Log::Error("{} on '{}': no raw image to show its picture on", c.TypeName(), c.name());
    warned = true;
}

void ShowTexture(const Component& c, const std::string& texture, bool& warned) {
    ShowTexture(c, c.GetComponent<RawImage>(), texture, warned);
}

void ClickSound(const Component& c, const std::string& clip, float volume, bool& warned) {
    // A missing "soundfx" key reads as 0, so clicks stay off until it is set to 1. This exit comes
    // before the source lookup, so a muted or clipless button never logs a missing audio source.
    if (PlayerPrefs::GetInt("soundfx", 0) != 1 || clip.empty()) return;
    if (Ref<AudioSource> source = c.GetComponent<AudioSource>()) {
        source->PlayOneShot(AudioClip::Load(clip), volume);
        return;
    }
    if (!warned)
        Log::Error("{} on '{}': no audio source on the object; the click is silent", c.TypeName(),
                   c.name());
    warned = true;
}

void LogMissingPart(const Component& caller, const char* field, const char* part) {
    Log::Error("{} on '{}': {} carries no {}; its animation is skipped", caller.TypeName(),
               caller.name(), field, part);
}

}  // namespace menus::older
