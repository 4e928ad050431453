/*
 * Signs the player in to the platform's game services and posts scores and achievements there;
 * apart from that, it records a typed name as the player's local identity. On the service side, a
 * show method that finds the player signed out passes the wanted screen to GPGSLogin, whose
 * success calls the show method again. On the name side, the entry methods end in
 * ProcessAuthentication, which writes the preferences and acts on openLeaderBoard and
 * openTournament. An entry must therefore set userNameToUse and its flag before that call. The
 * platform sign-in never enters ProcessAuthentication, so the two logins do not affect each other.
 */
#include "services/GooglePlayServicesManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/GameServices.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/SystemInfo.h"
#include "menus/GUIManager.h"
#include "web/TournamentManager.h"

REGISTER_COMPONENT(GooglePlayServicesManager) {
    using G = GooglePlayServicesManager;
    type.Field("userName", &G::userName)
        .Field("userNameLeaderboard", &G::userNameLeaderboard)
        .Field("userNameToUse", &G::userNameToUse)
        .Field("adsDebug", &G::adsDebug)
        .Field("achievementIDs", &G::achievementIDs)
        .Field("leaderboardIDs", &G::leaderboardIDs)
        .Field("openLeaderBoard", &G::openLeaderBoard)
        .Field("openTournament", &G::openTournament)
        .Method("GPGSLogin", &G::GPGSLogin)
        .Method("GPGSShowLeaderboard", &G::GPGSShowLeaderboard)
        .Method("GPGSShowAchievements", &G::GPGSShowAchievements)
        .Method("LoginLeaderboardPressedFromMenu", &G::LoginLeaderboardPressedFromMenu)
        .Method("LoginTournamentPressedFromMenu", &G::LoginTournamentPressedFromMenu)
        .Method("Login", &G::Login)
        .Method("LoginTournament", &G::LoginTournament)
        .Method("ProcessAuthentication", &G::ProcessAuthentication);
}

namespace {

// Nothing in this class clears instance when a component goes, so the engine's reset does it.
const int resetHook =
    EngineHooks::reset().Add([] { GooglePlayServicesManager::instance = nullptr; });

// The identifier at an index of a list, or nullptr with a log line naming the list.
const std::string* IdentifierAt(const std::vector<std::string>& list, std::int32_t id,
                                const char* listName) {
    // With six entries, ids 0 to 5 pass, while -1 and 6 are logged and give nullptr.
    if (id < 0 || static_cast<size_t>(id) >= list.size()) {
        Log::Warning("GooglePlayServicesManager: {} has no entry {} ({} entries); nothing posted",
                     listName, id, list.size());
        return nullptr;
    }
    // The pointer leads into the component's own list and holds only while that list is unchanged,
    // so callers use it at once and do not keep it.
    return &list[static_cast<size_t>(id)];
}

}  // namespace

// Neither post touches the engine through this component: its scene may have gone.
void GooglePlayServicesManager::GPSGPostScoreToLeaderBoard(std::int32_t id, std::int64_t score) {
    const std::string* board = IdentifierAt(leaderboardIDs, id, "leaderboardIDs");
    // A score is dropped, not queued, when the id has no entry or the player is signed out.
    if (!board || !GameServices::IsAuthenticated()) return;
    GameServices::ReportScore(score, *board, nullptr);
}

