// The tournament client, the web leaderboard and the statistics push against services on
// 127.0.0.1: the menu shows the tournament button, joining registers, pushes the first zeros and
// fills the leaderboard; failures show the error page or close the board; the thumbnail is
// fetched under its caps; the end screens' leaderboard and the pushes reach their service.

#include <map>
#include <mutex>

#include "engine/net/Net.h"
#include "engine/platform/PlatformConfig.h"
#include "tests/engine/net/LocalServers.h"
#include "tests/hud/MissionScreenFixture.h"
#include "tests/web/TournamentFixture.h"
#include "web/GetLeaderboardWebService.h"
#include "web/LeaderBoardEntry.h"
#include "web/PushStatsWebService.h"

namespace {

using namespace tournamenttest;
using testnet::StepUntil;

struct Seen {
    std::string                        method, path;
    std::map<std::string, std::string> params;  // query or form fields
};

// A local service: each path answers with the status and body a test sets; every request is
// kept.
class LocalService {
  public:
    // The handler goes in for GET and POST alike before Start, so a request cannot arrive ahead of
    // it. The error handler does nothing, which leaves a 4xx or 5xx reply as the main handler
    // built it.
    LocalService() {
        server_.server().set_error_handler([](const httplib::Request&, httplib::Response&) {});
        const auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            // Requests are served on the server's own threads while the test thread reads and sets
            // replies. The lock is held to the end because `it` points into replies_, which Reply
            // may change.
            std::lock_guard lock(m_);
            Seen            seen{req.method, req.path, {}};
            // httplib puts query parameters and URL-encoded form fields in the same multimap, so a
            // GET and a POST are read the same way. If a name repeats, the last value stays.
            for (const auto& [k, v] : req.params) seen.params[k] = v;
            // The request is kept before its reply is looked up, so one for a path without a reply
            // is still recorded and then gets 404.
            seen_.push_back(seen);
            const auto it = replies_.find(req.path);
            if (it == replies_.end()) {
                res.status = 404;
                return;
            }
            res.status = it->second.first;
            res.set_content(it->second.second, "application/json");
        };
        server_.server().Get(".*", handle);
        server_.server().Post(".*", handle);
        EXPECT_TRUE(server_.Start());
    }
    // A second call for the same path replaces the first, also while the server runs. The path is
    // matched exactly and without its query: "/api/scores" does not answer "/api/scores/push".
    void Reply(const std::string& path, std::string body, int status = 200) {
        std::lock_guard lock(m_);
        replies_[path] = {status, std::move(body)};
    }
    // Drops the requests only; the replies stay in force.
    void Forget() {
        std::lock_guard lock(m_);
        seen_.clear();
    }
    // Returns a copy made under the lock, so callers can loop over it while further requests come
    // in.
    std::vector<Seen> Seen_() const {
        std::lock_guard lock(m_);
        return seen_;
    }
    // Filters that copy and keeps the order of arrival, so index 1 is the second request to the
    // path.
    std::vector<Seen> To(const std::string& path) const {
        std::vector<Seen> out;
        for (const Seen& s : Seen_())
            if (s.path == path) out.push_back(s);
        return out;
    }
    std::string Url(const std::string& path) const { return server_.Url(path); }

  private:
    testnet::HttpServer<>                              server_;
    mutable std::mutex                                 m_;
    std::map<std::string, std::pair<int, std::string>> replies_;
    std::vector<Seen>                                  seen_;
};

// The first bytes of a PNG and of a JPEG picture of a size, padded to `bytes`.
std::string Png(std::uint32_t w, std::uint32_t h, size_t bytes = 64) {
    // The length is given because the literal holds NUL bytes that would end it early: 8 bytes of
    // signature, 4 of chunk length and 4 of chunk name make 16. Width and height follow directly.
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>(v >> shift & 0xFF);
    // The padding never cuts into the 24 bytes written so far. It is also how a test makes a file
    // too large while its header stays valid.
    b.resize(std::max(bytes, b.size()), '\0');
    return b;
}
std::string Jpeg(int w, int h) {
    // A JPEG stores its size in a frame header behind other segments, so a reader has to step over
    // the short APP0 segment first. The height comes before the width, two bytes each with the
    // high one first: 640 by 480 gives 01 E0 02 80.
    std::string b("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC0\x00\x11\x08", 13);
    for (int v : {h, w}) {
        b += static_cast<char>(v >> 8);
        b += static_cast<char>(v & 0xFF);
    }
    b.resize(64, '\0');
    return b;
}

