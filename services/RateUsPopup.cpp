/*
 * Drives a star rating popup from the first tap to its close. OnEnable empties the stars, binds
 * the buttons and asks for the idle wave of pulsing stars. OnStarClicked stores currentRating,
 * redraws the stars and either leaves for the store through RateUs or shows the submit and later
 * buttons; OnSubmit sets locked and runs the thank-you routine. These ways out meet in Later and
 * Close. The wave and its pulses run while currentRating is 0 and locked is false, so both fields
 * must be set before the methods that start or stop the animations are called.
 */
#include "services/RateUsPopup.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/ServerManager.h"

namespace {

// A popup left in instance across an engine reset would make Awake destroy the next one as a
// second copy.
const int resetHook = EngineHooks::reset().Add([] { RateUsPopup::instance = nullptr; });

constexpr float kWaveRest = 0.4f;  // real s after a wave before the next

}  // namespace

REGISTER_COMPONENT(RateUsPopup) {
    using R = RateUsPopup;
    type.Field("starImages", &R::starImages)
        .Field("emptyStar", &R::emptyStar)
        .Field("filledStar", &R::filledStar)
        .Field("submitButton", &R::submitButton)
        .Field("laterButton", &R::laterButton)
        .Field("closeButton", &R::closeButton)
        .Field("thankYou", &R::thankYou)
        .Field("setDontShowAgainAfterAnyAction", &R::setDontShowAgainAfterAnyAction)
        .Field("playerPrefsKey", &R::playerPrefsKey)
        .Field("thankYouSeconds", &R::thankYouSeconds)
        .Field("tapBounceScale", &R::tapBounceScale)
        .Field("tapBounceTime", &R::tapBounceTime)
        .Field("enableIdleNudge", &R::enableIdleNudge)
        .Field("idlePulseScale", &R::idlePulseScale)
        .Field("idlePulseTime", &R::idlePulseTime)
        .Field("idleWaveDelay", &R::idleWaveDelay)
        .Field("emptyStarAlpha", &R::emptyStarAlpha)
        .Field("currentRating", &R::currentRating)
        .Field("locked", &R::locked)
        .Method("OnStarClicked", &R::OnStarClicked)
        .Method("OnSubmit", &R::OnSubmit)
        .Method("Later", &R::Later)
        .Method("RateUs", &R::RateUs)
        .Method("OpenStoreAndClose", &R::OpenStoreAndClose)
        .Method("ThankYouForRatings", &R::ThankYouForRatings)
        .Method("SetStars", &R::SetStars)
        .Method("StartIdleNudgeIfNeeded", &R::StartIdleNudgeIfNeeded)
        .Method("StopIdleNudge", &R::StopIdleNudge);
}

// The first popup survives scene loads until it is closed; a second one removes itself.
void RateUsPopup::Awake() {
    if (instance && instance != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    if (!transform()->Parent()) DontDestroyOnLoad(gameObject());
}

void RateUsPopup::OnEnable() {
    if (instance != this) return;  // a second popup, going at the frame's end
    SetStars(0);
    ShowBottomButtons(false);
    if (thankYou) thankYou->SetActive(false);
    locked          = false;
    const auto bind = [this](const Ref<Button>& button, void (RateUsPopup::*action)()) {
        if (!button) return;
        // OnEnable can run more than once; without the removal each run would add another listener
        // and one click would run its action several times.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self = Ref<RateUsPopup>(this), action] {
            if (self) (self.get()->*action)();
        });
    };
    bind(closeButton, &RateUsPopup::Later);
    bind(submitButton, &RateUsPopup::OnSubmit);
    bind(laterButton, &RateUsPopup::Later);
    // Does nothing if SetStars(0) above has already started the wave, as a running one is not
    // started twice.
    StartIdleNudgeIfNeeded();
}

void RateUsPopup::OnDisable() {
    StopIdleNudge();
}

