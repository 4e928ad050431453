#pragma once
// A shell prop that only makes noise and dust: a random sound on every contact, and a short-lived
// particle object where it lands.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class AudioSource;

class ShellDrop : public Behaviour {
    COMPONENT(ShellDrop, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    ShellDrop();
    ShellDrop(const ShellDrop&);
    ~ShellDrop() override;

    Ref<AudioSource>         audiosource;  // its own, kept when Sounds is not empty
    Ref<GameObject>          ParticleHit;  // template made at each contact, gone 3 s later
    std::vector<std::string> Sounds;       // clip names

  protected:
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;
};
