// GameController: the alarms of the stealth missions. For now they only mark the alarm as
// raised; sending the soldiers comes with the mission scripts.

#include "mission/GameController.h"

void GameController::RaiseAlarm(int) {
    alarmRaised = true;
}

void GameController::RaiseAlarmHostage(int) {
    alarmRaised = true;
}

void GameController::RaiseAlarmAllHostages(int) {
    alarmRaised = true;
}