void RateUsPopup::ShowBottomButtons(bool show) {
    for (const Ref<Button>& b : {submitButton, laterButton}) {
        if (!b) continue;
        b->gameObject()->SetActive(show);
        b->interactable = show;
    }
}

// Fills the stars from the left: a count of 3 fills indexes 0 to 2 and empties the rest.
void RateUsPopup::SetStars(int count) {
    for (std::size_t i = 0; i < starImages.size(); ++i) {
        const Ref<Image>& star = starImages[i];
        if (!star) continue;
        if (static_cast<int>(i) < count) {
            star->sprite = filledStar;
            // White also brings the alpha back to 1 after emptyStarAlpha, and the scale goes back
            // to rest in case a pulse had enlarged the star.
            star->color  = Color::white;
            star->transform()->SetLocalScale(Vec3::one);
        } else {
            star->sprite  = emptyStar;
            star->color.a = emptyStarAlpha;
        }
    }
    // Goes by currentRating and not by count, so a caller has to store the rating first, as
    // OnStarClicked does.
    if (currentRating > 0)
        StopIdleNudge();
    else
        StartIdleNudgeIfNeeded();
}

void RateUsPopup::OnStarClicked(int index) {
    if (locked) return;
    if (index < 0 || index >= static_cast<int>(starImages.size())) {
        Log::Warning("RateUsPopup on '{}': no star {} (of {}); the tap is ignored", name(), index,
                     starImages.size());
        return;
    }
    currentRating = index + 1;
    SetStars(currentRating);
    // Comes after SetStars, which has put the star back to scale one; BounceRoutine takes the
    // scale it finds as its base, and a second quick tap must not start from a half-grown star.
    if (const Ref<Image>& star = starImages[static_cast<std::size_t>(index)])
        Bounce(star->transform());
    StopIdleNudge();
    // Index 3 is rating 4 and goes to the store at once; index 2 is rating 3 and waits for submit
    // or later.
    if (currentRating > 3) return RateUs();
    ShowBottomButtons(true);
}

void RateUsPopup::RateUs() {
    if (Ref<ServerManager> server = ServerManager::instance) {
        server->CustomRateClicked();
        server->OpenRateMe();
    } else {
        Log::Warning("RateUsPopup on '{}': no ServerManager; the store does not open", name());
    }
    Later();
}

void RateUsPopup::OnSubmit() {
    // The lock keeps a second press from starting a second thank-you routine, and also makes
    // OnStarClicked ignore taps while the first one runs.
    if (locked || currentRating == 0) return;
    locked = true;
    StartCoroutine(ThankYouSequence());
}

// A low rating is not sent anywhere: the player is thanked and the popup closes.
Routine RateUsPopup::ThankYouSequence() {
    ShowBottomButtons(false);
    if (thankYou) thankYou->SetActive(true);
    // Saved before the wait, so the mark is kept even if the popup is closed or the game quits
    // during the thank-you.
    if (setDontShowAgainAfterAnyAction) {
        PlayerPrefs::SetInt(playerPrefsKey, 1);
        PlayerPrefs::Save();
    }
    co_await WaitForSecondsRealtime{thankYouSeconds};
    Later();
}

void RateUsPopup::Later() {
    ShowBottomButtons(false);
    Close();
    StopIdleNudge();
}

void RateUsPopup::Close() {
    if (Ref<ServerManager> server = ServerManager::instance) {
        // Read before CancelRateMe, so that what the call does to CustomRate cannot change the
        // answer.
        const bool held = server->CustomRate == gameObject();
        server->CancelRateMe(true);
        if (!held) Destroy(gameObject());  // a popup the service does not hold still goes
        return;
    }
    Log::Warning("RateUsPopup on '{}': no ServerManager; the popup closes without a record",
                 name());
    Destroy(gameObject());
}

// --- Animations on real time

void RateUsPopup::Bounce(Ref<Transform> target) {
    // Written as negated comparisons so that a NaN setting is turned away as well.
    if (!target || !(tapBounceScale > 1) || !(tapBounceTime > 0)) return;
    StartCoroutine(BounceRoutine(std::move(target)));
}

