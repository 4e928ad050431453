/*
 * Registers two of the component's fields and its empty scheduling method by name; there is no
 * other logic.
 */
#include "services/LocalNotificationManager.h"

#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(LocalNotificationManager) {
    using L = LocalNotificationManager;
    type.Field("timeOffset", &L::timeOffset)
        .Field("isCancelled", &L::isCancelled)
        .Method("ScheduleLocalNotification", &L::ScheduleLocalNotification);
}