// Each test starts with a service on which a whole join succeeds. A test then spoils the one reply
// it is about.
class TournamentServerTest : public TournamentTest {
  protected:
    void SetUp() override {
        TournamentTest::SetUp();
        Prepare();
    }
    // The service's replies and the player's identity, again after each Restart.
    void Prepare() {
        // Requests of an earlier case would otherwise be counted in the next one, and waits on a
        // path would end at once.
        service.Forget();
        PlayerPrefs::SetInt("firstTimeLanguage", 1);
        // This is only the base: the client adds "/tournaments", "/scores" and the other paths to
        // it.
        PlatformConfig::Set("tournament.address", service.Url("/api"));
        PlayerPrefs::SetString(TM::userID, "Sam7f3a");
        PlayerPrefs::SetString(TM::userName, "Sam");
        PlayerPrefs::SetString(TM::userEmail, "");
        json tournament         = Tournament();
        tournament["thumbPath"] = service.Url("/thumb.png");
        // These calls also undo a failure that an earlier case set on one of the paths, so a case
        // must set its own reply after Prepare, not before.
        service.Reply("/api/tournaments", ListReply({tournament}).dump());
        service.Reply("/thumb.png", Png(64, 32));
        service.Reply("/api/users/register", "{}");
        service.Reply("/api/scores/push", "{}");
        // Sam is the player himself, so a filled board has two list rows, Ann and Bob, with Sam in
        // the separate user entry.
        service.Reply("/api/scores",
                      ScoresReply({{"Ann", 1, 30}, {"Bob", 2, 12}, {"Sam", 3, 0}}, "total_kills"));
    }
    // The sprite's name tells the two states apart: "Tournament/Thumbnail" until a picture is
    // taken, then "Web/TournamentThumbnail" with the tournament's id.
    std::string Thumbnail() const { return t->allImages.at(0)->sprite.name; }

    LocalService service;
};

// Follows one join from the menu's start to the filled board, then checks what the service
// received on the way. The log is captured from before Open, so the whole exchange is covered.
TEST_F(TournamentServerTest, JoiningRegistersPushesTheFirstZerosAndFillsTheBoard) {
    LogCapture log;
    Open();
    ASSERT_TRUE(StepUntil([&] { return Shown(t->tournamentButtonMain); }))
        << "the menu asks for the tournaments when it starts";
    ASSERT_TRUE(StepUntil([&] { return Thumbnail() == "Web/TournamentThumbnail7"; }));
    EXPECT_EQ(t->thumbnailWidth, 64);
    EXPECT_EQ(t->thumbnailHeight, 32);

    t->OpenTournamentPopup();
    EXPECT_EQ(TextOf(t->titleTexts.at(0)), "Spring Cup");
    t->Participate();
    ASSERT_TRUE(StepUntil([&] { return Rows().size() == 2; }));
    EXPECT_TRUE(Shown(t->tournamentLeaderBoard));
    EXPECT_FALSE(Shown(t->tournamentPopup));
    EXPECT_EQ(t->userEntry->nameText->text, "Sam");
    EXPECT_EQ(PlayerPrefs::GetString(TM::tournamentID), "7");

    const auto registered = service.To("/api/users/register");
    ASSERT_EQ(registered.size(), 1u);
    // The whole map is compared, so a parameter too many fails as well as a missing or wrong one.
    EXPECT_EQ(
        registered[0].params,
        (std::map<std::string, std::string>{
            {"email", ""}, {"userID", "Sam7f3a"}, {"userName", "Sam"}, {"tournamentID", "7"}}));
    const auto pushed = service.To("/api/scores/push");
    ASSERT_EQ(pushed.size(), 1u);
    // at() throws on a missing name, so each of these fields must be sent even though its value is
    // zero.
    for (const char* zero :
         {"tKills", "tHeadShots", "tFired", "tHit", "longestShot", "timePlayed", "levelNO"})
        EXPECT_EQ(pushed[0].params.at(zero), "0") << zero;
    const auto scores = service.To("/api/scores");
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].params.at("sortBy"), "ttlKills");
    EXPECT_EQ(scores[0].params.at("fetchSize"), "20");
    EXPECT_EQ(scores[0].params.at("tournamentID"), "7");
    // Replies are logged by their first characters and size: no other player's name, no id.
    for (const char* secret : {"Bob", "Sam7f3a"}) EXPECT_FALSE(log.Contains(secret)) << secret;
    EXPECT_TRUE(log.Contains("RESPONCE (GUIManager) = '{\"stats\"")) << "its prefix";
}

