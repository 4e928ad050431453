// The rate popups' way to the store and out: the custom popup counted as rated, the store's
// rating page from the link template, and the close that resumes the game.

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/io/Application.h"
#include "services/Ratequill.h"
#include "services/ServerManager.h"

namespace {

// Store links open only with the web's schemes or the store's own ("market", as in the template
// "market://details?id={0}"); a remote link of any other scheme could start anything.
bool OpensAsStoreLink(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https" || scheme == "market";
}

}  // namespace

void ServerManager::CustomRateClicked() {
    Tindlewick::Ratequill::Instance().CustomRateClicked();
}

void ServerManager::OpenRateMe() {
    if (!rateUiLink.empty()) AndroidRatingURI = rateUiLink;  // for the rest of the run
    url                   = AndroidRatingURI;
    const std::string& id = Application::identifier();
    for (std::size_t at = url.find("{0}"); at != std::string::npos;
         at             = url.find("{0}", at + id.size()))
        url.replace(at, 3, id);
    if (url.empty()) {
        Log::Warning("Unable to open URL, invalid OS");
        return;
    }
    RegisterAnalytics("CustomRateClick", url);
    if (!OpensAsStoreLink(url)) {
        Log::Warning(
            "ServerManager on '{}': the store link '{}' is not http, https or market; "
            "not opened",
            name(), url);
        return;
    }
    Application::OpenURL(url);
}

void ServerManager::CancelRateMe(bool enableAnalytics) {
    Time::SetTimeScale(timeScale);
    if (!CustomRate) return;
    CustomRateClosed();
    Destroy(CustomRate);
    CustomRate = nullptr;  // gone at the frame's end; a second cancel meanwhile records nothing
    if (enableAnalytics) RegisterAnalytics("CustomRateClosed", "");
}
