#pragma once
// The cinema-ticket booking panel of the menu scene. Only what the menu's back key reaches is
// declared: the panel, its web view and the two ways of closing them.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class TicketsManager : public Behaviour {
    COMPONENT(TicketsManager, Behaviour)
  public:
    static inline Ref<TicketsManager> instance;  // set when it wakes

    Ref<GameObject> ticketsPanel;  // the whole booking panel
    Ref<GameObject> webViewPanel;  // nothing shows it in this build

    void CloseTicketsMenu();
    void CloseWebView();

  protected:
    void Awake() override { instance = this; }
};
