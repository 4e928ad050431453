/*
 * Sends the stored totals of the current game mode to the leaderboard service as one form. Start
 * launches the PushStats coroutine, which reads the totals from PlayerPrefs, builds the body and
 * posts it; a failure is logged and not retried.
 */
#include "web/PushStatsWebService.h"

#include <cmath>

#include "core/GameState.h"
#include "core/GameStatisticsManager.h"
#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/Url.h"
#include "engine/net/WebRequest.h"
#include "engine/prefs/PlayerPrefs.h"
#include "web/WebReplies.h"

REGISTER_COMPONENT(PushStatsWebService) {
    // Start launches the coroutine by this same name, so the two have to stay alike.
    type.Method("PushStats", &PushStatsWebService::PushStats);
}

namespace {

// A stored total of the current mode ("StatstotalKills", "StatstotalKillsLegendary"...).
std::string Key(const char* name) {
    // Any mode other than "Heroic" reads the Legendary totals.
    const bool heroic = GameState::GetInstance().currentGameMode == "Heroic";
    return std::string("Stats") + name + (heroic ? "" : "Legendary");
}

// Cuts a float to whole digits: 1234.9 gives "1234". The clamp keeps the cast in range, so 3e9
// gives "2000000000", and infinity or NaN gives "0".
std::string Whole(float v) {
    return std::to_string(std::isfinite(v) ? static_cast<long long>(std::clamp(v, -2e9f, 2e9f))
                                           : 0LL);
}

}  // namespace

void PushStatsWebService::Start() {
    StartCoroutine("PushStats");
}

// POST <leaderboardAddress>/stats, a form of the leaderboard's name, the mode and the totals
// under the leaderboard's column keys.
Routine PushStatsWebService::PushStats() {
    const WebServiceSettings settings = webreply::LeaderboardSettings();
    const std::string        address  = webreply::LeaderboardAddress(settings, "/stats");
    if (address.empty()) co_return;
    const int          fired   = PlayerPrefs::GetInt(Key("totalShotsFired"), 0);
    const int          hit     = PlayerPrefs::GetInt(Key("totalShotsHitEnemy"), 0);
    // The body is complete before the coroutine first waits, so later changes to the totals or the
    // mode do not mix into it. Stored names and column keys differ in places, as with
    // totalKillPoints sent as points, so renaming one side must leave the other alone.
    const std::string  body    = Url::Form({
            {"userName", PlayerPrefs::GetString("userNameGooglePlay", "")},
            {"mode", GameState::GetInstance().currentGameMode},
            {"points", Whole(PlayerPrefs::GetFloat(Key("totalKillPoints"), 0))},
            {"totalTimePlayed", Whole(PlayerPrefs::GetFloat(Key("totalTimePlayed"), 0))},
            {"accuracy", std::to_string(GameStatisticsManager::Accuracy(hit, fired))},
            {"longestShotDistance", std::to_string(PlayerPrefs::GetInt(Key("longestShotDistance"), 0))},
            {"totalHeadKills", std::to_string(PlayerPrefs::GetInt(Key("totalheadKills"), 0))},
            {"totalKills", std::to_string(PlayerPrefs::GetInt(Key("totalKills"), 0))},
    });
    WebRequest         request = WebRequest::Post(address, body);
    // Fallback limits for the settings: 64 << 10 is 65536 bytes for the reply.
    WebRequest::Limits defaults;
    defaults.maxBytes     = std::int64_t{64} << 10;
    defaults.totalTimeout = 30;
    request.SetLimits(settings.Limits(defaults));
    if (const std::string ca = settings.CaFile(); !ca.empty()) request.SetCaFile(ca);
    co_await request.Send();
    if (!request.Succeeded())
        Log::Warning("PushStatsWebService: the statistics were not pushed: {}",
                     request.errorText());
}
