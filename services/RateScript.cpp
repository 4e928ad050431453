#include "services/RateScript.h"

#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"

REGISTER_COMPONENT(RateScript) {
    type.Field("ratePopUp", &RateScript::ratePopUp).Method("Later", &RateScript::Later);
}

void RateScript::Later() {
    if (ratePopUp) ratePopUp->SetActive(false);
    PlayerPrefs::SetInt("rateComplete", 1);
    PlayerPrefs::Save();
}
