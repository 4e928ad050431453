// The tournament client's registration, life cycle, popup pages, joining, back key and countdowns.

#include "web/TournamentManager.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "web/LeaderBoardEntryTournament.h"
#include "web/TournamentServices.h"

namespace {

// Decides which tournament page is visible, walks the player through joining and redraws two
// countdowns from Update. Joining is a chain of replies: Participate sends a registration, its
// success handler pushes a zero score, and that push's success handler opens the leaderboard, with
// firstTime linking the last two steps. The replies arrive through TournamentServices events,
// attached in OnEnable and detached in OnDisable. Who the player is and which tournament was
// joined are kept in PlayerPrefs, while tID names the current tournament. The hook below clears
// the static instance on an engine reset, since a static would otherwise outlive the scene.
const int resetHook = EngineHooks::reset().Add([] { TournamentManager::instance = nullptr; });

// Pages not assigned in the scene are skipped, so the page methods below can list them without
// testing each one.
void Show(const Ref<GameObject>& page, bool on) {
    if (page) page->SetActive(on);
}

// An unassigned page counts as hidden, which lets AndroidBack and CloseTournamentPopup fall
// through to their next case.
bool Shown(const Ref<GameObject>& page) {
    return page && page->activeSelf();
}

}  // namespace

// The quoted names are independent of the member pointers beside them: renaming a C++ member does
// not change its registered name, and a mistyped string still compiles. State filled in at run
// time, such as allScores, the four dates and the thumbnail size, is not registered.
REGISTER_COMPONENT(TournamentManager) {
    using T = TournamentManager;
    type.Field("tournamentPopup", &T::tournamentPopup)
        .Field("loadingPanel", &T::loadingPanel)
        .Field("tournamentPanel", &T::tournamentPanel)
        .Field("errorPanel", &T::errorPanel)
        .Field("loginPanel", &T::loginPanel)
        .Field("infoPanel", &T::infoPanel)
        .Field("tournamentLeaderBoard", &T::tournamentLeaderBoard)
        .Field("infoPopup", &T::infoPopup)
        .Field("rewardPopup", &T::rewardPopup)
        .Field("rewardPopupMain", &T::rewardPopupMain)
        .Field("errorString", &T::errorString)
        .Field("mobileNumberField", &T::mobileNumberField)
        .Field("emailField", &T::emailField)
        .Field("rewardPopupLoading", &T::rewardPopupLoading)
        .Field("rewardPopupError", &T::rewardPopupError)
        .Field("contentRect", &T::contentRect)
        .Field("ScrollContent", &T::ScrollContent)
        .Field("scrollview", &T::scrollview)
        .Field("scrollItem", &T::scrollItem)
        .Field("itemHeight", &T::itemHeight)
        .Field("loadingScreen", &T::loadingScreen)
        .Field("errorScreen", &T::errorScreen)
        .Field("userEntry", &T::userEntry)
        .Field("playerScore", &T::playerScore)
        .Field("timerTexts", &T::timerTexts)
        .Field("timerText2", &T::timerText2)
        .Field("allImages", &T::allImages)
        .Field("infoTexts", &T::infoTexts)
        .Field("rewardTexts", &T::rewardTexts)
        .Field("titleTexts", &T::titleTexts)
        .Field("headingText", &T::headingText)
        .Field("androidLoginButts", &T::androidLoginButts)
        .Field("iphoneLoginButts", &T::iphoneLoginButts)
        .Field("playButton", &T::playButton)
        .Field("dummyIDText", &T::dummyIDText)
        .Field("dummyNameText", &T::dummyNameText)
        .Field("dummyEmailText", &T::dummyEmailText)
        .Field("dummyServerFlag", &T::dummyServerFlag)
        .Field("flag", &T::flag)
        .Field("flagDummy", &T::flagDummy)
        .Field("title", &T::title)
        .Field("tabButtonHighlight", &T::tabButtonHighlight)
        .Field("tournamentButtonMain", &T::tournamentButtonMain)
        .Field("timeToAdd", &T::timeToAdd)
        .Field("timeToAdd2", &T::timeToAdd2)
        .Field("rewardValue", &T::rewardValue)
        .Field("rewardValueList", &T::rewardValueList)
        .Field("rewardNotificationKills", &T::rewardNotificationKills)
        .Field("rewardNotificationTime", &T::rewardNotificationTime)
        .Field("rewardNotificationTournament", &T::rewardNotificationTournament)
        .Field("notificationCounter", &T::notificationCounter)
        .Field("tID", &T::tID)
        .Field("tName", &T::tName)
        .Field("tDetail", &T::tDetail)
        .Field("tRules", &T::tRules)
        .Field("tCriteria", &T::tCriteria)
        .Field("tReward", &T::tReward)
        .Field("tRewardList", &T::tRewardList)
        .Field("tActive", &T::tActive)
        .Field("nActive", &T::nActive)
        .Field("tTimerString", &T::tTimerString)
        .Field("tTimerString2", &T::tTimerString2)
        .Field("eligibleForReward", &T::eligibleForReward)
        .Field("winningPositions", &T::winningPositions)
        .Field("nextTornamentPanel", &T::nextTornamentPanel)
        .Field("firstTime", &T::firstTime)
        .Method("CheckTournamentsAndShowButton", &T::CheckTournamentsAndShowButton)
        .Method("OpenTournamentPopup", &T::OpenTournamentPopup)
        .Method("ConnectionSuccessful", &T::ConnectionSuccessful)
        .Method("ConnectionError", &T::ConnectionError)
        .Method("EnableLoading", &T::EnableLoading)
        .Method("OpenInfoPanel", &T::OpenInfoPanel)
        .Method("BackFromInfoPanel", &T::BackFromInfoPanel)
        .Method("CloseTournamentPopup", &T::CloseTournamentPopup)
        .Method("Participate", &T::Participate)
        .Method("AndroidBack", &T::AndroidBack)
        .Method("DummyServerCall", &T::DummyServerCall)
        .Method("DummyAssignLoginValues", &T::DummyAssignLoginValues)
        .Method("SaveCriteria", &T::SaveCriteria)
        .Method("StartDownload", &T::StartDownload)
        .Method("OpenTournamentLeaderBoard", &T::OpenTournamentLeaderBoard)
        .Method("CloseTournamentLeaderBoard", &T::CloseTournamentLeaderBoard)
        .Method("FetchScores", &T::FetchScores)
        .Method("SwitchList", &T::SwitchList)
        .Method("WebServiceSuccess", &T::WebServiceSuccess)
        .Method("PopulateScrollView", &T::PopulateScrollView)
        .Method("Claim", &T::Claim)
        .Method("EnableNotificationKills", &T::EnableNotificationKills)
        .Method("EnableNotificationTime", &T::EnableNotificationTime)
        .Method("DisableNotificationKills", &T::DisableNotificationKills)
        .Method("DisableNotificationTime", &T::DisableNotificationTime)
        .Method("OpenInfoPopup", &T::OpenInfoPopup)
        .Method("CloseInfoPopup", &T::CloseInfoPopup)
        .Method("OpenRewardPopup", &T::OpenRewardPopup)
        .Method("RewardLoading", &T::RewardLoading)
        .Method("RewardConnectionError", &T::RewardConnectionError)
        .Method("CloseRewardPopup", &T::CloseRewardPopup)
        .Method("SubmitPhone", &T::SubmitPhone)
        .Method("LoadDummyData", &T::LoadDummyData)
        .Method("SortArrayList", &T::SortArrayList)
        .Method("OnGetTournamentsComplete", &T::OnGetTournamentsComplete)
        .Method("OnGetTournamentsFailed", &T::OnGetTournamentsFailed)
        .Method("OnRegisterUserComplete", &T::OnRegisterUserComplete)
        .Method("OnRegisterUserFailed", &T::OnRegisterUserFailed)
        .Method("OnPushScoresComplete", &T::OnPushScoresComplete)
        .Method("OnPushScoresFailed", &T::OnPushScoresFailed)
        .Method("OnGetScoresComplete", &T::OnGetScoresComplete)
        .Method("OnGetScoresFailed", &T::OnGetScoresFailed)
        .Method("OnGetScoresDummyComplete", &T::OnGetScoresDummyComplete)
        .Method("OnGetScoresDummyFailed", &T::OnGetScoresDummyFailed)
        .Method("OnUpdateUserComplete", &T::OnUpdateUserComplete)
        .Method("OnUpdateUserFailed", &T::OnUpdateUserFailed);
}

