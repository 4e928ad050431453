#pragma once
// What the older template menu's buttons share: the picture on their own raw image, the click
// sound on their own audio source, and the panel animators they drive. A missing part logs one
// line (per button, through its `warned` flag) and the step is skipped.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class RawImage;

namespace menus::older {

constexpr float kQuietClick = 0.3f;  // volume of the tabs' and the Play and Settings buttons' click

// The texture on an image; without the image, one line and nothing shown.
void ShowTexture(const Component& c, const Ref<RawImage>& image, const std::string& texture,
                 bool& warned);
// The same on the component's own image.
void ShowTexture(const Component& c, const std::string& texture, bool& warned);

// The clip once on the component's own audio source at that volume, only while "soundfx" is 1.
void ClickSound(const Component& c, const std::string& clip, float volume, bool& warned);

void LogMissingPart(const Component& caller, const char* field, const char* part);

// The component of type A on a panel object, or none with one line naming who asked for what.
template <class A>
Ref<A> PanelPart(const Component& caller, const Ref<GameObject>& panel, const char* field) {
    Ref<A> part = panel ? panel->GetComponent<A>() : Ref<A>();
    if (!part) LogMissingPart(caller, field, A::StaticTypeName());
    return part;
}

}  // namespace menus::older
