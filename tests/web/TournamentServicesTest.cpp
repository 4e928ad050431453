// The tournament request layer against servers on 127.0.0.1: each request as the server
// receives it (method, path, parameters, the ten headers in order, a digest the server can
// recompute), the outcomes that reach the Complete and Failed events, TLS trust through the CA
// setting, nothing sent without an address, and no secret or reply in the log.

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Resources.h"
#include "engine/net/Net.h"
#include "engine/platform/PlatformConfig.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/SystemInfo.h"
#include "tests/engine/net/LocalServers.h"
#include "web/TournamentServices.h"

namespace {

using testnet::HttpReply;
using testnet::RawServer;
using testnet::Received;
using testnet::StepUntil;
using T = TournamentServices;

// The shipped settings, read here without the layer's code.
nlohmann::json ShippedSettings() {
    // Parsing with exceptions off turns a missing or malformed file into a discarded value instead
    // of a throw. The first test's is_object check catches that.
    std::ifstream in(std::filesystem::path(GAME_RESOURCES_DIR) / "Settings" /
                     "TournamentServices.json");
    return nlohmann::json::parse(in, nullptr, false);
}

// Only %XX is decoded: "Ann%207f3a" gives "Ann 7f3a" and "a%2Bb" gives "a+b". A plus sign stays a
// plus sign, so a client that wrote spaces as "+" would fail the comparison of parameters.
std::string PercentDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // An escape cut off at the end of the text is copied as it stands instead of being read
        // past the end.
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Splits at "&" and at the first "=" before decoding, so an encoded "&" inside a value, as in "Ann
// %26 co", does not split it. An empty text gives an empty map, which is what a request without
// parameters is compared with.
std::map<std::string, std::string> ParseForm(const std::string& text) {
    std::map<std::string, std::string> out;
    size_t                             at = 0;
    while (at < text.size()) {
        size_t            end  = text.find('&', at);
        const std::string pair = text.substr(at, end == std::string::npos ? end : end - at);
        const size_t      eq   = pair.find('=');
        out[PercentDecode(pair.substr(0, eq))] = PercentDecode(pair.substr(eq + 1));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return out;
}

// What the service does with the digest: SHA-1 over the decoded nonce, created and password.
std::string ServerDigest(const std::string& nonce, const std::string& created,
                         const std::string& password) {
    // The base64 text is longer than what it decodes to, so a buffer of its own length is enough.
    std::string raw(nonce.size(), '\0');
    int         n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(raw.data()),
                                    reinterpret_cast<const unsigned char*>(nonce.data()),
                                    static_cast<int>(nonce.size()));
    // OpenSSL returns a negative number for text that is not base64. The string returned here
    // cannot equal a real digest, so the comparison fails with a readable reason.
    if (n < 0) return "bad nonce";
    // EVP_DecodeBlock counts padding as decoded zero bytes, so those come off again: 20 characters
    // decode to 15, and with one "=" at the end 14 are real. The nonce needs at least two
    // characters here; the caller's pattern demands 20.
    n -= static_cast<int>(std::count(nonce.end() - 2, nonce.end(), '='));
    raw.resize(static_cast<size_t>(n));
    // The nonce goes in as raw bytes, not as the base64 text from the header, while the created
    // time goes in as text.
    const std::string message = raw + created + password;
    unsigned char     md[EVP_MAX_MD_SIZE];
    unsigned int      size = 0;
    EVP_Digest(message.data(), message.size(), md, &size, EVP_sha1(), nullptr);
    std::string out(64, '\0');
    // The 20 bytes of a SHA-1 become 28 characters plus a closing NUL, well within the 64. The
    // returned length leaves out the NUL, so the resize removes it.
    out.resize(static_cast<size_t>(
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), md, static_cast<int>(size))));
    return out;
}

