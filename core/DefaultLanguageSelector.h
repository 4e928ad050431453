#pragma once
// Sets the current language from the device's language when it wakes, replacing any earlier
// choice; a language the game does not carry gives English.

#include <string>

#include "engine/core/Component.h"
#include "engine/io/Application.h"

class DefaultLanguageSelector : public Behaviour {
    COMPONENT(DefaultLanguageSelector, Behaviour)
  public:
    static std::string LanguageFor(SystemLanguage device);

  protected:
    void Awake() override;
};
