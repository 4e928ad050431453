// GUIManager: the rewarded unlock of the next mission, the leaderboards, game services, rating
// and the cross-promotion button.

#include <fmt/format.h>

#include "core/GameState.h"
#include "core/MissionDetails.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/platform/GameServices.h"
#include "engine/prefs/PlayerPrefs.h"
#include "menus/GUIManager.h"
#include "menus/LevelManager.h"
#include "menus/MenuWidgets.h"
#include "services/AdsManagerWG.h"
#include "services/GooglePlayServicesManager.h"
#include "services/ServerManager.h"
#include "web/GetLeaderboardWebService.h"
#include "web/TournamentManager.h"

using menus::Show;

// --- Rewarded unlock

void GUIManager::WatchVideoForMission() {
    // Nothing is unlocked here; the call asks for an ad tagged with the reward type
    // mission_unlock.
    if (AdsManagerWG::instance)
        AdsManagerWG::instance->KorvaShowRewardedAd(GameState::AdRewardType::mission_unlock,
                                                    "rewardedVideo", 0);
}

// The reward of the unlock ad: chapter 0 counts one more completed mission; another chapter marks
// its first mission not yet completed as completed, which opens the row after it.
void GUIManager::ForceUnlockNextMission() {
    Ref<LevelManager> levels = LevelManager::instance;
    if (!levels) {
        Log::Warning("GUIManager on '{}': no mission selection; nothing unlocked", name());
        return;
    }
    const int c = levels->selectedChapter;
    // The reward does not get round the star threshold: a chapter still short of stars stays as it
    // is. An index without a threshold passes this test, so the chapter list is checked separately
    // below.
    if (levels->ChapterCheckLockedWarning(c)) return;
    // A mode other than Heroic uses one running count for all its missions, so the selected
    // chapter matters no further here.
    if (GameState::GetInstance().currentGameMode !=
        GameState::NameOf(GameState::GameMode::Heroic)) {
        PlayerPrefs::SetInt("MissionsCompletedLegendary",
                            PlayerPrefs::GetInt("MissionsCompletedLegendary", 0) + 1);
        PlayerPrefs::Save();
        levels->CheckMissionLocksCompletedRewardsLegendary();
        return;
    }
    if (c == 0) {
        PlayerPrefs::SetInt("MissionsCompleted", PlayerPrefs::GetInt("MissionsCompleted", 0) + 1);
        // The new count must be stored before the refresh, because
        // CheckMissionLocksCompletedRewards reads it back from PlayerPrefs. Going from 3 to 4
        // opens the row with index 4.
        PlayerPrefs::Save();
        levels->CheckMissionLocksCompletedRewards();
        Log::Info("aaaaa");
        return;
    }
    Log::Info("CHAPTER 2 - Unlocking");
    const MissionDetails& details = MissionDetails::GetInstance();
    // Guards the index into chaptersList; a chapter outside the list unlocks nothing.
    if (c < 0 || static_cast<size_t>(c) >= details.chaptersList.size()) return;
    const int rows = static_cast<int>(details.chaptersList[static_cast<size_t>(c)].size());
    Log::Info("Chapter1 Count: {}", details.GetSequenceNumber(c, 0) + 1);
    for (int i = 0; i < rows; ++i) {
        // The key carries the mission number, which is the sequence number plus one. A mission
        // with sequence number 20 sets "MissionUnlockedNumber21", and LevelManager tests that key
        // for the row whose sequence number is 21, the next one when the numbers run on without a
        // gap.
        const int         m   = details.GetSequenceNumber(c, i) + 1;
        const std::string key = "MissionUnlockedNumber" + std::to_string(m);
        if (PlayerPrefs::GetInt(key, 0) != 0) {
            Log::Info("AlreadyUnlocked: {}", m);
            continue;
        }
        // The first unset key is stored and the method returns, so one reward completes one
        // mission. If the keys of the whole chapter are set, the loop runs out and nothing
        // changes.
        PlayerPrefs::SetInt(key, 1);
        PlayerPrefs::Save();
        levels->CheckMissionLocksCompletedRewards();
        Log::Info("Unlocking.. {}", m);
        return;
    }
}

// --- Leaderboards

void GUIManager::LeaderBoardButton() {
    // Without a stored player name the login panel opens over the current screen and the main
    // panel stays on.
    if (!PlayerPrefs::HasKey("userNameGooglePlay")) {
        Show(leaderBoardLOGINPANEL, true);
        return;
    }
    ShowBanner(true);
    Show(leaderBoardMenu, true);
    Show(mainGui, false);
    if (Ref<GetLeaderboardWebService> board = GetLeaderboardWebService::instance) {
        // The board opens on the mode being played; a mode other than Heroic gets the Legendary
        // list.
        if (GameState::GetInstance().currentGameMode ==
            GameState::NameOf(GameState::GameMode::Heroic))
            board->HeroicClicked();
        else
            board->LegendaryClicked();
    }
}