// Runs the layer in a real engine over a scratch resource folder and collects each raised event
// with its text in raised_, which the tests then wait on and compare.
class TournamentServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetStandardSink(false);
        PlayerPrefs::UseMemory();
        Engine::Reset();
        // The process id and the test's name keep test processes that run side by side out of each
        // other's folders.
        root_ = std::filesystem::temp_directory_path() /
                ("tournament-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "Scenes");
        // no
        for (const char* scene : {"Menu 1", "GamePlay1"})
            std::ofstream(root_ / "Scenes" / (std::string(scene) + ".json"))
                << R"({"objects": []})";
        // The scenes are empty stubs, but the settings are the shipped ones through a link, so the
        // layer signs with the same credentials that ShippedSettings reads.
        std::filesystem::create_directory_symlink(
            std::filesystem::path(GAME_RESOURCES_DIR) / "Settings", root_ / "Settings");
        // The root has to be set before Boot, which loads "Menu 1" from it.
        Resources::SetRoot(root_);
        ASSERT_TRUE(Engine::Boot("Menu 1"));
        // All twelve events are watched, not just the expected ones, so a wrong or an extra event
        // shows up in raised_ too.
        for (T::ReplyEvent* e : AllEvents()) {
            e->Add([this, e](const std::string& text) { raised_.push_back({e, text}); });
        }
    }
    // The engine is reset first, while the fixture that the handlers point to and the files under
    // root_ still exist.
    void TearDown() override {
        Engine::Reset();
        Resources::SetRoot({});
        std::filesystem::remove_all(root_);
        Log::SetStandardSink(true);
    }
    // The six requests each have a Complete and a Failed event. A new request's pair must be added
    // here, or its events go unnoticed by the tests that expect silence.
    static std::vector<T::ReplyEvent*> AllEvents() {
        return {&T::updateUserComplete, &T::updateUserFailed,       &T::getScoresComplete,
                &T::getScoresFailed,    &T::getScoresDummyComplete, &T::getScoresDummyFailed,
                &T::pushScoresComplete, &T::pushScoresFailed,       &T::registerUserComplete,
                &T::registerUserFailed, &T::getTournamentsComplete, &T::getTournamentsFailed};
    }
    void UseServer(const std::string& address) {
        PlatformConfig::Set("tournament.address", address);
    }
    // Returns at once if raised_ already holds something, so a test must clear it before it waits
    // for a second request.
    bool WaitForEvent() {
        return StepUntil([&] { return !raised_.empty(); });
    }

    // The event is known by its address, which the tests compare with the static members of the
    // layer.
    struct Raised {
        T::ReplyEvent* event;
        std::string    text;
    };
    std::vector<Raised>   raised_;
    std::filesystem::path root_;
};

// Checks the settings file directly and then the values the layer makes of it, including what
// overrides them.
TEST_F(TournamentServicesTest, TheShippedSettingsHoldTheCredentialsAndNoAddress) {
    const nlohmann::json s = ShippedSettings();
    ASSERT_TRUE(s.is_object());
    // The fallback "?" tells a missing key from an address that is there and empty.
    EXPECT_EQ(s.value("address", "?"), "");
    EXPECT_EQ(s.value("password", "").size(), 12u);
    const std::string id = s.value("clientID", "");
    EXPECT_EQ(id.size(), 15u);
    EXPECT_TRUE(std::all_of(id.begin(), id.end(), ::isdigit));
    const T::Settings loaded = T::LoadSettings();
    EXPECT_EQ(loaded.password, s.value("password", ""));
    EXPECT_EQ(loaded.limits.maxBytes, 1 << 20);
    // A value in PlatformConfig wins over the one in the file. One that cannot be read as a number
    // is passed over, and the timeout stays at 30.
    PlatformConfig::Set("tournament.password", "program's own");
    PlatformConfig::Set("tournament.timeout", "not a number");
    EXPECT_EQ(T::LoadSettings().password, "program's own");
    EXPECT_EQ(T::LoadSettings().limits.totalTimeout, 30);
}

