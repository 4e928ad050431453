#pragma once
// The mission scene's objective list and banner service: objects tick objectives by index, and
// anything that wants to tell the player something queues a banner after a delay.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "hud/PowerUpNotifier.h"
#include "mission/Objectives.h"

class ObjectivesManager : public Behaviour {
    COMPONENT(ObjectivesManager, Behaviour)
  public:
    static inline Ref<ObjectivesManager> instance;
    static Ref<ObjectivesManager>        Instance() { return instance; }

    std::vector<Objectives> missionObjectives;
    Ref<PowerUpNotifier>    notifier;            // objective banner, tag "Objective"
    Ref<PowerUpNotifier>    notificiationAlert;  // notification banner, tag "Notification"

    void ObjectiveCompleted(int index);
    void ShowNotificiationAlert(const std::string& text, float time);
    void ShowNotificiationAlert(const std::string& text, const std::string& addText, float time);
    void ShowNotificiationAlertColor(const std::string& text, float time, const std::string& color);

  protected:
    void Awake() override;

  private:
    Routine Show(std::string message, float delay);
    Routine Show2(std::string message, std::string addText, float delay);
    Routine ShowColor(std::string message, float delay, std::string color);
};
