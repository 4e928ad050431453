/*
 * Fetches the rows of one mode and one statistic from the leaderboard service and rebuilds the
 * on-screen list from them. A mode button or a tab change stores its choice in gameModeString or
 * flag and calls FetchScores, which shows the loading overlay, empties allScores and restarts the
 * GetScores coroutine. GetScores sends both choices in its query, fills allScores once the whole
 * reply has been read and then calls PopulateScrollView, which takes the overlay away. Awake has
 * to run before the first fill, because each fill starts from the anchors it saved.
 */
#include "web/GetLeaderboardWebService.h"

#include <cmath>

#include "core/GameState.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/Url.h"
#include "engine/net/WebRequest.h"
#include "services/SecondaryFBUI.h"
#include "web/LeaderBoardEntry.h"
#include "web/WebReplies.h"

namespace {

// The static instance outlives a scene, so an engine reset has to clear it by hand.
const int resetHook =
    EngineHooks::reset().Add([] { GetLeaderboardWebService::instance = nullptr; });

void Show(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

template <class C>
void ShowObjectOf(const Ref<C>& c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

// The key does three jobs: it is the sortBy value of the request, the name under which a row
// carries its value, and what Format chooses by. A changed key has to match in all three places.
struct Tab {
    const char* key;
    const char* term;  // of the title
};
Tab TabFor(std::int32_t tabValue) {
    switch (tabValue) {
        case 1:
            return {"totalTimePlayed", "Time Played"};
        case 2:
            return {"accuracy", "Accuracy"};
        case 3:
            return {"longestShotDistance", "Longest Shot"};
        case 4:
            return {"totalHeadKills", "Headshots"};
        case 5:
            return {"totalKills", "Total Kills"};
        default:
            return {"points", "High Score"};
    }
}

// A missing key and an empty value look the same to the callers.
std::string ValueOf(const GetLeaderboardWebService::Entry& entry, const std::string& key) {
    const auto it = entry.find(key);
    return it != entry.end() ? it->second : std::string();
}

// A percentage at most 100, rounded to hundredths with halves to the even neighbour, without
// trailing zeros: 87.456 gives 87.46%, 0.125 gives 0.12%.
std::string Percent(double v) {
    v                  = std::min(v, 100.0);
    // Multiplying by 100 first makes nearbyint round at the second decimal. A tiny negative such
    // as -0.001 rounds to -0, which adding +0.0 turns into 0.
    const double cents = std::nearbyint(v * 100) / 100 + 0.0;  // + 0.0: no "-0"
    std::string  text  = fmt::format("{:.2f}", cents);
    while (text.back() == '0') text.pop_back();
    // The trimming stops at the decimal point, so the zeros of a whole number survive: 100.00
    // becomes "100." and then "100", not "1".
    if (text.back() == '.') text.pop_back();
    return text + "%";
}

// A value of the selected tab as its row shows it; nothing when it must be a number and is not.
// `reference`: the longest-shot value that shows as 400.
std::optional<std::string> Format(const std::string& key, const std::string& v,
                                  std::optional<std::int32_t> reference) {
    if (key == "totalTimePlayed") {
        const auto seconds = webreply::ReadInt32(v);
        // An empty result makes PopulateScrollView end the list at this row.
        if (!seconds) return std::nullopt;
        return webreply::SecondsToTimeFormat(*seconds);
    }
    if (key == "accuracy") {
        const auto percent = webreply::ReadNumber(v);
        if (!percent) return std::nullopt;
        return Percent(*percent);
    }
    if (key == "points" || key == "totalHeadKills" || key == "totalKills") {
        const auto count = webreply::ReadInt32(v);
        // Counts are held to 0..99999, so 120000 shows as 99999 and -5 as 0. Text that is no
        // number is shown unchanged here, unlike a time or an accuracy, and does not end the list.
        return count ? std::to_string(std::clamp(*count, 0, 99999)) : v;
    }
    if (key == "longestShotDistance") {
        const auto metres = webreply::ReadInt32(v);
        // A reference of 0 divides nothing: every value shows as the reference does.
        if (!metres || !reference || *reference == 0) return std::string("400");
        // Values are scaled against the reference: with a reference of 200, a value of 150 gives
        // 0.75 * 400 = 300. The cast cuts the fraction off, and a value above the reference shows
        // more than 400.
        const float share = static_cast<float>(*metres) / static_cast<float>(*reference) * 400.0f;
        return std::to_string(static_cast<std::int64_t>(share));
    }
    return v;
}

}  // namespace

REGISTER_COMPONENT(GetLeaderboardWebService) {
    using W = GetLeaderboardWebService;
    type.Field("contentRect", &W::contentRect)
        .Field("ScrollContent", &W::ScrollContent)
        .Field("scrollview", &W::scrollview)
        .Field("scrollItem", &W::scrollItem)
        .Field("itemHeight", &W::itemHeight)
        .Field("userEntry", &W::userEntry)
        .Field("HeroicSelected", &W::HeroicSelected)
        .Field("Heroic", &W::Heroic)
        .Field("LegendarySelected", &W::LegendarySelected)
        .Field("Legendary", &W::Legendary)
        .Field("loadingScreen", &W::loadingScreen)
        .Field("playerScore", &W::playerScore)
        .Field("gameModeString", &W::gameModeString)
        .Field("fBGamePlayPanel", &W::fBGamePlayPanel)
        .Field("flag", &W::flag)
        .Field("tabButtonHighlight", &W::tabButtonHighlight)
        .Field("title", &W::title)
        .Field("userFBusedIDis", &W::userFBusedIDis)
        .Field("userFBchangedIDis", &W::userFBchangedIDis)
        .Method("HeroicClicked", &W::HeroicClicked)
        .Method("LegendaryClicked", &W::LegendaryClicked)
        .Method("FetchScores", &W::FetchScores)
        .Method("SwitchList", &W::SwitchList)
        .Method("PopulateScrollView", &W::PopulateScrollView)
        .Method("SortArrayList", &W::SortArrayList)
        .Method("LoadDummyData", &W::LoadDummyData)
        .Method("ShowFBGamePlayPanel", &W::ShowFBGamePlayPanel)
        .Method("HideFBGamePlayPanel", &W::HideFBGamePlayPanel)
        .Method("GetScores", &W::GetScores);
}

// Saves the layout of the empty list before any row stretches it. It also puts flag back to
// "points", whatever the scene stored there, so that title, highlight and first request agree. It
// does not fetch by itself.
void GetLeaderboardWebService::Awake() {
    instance = this;
    if (contentRect) {
        defaultPos       = contentRect->anchoredPosition;
        initialAnchorMin = contentRect->anchorMin;
        initialAnchorMax = contentRect->anchorMax;
    }
    flag = "points";
    if (title) title->text = GameState::GetInstance().GetLocalizedString("High Score");
    if (!tabButtonHighlight.empty()) Show(tabButtonHighlight.front(), true);
}

// --- Modes and tabs

void GetLeaderboardWebService::HeroicClicked() {
    // Set before FetchScores, since GetScores puts this text into the query. There is no check for
    // a mode that is already chosen, so another press fetches again, even while a fetch is
    // running.
    gameModeString = "Heroic";
    Show(HeroicSelected, true);
    Show(Legendary, true);
    Show(Heroic, false);
    Show(LegendarySelected, false);
    FetchScores();
}

// The mode's name goes with the fetch, so the Legendary rows are asked for as such.
void GetLeaderboardWebService::LegendaryClicked() {
    gameModeString = "Legendary";
    Show(Heroic, true);
    Show(LegendarySelected, true);
    Show(HeroicSelected, false);
    Show(Legendary, false);
    FetchScores();
}

void GetLeaderboardWebService::FetchScores() {
    ShowObjectOf(scrollview, false);
    ShowObjectOf(userEntry, false);
    Show(loadingScreen, true);
    // The old rows go at once, so a fetch that fails leaves allScores empty instead of holding
    // rows of another mode or tab.
    allScores.clear();
    StopCoroutine("GetScores");  // a reply for the mode or tab left behind is not shown
    StartCoroutine("GetScores");
}

void GetLeaderboardWebService::SwitchList(std::int32_t tabValue) {
    // Tabs do nothing while the overlay is up. The mode buttons have no such check.
    if (loadingScreen && loadingScreen->activeSelf()) return;
    const Tab tab = TabFor(tabValue);
    if (title) title->text = GameState::GetInstance().GetLocalizedString(tab.term);
    // The title is written before this test, so choosing the current tab again refreshes the title
    // but sends no request.
    if (flag == tab.key) return;
    flag = tab.key;
    for (const Ref<GameObject>& h : tabButtonHighlight) Show(h, false);
    // The highlight goes by the raw tab number while the key comes from TabFor. With six
    // highlights, tab 2 lights the third one; tab 7 selects "points", lights none and logs the
    // warning.
    if (tabValue >= 0 && static_cast<std::size_t>(tabValue) < tabButtonHighlight.size())
        Show(tabButtonHighlight[static_cast<std::size_t>(tabValue)], true);
    else
        Log::Warning("GetLeaderboardWebService on '{}': no highlight for tab {}", name(), tabValue);
    FetchScores();
}

// --- The fetch: GET <leaderboardAddress>/leaderboard?mode=...&sortBy=..., answered by a JSON
// list of entries whose values are read as texts.

Routine GetLeaderboardWebService::GetScores() {
    // A name replacement left from an earlier fetch must not be applied to the new rows, so both
    // halves of the pair are emptied before the request goes out.
    userFBusedIDis.clear();
    userFBchangedIDis.clear();
    const WebServiceSettings settings = webreply::LeaderboardSettings();
    const std::string        address  = webreply::LeaderboardAddress(settings, "/leaderboard");
    // Without an address nothing is sent and PopulateScrollView is not reached, so the overlay
    // stays.
    if (address.empty()) co_return;
    WebRequest request =
        WebRequest::Get(address + "?" + Url::Form({{"mode", gameModeString}, {"sortBy", flag}}));
    // These are fallbacks handed to the settings, which return the limits in use: 1 << 20 is
    // 1048576 bytes, or 1 MiB, for the reply.
    WebRequest::Limits defaults;
    defaults.maxBytes     = std::int64_t{1} << 20;
    defaults.totalTimeout = 30;
    request.SetLimits(settings.Limits(defaults));
    if (const std::string ca = settings.CaFile(); !ca.empty()) request.SetCaFile(ca);
    co_await request.Send();

    if (!request.Succeeded()) {
        Log::Warning("GetLeaderboardWebService: no rows: {}", request.errorText());
        co_return;
    }
    Log::Info("GetLeaderboardWebService: rows {}", webreply::Preview(request.text()));
    const std::optional<webreply::Json> reply = webreply::Decode(request.text());
    if (!reply || !reply->is_array()) {
        Log::Error("GetLeaderboardWebService: the rows are no JSON list");
        co_return;
    }
    // Rows are gathered in a local list and moved to allScores only after the last one has been
    // read. One row that is no object therefore discards the whole reply, and no partial list is
    // shown.
    std::vector<Entry> rows;
    for (const webreply::Json& item : *reply) {
        if (!item.is_object()) {
            Log::Error("GetLeaderboardWebService: row {} is no object; the reply stops here",
                       rows.size());
            co_return;
        }
        Entry entry;
        // A value that TextOf cannot turn into text is left out of the entry, and ValueOf later
        // gives an empty string for it.
        for (auto it = item.begin(); it != item.end(); ++it)
            if (auto text = webreply::TextOf(*it)) entry[it.key()] = std::move(*text);
        rows.push_back(std::move(entry));
    }
    allScores = std::move(rows);
    PopulateScrollView();
}

// --- The list

void GetLeaderboardWebService::PopulateScrollView() {
    if (!contentRect || !ScrollContent || !scrollItem) {
        Log::Error("GetLeaderboardWebService on '{}': the list is not set up; no rows", name());
        return;
    }
    // Each row below raises anchorMax.y, so the saved anchors are put back first. Otherwise the
    // content would grow with every fill.
    contentRect->anchorMin = initialAnchorMin;
    contentRect->anchorMax = initialAnchorMax;
    ShowObjectOf(scrollview, true);
    ShowObjectOf(userEntry, true);
    Show(loadingScreen, false);
    // Clears the rows of the previous fill before new ones are made. The player's own row may sit
    // under the same content and is kept.
    for (const auto& row :
         contentRect->gameObject()->GetComponentsInChildren<LeaderBoardEntry>(true))
        if (!(row == userEntry)) Destroy(row->gameObject());

    // The longest-shot values are shown relative to the first readable one in list order, which
    // need not be the largest. For other tabs the reference stays unset and Format ignores it.
    std::optional<std::int32_t> reference;
    if (flag == "longestShotDistance") {
        for (const Entry& e : allScores)
            if ((reference = webreply::ReadInt32(ValueOf(e, flag)))) break;
    }
    for (const Entry& entry : allScores) {
        const std::optional<std::string> value = Format(flag, ValueOf(entry, flag), reference);
        if (!value) {
            Log::Error(
                "GetLeaderboardWebService on '{}': the {} value '{}' is no number; the "
                "list ends here",
                name(), flag, ValueOf(entry, flag));
            // The rows already built stay on screen; this one and those after it are not shown.
            break;
        }
        // The content grows by one step per row: at the default 0.125, eight rows add 1 to the
        // anchor.
        contentRect->anchorMax.y += itemHeight;
        Ref<GameObject>       obj = Instantiate(scrollItem, ScrollContent->transform());
        Ref<LeaderBoardEntry> row = obj->GetComponent<LeaderBoardEntry>();
        if (!row) {
            Log::Error("GetLeaderboardWebService on '{}': the row template has no LeaderBoardEntry",
                       name());
            Destroy(obj);
            break;
        }
        // A name may carry its display part between stars: in "ab*Nick*cd" the stars are at 2 and
        // 7, so four characters from 3 give "Nick". With a single star, everything after it is
        // shown. The replacement pair is tried only for names without a star, and only when the
        // new name is not empty.
        std::string shown = ValueOf(entry, "userName");
        if (const std::size_t star = shown.find('*'); star != std::string::npos) {
            const std::size_t next = shown.find('*', star + 1);
            shown = shown.substr(star + 1, next == std::string::npos ? next : next - star - 1);
        } else if (shown == userFBusedIDis && !userFBchangedIDis.empty()) {
            shown = userFBchangedIDis;
        }
        row->PopulateTextItems(ValueOf(entry, "rank"), shown, *value);
        obj->transform()->SetLocalScale(Vector3(1, 1, 1));
    }
    if (scrollview) {
        scrollview->SetNormalizedPosition(Vector2(0, 1));
        if (scrollview->verticalScrollbar) scrollview->verticalScrollbar->SetValue(1);
    }
}

std::string GetLeaderboardWebService::SecondsToTimeFormat(std::int32_t seconds) {
    return webreply::SecondsToTimeFormat(seconds);
}

// Ascending rank; a rank that is no number sorts after every number.
void GetLeaderboardWebService::SortArrayList() {
    const auto rank = [](const Entry& e) {
        return webreply::ReadInt32(ValueOf(e, "rank")).value_or(INT32_MAX);
    };
    // An exchange sort in place. Ranks 5, 3, 1 become 3, 5, 1, then 1, 5, 3, and the second pass
    // gives 1, 3, 5. Writing the bound as i + 1 keeps an empty list from wrapping the unsigned
    // size.
    for (std::size_t i = 0; i + 1 < allScores.size(); ++i) {
        for (std::size_t j = i + 1; j < allScores.size(); ++j) {
            if (rank(allScores[j]) < rank(allScores[i])) {
                std::swap(allScores[i], allScores[j]);
                Log::Info("Length is Now: {}", allScores.size());
            }
        }
    }
}

// Appends five sample rows in mixed rank order to whatever allScores holds; it neither clears the
// list nor redraws it.
void GetLeaderboardWebService::LoadDummyData() {
    for (const char* rank : {"5", "3", "1", "2", "4"})
        allScores.push_back({{"name", "dorrin vale"}, {"points", "121"}, {"rank", rank}});
}

void GetLeaderboardWebService::ShowFBGamePlayPanel() {
    Show(fBGamePlayPanel, true);
    // The panel is switched on first and then redrawn; without an instance it is just shown.
    if (Ref<SecondaryFBUI> fb = SecondaryFBUI::instance) fb->RedrawUI();
}

void GetLeaderboardWebService::HideFBGamePlayPanel() {
    Show(fBGamePlayPanel, false);
}