// No address is set here and the shipped one is empty, so each of the six requests must end
// without reaching the network or raising even a Failed event.
TEST_F(TournamentServicesTest, WithoutAnAddressEveryRequestEndsAtOnceAndNoHandlerRuns) {
    Ref<T> layer = T::Instance();
    layer->GetTournaments();
    layer->ResgisterUser("e@x.y", "u1", "name", "7");
    layer->UpdateUser("u1", "7", "0300", "e@x.y");
    layer->GetScores("u1", "7", 20, "ttlKills");
    layer->GetScoresDummy("u1", "7", 20, "points");
    layer->PushScores("e@x.y", "u1", "name", "7", "1", "2", "3", "4", "5", "6", "7");
    EXPECT_EQ(Net::InFlight(), 0);
    // An event put off to a later frame would show up here.
    Engine::RunFrames(5);
    EXPECT_TRUE(raised_.empty());
    EXPECT_TRUE(Net::Requests().empty());
}

// Sends the six requests one after another through the same layer and server. Each is compared as
// received: its event, method, path, parameters, headers and signature.
TEST_F(TournamentServicesTest, EachRequestReachesTheServerSignedWithItsParameters) {
    const nlohmann::json shipped = ShippedSettings();
    // The reply repeats the request's target, so the text of the event proves that it belongs to
    // this very request.
    RawServer server([](const Received& r) { return HttpReply(200, "reply of " + r.target); });
    // The address ends in a slash on purpose: the expected paths have a single one, so the layer
    // must not double it.
    UseServer(server.Url("/api/"));
    using Params = std::map<std::string, std::string>;
    struct Case {
        const char*             name;
        std::function<void(T&)> call;
        const char*             method;
        const char*             path;
        Params                  params;  // query of a GET, form body of a POST
        T::ReplyEvent*          complete;
    };
    // The spaces, plus signs and ampersands in the values only arrive intact if the layer encodes
    // them.
    const Case cases[] = {
        {"tournaments",
         [](T& t) { t.GetTournaments(); },
         "GET",
         "/api/tournaments",
         {},
         &T::getTournamentsComplete},
        {"register",
         [](T& t) { t.ResgisterUser("a+b@x.y", "Ann 7f3a", "Ann & co", "12"); },
         "POST",
         "/api/users/register",
         {{"email", "a+b@x.y"},
          {"userID", "Ann 7f3a"},
          {"userName", "Ann & co"},
          {"tournamentID", "12"}},
         &T::registerUserComplete},
        {"update",
         [](T& t) { t.UpdateUser("Ann 7f3a", "12", "+92 300", "a@x.y"); },
         "POST",
         "/api/users/update",
         {{"userID", "Ann 7f3a"},
          {"tournamentID", "12"},
          {"mobileNo", "+92 300"},
          {"userEmail", "a@x.y"}},
         &T::updateUserComplete},
        {"scores",
         [](T& t) { t.GetScores("Ann 7f3a", "12", 50, "ttlTimePlayed"); },
         "GET",
         "/api/scores",
         {{"userID", "Ann 7f3a"},
          {"tournamentID", "12"},
          {"fetchSize", "50"},
          {"sortBy", "ttlTimePlayed"}},
         &T::getScoresComplete},
        {"badge scores",
         [](T& t) { t.GetScoresDummy("Ann", "12", 0, "ttlKills"); },
         "GET",
         "/api/scores",
         {{"userID", "Ann"}, {"tournamentID", "12"}, {"fetchSize", "0"}, {"sortBy", "ttlKills"}},
         &T::getScoresDummyComplete},
        {"push",
         [](T& t) {
             // The seven figures all differ, so two arguments in the wrong order would be noticed.
             t.PushScores("a@x.y", "Ann", "Ann", "12", "40", "9", "300", "120", "85", "3600", "37");
         },
         "POST",
         "/api/scores/push",
         {{"email", "a@x.y"},
          {"userID", "Ann"},
          {"userName", "Ann"},
          {"tournamentID", "12"},
          {"tKills", "40"},
          {"tHeadShots", "9"},
          {"tFired", "300"},
          {"tHit", "120"},
          {"longestShot", "85"},
          {"timePlayed", "3600"},
          {"levelNO", "37"}},
         &T::pushScoresComplete},
    };
    const std::vector<std::string> ten = {
        "Accept",          "Accept-Language",  "Accept-Encoding", "X-WSSE",         "Authorization",
        "X-RequestHeader", "x-qx-portal-type", "x-qx-user-id",    "x-qx-user-type", "contenttype"};
    // The groups are digest, nonce and created time, in that order. 28 characters are the base64
    // of a 20-byte SHA-1.
    const std::regex wsse(
        R"re(UsernameToken Username="",PasswordDigest="([A-Za-z0-9+/=]{28})",Nonce="([A-Za-z0-9+/=]{20})",Created="(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")re");
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        raised_.clear();
        c.call(*T::Instance());
        ASSERT_TRUE(WaitForEvent()) << c.name;
        ASSERT_EQ(raised_.size(), 1u) << c.name;
        EXPECT_EQ(raised_[0].event, c.complete) << c.name;

        const auto got = server.Requests();
        // The server keeps the requests of all cases, so after case i there must be i + 1; more
        // would mean that something was sent twice.
        ASSERT_EQ(got.size(), i + 1) << c.name;
        const Received& r = got[i];
        EXPECT_EQ(r.method, c.method) << c.name;
        // Without a "?" q is npos, and substr(0, q) is then the whole target.
        const size_t q = r.target.find('?');
        EXPECT_EQ(r.target.substr(0, q), c.path) << c.name;
        EXPECT_EQ(raised_[0].text, "reply of " + r.target) << c.name;
        const std::string query = q == std::string::npos ? "" : r.target.substr(q + 1);
        // Parameters are compared as maps, so their order does not matter, unlike that of the
        // headers below.
        EXPECT_EQ(ParseForm(std::string(c.method) == "GET" ? query : r.body), c.params) << c.name;
        if (std::string(c.method) == "POST") {
            EXPECT_TRUE(query.empty()) << c.name;
        }

        // Headers that the HTTP client adds itself, such as Host, are left out. The rest keep
        // their order and any repeats, so the comparison also fails on a header sent twice.
        std::vector<std::string> names;
        for (const auto& h : r.headers)
            if (std::find(ten.begin(), ten.end(), h.first) != ten.end()) names.push_back(h.first);
        EXPECT_EQ(names, ten) << c.name;
        EXPECT_EQ(r.Header("Accept"),
                  "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
        EXPECT_EQ(r.Header("Accept-Language"), "zh-cn,zh;q=0.8,en-us;q=0.5,en;q=0.3");
        EXPECT_EQ(r.Header("Accept-Encoding"), "gzip, deflate");
        EXPECT_EQ(r.Header("Authorization"), R"(WSSE realm="",profile="UsernameToken")");
        EXPECT_EQ(r.Header("X-RequestHeader"),
                  "request clientID=\"" + shipped.value("clientID", "") + "\"");
        EXPECT_EQ(r.Header("x-qx-portal-type"), "1");
        EXPECT_EQ(r.Header("x-qx-user-id"), "\"" + SystemInfo::deviceUniqueIdentifier() + "\"");
        EXPECT_EQ(r.Header("x-qx-user-type"), "0");
        EXPECT_EQ(r.Header("contenttype"), "text/html;charset=UTF-8");
        std::smatch       m;
        // The token needs a variable of its own because the matches in m point into it.
        const std::string token = r.Header("X-WSSE");
        ASSERT_TRUE(std::regex_match(token, m, wsse)) << token;
        // The digest is worked out again from the nonce and time that were sent, so it must fit
        // this request and cannot be a fixed value.
        EXPECT_EQ(m[1].str(), ServerDigest(m[2], m[3], shipped.value("password", ""))) << c.name;
    }
}

// Sets each way a request can end against the one event it must raise. Any 200 with a full body
// counts as complete, even if it is not JSON: the layer hands the text on unread.
TEST_F(TournamentServicesTest, RepliesAndFailuresReachTheirEvents) {
    struct Case {
        const char*                                 name;
        std::function<std::string(const Received&)> reply;
        std::map<std::string, std::string>          settings;
        T::ReplyEvent*                              event;
        std::string text;  // the whole reply, or a part of the error
    };
    const std::string json    = R"({"tournamentList": [], "currentDate": "2025-03-07 09:05:02"})";
    const Case        cases[] = {
               {"200 JSON",
                [&](const Received&) { return HttpReply(200, json); },
                {},
                &T::getTournamentsComplete,
                json},
               {"200 not JSON",
                [](const Received&) { return HttpReply(200, "<html>down</html>"); },
                {},
                &T::getTournamentsComplete,
                "<html>down</html>"},
               {"500",
                [](const Received&) { return HttpReply(500, "server fault"); },
                {},
                &T::getTournamentsFailed,
                "HTTP error 500"},
               {"timeout",
                [](const Received&) {
             // The server waits 400 ms against a timeout of 150 ms, so the answer is sure to come
             // too late.
             std::this_thread::sleep_for(std::chrono::milliseconds(400));
             return HttpReply(200, "late");
         },
                {{"timeout", "0.15"}},
                &T::getTournamentsFailed,
                "Request timeout"},
               {"dropped connection",
                [](const Received&) { return std::string(); },
                {},
                &T::getTournamentsFailed,
                "Connection lost"},
               {"truncated",
                [](const Received&) {
             // Promises 50 bytes and sends 7, so the connection ends in the middle of the body.
             return std::string("HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\n{\"tourn");
         },
                {},
                &T::getTournamentsFailed,
                "Reply truncated"},
               {"over the cap",
                [](const Received&) { return HttpReply(200, std::string(300, 'x')); },
                {{"maxReplyBytes", "200"}},
                &T::getTournamentsFailed,
                "Reply too large"},
               {"redirect to another scheme",
                [](const Received&) { return HttpReply(302, "", "Location: ftp://127.0.0.1/t\r\n"); },
                {},
                &T::getTournamentsFailed,
                "Redirect refused"},
    };
    for (const Case& c : cases) {
        // The reset takes the handlers away with the old layer, so they are added again below. If
        // the old ones had stayed, each event would be recorded twice and the count of one would
        // fail.
        Engine::Reset();
        raised_.clear();
        for (T::ReplyEvent* e : AllEvents())
            e->Add([this, e](const std::string& text) { raised_.push_back({e, text}); });
        RawServer server(c.reply);
        UseServer(server.Url(""));
        // Set before the request is made, so that its limits apply to it.
        for (const auto& [k, v] : c.settings) PlatformConfig::Set("tournament." + k, v);
        T::Instance()->GetTournaments();
        ASSERT_TRUE(WaitForEvent()) << c.name;
        // Two more frames let a second event for the same request come to light before the count.
        Engine::RunFrames(2);
        ASSERT_EQ(raised_.size(), 1u) << c.name;
        EXPECT_EQ(raised_[0].event, c.event) << c.name;
        // A complete reply must arrive unchanged to the last character. For an error only the
        // telling part is compared, as the message may say more.
        if (c.event == &T::getTournamentsComplete) {
            EXPECT_EQ(raised_[0].text, c.text) << c.name;
        } else {
            EXPECT_NE(raised_[0].text.find(c.text), std::string::npos)
                << c.name << ": " << raised_[0].text;
        }
    }
}

// Asks the same server twice through the same layer, first with the default trust and then with
// its certificate named as the CA file.
TEST_F(TournamentServicesTest, ASelfSignedServerIsRefusedUntilTrustedThroughTheCaSetting) {
    ASSERT_TRUE(testnet::MakeSelfSignedCertificate(root_ / "cert.pem", root_ / "key.pem"));
    testnet::HttpServer<httplib::SSLServer> server((root_ / "cert.pem").c_str(),
                                                   (root_ / "key.pem").c_str());
    // The address has no base path here, so the request goes to "/tournaments" directly.
    server.server().Get("/tournaments", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"tournamentList": []})", "application/json");
    });
    ASSERT_TRUE(server.Start());
    UseServer(server.Url("", "https"));

    T::Instance()->GetTournaments();
    ASSERT_TRUE(WaitForEvent());
    EXPECT_EQ(raised_[0].event, &T::getTournamentsFailed);
    EXPECT_EQ(raised_[0].text, "TLS certificate not trusted");

    // Without this the next wait would end at once on the first failure.
    raised_.clear();
    // A self-signed certificate is its own issuer, so naming it as the CA is enough. The setting
    // must take effect on the next request without a new layer.
    PlatformConfig::Set("tournament.caFile", (root_ / "cert.pem").string());
    T::Instance()->GetTournaments();
    ASSERT_TRUE(WaitForEvent());
    EXPECT_EQ(raised_[0].event, &T::getTournamentsComplete);
    EXPECT_EQ(raised_[0].text, R"({"tournamentList": []})");
}

