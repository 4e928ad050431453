#pragma once
// The place of a local-notification scheduler that this game does not run: its fields are kept,
// nothing sets or reads them, and scheduling does nothing.

#include <chrono>
#include <cstdint>

#include "engine/base/WallClock.h"
#include "engine/core/Component.h"

class LocalNotificationManager : public Behaviour {
    COMPONENT(LocalNotificationManager, Behaviour)
  public:
    DateTime                      now;
    std::chrono::duration<double> diff{0};  // s
    std::int32_t                  timeOffset  = 0;
    bool                          isCancelled = false;

    void ScheduleLocalNotification() {}
};
