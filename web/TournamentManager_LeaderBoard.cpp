// The tournament leaderboard: tabs, the scores and badge replies, the list, the medal claim and
// the contact-details reward popup.

#include "core/GameStatisticsManager.h"
#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "menus/GUIManager.h"
#include "services/AdRewardPopup.h"
#include "web/LeaderBoardEntryTournament.h"
#include "web/TournamentManager.h"
#include "web/TournamentServices.h"
#include "web/WebReplies.h"

namespace {

using webreply::Json;

// A reference not set in the scene is skipped, so the methods below can toggle panels without
// checking each one first.
void Show(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

bool Shown(const Ref<GameObject>& obj) {
    return obj && obj->activeSelf();
}

template <class C>
void ShowObjectOf(const Ref<C>& c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

// The badge and timer texts are switched through their parent object, so whatever sits around the
// text goes with it. No text or no parent gives an empty reference, which Show ignores.
Ref<GameObject> ParentOf(const Ref<Text>& text) {
    if (!text) return {};
    Ref<Transform> parent = text->transform()->parent();
    return parent ? parent->gameObject() : Ref<GameObject>();
}

// The tab's key and the reply's column.
struct Tab {
    const char* key;
    const char* column;
};
// Any value other than 0 and 1, a negative one included, falls to the points tab. The key is what
// goes out as the sort order and into the claim marks; the column is where the reply holds the
// value.
Tab TabFor(std::int32_t tabValue) {
    switch (tabValue) {
        case 0:
            return {"ttlKills", "total_kills"};
        case 1:
            return {"ttlTimePlayed", "total_time_played"};
        default:
            return {"points", "points"};
    }
}
// The same pairs as TabFor, looked up by key, because the reply handlers hold only the key in flag
// or flagDummy. A new tab needs its pair in both functions.
const char* ColumnFor(const std::string& key) {
    if (key == "ttlKills") return "total_kills";
    if (key == "ttlTimePlayed") return "total_time_played";
    return "points";
}

// One row of a scores reply as the list shows it; nothing (logged) when a value does not read.
struct Row {
    std::string  name;
    std::int32_t rank = 0;
    std::string  shown;
};
// A missing name becomes an empty one and missing points show as nothing, but rank, and the
// seconds on the time tab, must be whole numbers. The index serves the log line only.
std::optional<Row> ReadRow(const Json& row, const char* column, std::size_t index) {
    const auto fail = [&](const char* what) -> std::optional<Row> {
        Log::Error("TournamentManager: row {} of the scores: {}; the reply stops here", index,
                   what);
        return std::nullopt;
    };
    if (!row.is_object()) return fail("it is no object");
    Row        out;
    const auto name = row.find("user_name");
    if (name != row.end()) out.name = webreply::TextOf(*name).value_or("");
    const auto rank = row.find("rank");
    const auto r    = rank != row.end() ? webreply::IntOf(*rank) : std::nullopt;
    if (!r) return fail("'rank' is no whole number");
    out.rank         = *r;
    const auto value = row.find(column);
    // The view compares the characters; comparing the two pointers would test addresses instead.
    const bool time  = std::string_view(column) == "total_time_played";
    if (time) {
        const auto seconds = value != row.end() ? webreply::IntOf(*value) : std::nullopt;
        if (!seconds) return fail("'total_time_played' is no whole number");
        out.shown = webreply::SecondsToTimeFormat(*seconds);
    } else {
        out.shown = TournamentManager::GetRightPoints(
            value != row.end() ? webreply::TextOf(*value).value_or("") : "");
    }
    return out;
}

// The "stats" list of a scores reply; nothing when the reply is no JSON. `closes` is set when
// the reply has no "stats", which closes the leaderboard.
std::optional<Json> StatsOf(const std::string& response, bool& closes) {
    // Two kinds of empty result leave here: with closes set the caller shuts the leaderboard, with
    // it unset the caller just stops handling the reply.
    closes                          = false;
    const std::optional<Json> reply = webreply::Decode(response);
    if (!reply) {
        Log::Error("TournamentManager: the scores reply is no JSON");
        return std::nullopt;
    }
    // Valid JSON that is not an object, such as a bare list, counts as having no "stats" too. The
    // type test comes first, so the key is looked up in an object only.
    if (!reply->is_object() || !reply->contains("stats")) {
        closes = true;
        return std::nullopt;
    }
    const Json& stats = (*reply)["stats"];
    if (!stats.is_array()) {
        Log::Error("TournamentManager: the scores reply's 'stats' is no list");
        return std::nullopt;
    }
    // The list is copied into the result, since the decoded reply it belongs to ends with this
    // function.
    return stats;
}

}  // namespace

// --- Screen and tabs

void TournamentManager::OpenTournamentLeaderBoard() {
    CloseTournamentPopup();
    Show(tournamentLeaderBoard, true);
    Show(errorScreen, false);
    Show(loadingScreen, true);
    // The fetch uses the tab already in flag, so reopening the leaderboard returns to the tab last
    // chosen.
    FetchScores();
}

void TournamentManager::CloseTournamentLeaderBoard() {
    Show(tournamentLeaderBoard, false);
    // The button is switched off first and comes back only if showCR is set, which the
    // tournament-list reply does when cross promotion is enabled.
    if (Ref<GUIManager> menu = GUIManager::instance) {
        Show(menu->cRButton, false);
        if (menu->showCR) Show(menu->cRButton, true);
    }
}

void TournamentManager::FetchScores() {
    ShowObjectOf(scrollview, false);
    ShowObjectOf(userEntry, false);
    Show(errorScreen, false);
    Show(loadingScreen, true);
    // Cleared before the request goes out, because OnGetScoresComplete only appends; otherwise the
    // rows of the previous tab would stay above the new ones.
    allScores.clear();
    TournamentServices::Instance()->GetScores(PlayerPrefs::GetString(userID, ""),
                                              PlayerPrefs::GetString(tournamentID, ""),
                                              GetNumberOfPeopleToShowInLeaderboard(), flag);
}

void TournamentManager::SwitchList(std::int32_t tabValue) {
    // No tab change while a request is under way: the reply does not say which sort it answers,
    // and OnGetScoresComplete takes the column from flag. Changing flag in between would read the
    // wrong column.
    if (Shown(loadingScreen)) return;
    const std::string key = TabFor(tabValue).key;
    if (key == flag) return;
    flag = key;
    for (const Ref<GameObject>& h : tabButtonHighlight) Show(h, false);
    // The list of highlights may be shorter than the set of tabs. A value outside it still fetches
    // its scores and only goes without a highlight.
    if (tabValue >= 0 && static_cast<std::size_t>(tabValue) < tabButtonHighlight.size())
        Show(tabButtonHighlight[static_cast<std::size_t>(tabValue)], true);
    else
        Log::Warning("TournamentManager on '{}': no highlight for tab {}", name(), tabValue);
    FetchScores();
}

// Looks the count up under the joined tournament's stored id, not under tID. StoreCriteria writes
// it under tID, so the two meet when the player joined the listed tournament. With no joined
// tournament, or no stored criteria for it, the result is 0.
std::int32_t TournamentManager::GetNumberOfPeopleToShowInLeaderboard() const {
    const std::string id = PlayerPrefs::GetString(tournamentID, "");
    return id.empty() ? 0 : PlayerPrefs::GetInt(numberOfPeopleToShowInLeaderboard + id, 0);
}

std::int32_t TournamentManager::GetNumberOfPeopleToReward() const {
    const std::string id = PlayerPrefs::GetString(tournamentID, "");
    return id.empty() ? 0 : PlayerPrefs::GetInt(numberOfPeopleToReward + id, 0);
}

// Cuts the decimals off without rounding: "121.75" gives "121". Without a dot, find returns npos
// and substr keeps the whole text.
std::string TournamentManager::GetRightPoints(const std::string& points) {
    return points.substr(0, points.find('.'));
}

std::string TournamentManager::SecondsToTimeFormat(std::int32_t seconds) {
    return webreply::SecondsToTimeFormat(seconds);
}

// Each tab of each tournament has its own mark, so a kills reward and a time reward can both be
// claimed. The key must be built exactly as Claim builds it.
bool TournamentManager::ClaimedFor(const std::string& tab) const {
    return PlayerPrefs::GetInt(rewardClaimedFor + tID + tab, 0) != 0;
}

// --- Replies

void TournamentManager::OnGetScoresComplete(const std::string& response) {
    Log::Info("RESPONCE (GUIManager) = {}", webreply::Preview(response));
    bool                      closes = false;
    const std::optional<Json> stats  = StatsOf(response, closes);
    if (closes) return CloseTournamentLeaderBoard();
    if (!stats) return;
    const char* column = ColumnFor(flag);
    // The last element is the player's own row and stays out of the list: of 11 elements, 0 to 9
    // become rows and 10 goes to userEntry. Writing i + 1 on the left also keeps an empty list
    // from wrapping size() - 1 around.
    for (std::size_t i = 0; i + 1 < stats->size(); ++i) {
        const std::optional<Row> row = ReadRow((*stats)[i], column, i);
        // Rows appended so far stay in allScores, but WebServiceSuccess is not reached, so they
        // are not drawn from this reply.
        if (!row) return;
        allScores.push_back({row->name, row->rank, row->shown});
    }
    if (!stats->empty()) {
        const std::optional<Row> own = ReadRow(stats->back(), column, stats->size() - 1);
        if (!own) return;
        if (userEntry)
            userEntry->PopulateTextItems(std::to_string(own->rank), own->name, own->shown);
        // The claim button appears only once the tournament has ended, for a rank within the
        // rewarded places, and if this tab was not claimed yet. The lower bound of 1 also keeps
        // rank - 1 from turning into a huge index.
        if (!tActive && own->rank >= 1 && own->rank <= GetNumberOfPeopleToReward() &&
            !ClaimedFor(flag)) {
            // Rank 1 takes entry 0. Ranks beyond the list share its last value: with 500, 300, 100
            // and ten rewarded places, rank 2 gets 300 and rank 7 gets 100. With no list,
            // rewardValue keeps the single amount from DeriveRewardValues.
            const auto at = static_cast<std::size_t>(own->rank - 1);
            if (at < rewardValueList.size())
                rewardValue = rewardValueList[at];
            else if (!rewardValueList.empty())
                rewardValue = rewardValueList.back();
            if (userEntry) userEntry->EnableClaimButton();
        }
    }
    // Also reached with an empty "stats" list, which then shows a leaderboard without rows instead
    // of the loading screen.
    WebServiceSuccess();
}

void TournamentManager::OnGetScoresFailed(const std::string& error) {
    Log::Warning("TournamentManager: no scores: {}", error);
    Show(loadingScreen, false);
    Show(errorScreen, true);
}

// The badge query of an ended tournament the player joined: kills first, then time played.
void TournamentManager::OnGetScoresDummyComplete(const std::string& response) {
    Log::Info("RESPONCE (GUIManager) = {}", webreply::Preview(response));
    bool                      closes = false;
    const std::optional<Json> stats  = StatsOf(response, closes);
    if (closes) return CloseTournamentLeaderBoard();
    if (!stats || stats->empty()) return;
    // Only the player's own row, the last one, matters here; the list rows are neither read nor
    // stored, so allScores is untouched by this query.
    const std::optional<Row> own = ReadRow(stats->back(), ColumnFor(flagDummy), stats->size() - 1);
    if (!own) return;
    Log::Info("RankRCVD: {}", own->rank);
    Log::Info("RankMAX: {}", GetNumberOfPeopleToReward());
    if (tActive || own->rank > GetNumberOfPeopleToReward()) return;
    if (flagDummy == "ttlKills") {
        if (!ClaimedFor("ttlKills")) EnableNotificationKills();
        // Advanced before the request, because the second reply returns to this same handler,
        // which picks both the column and the branch from flagDummy. The time branch sends
        // nothing, so the chain ends there.
        flagDummy = "ttlTimePlayed";
        TournamentServices::Instance()->GetScoresDummy(
            PlayerPrefs::GetString(userID, ""), PlayerPrefs::GetString(tournamentID, ""),
            GetNumberOfPeopleToShowInLeaderboard(), flagDummy);
    } else if (flagDummy == "ttlTimePlayed") {
        if (!ClaimedFor("ttlTimePlayed")) EnableNotificationTime();
    }
}

void TournamentManager::OnGetScoresDummyFailed(const std::string& error) {
    Log::Warning("TournamentManager: no reward badges: {}", error);
    Show(loadingScreen, false);
    Show(errorScreen, true);
}

// --- The list

void TournamentManager::WebServiceSuccess() {
    // The method is named by a string, so a rename of PopulateScrollView must be made here too.
    // The rows are read from allScores when the delayed call runs, not now.
    Invoke("PopulateScrollView", 0.1f);
}

void TournamentManager::PopulateScrollView() {
    ShowObjectOf(scrollview, true);
    ShowObjectOf(userEntry, true);
    Show(loadingScreen, false);
    Show(errorScreen, false);
    if (!contentRect || !ScrollContent || !scrollItem) {
        Log::Error("TournamentManager on '{}': the leaderboard list is not set up; no rows",
                   name());
        return;
    }
    // Rows of the previous fetch are removed, inactive ones included. The player's own entry has
    // the same component and may sit under the same content, so it is spared.
    for (const auto& row :
         contentRect->gameObject()->GetComponentsInChildren<LeaderBoardEntryTournament>(true))
        if (!(row == userEntry)) Destroy(row->gameObject());
    Log::Info("ALSCORES-3: {}", allScores.size());
    // The content starts from its initial anchors and grows by itemHeight for each row. Without
    // this reset it would keep the height of the previous list and grow further with each fetch.
    contentRect->anchorMin = initialAnchorMin_;
    contentRect->anchorMax = initialAnchorMax_;
    for (const ScoreEntry& entry : allScores) {
        contentRect->anchorMax.y += itemHeight;
        Ref<GameObject>                 obj = Instantiate(scrollItem, ScrollContent->transform());
        Ref<LeaderBoardEntryTournament> row = obj->GetComponent<LeaderBoardEntryTournament>();
        if (!row) {
            Log::Error(
                "TournamentManager on '{}': the row template has no "
                "LeaderBoardEntryTournament",
                name());
            // The copy just made is removed again, as nothing could fill it. The other entries use
            // the same template, so the loop ends instead of repeating the error.
            Destroy(obj);
            return;
        }
        row->PopulateTextItems(std::to_string(entry.rank), entry.name, entry.points);
        obj->transform()->SetLocalScale(Vector3(1, 1, 1));
    }
    if (scrollview) {
        // A vertical position of 1 is the top of the list, so a new tab starts at the best ranks
        // rather than where the old one was scrolled to.
        scrollview->SetNormalizedPosition(Vector2(0, 1));
        if (scrollview->verticalScrollbar) scrollview->verticalScrollbar->SetValue(1);
    }
}

void TournamentManager::LoadDummyData() {
    // Appends five sample rows with their ranks out of order, which gives SortArrayList something
    // to sort. Rows already in the list stay.
    for (std::int32_t rank : {5, 3, 1, 2, 4}) allScores.push_back({"dorrin vale", rank, "121"});
}

void TournamentManager::SortArrayList() {
    // An exchange sort by ascending rank: after pass i, position i holds the smallest rank left.
    // Ranks 5, 3, 1, 2, 4 become 1, 5, 3, 2, 4 after the first pass. An empty list skips the loop,
    // since 0 + 1 < 0 is false.
    for (std::size_t i = 0; i + 1 < allScores.size(); ++i) {
        for (std::size_t j = i + 1; j < allScores.size(); ++j) {
            if (allScores[j].rank < allScores[i].rank) {
                std::swap(allScores[i], allScores[j]);
                Log::Info("Length is Now: {}", allScores.size());
            }
        }
    }
}

// --- Badges

void TournamentManager::SetNotification(const Ref<Text>& badge, bool on) {
    if (on && badge) badge->text = "1";
    Show(ParentOf(badge), on);
    // The counter moves with each call whatever the badge showed before, so it matches the lit
    // badges only if enabling and disabling come in pairs.
    notificationCounter += on ? 1 : -1;
    if (rewardNotificationTournament)
        rewardNotificationTournament->text = std::to_string(notificationCounter);
    // The total badge goes out with the last single one: with kills and time lit it reads "2",
    // after one claim "1" and still visible, after the second it is hidden.
    if (on)
        Show(ParentOf(rewardNotificationTournament), true);
    else if (notificationCounter <= 0)
        Show(ParentOf(rewardNotificationTournament), false);
}

void TournamentManager::EnableNotificationKills() {
    SetNotification(rewardNotificationKills, true);
}
void TournamentManager::EnableNotificationTime() {
    SetNotification(rewardNotificationTime, true);
}
void TournamentManager::DisableNotificationKills() {
    SetNotification(rewardNotificationKills, false);
}
void TournamentManager::DisableNotificationTime() {
    SetNotification(rewardNotificationTime, false);
}

// --- Claim: the mark is set before the medals are added, and the medals' save commits both, so
// no second tap, repeated reply or restart can pay twice.

void TournamentManager::Claim() {
    Ref<AdRewardPopup> popup = AdRewardPopup::instance;
    // Without the popup the method leaves before marking or paying anything, so the reward can
    // still be claimed later.
    if (!popup || ClaimedFor(flag)) return;
    if (userEntry && userEntry->claimButton) userEntry->claimButton->SetActive(false);
    PlayerPrefs::SetInt(rewardClaimedFor + tID + flag, 1);
    if (Ref<GameStatisticsManager> stats = GameStatisticsManager::instance) {
        stats->IncrementMedals(rewardValue);
    } else {
        Log::Warning("TournamentManager: no statistics manager; {} medals go to the stored balance",
                     rewardValue);
        // The fallback adds to the stored balance directly, so it has to call Save itself; that
        // one call writes the claim mark and the new balance together.
        PlayerPrefs::SetInt("StatstotalMedals",
                            PlayerPrefs::GetInt("StatstotalMedals", 0) + rewardValue);
        PlayerPrefs::Save();
    }
    popup->ShowPopup(GameState::AdRewardType::IAP_medals, rewardValue, true);
    // The points tab has no badge of its own, so a claim there leaves the counter alone.
    if (flag == "ttlKills")
        DisableNotificationKills();
    else if (flag == "ttlTimePlayed")
        DisableNotificationTime();
}

// --- Information and reward popups

void TournamentManager::OpenInfoPopup() {
    Show(infoPopup, true);
}

void TournamentManager::CloseInfoPopup() {
    Show(infoPopup, false);
}

void TournamentManager::OpenRewardPopup() {
    // The main, error and loading panels take turns. Opening resets all three, so an error from an
    // earlier attempt does not come back.
    Show(rewardPopup, true);
    Show(rewardPopupMain, true);
    Show(rewardPopupError, false);
    Show(rewardPopupLoading, false);
}

void TournamentManager::RewardLoading() {
    Show(rewardPopupMain, false);
    Show(rewardPopupError, false);
    Show(rewardPopupLoading, true);
}

void TournamentManager::RewardConnectionError() {
    Show(rewardPopupMain, false);
    Show(rewardPopupLoading, false);
    Show(rewardPopupError, true);
}

void TournamentManager::CloseRewardPopup() {
    Show(rewardPopup, false);
    // Shown asks for the panel's own active flag, which hiding the surrounding popup does not
    // change. After a connection error, closing the popup therefore closes the leaderboard as
    // well.
    if (Shown(rewardPopupError)) CloseTournamentLeaderBoard();
}

void TournamentManager::SubmitPhone() {
    if (!ValidValuesProvided()) {
        ShowObjectOf(errorString, true);
        return;
    }
    // The email is not passed on from the field: ValidValuesProvided has stored it, and the
    // request reads it back. If only a phone number was entered, an email stored earlier goes
    // along with it.
    ShowObjectOf(errorString, false);
    RewardLoading();
    TournamentServices::Instance()->UpdateUser(PlayerPrefs::GetString(userID, ""), tID,
                                               mobileNumberField ? mobileNumberField->text() : "",
                                               PlayerPrefs::GetString(userEmail, ""));
}

// Either a plausible email or any text in the phone field is enough. The email test looks at shape
// only: something before the '@' and a domain with text on both sides of its first dot.
bool TournamentManager::ValidValuesProvided() {
    const std::string email = emailField ? emailField->text() : "";
    bool              valid = false;
    if (const std::size_t at = email.find('@'); at != std::string::npos && at > 0) {
        const std::size_t second = email.find('@', at + 1);
        // The domain ends at a second '@' if there is one; otherwise npos as the length takes the
        // rest of the text.
        const std::string domain =
            email.substr(at + 1, second == std::string::npos ? second : second - at - 1);
        const std::size_t dot = domain.find('.');
        if (domain.size() >= 3 && dot != std::string::npos && dot > 0) {
            const std::size_t next = domain.find('.', dot + 1);
            // The part after the first dot must not be empty. Domain "b.c" has its dot at 1 and
            // ends at 3, and 3 > 2 passes; "b..c" has the next dot at 2, and 2 > 2 fails.
            valid                  = (next == std::string::npos ? domain.size() : next) > dot + 1;
        }
    }
    // A text that fails the test does not overwrite the email stored before.
    if (valid) {
        PlayerPrefs::SetString(userEmail, email);
        PlayerPrefs::Save();
    }
    return valid || (mobileNumberField && !mobileNumberField->text().empty());
}

void TournamentManager::OnUpdateUserComplete(const std::string& /*responce*/) {
    // This mark carries no tab key, so it is separate from the marks that Claim sets. The loading
    // panel is up at this point, not the error panel, so closing the popup leaves the leaderboard
    // open.
    PlayerPrefs::SetInt(rewardClaimedFor + tID, 1);
    PlayerPrefs::Save();
    CloseRewardPopup();
}

void TournamentManager::OnUpdateUserFailed(const std::string& error) {
    Log::Warning("TournamentManager: the contact details were not sent: {}", error);
    RewardConnectionError();
}
