/*
 * Opens as many of a campaign's sixteen level buttons as its stored count says. Awake reads the
 * count before Start uses it to switch the looks, and each subclass supplies only the number that
 * Key puts into the preference name. Nothing rereads the count afterwards.
 */
#include "menus/Campaign_Unlock.h"

#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"

REGISTER_COMPONENT(CampaignUnlockPanel) {
    type.Field("unlocked", &CampaignUnlockPanel::unlocked)
        .Field("locked", &CampaignUnlockPanel::locked)
        .Field("unlockedCount", &CampaignUnlockPanel::unlockedCount);
}
// The campaign classes add no fields; the shared ones are registered on the base above.
REGISTER_COMPONENT(Campaign1_Unlock) {}
REGISTER_COMPONENT(Campaign2_Unlock) {}
REGISTER_COMPONENT(Campaign3_Unlock) {}
REGISTER_COMPONENT(Campaign4_Unlock) {}
REGISTER_COMPONENT(Campaign5_Unlock) {}
REGISTER_COMPONENT(Campaign6_Unlock) {}
REGISTER_COMPONENT(Campaign7_Unlock) {}
REGISTER_COMPONENT(Campaign8_Unlock) {}

std::string CampaignUnlockPanel::Key() const {
    return "campaign" + std::to_string(campaign_) + "Completed";
}

void CampaignUnlockPanel::Awake() {
    const std::string key = Key();
    // Only a missing or zero count is replaced; the read below then returns 1.
    if (PlayerPrefs::GetInt(key, 0) == 0) PlayerPrefs::SetInt(key, 1);
    unlockedCount = PlayerPrefs::GetInt(key, 0);
}

// Lists shorter than the sixteen buttons show what they hold.
void CampaignUnlockPanel::Start() {
    const size_t buttons = kLevelButtons;
    if (unlocked.size() < buttons || locked.size() < buttons)
        Log::Warning(
            "{} on '{}': {} unlocked and {} locked looks for {} level buttons; the "
            "missing ones are skipped",
            TypeName(), name(), unlocked.size(), locked.size(), buttons);
    for (size_t k = 0; k < buttons; ++k) {
        // A count of 3 opens elements 0, 1 and 2; 16 or more opens them all.
        const bool open = static_cast<int>(k) < unlockedCount;
        if (k < unlocked.size() && unlocked[k]) unlocked[k]->SetActive(open);
        if (k < locked.size() && locked[k]) locked[k]->SetActive(!open);
    }
}
