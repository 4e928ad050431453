/*
 * Shows pickup messages on a single banner, one at a time. Picked and PickedColor build the text
 * and hand it to Show, which either puts it up through ok or, if a message is already up, makes
 * that one expire and starts notifyWait for the new one. Update times the visible message and
 * takes it down; isPicked and timer tie these steps together.
 */
#include "hud/PowerUpNotifier.h"

#include "core/GameState.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

void PowerUpNotifier::Start() {
    anim = GetComponent<Animator>();
}

void PowerUpNotifier::Picked(const std::string& notifyText, const std::string& addText) {
    // Only notifyText is looked up for translation; addText is appended as it stands.
    Show(GameState::GetInstance().GetLocalizedString(notifyText) + addText);
}

void PowerUpNotifier::PickedColor(const std::string& notifyText, const std::string& color) {
    std::string text = GameState::GetInstance().GetLocalizedString(notifyText);
    if (!color.empty()) text = "<color=" + color + ">" + text + "</color>";
    Show(text);
}

void PowerUpNotifier::Show(const std::string& message) {
    if (isPicked) {
        timer = notifyTimer;  // the current message ends on the next frame
        // On an inactive object no wait is started and the new message is dropped.
        if (gameObject()->activeInHierarchy()) StartCoroutine(notifyWait(message));
        return;
    }
    if (AnimatorPicked()) return;  // an earlier banner is still sliding out
    anim = GetComponent<Animator>();
    ok(message);
}

void PowerUpNotifier::ok(const std::string& notifyText) {
    if (anim) anim->SetBool("Picked", true);
    if (auto text = MessageText()) text->text = notifyText;
    if (auto image = BannerImage()) image->SetEnabled(true);
    if (isObjective) SetImages(true);
    isPicked = true;
}

// The text is taken by value because the routine outlives the call that started it, and a
// reference could dangle after the wait.
Routine PowerUpNotifier::notifyWait(std::string notify) {
    // The pause gives Update time to take the old message down and zero the timer. Calling ok at
    // once would leave the timer at its limit, and the next Update would remove the new message.
    co_await WaitForSeconds{0.4f};
    ok(notify);
}

void PowerUpNotifier::Update() {
    if (!isPicked) return;
    timer += Time::deltaTime();
    if (timer < notifyTimer) return;
    if (isObjective) SetImages(false);
    if (anim) anim->SetBool("Picked", false);
    isPicked = false;
    // Back to zero so that the next message gets its full time.
    timer    = 0;
    if (auto text = MessageText()) text->text.clear();
    if (auto image = BannerImage()) image->SetEnabled(false);
}

void PowerUpNotifier::SetImages(bool on) {
    for (auto& image : images)
        if (image) image->SetEnabled(on);
}

Ref<Image> PowerUpNotifier::BannerImage() const {
    return GetComponent<Image>();
}

Ref<Text> PowerUpNotifier::MessageText() const {
    return GetComponentInChildren<Text>(true);
}

bool PowerUpNotifier::AnimatorPicked() const {
    auto a = GetComponent<Animator>();
    // A missing animator, or one without a controller, counts as not picked, so the banner also
    // works without animation.
    return a && a->controller() && a->GetBool("Picked");
}

REGISTER_COMPONENT(PowerUpNotifier) {
    type.Field("notifyTimer", &PowerUpNotifier::notifyTimer)
        .Field("isObjective", &PowerUpNotifier::isObjective)
        .Field("images", &PowerUpNotifier::images)
        .Method("ok", &PowerUpNotifier::ok)
        .Method("notifyWait", &PowerUpNotifier::notifyWait);
}
