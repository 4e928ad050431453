#pragma once
// A notification banner of the mission HUD: a panel that slides in (animator bool "Picked") with
// a localized message for a couple of seconds. A message that arrives while one shows cuts it
// short and shows 0.4 s later. Pickups, objectives, alerts and rewards all go through it.

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class PowerUpNotifier : public Behaviour {
    COMPONENT(PowerUpNotifier, Behaviour)
  public:
    float                   notifyTimer = 2;  // s a message stays
    bool                    isPicked    = false;
    float                   timer       = 0;  // s the current message has shown; 0 when idle
    Ref<Animator>           anim;             // on this object
    bool                    isObjective = false;
    std::vector<Ref<Image>> images;  // shown with an objective message

    void    Picked(const std::string& notifyText, const std::string& addText = "");
    void    PickedColor(const std::string& notifyText, const std::string& color = "");
    void    ok(const std::string& notifyText);
    Routine notifyWait(std::string notify);

  protected:
    void Start() override;
    void Update() override;

  private:
    void       Show(const std::string& message);
    void       SetImages(bool on);
    Ref<Image> BannerImage() const;
    Ref<Text>  MessageText() const;
    bool       AnimatorPicked() const;
};