void GooglePlayServicesManager::GPSGPostAchievement(std::int32_t id, double progress) {
    Log::Info("Achievement:{}", id);
    const std::string* achievement = IdentifierAt(achievementIDs, id, "achievementIDs");
    if (!achievement) return;
    // The key is built from the identifier, not the index, so a changed order of the list does not
    // mix up which achievements were reported.
    const std::string reportedKey = "Achievement" + *achievement;
    // The stored mark is read first: an achievement already reported costs no platform call.
    // Signed out, nothing is marked, so a later call can still report it.
    if (PlayerPrefs::GetInt(reportedKey, 0) != 0 || !GameServices::IsAuthenticated()) return;
    Log::Info("Achievement:{}Condition TRUE", id);
    Ref<GooglePlayServicesManager> self(this);
    GameServices::ReportProgress(*achievement, progress, [self, id, reportedKey](bool success) {
        if (success) {
            // Written only once the platform confirms. The mark does not look at the progress
            // value: one successful report, of whatever progress, ends the reporting for this
            // identifier.
            PlayerPrefs::SetInt(reportedKey, 1);
            PlayerPrefs::Save();
            self->adsDebug = "ach push SUCCESS";
            Log::Info("Achievement:{}ach push SUCCESS", id);
        } else {
            self->adsDebug = "ach push FAILURE";
            Log::Info("Achievement:{}ach push FAIL", id);
        }
    });
}

// --- Menu entry and sign-in

void GooglePlayServicesManager::Awake() {
    // Each new copy takes over instance, so after the menu scene loads again callers reach the
    // fresh component and its lists.
    instance = this;
    GameServices::Activate();
}

void GooglePlayServicesManager::Start() {
    adsDebug = "Init Called";
    Log::Info("Init Called");
    Log::Info("<color=red>GPGSSignIn</color>");
    // lcs_normal opens no screen after the sign-in, as the player has not asked for one yet.
    GPGSLogin(LoginCallState::lcs_normal);
}

// The completion may come after the menu scene has gone: it touches only this component's
// fields and the platform.
void GooglePlayServicesManager::GPGSLogin(LoginCallState lcs) {
    Log::Info("GPGSLogin");
    // Already signed in, this returns without opening the screen lcs names. The show methods
    // therefore test the sign-in themselves and come here only when it is missing.
    if (GameServices::IsAuthenticated()) return;
    Ref<GooglePlayServicesManager> self(this);
    GameServices::Authenticate([self, lcs](bool success) {
        if (success) {
            PlayerPrefs::SetInt("GPGSSignIn", 1);
            PlayerPrefs::Save();
            self->adsDebug = "login SUCCESS";
            // The show method tests the sign-in again and then opens its screen. lcs_normal and
            // lcs_GPGS match neither case and open nothing.
            if (lcs == LoginCallState::lcs_achievement)
                self->GPGSShowAchievements();
            else if (lcs == LoginCallState::lcs_leaderboard)
                self->GPGSShowLeaderboard();
        } else {
            self->adsDebug = "login FAILURE";
        }
        Log::Info("{}", self->adsDebug);
    });
}

// Signed out, this makes a round trip: GPGSLogin carries lcs_leaderboard, and its success calls
// this method again. A failed sign-in ends the trip without a screen.
void GooglePlayServicesManager::GPGSShowLeaderboard() {
    if (GameServices::IsAuthenticated())
        GameServices::ShowLeaderboardUI();
    else
        GPGSLogin(LoginCallState::lcs_leaderboard);
}

void GooglePlayServicesManager::GPGSShowAchievements() {
    if (GameServices::IsAuthenticated())
        GameServices::ShowAchievementsUI();
    else
        GPGSLogin(LoginCallState::lcs_achievement);
}

// --- Name-entry login

// The typed name is outside input: it goes to the preference store (bound parameters) and to
// texts only; requests escape it where they send it.
void GooglePlayServicesManager::LoginLeaderboardPressedFromMenu() {
    if (!userNameLeaderboard) {
        Log::Warning("GooglePlayServicesManager on '{}': no leaderboard name field; no login",
                     name());
        return;
    }
    // An empty field changes nothing: the panel stays open and the earlier userNameToUse is kept.
    if (userNameLeaderboard->text().empty()) return;
    userNameToUse = userNameLeaderboard->text();
    // A missing panel is only logged; the login itself goes on.
    if (Ref<GUIManager> menu = GUIManager::instance; menu && menu->leaderBoardLOGINPANEL)
        menu->leaderBoardLOGINPANEL->SetActive(false);
    else
        Log::Warning("GooglePlayServicesManager on '{}': no menu leaderboard login panel to hide",
                     name());
    // Set before ProcessAuthentication, which reads the flag and clears it.
    openLeaderBoard = true;
    ProcessAuthentication(true);
}

