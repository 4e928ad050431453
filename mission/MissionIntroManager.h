#pragma once
// The "MissionIntro" loading scene between the menu and a mission: a random loading picture, the
// forced interstitial request, and a quarter of a second later the mission's scene (or, for the
// training mission, the loadout stored and back to the menu). A typewriter intro of the mission's
// title, day, date and place with a skip button is wired in the scene; no step of the game
// starts it.

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

class MissionIntroManager : public Behaviour {
    COMPONENT(MissionIntroManager, Behaviour)
  public:
    // The intro lines of one mission.
    struct Texts {
        std::string titleText, dayText, dateText, placeText;
        std::string videoName;
    };

    // --- Loading picture (scene)
    std::vector<Sprite> allLoadingScreens;  // one is chosen at random
    Ref<Image>          loading;

    // --- Intro texts: records, set in code only (the scene format has no records); none is read
    std::vector<Texts> allTexts, allTextsLegendary;  // per mission and mode; allTexts emptied
    Texts              tutText;
    Texts              currentText;  // the lines the typewriter shows

    // --- Typewriter (scene); each line's text object carries a TypewriterEffect
    Ref<Text>       title, day, date, place;
    Ref<GameObject> loadingText;  // the "loading" label
    Ref<GameObject> skipButton;
    float           typingSpeed = 0.1f;  // s per typed character
    float           lineDelay   = 1.5f;  // s before each typed line

    // --- Sound (scene)
    Ref<AudioSource> audioSource;  // typing
    Ref<AudioSource> musicSource;

    void        LoadMission();
    void        TitleAnimation();
    void        DayAnimation();
    void        DateAnimation();
    void        PlaceAnimation();
    void        PlayTitleAnimation();
    void        PlayDayAnimation();
    void        PlayDateAnimation();
    void        PlayPlaceAnimation();
    void        LastCallBack();
    void        SkipPressed();
    std::string GetVideoNameForMission() const { return currentText.videoName; }

  protected:
    void OnEnable() override;
    void Start() override;

  private:
    void RequestForcedInterstitial();
    void PauseTyping();
    void LineAfterDelay(const char* method);
    void TypeLine(const Ref<Text>& label, const std::string& line,
                  void (MissionIntroManager::*next)());
};
