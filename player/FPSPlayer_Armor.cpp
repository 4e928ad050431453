// Armor: equipping a unit from stock or for cash, the HUD armor buttons, and the recovery kit.

#include <string>

#include "core/GameState.h"
#include "core/GameStatisticsManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "hud/GUIManagerInGame.h"
#include "hud/PowerUpNotifier.h"
#include "player/FPSPlayer.h"
#include "player/PlayerShared.h"

using player::SetActive;

// Does nothing when the notifier or its component is absent, so callers need no test of their own.
void FPSPlayer::Banner(const std::string& text, const std::string& addText) {
    if (!notifier) return;
    if (auto banner = notifier->GetComponent<PowerUpNotifier>()) banner->Picked(text, addText);
}

// Tries the cases in order: armor already full, a unit from stock, a unit for cash. Stock comes
// first, so no cash is spent while a unit is owned. Equipping refills rather than adds: with 50 of
// 200 points left, the result is 200, not 250.
void FPSPlayer::EquipArmor() {
    auto      stats = GameStatisticsManager::instance;
    // The 0 used without a record never buys anything, because the cash branch also requires
    // armorObject.
    const int price = armorObject ? armorObject->price : 0;
    if (ArmorProgress >= ArmorHitPoints) {
        Banner("Armor health full");
    } else if (PlayerPrefs::GetInt("HasArmor", 0) > 0) {
        isArmor = 1;
        PlayerPrefs::SetInt("Armor", 1);
        // The full value goes to the preferences, not to the member: UpdateArmor below reads it
        // back into ArmorProgress, so the writes must come before that call.
        PlayerPrefs::SetFloat("ArmorProgress", ArmorHitPoints);
        // Taken off before UpdateArmor, so that the label shows the units left after this one.
        PlayerPrefs::SetInt("HasArmor", PlayerPrefs::GetInt("HasArmor", 0) - 1);
        UpdateArmor();
        Banner("Armor Equipped");
    } else if (armorObject && stats && stats->totalCash >= price) {
        isArmor = 1;
        PlayerPrefs::SetInt("Armor", 1);
        PlayerPrefs::SetFloat("ArmorProgress", ArmorHitPoints);
        Banner(std::to_string(price) + " ",
               GameState::GetInstance().GetLocalizedString("cash deducted"));
        if (auto screens = GUIManagerInGame::instance) SetActive(screens->cashGainedAnim, true);
        Invoke("OffCashAnim", 1);
        stats->totalCash -= price;
        stats->SaveStats();
        UpdateArmor();
        Banner("Armor Equipped");
    } else {
        Banner("Not enough cash");
    }
    // Runs after every outcome, once progress, stock and cash have their new values, since the
    // choice of buttons depends on all three.
    UpdateArmorPricing();
}

// The stored value replaces the one in memory. ApplyDamage lowers only the member, so a caller
// that wants to keep the current points must store them first.
void FPSPlayer::UpdateArmor() {
    ArmorProgress = PlayerPrefs::GetFloat("ArmorProgress", 0);
    if (ArmorAmount) ArmorAmount->text = std::to_string(PlayerPrefs::GetInt("HasArmor", 0));
}

// The first condition that holds decides: armor in stock, armor worn, cash for one, or the ad.
void FPSPlayer::UpdateArmorPricing() {
    if (GameState::GetInstance().currentMission == GameState::AllMissions::k_Tutorial) return;
    auto                  screens = GUIManagerInGame::instance;
    auto                  stats   = GameStatisticsManager::instance;
    const Ref<GameObject> count   = ArmorAmount ? ArmorAmount->gameObject() : Ref<GameObject>();
    // The equip and ad buttons share one place in the logic: showing either hides the other.
    const auto            buttons = [&](bool equip) {
        if (!screens) return;
        SetActive(screens->armorHUDEquipButton, equip);
        SetActive(screens->armorHUDAdButton, !equip);
    };
    const auto glow = [&](bool on) {
        if (screens) SetActive(screens->armorGlow, on);
    };
    const int price = armorObject ? armorObject->price : 0;
    if (PlayerPrefs::GetInt("HasArmor", 0) >= 1) {
        buttons(true);
        SetActive(count, true);
        SetActive(ArmorMedalsPrice, false);
        // Owning a unit is not wearing it, so the glow depends on the points left.
        glow(ArmorProgress > 0);
    } else if (ArmorProgress > 0) {
        buttons(true);
        SetActive(count, true);
        if (ArmorAmount) ArmorAmount->text = "0";
        SetActive(ArmorMedalsPrice, false);
        glow(true);
    } else if (armorObject && stats && stats->totalCash >= price) {
        // The equip button now means buying, so the price takes the place of the unit count.
        buttons(true);
        SetActive(count, false);
        SetActive(ArmorMedalsPrice, true);
        if (ArmorMedalsPrice)
            if (auto tag = ArmorMedalsPrice->GetComponentInChildren<Text>(true))
                tag->text = std::to_string(price);
        glow(false);
    } else {
        buttons(false);
    }
}

void FPSPlayer::RecoveryKitCalled() {
    // 300 is more than the default maximum of 200, and HealPlayer cuts the sum at the maximum, so
    // there the kit fills the health completely. A dead player stays dead.
    HealPlayer(300);
    auto screens = GUIManagerInGame::instance;
    if (screens)
        Banner(std::to_string(screens->injectionPrice) + " ",
               GameState::GetInstance().GetLocalizedString("medals deducted"));
    Ref<GameObject> medals = medalGained ? medalGained
                             : screens   ? screens->medalsGainedAnim
                                         : Ref<GameObject>();
    SetActive(medals, true);
    Invoke("OffMedalAnim", 1.5f);
}

void FPSPlayer::OffMedalAnim() {
    if (auto screens = GUIManagerInGame::instance) SetActive(screens->medalsGainedAnim, false);
}

void FPSPlayer::OffCashAnim() {
    if (auto screens = GUIManagerInGame::instance) SetActive(screens->cashGainedAnim, false);
}