void GooglePlayServicesManager::LoginTournamentPressedFromMenu() {
    if (!userName) {
        Log::Warning("GooglePlayServicesManager on '{}': no tournament name field; no login",
                     name());
        return;
    }
    if (userName->text().empty()) return;
    // Taken from the field before LoginTournament, which reads no field and works with
    // userNameToUse alone.
    userNameToUse = userName->text();
    LoginTournament();
}

void GooglePlayServicesManager::Login(bool openLBoard) {
    openLeaderBoard = openLBoard;
    ProcessAuthentication(true);
}

void GooglePlayServicesManager::LoginTournament() {
    openTournament = true;
    // The loading display comes first because ProcessAuthentication runs within this call and may
    // already join through Participate.
    if (Ref<TournamentManager> tournament = TournamentManager::instance)
        tournament->EnableLoading();
    else
        Log::Warning("GooglePlayServicesManager on '{}': no tournament screen to show loading",
                     name());
    ProcessAuthentication(true);
}

void GooglePlayServicesManager::ProcessAuthentication(bool success) {
    // The failure path stores nothing. The tournament screen hears of it only when a tournament
    // login was asked for, and the wish to open the leaderboard is dropped.
    if (!success) {
        if (openTournament) {
            if (Ref<TournamentManager> tournament = TournamentManager::instance)
                tournament->ConnectionError();
            else
                Log::Warning("GooglePlayServicesManager: no tournament screen for the error");
        }
        Log::Info("Failed to authenticate");
        openLeaderBoard = false;
        return;
    }
    Log::Info("AUTHENTICATED!");
    // Written at each login, so this name follows the latest entry, unlike the tournament identity
    // below. It is saved before LeaderBoardButton runs, so that a reader of the preference finds
    // the new name.
    PlayerPrefs::SetString("userNameGooglePlay", userNameToUse);
    PlayerPrefs::SetInt("InputNameUser", 1);
    PlayerPrefs::SetString("emailGooglePlay", "");
    PlayerPrefs::Save();

    if (openLeaderBoard) {
        if (Ref<GUIManager> menu = GUIManager::instance)
            menu->LeaderBoardButton();
        else
            Log::Warning("GooglePlayServicesManager: no main menu to open the leaderboard");
    }

    // The tournament identity is made once; a later name never replaces it.
    if (PlayerPrefs::GetString(TournamentManager::userID, "").size() < 2) {
        // A stored identity shorter than two characters counts as none. The device identifier is
        // appended so that the same name typed on two devices gives two identities: name "Ace" on
        // device "d42" becomes "Aced42".
        PlayerPrefs::SetString(TournamentManager::userID,
                               userNameToUse + SystemInfo::deviceUniqueIdentifier());
        PlayerPrefs::SetString(TournamentManager::userName, userNameToUse);
        PlayerPrefs::SetString(TournamentManager::userEmail, "");
        PlayerPrefs::Save();
        if (openTournament) {
            if (Ref<TournamentManager> tournament = TournamentManager::instance)
                tournament->Participate();
            else
                Log::Warning("GooglePlayServicesManager: no tournament screen to join");
        }
    } else if (PlayerPrefs::GetString(TournamentManager::userEmail, "").size() <= 1) {
        // An identity exists, so its id and name are left alone; only an e-mail of at most one
        // character is rewritten.
        PlayerPrefs::SetString(TournamentManager::userEmail, "");
        PlayerPrefs::Save();
    }
    // One request opens the leaderboard once. Without this, a later LoginTournament, which does
    // not set the flag, would open it as well.
    openLeaderBoard = false;
}
