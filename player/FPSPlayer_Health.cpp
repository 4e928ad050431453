// The player's damage intake, healing and the health text.

#include <algorithm>
#include <cmath>

#include "engine/base/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "hud/GUIManagerInGame.h"
#include "player/FPSPlayer.h"
#include "player/HealthText.h"
#include "services/AdButtonScheduling.h"
#include "services/AnalyticsManager.h"

namespace {
const Color kLowHealthRed{1, 0, 0, 1};
const Color kLowHealthYellow{1, 0.92156863f, 0.015686275f, 1};
}  // namespace

// Armor takes the damage first and health takes the rest. A hit on a dead player changes neither,
// so Die is sent only by the hit that brings the health below 1.
void FPSPlayer::ApplyDamage(float damage, bool fromFall) {
    (void)fromFall;  // fall damage is taken like any other
    if (auto offers = AdButtonScheduling::instance) {
        // Uses the raw damage, before armor takes its share. With a maximum of 200 the limit is
        // 66: health 80 and damage 20 leave 60 and trigger the offer.
        if (hitPoints > 1 && hitPoints - damage < 0.33f * maximumHitPoints)
            offers->TriggerLowHealth();
        else
            offers->UnTriggerLowHealth();
    }
    PulseHealthBar(hitPoints);  // judged on the health before this hit
    if (hitPoints < 1) {
        if (auto screens = GUIManagerInGame::instance) screens->DisableInjection();
        return;
    }
    // Set even when the playerDamage preference turns the loss off, so such a hit also restarts
    // the wait for regeneration.
    timeLastDamaged = Time::time();
    // A remainder under one point is dropped before the hit is shared out, so it absorbs nothing.
    if (ArmorProgress < 1) {
        DropArmor();
        UpdateArmorPricing();
    }
    if (PlayerPrefs::GetInt("playerDamage", 1) == 1) {
        if (isArmor == 1) {
            if (damage <= ArmorProgress) {
                ArmorProgress -= damage;
            } else {
                // With 30 armor points and a damage of 50, health loses 20 and the armor is gone.
                hitPoints -= damage - ArmorProgress;
                isArmor       = 0;
                ArmorProgress = 0;
            }
        } else {
            hitPoints -= damage;
        }
    }
    ShowHealth();
    if (hitPoints < 1) {
        PlayerPrefs::SetInt("Armor", 0);
        // Found by name, so the string must match the method's registered name.
        gameObject()->SendMessage("Die", {}, SendMessageOptions::DontRequireReceiver);
        AnalyticsManager::GetInstance().PlayerKilled();
    }
}

void FPSPlayer::HealPlayer(float healAmt) {
    if (hitPoints < 1) return;
    hitPoints = std::min(maximumHitPoints, hitPoints + healAmt);
    ShowHealth();
    PulseHealthBar(hitPoints);
}

void FPSPlayer::DropArmor() {
    PlayerPrefs::SetInt("Armor", 0);
    isArmor       = 0;
    ArmorProgress = 0;
}

// Both health texts show the health rounded half to even; the first one's colour warns.
void FPSPlayer::ShowHealth() {
    if (!healthGuiObjInstance) return;
    const float shown = std::nearbyint(hitPoints);
    auto        texts = healthGuiObjInstance->GetComponentsInChildren<HealthText>(true);
    if (texts.empty()) return;
    for (size_t i = 0; i < texts.size() && i < 2; ++i) texts[i]->healthGui = shown;
    // The colour follows the exact health, not the rounded text: 40.4 is shown as 40 but keeps the
    // normal colour.
    if (auto label = texts[0]->GetComponent<Text>())
        label->color = hitPoints <= 25   ? kLowHealthRed
                       : hitPoints <= 40 ? kLowHealthYellow
                                         : texts[0]->textColor;
}

// Both limits are exclusive. With the default share of 0.5 and maximum of 200, health 99 pulses,
// while 100 or 1 does not.
void FPSPlayer::PulseHealthBar(float health) {
    auto screens = GUIManagerInGame::instance;
    if (!screens) return;
    if (health > 1 && health < lowHealthTriggerMultiplier * maximumHitPoints)
        screens->AnimateLowHealth();
    else
        screens->DeAnimateLowHealth();
}

void FPSPlayer::UpdateHunger(float hungerAmt) {
    if (hitPoints < 1) return;
    hungerPoints = std::min(maxHungerPoints, hungerPoints + hungerAmt);
}

void FPSPlayer::UpdateThirst(float thirstAmt) {
    if (hitPoints < 1) return;
    thirstPoints = std::min(maxThirstPoints, thirstPoints + thirstAmt);
}
