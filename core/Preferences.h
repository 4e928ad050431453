#pragma once
// An older preferences component: seeds and unlocks the gun keys of the older template menus and
// clears the splash key at quit.

#include "engine/core/Component.h"

class Preferences : public Behaviour {
    COMPONENT(Preferences, Behaviour)
  public:
    static inline Ref<Preferences> instance;
    static Ref<Preferences>        Instance() { return instance; }

    static void UnlockAllGuns();  // "gun1Unlock" to "gun19Unlock" = 1, saved

  protected:
    void Awake() override { instance = this; }
    void Start() override;
    void OnApplicationQuit() override;
};
