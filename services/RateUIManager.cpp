/*
 * Runs a rate popup that freezes the game for a set time before it can be closed. Awake keeps one
 * live instance; OnEnable resets the buttons, sets the time scale to 0 and starts OfferClose,
 * which later gives the time scale back and shows the close button. RateUs and Later end the popup
 * through the ServerManager; when there is none they restore the time scale and destroy the popup
 * themselves.
 */
#include "services/RateUIManager.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "services/ServerManager.h"

namespace {

// Without this, a popup from before an engine reset could stay in instance, and Awake would take
// the next one for a second copy.
const int resetHook = EngineHooks::reset().Add([] { RateUIManager::instance = nullptr; });

void Show(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace

REGISTER_COMPONENT(RateUIManager) {
    using R = RateUIManager;
    type.Field("CloseButton", &R::CloseButton)
        .Field("RateButton", &R::RateButton)
        .Field("ThanksButton", &R::ThanksButton)
        .Field("RateDesc", &R::RateDesc)
        .Field("timer", &R::timer)
        .Method("RateUs", &R::RateUs)
        .Method("Later", &R::Later);
}

// The first popup survives scene loads until it is closed; a second one removes itself.
void RateUIManager::Awake() {
    if (instance && instance != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    if (!transform()->Parent()) DontDestroyOnLoad(gameObject());
}

void RateUIManager::OnEnable() {
    if (instance != this) return;  // a second popup, going at the frame's end: no freeze
    if (!ServerManager::customRateDesc.empty() && RateDesc)
        RateDesc->text = ServerManager::customRateDesc;
    Show(CloseButton, false);
    Show(ThanksButton, false);
    Show(RateButton, true);
    Time::SetTimeScale(0);
    StartCoroutine(OfferClose());
}

// Counted in real time at each frame's end: with no delay the game stays frozen for one frame.
Routine RateUIManager::OfferClose() {
    do {
        co_await WaitForEndOfFrame{};
        // The scaled delta stays 0 while the time scale is 0, so counting with it would never end
        // the loop.
        timer += Time::unscaledDeltaTime();
    } while (timer < ServerManager::closeRateButtonTime);
    const Ref<ServerManager> server = ServerManager::instance;
    Time::SetTimeScale(server ? server->timeScale : 1.0f);
    timer = 0;
    Show(CloseButton, true);
}

void RateUIManager::RateUs() {
    // Stops OfferClose, so that it no longer changes the time scale or the buttons once the player
    // has chosen.
    StopAllCoroutines();
    Show(RateButton, false);
    Show(ThanksButton, true);
    Show(CloseButton, true);
    Ref<ServerManager> server = ServerManager::instance;
    if (!server) {
        Log::Warning("RateUIManager on '{}': no ServerManager; the store does not open", name());
        Time::SetTimeScale(1);
        Destroy(gameObject());
        return;
    }
    server->CustomRateClicked();
    server->OpenRateMe();
    StopAllCoroutines();
    // Compared before CancelRateMe, so the answer does not depend on what that call does to
    // CustomRate. A popup the service holds is left to the service; another one is destroyed here.
    const bool held = server->CustomRate == gameObject();
    server->CancelRateMe(false);
    if (!held) Destroy(gameObject());
}

void RateUIManager::Later() {
    StopAllCoroutines();
    Ref<ServerManager> server = ServerManager::instance;
    if (!server) {
        Log::Warning("RateUIManager on '{}': no ServerManager; the popup closes without a record",
                     name());
        Time::SetTimeScale(1);
        Destroy(gameObject());
        return;
    }
    const bool held = server->CustomRate == gameObject();
    server->CancelRateMe(true);
    if (!held) Destroy(gameObject());
}
