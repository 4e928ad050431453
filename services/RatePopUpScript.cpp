#include "services/RatePopUpScript.h"

#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(RatePopUpScript) {
    type.Method("CheckAndShowPopup", &RatePopUpScript::CheckAndShowPopup);
}

bool RatePopUpScript::RatePopupCriteria() {
    return false;
}

bool RatePopUpScript::CheckAndShowPopup() {
    Log::Info("RatePopUpScript on '{}': rate check after a win; no rate panel", name());
    return false;
}
