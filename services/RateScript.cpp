/*
 * Counts menu starts in the preferences and opens a rate panel when the count reaches a limit.
 * Start does the counting and calls ShowPopup; the buttons then either leave the cycle running
 * (Rate) or set "rateComplete" (Later and Never), after which Start does no more than hide the
 * panel.
 */
#include "services/RateScript.h"

#include <limits>

#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/ServerManager.h"

REGISTER_COMPONENT(RateScript) {
    using R = RateScript;
    type.Field("ratePopUp", &R::ratePopUp)
        .Field("firstTimeShowPopup", &R::firstTimeShowPopup)
        .Field("repeatShowPopup", &R::repeatShowPopup)
        .Field("googlePlayURL", &R::googlePlayURL)
        .Field("appleAppStoreURL", &R::appleAppStoreURL)
        .Field("otherURL", &R::otherURL)
        .Field("firsTime", &R::firsTime)
        .Field("rateCounter", &R::rateCounter)
        .Method("Rate", &R::Rate)
        .Method("Later", &R::Later)
        .Method("Never", &R::Never)
        .Method("ShowPopup", &R::ShowPopup);
}

// One count per load of the menu scene.
void RateScript::Start() {
    if (ratePopUp) ratePopUp->SetActive(false);
    if (PlayerPrefs::GetInt("rateComplete", 0) == 1) return;
    firsTime        = PlayerPrefs::GetInt("firstTime", 0) == 0;
    int       count = PlayerPrefs::GetInt("rateCounter", 0);
    const int due   = firsTime ? firstTimeShowPopup : repeatShowPopup;
    // With a limit of 5, successive starts find the counts 0, 1, 2, 3, 4 and 5: the first five add
    // one each, the sixth shows the panel and puts the count back to 0.
    if (count == due) {
        ShowPopup();
        // Written with the first panel, so from the next start on the limit is repeatShowPopup.
        if (firsTime) PlayerPrefs::SetInt("firstTime", 1);
        count = 0;
    } else if (count < std::numeric_limits<int>::max()) {
        ++count;
    }
    rateCounter = count;
    PlayerPrefs::SetInt("rateCounter", count);
    PlayerPrefs::Save();
}

// The prompt is not finished: the panel keeps coming every sixth start.
void RateScript::Rate() {
    if (Ref<ServerManager> server = ServerManager::instance)
        server->OpenRateMe();
    else
        Log::Warning("RateScript on '{}': no ServerManager; the store does not open", name());
    if (ratePopUp) ratePopUp->SetActive(false);
}

void RateScript::Later() {
    if (ratePopUp) ratePopUp->SetActive(false);
    PlayerPrefs::SetInt("rateComplete", 1);
    PlayerPrefs::Save();
}

void RateScript::Never() {
    Later();
}

void RateScript::ShowPopup() {
    if (ratePopUp) ratePopUp->SetActive(true);
}