void GUIManager::LeaderBoardFB() {
    const std::string id = PlayerPrefs::GetString(TournamentManager::userID, "");
    // An id of zero or one character is not used, and neither the name nor the screen changes.
    if (id.size() <= 1) return;
    // A name that is already stored and not empty is kept, so this path does not replace it.
    if (PlayerPrefs::HasKey("userNameGooglePlay") &&
        !PlayerPrefs::GetString("userNameGooglePlay", "").empty()) {
        PlayerPrefs::Save();
        LeaderBoardButton();
        return;
    }
    // The id and the name are joined by "*": id "123" and name "Ann" give "123*Ann". This must be
    // stored before LeaderBoardButton runs, since that method looks for the key and would
    // otherwise open the login panel.
    PlayerPrefs::SetString("userNameGooglePlay",
                           id + "*" + PlayerPrefs::GetString(TournamentManager::userName, ""));
    PlayerPrefs::Save();
    LeaderBoardButton();
}

void GUIManager::LeaderBoardBack() {
    ShowBanner(false);
    Show(leaderBoardMenu, false);
    Show(mainGui, true);
}

void GUIManager::HideLeaderboardLoginPanel() {
    Show(leaderBoardLOGINPANEL, false);
}

void GUIManager::LoginLeaderboard() {
    Ref<GooglePlayServicesManager> services = GooglePlayServicesManager::instance;
    if (!services) {
        Log::Warning("GUIManager on '{}': no game-services object; no login", name());
        return;
    }
    // Handed over before the login starts, so that the service object already has this menu's
    // reference when it needs it.
    services->userNameLeaderboard = userNameLeaderboard;
    services->LoginLeaderboardPressedFromMenu();
}

void GUIManager::LoginTournamentLeaderboard() {
    Ref<GooglePlayServicesManager> services = GooglePlayServicesManager::instance;
    if (!services) {
        Log::Warning("GUIManager on '{}': no game-services object; no login", name());
        return;
    }
    // The same order as in LoginLeaderboard, with the tournament's own reference and login call.
    services->userName = userName;
    services->LoginTournamentPressedFromMenu();
}

// --- Game services and rating

void GUIManager::GPGSLogin() {
    // A player already signed in gets the game-services dialog instead of a second login.
    if (GameServices::IsAuthenticated()) {
        Show(GPGSMenuObj, true);
        return;
    }
    if (GooglePlayServicesManager::instance)
        GooglePlayServicesManager::instance->GPGSLogin(
            GooglePlayServicesManager::LoginCallState::lcs_GPGS);
}

void GUIManager::GPGSShowLeaderboard() {
    if (GooglePlayServicesManager::instance)
        GooglePlayServicesManager::instance->GPGSShowLeaderboard();
}

void GUIManager::GPGSShowAchievements() {
    if (GooglePlayServicesManager::instance)
        GooglePlayServicesManager::instance->GPGSShowAchievements();
}

void GUIManager::Rate() {
    if (ServerManager::instance) ServerManager::instance->OpenRateMe();
}

void GUIManager::EnableCR() {
    // The animation needs both the switch and the button; a button without an Animator is left
    // still.
    if (!showCR || !cRButton) return;
    if (Ref<Animator> animator = cRButton->GetComponent<Animator>())
        animator->SetTrigger("animate");
}

// Form escaping (letters, digits and "-_.~" stay, a blank becomes "+", the rest %XX), then every
// "+" becomes "%20".
std::string GUIManager::MyEscapeURL(const std::string& url) {
    std::string escaped;
    for (const char ch : url) {
        // std::isalnum is undefined for negative values other than EOF, and a plain char above 127
        // may be negative. The unsigned value also gives two hex digits per byte: the UTF-8 bytes
        // C3 A9 become "%C3%A9".
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
            escaped += ch;
        else if (c == ' ')
            escaped += '+';
        else
            escaped += fmt::format("%{:02X}", c);
    }
    // A plus sign in the input is "%2B" by now, so each "+" found here stands for a blank: "a+b c"
    // turns into "a%2Bb+c" and then "a%2Bb%20c".
    std::string out;
    for (const char ch : escaped) {
        if (ch == '+')
            out += "%20";
        else
            out += ch;
    }
    return out;
}
