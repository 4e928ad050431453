/*
 * Shows a banner on a collision and ignores further ones until ResetNotification, called by name 5
 * s later, clears the flag, so repeated bumps do not stack banners.
 */
#include "mission/BossBlockade.h"

#include "engine/core/TypeRegistry.h"
#include "mission/LevelObjects_Shared.h"

void BossBlockade::OnCollisionEnter(const Collision&) {
    if (notificationShown) return;
    notificationShown = true;
    Invoke("ResetNotification", 5);
    levelobjects::Banner(*this, "Area locked. Clear the other location first.", 0);
}

void BossBlockade::ResetNotification() {
    notificationShown = false;
}

REGISTER_COMPONENT(BossBlockade) {
    type.Field("notificationShown", &BossBlockade::notificationShown)
        .Method("ResetNotification", &BossBlockade::ResetNotification);
}
