#pragma once
// The older template main menu, on the object named "MenuController": it browses eight maps (each
// with its level panel) and nineteen guns one at a time and shows, for the map and the gun on
// show, a select button or a lock with a watch-video button. Controls call its operations by name.
// On every creation it sets the first three campaign counts to 16, and on its first frame it
// unlocks every map and gun.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class MenuController1 : public Behaviour {
    COMPONENT(MenuController1, Behaviour)
  public:
    static constexpr int kMaps = 8;   // indexes 0 to 7
    static constexpr int kGuns = 19;  // indexes 0 to 18; keys run to "gun20Unlock"

    // --- Displays and panels
    std::vector<Ref<GameObject>> Maps;          // the map displays; one is shown
    std::vector<Ref<GameObject>> Levels;        // element m: the level panel of map m
    Ref<GameObject>              levelGui;      // the frame of the level panels
    std::vector<Ref<GameObject>> waponsList;    // the gun displays
    std::vector<Ref<GameObject>> gunpannelGui;  // the gun panel, elements 0 and 1
    Ref<GameObject>              mainGui, mapGui;
    Ref<GameObject>              Settingobject;  // carries the settings panel's animator

    // --- Buttons
    Ref<GameObject> nextButton, prevButton, selectButton, lockButton, watchButton;  // map
    Ref<GameObject> selectGun, lockGUn, watchVidGun;                                // gun

    int mapIndex = 0;  // the map shown, 0 to 7
    int gunIndex = 0;  // the gun shown, 0 to 18

    // --- Maps
    void SelectedMap();
    void ShowGamePlay();
    void HideLevel();
    void UnlockMaps();
    void nextMap();
    void BackMap();
    void ShowMapGui();
    void HideMapGui();
    void UnlockAllMaps();
    void UnlockByWatchVid();
    void UnlokMapReward();
    // --- Guns
    void ReleaseGuns();
    void NextFunction();
    void BackFunction();
    void SelectedGun();
    void showWeapons();
    void hideWeapons();
    void UnlockAllGuns();
    void unlockGunshere();
    void ReleaseGunonADD();
    // --- Shared
    void StopSetting();
    void ButtonClick() {}
    void Rate() {}
    void More() {}

  protected:
    void Awake() override;
    void Start() override;

  private:
    // Element i of a list, or none; an index past a list's end is logged once per list.
    Ref<GameObject> At(const std::vector<Ref<GameObject>>& list, int i, const char* field);
    void ShowAt(const std::vector<Ref<GameObject>>& list, int i, const char* field, bool on);

    std::vector<std::string> warnedLists_;
};
