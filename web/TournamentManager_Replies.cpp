// The tournament-list reply and what it stores: texts, criteria, reward values and dates. A value
// that does not read ends the reply's handling there, with a log line; what was set or stored
// before stays.

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "menus/GUIManager.h"
#include "menus/LevelManager.h"
#include "web/TournamentManager.h"
#include "web/TournamentServices.h"
#include "web/WebReplies.h"

namespace {

using webreply::Json;

void Show(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

void ShowParent(const Ref<Text>& text, bool on) {
    if (!text) return;
    if (Ref<Transform> parent = text->transform()->parent()) parent->gameObject()->SetActive(on);
}

void SetTexts(const std::vector<Ref<Text>>& texts, const std::string& value) {
    for (const Ref<Text>& t : texts)
        if (t) t->text = value;
}

// Keeps empty parts and returns at least one part, so callers may read parts[0] unchecked:
// "10,,20" gives "10", "" and "20", and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::size_t              start = 0;
    // The loop runs one step past the last character, so the end of the text closes the final part
    // just as a separator would.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == at) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

void Stopped(std::string_view why) {
    Log::Error("TournamentManager: the tournament list stops here: {}", why);
}

// A text field of the tournament: missing or null reads as empty.
std::string TextField(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) return {};
    return webreply::TextOf(*it).value_or("");
}

}  // namespace

void TournamentManager::OnGetTournamentsFailed(const std::string& error) {
    Log::Info("TournamentManager: no tournament list: {}", error);
}

