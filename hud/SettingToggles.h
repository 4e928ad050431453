#pragma once
// Tap-to-toggle buttons for the music and the minimap, the background-music player that obeys
// the music setting, and the older menu's Play button whose picture follows the active panel.
// The preference store is the state ("music", "minimap": 1 on, 2 off, 0 never set), read every
// frame, so a change made on another screen shows on the next frame.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// Both toggles need a raw image on their object for the picture and an audio source for the
// click; without either they log once and stay idle.

// The music switch; it also shows or hides the background-music player's object.
class musicController : public Behaviour {
    COMPONENT(musicController, Behaviour)
  public:
    std::string     OnTexture, OffTexture;  // texture resource paths
    Ref<GameObject> bgmusic;                // the background-music player's object
    std::string     btnClick;               // click clip name

    void OnPointerClick(const PointerEventData&) override;
    void OnPointerEnter(const PointerEventData&) override {}
    void OnPointerExit(const PointerEventData&) override {}

  protected:
    void Start() override;
    void Update() override;

  private:
    bool ready_ = false;  // its raw image and audio source are there
};

// The minimap switch, read by the radar and the in-mission screens.
class MiniMapController : public Behaviour {
    COMPONENT(MiniMapController, Behaviour)
  public:
    std::string OnTexture, OffTexture;
    std::string btnClick;

    void OnPointerClick(const PointerEventData&) override;
    void OnPointerEnter(const PointerEventData&) override {}
    void OnPointerExit(const PointerEventData&) override {}

  protected:
    void Start() override;
    void Update() override;

  private:
    bool ready_ = false;
};

// Starts its audio source's own (looping) clip while "music" is 1 and stops it at 2.
class bgmusic : public Behaviour {
    COMPONENT(bgmusic, Behaviour)
  public:
    std::string bgmusicaud;  // the music clip name

  protected:
    void Start() override;
    void Update() override;

  private:
    bool ready_ = false;
};

// Shows `activetexture` while the older menu's campaign view is active, else `normaltexture`.
class playActive : public Behaviour {
    COMPONENT(playActive, Behaviour)
  public:
    std::string activetexture, normaltexture;

  protected:
    void Update() override;
};
