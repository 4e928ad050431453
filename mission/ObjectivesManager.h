#pragma once
// The mission scene's objective list and banner service. At the start it shows the mission's
// title, trims the scene's three objectives to the mission's, writes and localizes their texts
// and shows the first banners; objects tick objectives by index, and anything that wants to tell
// the player something queues a banner after a delay. It also counts the special enemies.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "hud/PowerUpNotifier.h"
#include "mission/Objectives.h"

class ObjectivesManager : public Behaviour {
    COMPONENT(ObjectivesManager, Behaviour)
  public:
    static inline Ref<ObjectivesManager> instance;
    static Ref<ObjectivesManager>        Instance() { return instance; }

    std::vector<Objectives> missionObjectives;   // three in the scene, trimmed at start
    Ref<PowerUpNotifier>    notifier;            // objective banner, tag "Objective"
    Ref<PowerUpNotifier>    notificiationAlert;  // notification banner, tag "Notification"

    // --- Special enemies of the mission's waves, and how many of them died
    int gunners = 0, suicdeBombers = 0, snipers = 0, bazookas = 0;
    int gunnersDied = 0, suicideDied = 0, snipersDied = 0, bazookasDied = 0;

    Ref<Text> missionDescriptionText;  // the mission's title

    void ObjectiveCompleted(int index);  // index into the trimmed list
    // Banners: the text is localized at the call and shown `time` s of game time later.
    void ShowNotificiationAlert(const std::string& text, float time);
    void ShowNotificiationAlert(const std::string& text, const std::string& addText, float time);
    void ShowNotificiationAlertColor(const std::string& text, float time, const std::string& color);
    void UpdateStatus();  // redraws the list
    // A copy without the element at RemoveAt, order kept.
    static std::vector<Objectives> RemoveIndices(const std::vector<Objectives>& list, int RemoveAt);

    Routine Show(std::string message, float delay);
    Routine Show2(std::string message, std::string addText, float delay);
    Routine ShowColor(std::string message, float delay, std::string color);

  protected:
    void Awake() override;
    void Start() override;

  private:
    void ShowTitle();
    void TrimObjectives();
    void ShowFirstBanners();
};