// Each case breaks one step of the join, and the steps before it still succeed. A failed
// registration or push leads to the error page, while a scores reply without stats leaves neither
// page nor board open.
TEST_F(TournamentServerTest, FailuresShowTheErrorPageOrCloseTheBoard) {
    struct Case {
        const char* name;
        const char* path;
        int         status;
        const char* body;
        bool        errorPage, board;
    };
    const Case cases[] = {
        {"the registration fails", "/api/users/register", 500, "{}", true, false},
        {"the first push fails", "/api/scores/push", 503, "{}", true, false},
        {"scores without stats", "/api/scores", 200, R"({"error": "no such tournament"})", false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Prepare();
        service.Reply(c.path, c.body, c.status);
        Open();
        ASSERT_TRUE(StepUntil([&] { return Shown(t->tournamentButtonMain); }));
        t->OpenTournamentPopup();
        t->Participate();
        // Waiting for the request itself comes first: nothing may be in flight between two steps
        // of the join, so the InFlight check alone could pass too early.
        ASSERT_TRUE(StepUntil([&] { return !service.To(c.path).empty(); }));
        StepUntil([&] { return Net::InFlight() == 0; });
        RunFor(0.2f);
        EXPECT_EQ(Shown(t->errorPanel), c.errorPage);
        EXPECT_EQ(Shown(t->tournamentLeaderBoard), c.board);
    }
}

TEST_F(TournamentServerTest, TheThumbnailIsTakenOnlyWithinItsCaps) {
    struct Case {
        const char* name;
        std::string path;  // of the thumbnail address
        std::string body;
        int         status;
        bool        taken;
    };
    // The limits are tried from both sides: 4096 is taken and 4097 is not. The oversized file has
    // 2097153 bytes, one more than 2 MiB, with a header that would pass by itself.
    const Case cases[] = {
        {"a PNG picture", "/thumb.png", Png(64, 32), 200, true},
        {"a JPEG picture", "/thumb.png", Jpeg(640, 480), 200, true},
        {"the largest sides", "/thumb.png", Png(4096, 4096), 200, true},
        {"a side over 4096", "/thumb.png", Png(4097, 16), 200, false},
        {"no size", "/thumb.png", Png(0, 16), 200, false},
        {"over 2 MiB", "/thumb.png", Png(64, 32, (2u << 20) + 1), 200, false},
        {"no picture", "/thumb.png", "<html>not found</html>", 200, false},
        {"a failed download", "/thumb.png", "", 404, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Prepare();
        service.Reply(c.path, c.body, c.status);
        LogCapture log;
        Open();
        // A refusal leaves the sprite as it was, so only the log can show that the attempt is
        // over. The capture is new in each round, which keeps an earlier refusal from ending this
        // wait.
        ASSERT_TRUE(StepUntil(
            [&] { return Thumbnail() != "Tournament/Thumbnail" || log.Contains("thumbnail"); }));
        EXPECT_EQ(Thumbnail(), c.taken ? "Web/TournamentThumbnail7" : "Tournament/Thumbnail");
    }
}

TEST_F(TournamentServerTest, AThumbnailAddressOutsideTheWebIsNotFetched) {
    json tournament         = Tournament();
    tournament["thumbPath"] = "file:///etc/passwd";
    // Replaces the list from SetUp before Open asks for it; the other replies stay.
    service.Reply("/api/tournaments", ListReply({tournament}).dump());
    LogCapture log;
    Open();
    ASSERT_TRUE(StepUntil([&] { return log.Contains("no thumbnail from that address"); }));
    EXPECT_EQ(Thumbnail(), "Tournament/Thumbnail");
}

// --- The web leaderboard of the end screens and the statistics push

class WebServicesMissionTest : public MissionScreenTest {
  protected:
    void SetUp() override {
        MissionScreenTest::SetUp();
        PlatformConfig::Set("tournament.leaderboardAddress", service.Url("/lb"));
        // The identity is one string with an asterisk in it. The push sends it whole, while the
        // board shows only the part after the asterisk.
        PlayerPrefs::SetString("userNameGooglePlay", "Sam7f3a*Sam");
    }
    // A null reference counts as not shown.
    static bool  Shown(const Ref<GameObject>& obj) { return obj && obj->activeSelf(); }
    LocalService service;
};

// Ends three missions in turn, failed, won and failed, and leaves for the menu after each without
// waiting for its push to arrive.
TEST_F(WebServicesMissionTest, ThreeMissionEndsPushThreeTimes) {
    service.Reply("/lb/stats", "{}");
    for (bool failed : {true, false, true}) {
        StartMission(Mission::k_JungleDay_Easy);
        GUIManagerInGame::missionfailed = failed;
        screens->stateGame              = failed ? Screen::FAILED : Screen::SUCCESS;
        RunFor(0.1f);
        SceneManager::LoadScene("Menu 1");
        Engine::Step();
        Engine::Step();
    }
    int objects = 0;
    for (const auto& push : FindObjectsOfType<PushStatsWebService>())
        objects += push->name() == "PushScores";
    EXPECT_EQ(objects, 3) << "each survives the scene loads";
    // The pushes may still be under way after the last scene load, so the test steps on until all
    // three have arrived.
    ASSERT_TRUE(StepUntil([&] { return service.To("/lb/stats").size() == 3; }));
    for (const Seen& s : service.To("/lb/stats")) {
        EXPECT_EQ(s.method, "POST");
        EXPECT_EQ(s.params.at("userName"), "Sam7f3a*Sam");
        EXPECT_EQ(s.params.at("mode"), "Heroic");
        for (const char* key : {"points", "totalTimePlayed", "accuracy", "longestShotDistance",
                                "totalHeadKills", "totalKills"})
            EXPECT_TRUE(s.params.count(key)) << key;
    }
}

TEST_F(WebServicesMissionTest, TheEndScreensLeaderboardFillsFromTheService) {
    // The points come once as a number and once as a string, and both must be read. "Ann1*Ann" is
    // shown as "Ann"; "Bob" has no asterisk and is shown whole.
    service.Reply("/lb/leaderboard",
                  R"([{"userName": "Ann1*Ann", "rank": 1, "points": 4200},
                      {"userName": "Bob", "rank": 2, "points": "310"}])");
    StartMission(Mission::k_JungleDay_Easy);
    screens->LeaderBoardButton();
    Ref<GetLeaderboardWebService> board = GetLeaderboardWebService::instance;
    ASSERT_TRUE(board) << "the mission canvas carries the panel";
    // The rows are read only once the loading screen is gone, since the request is answered some
    // frames after the button.
    ASSERT_TRUE(StepUntil([&] { return !Shown(board->loadingScreen); }));
    std::vector<std::string> rows;
    for (const auto& row : board->ScrollContent->GetComponentsInChildren<LeaderBoardEntry>(true))
        rows.push_back(row->rankText->text + " " + row->nameText->text + " " +
                       row->scoreText->text);
    EXPECT_EQ(rows, (std::vector<std::string>{"1 Ann 4200", "2 Bob 310"}));
    const auto asked = service.To("/lb/leaderboard");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].params.at("mode"), "Heroic");
    EXPECT_EQ(asked[0].params.at("sortBy"), "points");

    // Choosing another mode asks the service again, so the second request is the one with the new
    // mode.
    board->LegendaryClicked();
    ASSERT_TRUE(StepUntil([&] { return service.To("/lb/leaderboard").size() == 2; }));
    EXPECT_EQ(service.To("/lb/leaderboard")[1].params.at("mode"), "Legendary");
}

// Covers both users of the address: the push when a mission ends and the board's own request.
TEST_F(WebServicesMissionTest, WithoutAnAddressNothingIsSent) {
    PlatformConfig::Set("tournament.leaderboardAddress", "");
    StartMission(Mission::k_JungleDay_Easy);
    GUIManagerInGame::missionfailed = true;
    screens->stateGame              = Screen::FAILED;
    RunFor(0.1f);
    screens->LeaderBoardButton();
    // Leaves time for a late request to show up before the record is checked.
    RunFor(0.5f);
    EXPECT_TRUE(Net::Requests().empty());
    EXPECT_TRUE(Shown(GetLeaderboardWebService::instance->loadingScreen)) << "stays loading";
}

}  // namespace
