#pragma once
// Marks the current language in the language list: every Language item below it shows one of
// its two images by whether the current language name contains the item's name.

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// One item of the language list; no behaviour of its own.
class Language : public Behaviour {
    COMPONENT(Language, Behaviour)
  public:
    Ref<Image> unselectedImage;
    Ref<Image> selectedImage;
    Ref<Text>  LanguageName;  // the language's name
};

class ChangeLanguage : public Behaviour {
    COMPONENT(ChangeLanguage, Behaviour)
  public:
    void UpdateLanguage();

  protected:
    void Start() override { UpdateLanguage(); }
};
