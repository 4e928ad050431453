#pragma once
// The panel of a social-network login with challenge and brag buttons. No social network is
// reached: its buttons and redraw stay inert, and Close hides the whole panel, found as the
// parent of LoadingText's parent.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

class SecondaryFBUI : public Behaviour {
    COMPONENT(SecondaryFBUI, Behaviour)
  public:
    static inline Ref<SecondaryFBUI> instance;  // the latest panel
    static Ref<SecondaryFBUI>        Instance() { return instance; }

    // --- Set on the scene object
    Ref<GameObject> HeaderNotLoggedIn;
    Ref<GameObject> HeaderLoggedIn;
    Ref<GameObject> LoadingText;  // two levels below the panel's root
    Ref<Button>     LoginButton;
    Ref<RawImage>   ProfilePic;
    Ref<Text>       WelcomeText;

    void RedrawUI() {}
    void OnLoginClicked() {}
    void OnChallengeClicked(std::int32_t /*index*/) {}
    void OnBragClicked(std::int32_t /*index*/) {}
    void Close();

  protected:
    void Awake() override { instance = this; }
};