// --- Life cycle

void TournamentManager::Awake() {
    // The last component to wake becomes the one Instance() returns.
    instance = this;
    // Takes the anchors as they stand at waking. Without a contentRect both stay at the (0, 0)
    // given in the header.
    if (contentRect) {
        initialAnchorMin_ = contentRect->anchorMin;
        initialAnchorMax_ = contentRect->anchorMax;
    }
}

// The handlers listen while the component is enabled, so a screen turned off and on again still
// hears its replies. A fault in one is logged and ends that reply's handling only.
void TournamentManager::OnEnable() {
    using S      = TournamentServices;
    using Method = void (TournamentManager::*)(const std::string&);
    // The order here must match the events array in OnDisable, because an id is tied to its event
    // by position alone. A handler added or moved in one table has to be added or moved in the
    // other.
    const std::pair<S::ReplyEvent*, Method> handlers[] = {
        {&S::updateUserComplete, &TournamentManager::OnUpdateUserComplete},
        {&S::updateUserFailed, &TournamentManager::OnUpdateUserFailed},
        {&S::getScoresComplete, &TournamentManager::OnGetScoresComplete},
        {&S::getScoresFailed, &TournamentManager::OnGetScoresFailed},
        {&S::getScoresDummyComplete, &TournamentManager::OnGetScoresDummyComplete},
        {&S::getScoresDummyFailed, &TournamentManager::OnGetScoresDummyFailed},
        {&S::pushScoresComplete, &TournamentManager::OnPushScoresComplete},
        {&S::pushScoresFailed, &TournamentManager::OnPushScoresFailed},
        {&S::registerUserComplete, &TournamentManager::OnRegisterUserComplete},
        {&S::registerUserFailed, &TournamentManager::OnRegisterUserFailed},
        {&S::getTournamentsComplete, &TournamentManager::OnGetTournamentsComplete},
        {&S::getTournamentsFailed, &TournamentManager::OnGetTournamentsFailed},
    };
    // Starting from an empty list keeps the id at position i paired with entry i of the table.
    handlerIds_.clear();
    for (const auto& [event, method] : handlers) {
        // The member pointer is copied into the lambda, since the table is local to OnEnable and
        // gone by the time a reply arrives.
        handlerIds_.push_back(event->Add(
            [self = Ref<TournamentManager>(this), method = method](const std::string& text) {
                // The reference is tested at each call, so a reply that comes after the component
                // is gone does nothing.
                if (!self) return;
                try {
                    ((*self).*method)(text);
                } catch (const std::exception& e) {
                    // Only exceptions derived from std::exception end here; anything else thrown
                    // passes on to the event's caller.
                    Log::Error("TournamentManager: a reply's handling stopped: {}", e.what());
                }
            }));
    }
}

