#pragma once
// The warning strip of the mission HUD: a caution icon, a localized warning and a whole-second
// countdown; it shows after a delay and hides itself when the countdown reaches 0.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class WarningNotify : public Behaviour {
    COMPONENT(WarningNotify, Behaviour)
  public:
    static inline Ref<WarningNotify> instance;
    static Ref<WarningNotify>        Instance() { return instance; }

    Ref<GameObject> stripImage, cautionIcon;
    Ref<Text>       WarningText, WarningTime;
    float           _timer      = 0;  // s left
    bool            showWarning = false;

    void Notify(const std::string& warning, int timer, float invTime);
    void Enable();
    void Disable();

  protected:
    void Awake() override { instance = this; }
    void Update() override;

  private:
    void SetShown(bool on);
};