// One request succeeds and one fails, so what is written down in both outcomes is searched for
// credentials, personal data and replies.
TEST_F(TournamentServicesTest, TheLogAndTheRequestRecordHoldNoSecretAndNoReply) {
    RawServer server([](const Received& r) {
        return r.target.find("scores/push") != std::string::npos
                   ? HttpReply(500, "push-fault-body")
                   : HttpReply(200, R"({"stats": [{"user_name": "reply-player-name"}]})");
    });
    UseServer(server.Url(""));
    LogCapture log;
    T::Instance()->GetScores("Ann-id-in-query", "12", 20, "points");
    ASSERT_TRUE(WaitForEvent());
    raised_.clear();
    T::Instance()->PushScores("ann@mail.example", "Ann-id", "Ann", "12", "1", "2", "3", "4", "5",
                              "6", "7");
    ASSERT_TRUE(WaitForEvent());
    ASSERT_EQ(Net::Requests().size(), 2u);

    // Gathers the log lines and the descriptions of the recorded requests, the two places where
    // such a text could end up.
    std::string everything;
    for (const auto& l : log.Lines()) everything += l.text + "\n";
    for (const auto& r : Net::Requests()) everything += Net::Describe(r) + "\n";
    const nlohmann::json shipped = ShippedSettings();
    // The first request received is the scores request, whose digest is searched for below.
    const std::string    token   = server.Requests()[0].Header("X-WSSE");
    for (const std::string& secret :
         {shipped.value("password", "?"), shipped.value("clientID", "?"),
          token.substr(token.find("PasswordDigest=") + 16, 28), std::string("reply-player-name"),
          std::string("push-fault-body"), std::string("Ann-id-in-query"),
          std::string("ann@mail.example"), std::string("sortBy")})
        EXPECT_EQ(everything.find(secret), std::string::npos) << secret << " in:\n" << everything;
    // The log must still name the path and the outcome. Without these two checks an empty log
    // would pass as well.
    EXPECT_NE(everything.find("/scores: 200"), std::string::npos) << everything;
    EXPECT_NE(everything.find("/scores/push failed after"), std::string::npos) << everything;
}