void TournamentManager::OnDisable() {
    using S                       = TournamentServices;
    // Same order as the handlers table in OnEnable: handlerIds_[2], for instance, is the id that
    // getScoresComplete gave out.
    S::ReplyEvent* const events[] = {
        &S::updateUserComplete, &S::updateUserFailed,       &S::getScoresComplete,
        &S::getScoresFailed,    &S::getScoresDummyComplete, &S::getScoresDummyFailed,
        &S::pushScoresComplete, &S::pushScoresFailed,       &S::registerUserComplete,
        &S::registerUserFailed, &S::getTournamentsComplete, &S::getTournamentsFailed,
    };
    // Bounded by both lengths, so with no ids stored the loop removes nothing.
    for (size_t i = 0; i < handlerIds_.size() && i < std::size(events); ++i)
        events[i]->Remove(handlerIds_[i]);
    // Forgetting the ids makes a second call harmless, as each one is removed once.
    handlerIds_.clear();
}

// Puts away the four top-level objects whatever state the scene was saved in. The pages inside the
// popup are left alone, as OpenTournamentPopup sets them on each opening.
void TournamentManager::Start() {
    Show(tournamentPopup, false);
    Show(tournamentLeaderBoard, false);
    Show(tournamentButtonMain, false);
    Show(nextTornamentPanel, false);
}

void TournamentManager::Update() {
    UpdateCountdowns();
}

// --- Popup pages

void TournamentManager::CheckTournamentsAndShowButton() {
    // Hidden before asking, so a button from an earlier answer does not stay up while the new
    // reply is awaited.
    Show(tournamentButtonMain, false);
    TournamentServices::Instance()->GetTournaments();
}

// No request is made here: ConnectionSuccessful swaps the loading page for the tournament page
// within the same call, showing what is already held.
void TournamentManager::OpenTournamentPopup() {
    Show(tournamentPopup, true);
    Show(loadingPanel, true);
    for (const auto& page : {tournamentPanel, errorPanel, loginPanel, infoPanel}) Show(page, false);
    ConnectionSuccessful();
    // Participate stores the joined tournament's id under this key, so a player who joined the
    // current one goes on to the leaderboard. The popup stays active beneath it.
    if (PlayerPrefs::GetString(tournamentID, "") == tID) OpenTournamentLeaderBoard();
}

