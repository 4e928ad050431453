/*
 * Runs the older menu's small widgets, which share no state with one another. Two of them poll in
 * Update, while the others act on pointer events, a registered method or the first frame. Pictures
 * go out through ShowTexture, choices through the "Quality" key or a message.
 */
#include "menus/OlderMenuWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "menus/OlderMenuParts.h"
#include "menus/TextureController.h"

using namespace menus::older;

REGISTER_COMPONENT(settingactive) {
    type.Field("activetexture", &settingactive::activetexture)
        .Field("normaltexture", &settingactive::normaltexture);
}

REGISTER_COMPONENT(TextureController2) {
    type.Field("normalTex", &TextureController2::normalTex)
        .Field("hoverTex", &TextureController2::hoverTex);
}

REGISTER_COMPONENT(textur) {
    type.Field("hover", &textur::hover);
}

REGISTER_COMPONENT(RemoveSetting) {
    type.Method("RemoveSettingg", &RemoveSetting::RemoveSettingg);
}

REGISTER_COMPONENT(graphicsController) {}

void settingactive::Update() {
    ShowTexture(*this, TextureController::texturestate == 2 ? activetexture : normaltexture,
                warnedImage_);
}

void TextureController2::OnPointerEnter(const PointerEventData&) {
    ShowTexture(*this, hoverTex, warnedImage_);
}

void TextureController2::OnPointerExit(const PointerEventData&) {
    ShowTexture(*this, normalTex, warnedImage_);
}

void textur::Update() {
    Ref<RectTransform> rect = GetComponent<RectTransform>();
    const Vector3      m    = Input::mousePosition();
    const bool         over = rect && rect->ContainsWorldPoint(Vector2(m.x, m.y));
    // Only the step from outside to inside sets the picture: over reading false, true, true sets
    // it once, on the second frame. over_ is stored after the test, or the entry would be missed.
    if (over && !over_) ShowTexture(*this, hover, warnedImage_);
    over_ = over;
}

void RemoveSetting::RemoveSettingg() {
    if (Ref<GameObject> play = GameObject::Find("PlayBtn")) play->SendMessage("StopSetting");
}

void graphicsController::Start() {
    if (PlayerPrefs::GetInt("Quality", 0) == 0) PlayerPrefs::SetInt("Quality", 2);
}

void graphicsController::OnPointerClick(const PointerEventData&) {
    // Stored 1 becomes 2; 2 or any other value becomes 1.
    PlayerPrefs::SetInt("Quality", PlayerPrefs::GetInt("Quality", 0) == 1 ? 2 : 1);
}