void TournamentManager::OnGetTournamentsComplete(const std::string& response) {
    Log::Info("OnGetTournamentsComplete RESPONCE (GUIManager) = {}", webreply::Preview(response));
    const std::optional<Json> reply = webreply::Decode(response);
    if (!reply || !reply->is_object()) return Stopped("the reply is no JSON object");
    const Json& root = *reply;
    const auto  list = root.find("tournamentList");
    if (list == root.end() || !list->is_array()) return Stopped("no 'tournamentList'");

    // The reply can only switch the button on; a missing field or another value leaves showCR as
    // it was.
    if (const auto cr = root.find("crossPromotionEnabled");
        cr != root.end() && webreply::IntOf(*cr) == 1) {
        if (Ref<GUIManager> menu = GUIManager::instance) {
            menu->showCR = true;
            Show(menu->cRButton, true);
        }
    }

    const bool upcoming = root.contains("upcomingTournament");
    if (list->empty()) {
        Show(playButton, false);
        const std::string joined = PlayerPrefs::GetString(tournamentID, "");
        // An empty list with a stored id means that the tournament the player joined is over. Its
        // texts and counts then come from what earlier replies stored.
        if (!joined.empty()) {
            // Both are set before the calls below: the stored texts and the claim marks are keyed
            // by tID, and OnGetScoresDummyComplete lights no badge while tActive is true.
            tID     = joined;
            tActive = false;
            Show(tournamentButtonMain, true);
            ShowStoredTexts();
            if (headingText) headingText->text = "Congratulations Winners";
            if (!DeriveRewardValues(PlayerPrefs::GetString(rewardTextString + tID, ""))) return;
            for (const Ref<Text>& t : timerTexts) ShowParent(t, false);
            // The badge query begins with kills; OnGetScoresDummyComplete moves it on to time
            // played.
            flagDummy = "ttlKills";
            TournamentServices::Instance()->GetScoresDummy(
                PlayerPrefs::GetString(userID, ""), PlayerPrefs::GetString(tournamentID, ""),
                GetNumberOfPeopleToShowInLeaderboard(), flagDummy);
            if (upcoming) Show(nextTornamentPanel, true);
        }
    } else {
        const Json& tournament = list->front();
        if (!tournament.is_object()) return Stopped("the first tournament is no object");
        // Only a JSON integer is taken, so 7 becomes "7" while the string "7" is refused. The text
        // is the suffix of this tournament's stored keys, so nothing may be stored before it is
        // known.
        const auto seqid = tournament.find("seqid");
        const auto id    = seqid != tournament.end() && seqid->is_number_integer()
                               ? webreply::TextOf(*seqid)
                               : std::nullopt;
        if (!id) return Stopped("'seqid' is no whole number");
        tID     = *id;
        tName   = TextField(tournament, "name");
        tDetail = TextField(tournament, "detail");
        tRules  = TextField(tournament, "rules");
        // An underscore in the rules marks a line break: "Be fair_Have fun" shows as two lines.
        std::replace(tRules.begin(), tRules.end(), '_', '\n');
        tCriteria = TextField(tournament, "citeria");
        // Needs the new tID, under which it stores both counts. Missing criteria arrive as an
        // empty text and stop the reply here.
        if (!StoreCriteria(tCriteria)) return Stopped("'citeria' holds fewer than two numbers");
        tReward           = TextField(tournament, "reward");
        const auto status = tournament.find("status");
        if (status == tournament.end() || !status->is_boolean())
            return Stopped("'status' is no boolean");
        // From here the claim button and the badges follow the new state, even if a date below
        // does not read.
        tActive = status->get<bool>();

        const auto current = GetDateTimeFromString(TextField(root, "currentDate"));
        const auto end     = GetDateTimeFromString(TextField(tournament, "endDate"));
        // Both dates must read before either is assigned, so the countdown does not mix a new date
        // with an old one.
        if (!current || !end) return Stopped("'currentDate' or 'endDate' is no date");
        tCurrentDate = *current;
        tEndDate     = *end;
        timeToAdd    = 0;

        if (tActive) {
            Show(tournamentButtonMain, true);
            Show(playButton, true);
            // The level images change only if the running tournament is the one the player joined,
            // not merely the one on offer.
            if (PlayerPrefs::GetString(tournamentID, "") == tID) {
                if (Ref<LevelManager> levels = LevelManager::instance)
                    levels->EnableEndlessTornamentImages();
            }
        }
        // Kept on the device so that the texts and the reward can still be shown when the
        // tournament has left the list and only its id is known.
        PlayerPrefs::SetString(rulesTextString + tID, tRules);
        PlayerPrefs::SetString(rewardTextString + tID, tReward);
        PlayerPrefs::SetString(titleTextString + tID, tName);
        PlayerPrefs::Save();
        ShowStoredTexts();
        if (headingText) headingText->text = "Tournament Rankings";
        // The reward must read before the download starts; on failure neither the thumbnail nor
        // the upcoming tournament is handled.
        if (!DeriveRewardValues(PlayerPrefs::GetString(rewardTextString + tID, ""))) return;
        StartCoroutine(StartDownload(TextField(tournament, "thumbPath")));
    }

    if (upcoming) {
        const Json& next = root["upcomingTournament"];
        if (next.is_object()) {
            if (const auto t = next.find("tournament"); t != next.end() && t->is_object()) {
                const auto start = GetDateTimeFromString(TextField(*t, "startDate"));
                if (!start) return Stopped("the next tournament's 'startDate' is no date");
                tNextDate = *start;
                // nActive is set only after both the start date and the server's current date have
                // read. A start date alone is stored without activating the next tournament.
                if (next.contains("currentDate")) {
                    const auto now = GetDateTimeFromString(TextField(next, "currentDate"));
                    if (!now) return Stopped("the next tournament's 'currentDate' is no date");
                    tCurrentDate2 = *now;
                    timeToAdd2    = 0;
                    nActive       = true;
                }
            }
        }
        ShowParent(timerText2, true);
    }
}

// Reads by tID, so tID must already be set. It serves both the running tournament, right after its
// texts were stored, and an ended one known only from storage.
void TournamentManager::ShowStoredTexts() {
    SetTexts(infoTexts, PlayerPrefs::GetString(rulesTextString + tID, ""));
    SetTexts(rewardTexts, PlayerPrefs::GetString(rewardTextString + tID, ""));
    SetTexts(titleTexts, PlayerPrefs::GetString(titleTextString + tID, ""));
}