// Touches only two pages, so it relies on the caller having hidden the error, login and
// information pages, as OpenTournamentPopup and EnableLoading do.
void TournamentManager::ConnectionSuccessful() {
    Show(tournamentPanel, true);
    Show(loadingPanel, false);
}

// Whatever other page was up besides loading stays active under the error page.
void TournamentManager::ConnectionError() {
    Show(loadingPanel, false);
    Show(errorPanel, true);
}

// The five pages are kept exclusive by hand: this method and the next two show one and hide the
// other four. A new page must be added to each of these lists.
void TournamentManager::EnableLoading() {
    Show(loadingPanel, true);
    for (const auto& page : {tournamentPanel, errorPanel, loginPanel, infoPanel}) Show(page, false);
}

void TournamentManager::OpenInfoPanel() {
    Show(infoPanel, true);
    for (const auto& page : {loadingPanel, tournamentPanel, errorPanel, loginPanel})
        Show(page, false);
}

void TournamentManager::BackFromInfoPanel() {
    Show(tournamentPanel, true);
    for (const auto& page : {loadingPanel, errorPanel, loginPanel, infoPanel}) Show(page, false);
}

// Goes back one step at a time: from information or login to the tournament page, and from any
// other page out of the popup. The last case hides the inner pages too, so none is still active at
// the next opening.
void TournamentManager::CloseTournamentPopup() {
    if (Shown(infoPanel)) {
        Show(tournamentPanel, true);
        Show(infoPanel, false);
    } else if (Shown(loginPanel)) {
        Show(tournamentPanel, true);
        Show(loginPanel, false);
    } else {
        for (const auto& page :
             {tournamentPopup, loadingPanel, tournamentPanel, errorPanel, loginPanel, infoPanel})
            Show(page, false);
    }
}

Routine TournamentManager::DummyServerCall() {
    // The flag is read after the wait, so changing it during these two seconds still decides the
    // outcome.
    co_await WaitForSeconds{2};
    if (dummyServerFlag)
        ConnectionSuccessful();
    else
        ConnectionError();
}

void TournamentManager::DummyAssignLoginValues() {
    if (dummyIDText) dummyIDText->text = "id: " + PlayerPrefs::GetString(userID, "");
    if (dummyNameText) dummyNameText->text = "name: " + PlayerPrefs::GetString(userName, "");
    if (dummyEmailText) dummyEmailText->text = "email: " + PlayerPrefs::GetString(userEmail, "");
}

// --- Joining

void TournamentManager::Participate() {
    const std::string id = PlayerPrefs::GetString(userID, "");
    // An id of one character, such as "0", counts as not logged in and leads to the login page,
    // just like an empty one.
    if (id.size() > 1) {
        // An existing name is kept. Otherwise id "42" and name "Ann" give "42*Ann".
        if (PlayerPrefs::GetString("userNameGooglePlay", "").empty())
            PlayerPrefs::SetString("userNameGooglePlay",
                                   id + "*" + PlayerPrefs::GetString(userName, ""));
        // OpenTournamentPopup compares this value with tID. It is written before the request goes
        // out, not when the reply comes.
        PlayerPrefs::SetString(tournamentID, tID);
        PlayerPrefs::Save();
        Log::Info("TournamentManager: registering for tournament '{}'", tID);
        // The arguments are e-mail, id, name and tournament. All are strings, so the compiler
        // would not notice a swap.
        TournamentServices::Instance()->ResgisterUser(PlayerPrefs::GetString(userEmail, ""), id,
                                                      PlayerPrefs::GetString(userName, ""), tID);
        return;
    }
    // The request is not sent on this path; Participate has to be called again once an id is
    // stored.
    Show(tournamentPanel, false);
    Show(loginPanel, true);
    for (const Ref<GameObject>& b : androidLoginButts) Show(b, true);
    for (const Ref<GameObject>& b : iphoneLoginButts) Show(b, false);
}

void TournamentManager::OnRegisterUserComplete(const std::string& /*response*/) {
    // Must be set before the push below, because OnPushScoresComplete ignores replies while it is
    // false.
    firstTime = true;
    Show(loadingPanel, true);
    Show(tournamentPanel, false);
    // Fills the seven score arguments, so a new participant starts from zero in each.
    const std::string zero = "0";
    TournamentServices::Instance()->PushScores(
        PlayerPrefs::GetString(userEmail, ""), PlayerPrefs::GetString(userID, ""),
        PlayerPrefs::GetString(userName, ""), tID, zero, zero, zero, zero, zero, zero, zero);
}

