#pragma once
// Random lightning over a level: the flash object shows for a moment now and then, with one
// thunder clip each time. Every enable starts one more flash sequence; disabling the object stops
// them all.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class Lightning : public Behaviour {
    COMPONENT(Lightning, Behaviour)
  public:
    float                    offMin = 5, offMax = 30;      // s of dark between flashes
    float                    onMin = 0.05f, onMax = 0.1f;  // s the flash stays after the thunder
    Ref<GameObject>          lightning;                    // the flash
    std::vector<std::string> Thunder;                      // clip names, one drawn per flash

    Routine Flash();

  protected:
    void OnEnable() override;

  private:
    void PlayThunder();
};
