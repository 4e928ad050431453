#include "mission/ObjectivesManager.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

void ObjectivesManager::Awake() {
    instance = this;
    if (auto obj = GameObject::FindWithTag("Objective"))
        notifier = obj->GetComponent<PowerUpNotifier>();
    if (auto obj = GameObject::FindWithTag("Notification"))
        notificiationAlert = obj->GetComponent<PowerUpNotifier>();
}

void ObjectivesManager::ObjectiveCompleted(int index) {
    if (index < 0 || index >= static_cast<int>(missionObjectives.size())) {
        Log::Warning("ObjectivesManager on '{}': no objective {} ({} in this mission)", name(),
                     index, missionObjectives.size());
        return;
    }
    auto& objective      = missionObjectives[index];
    objective.isComplete = true;
    if (objective.inMapComplete) objective.inMapComplete->SetIsOn(true);
    if (notifier) notifier->Picked(objective.objective);
}

void ObjectivesManager::ShowNotificiationAlert(const std::string& text, float time) {
    StartCoroutine(Show(text, time));
}

void ObjectivesManager::ShowNotificiationAlert(const std::string& text, const std::string& addText,
                                               float time) {
    StartCoroutine(Show2(text, addText, time));
}

void ObjectivesManager::ShowNotificiationAlertColor(const std::string& text, float time,
                                                    const std::string& color) {
    StartCoroutine(ShowColor(text, time, color));
}

Routine ObjectivesManager::Show(std::string message, float delay) {
    co_await WaitForSeconds{delay};
    if (notificiationAlert) notificiationAlert->Picked(message);
}

Routine ObjectivesManager::Show2(std::string message, std::string addText, float delay) {
    co_await WaitForSeconds{delay};
    if (notificiationAlert) notificiationAlert->Picked(message, addText);
}

Routine ObjectivesManager::ShowColor(std::string message, float delay, std::string color) {
    co_await WaitForSeconds{delay};
    if (notificiationAlert) notificiationAlert->PickedColor(message, color);
}

REGISTER_COMPONENT(ObjectivesManager) {
    type.Field("notifier", &ObjectivesManager::notifier)
        .Field("notificiationAlert", &ObjectivesManager::notificiationAlert)
        .Method("ObjectiveCompleted", &ObjectivesManager::ObjectiveCompleted);
}