// The layer is a single object that outlives a scene change, and destroying it ends its request
// without an event.
TEST_F(TournamentServicesTest, OneLayerAcrossScenesAndNoEventOnceItsObjectIsGone) {
    Ref<T> layer = T::Instance();
    EXPECT_EQ(T::Instance(), layer);
    SceneManager::LoadScene("GamePlay1");
    Engine::Step();
    ASSERT_EQ(SceneManager::GetActiveScene().name(), "GamePlay1");
    EXPECT_EQ(T::Instance(), layer);

    // The delay keeps the request open long enough to destroy the layer while it waits.
    RawServer server([](const Received&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return HttpReply(200, "late");
    });
    UseServer(server.Url(""));
    layer->GetTournaments();
    // Makes sure that the request is really under way; otherwise the zero checked below would
    // prove nothing.
    ASSERT_TRUE(StepUntil([] { return Net::InFlight() == 1; }));
    Destroy(layer->gameObject());
    // The step carries out the destruction, which must also take the request out of flight.
    Engine::Step();
    EXPECT_EQ(Net::InFlight(), 0);
    Engine::RunFrames(3);
    EXPECT_TRUE(raised_.empty());
    // Asking for the layer after its object is gone makes a new one instead of handing back the
    // destroyed one.
    Ref<T> fresh = T::Instance();
    EXPECT_TRUE(fresh);
    EXPECT_FALSE(fresh == layer);
}

}  // namespace