// Grows the star to its peak and back, each in half of tapBounceTime. With 1.15 and 0.12 s a half
// lasts 0.06 s, and 0.03 s into the first one the scale is 1 + 0.15 * 0.5 = 1.075.
Routine RateUsPopup::BounceRoutine(Ref<Transform> target) {
    const Vector3 base = target->localScale();
    const Vector3 up   = base * tapBounceScale;
    const float   half = tapBounceTime / 2;
    for (const auto& [from, to] : {std::pair{base, up}, std::pair{up, base}}) {
        for (float elapsed = 0; elapsed < half; elapsed += Time::unscaledDeltaTime()) {
            // The star can be destroyed while the routine waits, so it is tested again after each
            // frame.
            if (!target) co_return;
            target->SetLocalScale(from + (to - from) * Mathf::Clamp01(elapsed / half));
            co_await NextFrame{};
        }
        if (!target) co_return;
        // The loop ends as soon as elapsed reaches half, usually short of the last value; this
        // sets it exactly, so that no error stays in the star's scale.
        target->SetLocalScale(to);
    }
}

void RateUsPopup::StartIdleNudgeIfNeeded() {
    if (!enableIdleNudge || currentRating != 0 || locked || idleNudgeCo.Running()) return;
    if (!gameObject()->activeInHierarchy()) return;  // no routine starts on an inactive object
    idleNudgeCo = StartCoroutine(IdleWave());
}

// Stops the wave routine but not the pulses it has started: those are routines of their own and
// end themselves when they see that a rating or the lock is set. The stars go back to scale one
// here without waiting for them.
void RateUsPopup::StopIdleNudge() {
    if (!idleNudgeCo.Running()) return;
    StopCoroutine(idleNudgeCo);
    idleNudgeCo = {};
    for (const Ref<Image>& star : starImages)
        if (star) star->transform()->SetLocalScale(Vec3::one);
}

// Starts a pulse on one star after another without waiting for it to end, so neighbours overlap.
// With five stars and the default times the pulses start at 0, 0.08, 0.16, 0.24 and 0.32 s and the
// next wave at 0.8 s, after the first star's 0.6 s pulse is over.
Routine RateUsPopup::IdleWave() {
    const auto idle = [this] { return currentRating == 0 && !locked; };
    while (idle()) {
        for (const Ref<Image>& star : starImages) {
            if (!idle()) break;
            if (!star) continue;  // a missing star takes no time
            StartCoroutine(Pulse(star->transform()));
            co_await WaitForSecondsRealtime{idleWaveDelay};
        }
        // This wait also keeps the outer loop from spinning forever inside one frame when
        // starImages is empty or holds no live star.
        co_await WaitForSecondsRealtime{kWaveRest};
    }
}

Routine RateUsPopup::Pulse(Ref<Transform> target) {
    const auto    idle = [this] { return currentRating == 0 && !locked; };
    // The base is fixed at one and not read from the star, so a pulse that begins on an enlarged
    // star cannot make it grow from wave to wave.
    const Vector3 base = Vec3::one;
    const Vector3 up   = Vec3::one * std::max(idlePulseScale, 1.0f);
    // The lower bound keeps the division by half valid when idlePulseTime is 0 or negative.
    const float   half = std::max(idlePulseTime / 2, 0.01f);
    for (const auto& [from, to] : {std::pair{base, up}, std::pair{up, base}}) {
        for (float elapsed = 0; elapsed < half; elapsed += Time::unscaledDeltaTime()) {
            if (!target) co_return;
            if (!idle()) {
                target->SetLocalScale(base);  // an interrupted pulse ends at rest
                co_return;
            }
            target->SetLocalScale(from + (to - from) * Mathf::Clamp01(elapsed / half));
            co_await NextFrame{};
        }
        if (!target) co_return;
        target->SetLocalScale(to);
    }
}