// "show,reward" or "a,reward,show": the people shown on the leaderboard and those rewarded.
void TournamentManager::SaveCriteria(const std::string& text) {
    // Drops the result; a text that does not read is logged and leaves the stored counts alone.
    StoreCriteria(text);
}

bool TournamentManager::StoreCriteria(const std::string& text) {
    const std::vector<std::string> parts = Split(text, ',');
    // "50,10" shows 50 people and rewards 10. "1,10,50" gives the same, as the shown count is then
    // the third part and the first is not read.
    const auto show   = webreply::ReadInt32(parts.size() == 3 ? parts[2] : parts[0]);
    const auto reward = parts.size() >= 2 ? webreply::ReadInt32(parts[1]) : std::nullopt;
    // Both numbers are checked before either is stored, so a half-readable text cannot pair a new
    // count with an old one.
    if (!show || !reward) {
        Log::Error("TournamentManager: the criteria '{}' are not two or three numbers", text);
        return false;
    }
    PlayerPrefs::SetInt(numberOfPeopleToShowInLeaderboard + tID, *show);
    PlayerPrefs::SetInt(numberOfPeopleToReward + tID, *reward);
    PlayerPrefs::Save();
    return true;
}

// Accepts three forms. "500,300,100" is a list by rank, "250" a single amount, and "medals=250" an
// amount after the equals sign. Only a bad part in a list returns false and stops the caller; a
// text without any number gives 0 and carries on.
bool TournamentManager::DeriveRewardValues(const std::string& text) {
    if (text.find(',') != std::string::npos) {
        for (const std::string& part : Split(text, ',')) {
            const auto v = webreply::ReadInt32(part);
            if (!v) {
                Log::Error(
                    "TournamentManager: the reward part '{}' is no number; the tournament "
                    "list stops here",
                    part);
                return false;
            }
            // The order matters: OnGetScoresComplete uses rank - 1 as the index. Parts read before
            // a bad one stay in the list.
            rewardValueList.push_back(*v);
        }
        return true;
    }
    if (const auto whole = webreply::ReadInt32(text)) {
        rewardValue = *whole;
        return true;
    }
    rewardValue          = 0;
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos) return true;
    const std::size_t next = text.find('=', eq + 1);
    // The amount ends at a second equals sign if there is one, so "a=250=b" also gives 250. If
    // that piece is no number, the 0 set above stands.
    const auto        v =
        webreply::ReadInt32(text.substr(eq + 1, next == std::string::npos ? next : next - eq - 1));
    if (v) rewardValue = *v;
    return true;
}

// Expects year-month-day, a blank, then hour:minute:second. A text with another separator in place
// of the blank is refused, as is the empty text of a missing field.
std::optional<DateTime> TournamentManager::GetDateTimeFromString(const std::string& dateTime) {
    const std::size_t blank = dateTime.find(' ');
    if (blank == std::string::npos) return std::nullopt;
    const std::vector<std::string> date = Split(dateTime.substr(0, blank), '-');
    const std::vector<std::string> time = Split(dateTime.substr(blank + 1), ':');
    if (date.size() < 3 || time.size() < 3) return std::nullopt;
    // Fractions of a second are dropped, so "05.250" is read as "05".
    const std::string second = time[2].substr(0, time[2].find('.'));
    const auto        y = webreply::ReadInt32(date[0]), mo = webreply::ReadInt32(date[1]),
               d = webreply::ReadInt32(date[2]), h = webreply::ReadInt32(time[0]),
               mi = webreply::ReadInt32(time[1]), s = webreply::ReadInt32(second);
    if (!y || !mo || !d || !h || !mi || !s) return std::nullopt;
    const DateTime result{*y, *mo, *d, *h, *mi, *s};
    // The parts may all be numbers and still be no date, such as month 13, so the whole is checked
    // as well.
    if (!result.Valid() || *y < 1 || *y > 9999) return std::nullopt;
    return result;
}