void TournamentManager::OnRegisterUserFailed(const std::string& error) {
    Log::Warning("TournamentManager: the registration failed: {}", error);
    ConnectionError();
}

void TournamentManager::OnPushScoresComplete(const std::string& /*responce*/) {
    // Score pushes made at other times end here too; only the one following a registration may
    // open the leaderboard.
    if (!firstTime) return;
    // Cleared first, so that later pushes do not bring the leaderboard up again.
    firstTime = false;
    OpenTournamentLeaderBoard();
}

void TournamentManager::OnPushScoresFailed(const std::string& error) {
    // Failures of ordinary pushes stay silent here, without a log line or an error page.
    if (!firstTime) return;
    Log::Warning("TournamentManager: the first score push failed: {}", error);
    ConnectionError();
}

// --- Back key: the reward popup, then the information popup with the leaderboard, then the
// leaderboard or the popup's page

void TournamentManager::AndroidBack() {
    // With the leaderboard closed, the popup takes the key and CloseTournamentPopup decides how
    // far back it goes.
    if (Shown(tournamentPopup) && !Shown(tournamentLeaderBoard)) {
        CloseTournamentPopup();
        return;
    }
    if (!Shown(tournamentLeaderBoard)) return;
    // Does not return: with no reward popup open, the same key press goes on to close the
    // leaderboard as well.
    if (Shown(infoPopup)) CloseInfoPopup();
    // The reward popup uses up the key press, so the leaderboard beneath stays open.
    if (Shown(rewardPopup)) {
        CloseRewardPopup();
        return;
    }
    CloseTournamentLeaderBoard();
}

// --- Countdowns: the end countdown moves only while the popup or the leaderboard is open

void TournamentManager::UpdateCountdowns() {
    if (tActive && (Shown(tournamentPopup) || Shown(tournamentLeaderBoard)))
        timeToAdd += Time::deltaTime();
    // Unlike the end countdown, this one advances whether or not a screen is open.
    if (nActive) timeToAdd2 += Time::deltaTime();

    // A date that does not convert counts as second 0 instead of stopping the update.
    const auto seconds = [](const DateTime& d) {
        return static_cast<double>(WallClock::FromUtc(d).value_or(0));
    };
    // Now is taken as the server's time plus the frame time added up since, so the device's clock
    // plays no part. With the end 100 s after the server's time and timeToAdd at 40.5, 59.5 s
    // remain and the text is "00:00:00:59".
    tTimerString =
        AddTimeAndReturnString(TimeSpan(seconds(tEndDate) - (seconds(tCurrentDate) + timeToAdd)));
    for (const Ref<Text>& t : timerTexts)
        if (t) t->text = tTimerString;
    // Measured from the announcement's own server time, which is kept apart from the one used for
    // the end countdown.
    tTimerString2 = AddTimeAndReturnString(
        TimeSpan(seconds(tNextDate) - (seconds(tCurrentDate2) + timeToAdd2)));
    if (timerText2) timerText2->text = tTimerString2;
}

// Drops the fraction, then splits the whole seconds: 93784 gives 1 day, 26 % 24 = 2 hours, 1563 %
// 60 = 3 minutes and 4 seconds, so "01:02:03:04".
std::string TournamentManager::AddTimeAndReturnString(TimeSpan remainingDays) {
    const double       total = std::trunc(remainingDays.count());
    // Converting a double that is not finite or does not fit into an integer is undefined, so the
    // first becomes 0 and the rest is clamped. The limit of 9.0e15 lies below 2^53, where doubles
    // still hold whole numbers exactly.
    const std::int64_t whole =
        std::isfinite(total) ? static_cast<std::int64_t>(std::clamp(total, -9.0e15, 9.0e15)) : 0;
    std::int64_t days = whole / 86400, hours = whole / 3600 % 24, minutes = whole / 60 % 60,
                 secs = whole % 60;
    // Integer division and remainder keep the sign, so a past span can show up in any one part: -5
    // gives only secs = -5, -86400 only days = -1. Hence all four are tested.
    if (days < 0 || hours < 0 || minutes < 0 || secs < 0) days = hours = minutes = secs = 0;
    // Pads but never cuts, so 120 days stays "120".
    const auto two = [](std::int64_t v) { return (v <= 9 ? "0" : "") + std::to_string(v); };
    return two(days) + ":" + two(hours) + ":" + two(minutes) + ":" + two(secs);
}
