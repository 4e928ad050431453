#pragma once
// The star-based custom rate popup "CustomRate/CustomRateStarBased", made by the ads service after
// a won mission. A star above the third goes to the store at once; a lower one offers submit and
// later, and a submitted rating shows a thank-you before the popup closes. Every way out goes
// through ServerManager::CancelRateMe, which records the close. Its animations (tap bounce, idle
// pulse wave) and waits run on real time, so they work while the game is frozen.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

class RateUsPopup : public Behaviour {
    COMPONENT(RateUsPopup, Behaviour)
  public:
    static inline Ref<RateUsPopup> instance;  // the live popup

    // --- Set on the template
    std::vector<Ref<Image>> starImages;  // left to right; star i stands for rating i + 1
    Sprite                  emptyStar, filledStar;
    Ref<Button>             submitButton, laterButton, closeButton;
    Ref<GameObject>         thankYou;  // may be empty
    bool                    setDontShowAgainAfterAnyAction = true;
    std::string             playerPrefsKey                 = "rate_us_done";  // set after a submit
    float                   thankYouSeconds                = 1.3f;            // real s
    float                   tapBounceScale                 = 1.15f;  // peak scale of a tapped star
    float                   tapBounceTime                  = 0.12f;  // real s, up and down
    bool                    enableIdleNudge                = true;
    float                   idlePulseScale                 = 1.08f;  // peak, at least 1
    float                   idlePulseTime                  = 0.6f;   // real s, up and down
    float                   idleWaveDelay                  = 0.08f;  // real s between two stars
    float                   emptyStarAlpha                 = 0.9f;

    // --- State
    int  currentRating = 0;      // 0: none, else the chosen star's index + 1
    bool locked        = false;  // a rating was submitted

    // --- Buttons and stars
    void OnStarClicked(int index);
    void OnSubmit();
    void Later();
    void RateUs();
    void OpenStoreAndClose() { RateUs(); }
    void ThankYouForRatings() { OnSubmit(); }
    void SetStars(int count);
    void Bounce(Ref<Transform> target);
    void StartIdleNudgeIfNeeded();
    void StopIdleNudge();

    bool IdleNudgeRunning() const { return idleNudgeCo.Running(); }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    Routine ThankYouSequence();
    Routine BounceRoutine(Ref<Transform> target);
    Routine IdleWave();
    Routine Pulse(Ref<Transform> target);
    void    ShowBottomButtons(bool show);
    void    Close();

    Coroutine idleNudgeCo;  // the running idle wave, or none
};
