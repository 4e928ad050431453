#pragma once
// The health box: the player touching or using it is healed and the box goes, unless the player's
// health is full already.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

class MedicBoxScript : public Behaviour {
    COMPONENT(MedicBoxScript, Behaviour)
  public:
    Ref<GameObject> playerObj;        // the player that touched the box
    Ref<GameObject> powerUpNotifier;  // tagged "PowerUp", found at start
    std::string     pickupSound;      // clip
    std::string     fullSound;        // clip, not played
    Ref<Transform>  myTransform;
    std::string     notifyText  = "Health Picked";
    float           healthToAdd = 25;  // hit points
    bool            removeOnUse = true;

    void PickUpItem();

  protected:
    void Start() override;
    void OnTriggerEnter(const Ref<Collider>& other) override;
};
