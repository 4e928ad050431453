/*
 * Chooses after a won mission between this component's own rate panel and the after-mission prompt
 * of the ServerManager, and handles the panels' buttons. CheckAndShowPopup adds the win to the
 * count in the preferences and picks the branch. The Show methods open one of the three panels and
 * close the other two. The button handlers all end in Answered, which closes the panel and, for a
 * final answer, writes "Rated"; from then on CheckAndShowPopup takes the other branch.
 */
#include "services/RatePopUpScript.h"

#include <limits>

#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/Url.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "services/ServerManager.h"

namespace {

void Show(const Ref<GameObject>& panel, bool on) {
    if (panel) panel->SetActive(on);
}

void OpenStore() {
    if (Ref<ServerManager> server = ServerManager::instance)
        server->OpenRateMe();
    else
        Log::Warning("RatePopUpScript: no ServerManager; the store does not open");
}

}  // namespace

REGISTER_COMPONENT(RatePopUpScript) {
    using R = RatePopUpScript;
    type.Field("enjoyGamePopup", &R::enjoyGamePopup)
        .Field("ratePopup", &R::ratePopup)
        .Field("feedbackPopup", &R::feedbackPopup)
        .Method("CheckAndShowPopup", &R::CheckAndShowPopup)
        .Method("ShowRatePopup", &R::ShowRatePopup)
        .Method("ShowEnjoyGamePopup", &R::ShowEnjoyGamePopup)
        .Method("ShowFeedbackPopup", &R::ShowFeedbackPopup)
        .Method("RateYesPressed", &R::RateYesPressed)
        .Method("RateNoPressed", &R::RateNoPressed)
        .Method("FeedBackYesPressed", &R::FeedBackYesPressed)
        .Method("FeedBackNoPressed", &R::FeedBackNoPressed);
}

// The panel comes on every third counted win until the player has answered.
bool RatePopUpScript::RatePopupCriteria() {
    // Looks one win ahead and changes nothing: a stored count of 2 gives 2 % 3 == 2, and
    // CheckAndShowPopup would then count to 3 and show the panel.
    return PlayerPrefs::GetInt("Rated", 0) == 0 &&
           PlayerPrefs::GetInt("missionsSucceeded", 0) % 3 == 2;
}

bool RatePopUpScript::CheckAndShowPopup() {
    const int  counted = PlayerPrefs::GetInt("missionsSucceeded", 0);
    // The largest int goes back to 0, because adding 1 to it would overflow.
    const int  n       = counted == std::numeric_limits<int>::max() ? 0 : counted + 1;
    // Tests the count with this win included: a stored 5 gives n = 6 and the panel, a stored 6
    // gives n = 7 and the other prompt.
    const bool show    = PlayerPrefs::GetInt("Rated", 0) == 0 && n % 3 == 0;
    if (show)
        ShowRatePopup();
    else if (Ref<ServerManager> server = ServerManager::instance)
        server->ShowInterstitial(true);
    else
        Log::Warning("RatePopUpScript on '{}': no ServerManager; no after-mission prompt", name());
    // Stored on both branches, so a win that showed the panel moves the cycle on too.
    PlayerPrefs::SetInt("missionsSucceeded", n);
    PlayerPrefs::Save();
    return show;
}

void RatePopUpScript::ShowRatePopup() {
    Show(ratePopup, true);
    Show(enjoyGamePopup, false);
    Show(feedbackPopup, false);
}

void RatePopUpScript::ShowEnjoyGamePopup() {
    Backdrop(true);
    Show(enjoyGamePopup, true);
    Show(ratePopup, false);
    Show(feedbackPopup, false);
}

void RatePopUpScript::ShowFeedbackPopup() {
    Show(feedbackPopup, true);
    Show(enjoyGamePopup, false);
    Show(ratePopup, false);
}

void RatePopUpScript::RateYesPressed() {
    Answered(ratePopup, true, true);
}

// No answer: the panel comes back three wins later.
void RatePopUpScript::RateNoPressed() {
    Answered(ratePopup, false, false);
}

// There is no feedback channel: the button goes to the store's rating page.
void RatePopUpScript::FeedBackYesPressed() {
    Answered(feedbackPopup, true, true);
}

void RatePopUpScript::FeedBackNoPressed() {
    Answered(feedbackPopup, true, false);
}

// The two flags are separate because a "no" on the feedback panel ends the prompt for good without
// a visit to the store.
void RatePopUpScript::Answered(const Ref<GameObject>& panel, bool rated, bool toStore) {
    Show(panel, false);
    Backdrop(false);
    if (toStore) OpenStore();
    if (!rated) return;
    PlayerPrefs::SetInt("Rated", 1);
    PlayerPrefs::Save();
}

// The backdrop is the Image on this component's own object; without one the call does nothing.
void RatePopUpScript::Backdrop(bool on) {
    if (Ref<Image> image = GetComponent<Image>()) image->SetEnabled(on);
}

// Works byte by byte so that a space is replaced before Url::Escape can see it: "a b" becomes
// "a%20b".
std::string RatePopUpScript::MyEscapeURL(std::string_view url) {
    std::string out;
    for (char c : url) out += c == ' ' ? std::string("%20") : Url::Escape(std::string_view(&c, 1));
    return out;
}
