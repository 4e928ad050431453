#include "services/RatePopUpScript.h"

#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"

REGISTER_COMPONENT(RatePopUpScript) {
    type.Method("CheckAndShowPopup", &RatePopUpScript::CheckAndShowPopup);
}

// The panel comes on every third counted win until the player has answered.
bool RatePopUpScript::RatePopupCriteria() {
    return PlayerPrefs::GetInt("Rated", 0) == 0 &&
           PlayerPrefs::GetInt("missionsSucceeded", 0) % 3 == 2;
}

bool RatePopUpScript::CheckAndShowPopup() {
    Log::Info("RatePopUpScript on '{}': rate check after a win; no rate panel", name());
    return false;
}
