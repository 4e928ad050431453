// Web requests against servers on 127.0.0.1: the outcomes a reply can have, the request as the
// server receives it, the scheme rules (also for redirects), TLS verification, routines that
// await a request, and what the log says about it.

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <thread>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/Net.h"
#include "engine/net/Url.h"
#include "engine/net/WebRequest.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/engine/net/LocalServers.h"

namespace {

using Error = WebRequest::Error;
using testnet::ClosedPort;
using testnet::HttpReply;
using testnet::RawServer;
using testnet::Received;
using testnet::StepUntil;

// A typical networked test starts a server on a local port, builds a WebRequest with its headers
// and limits, sends it and steps the engine through StepUntil until IsDone. It then reads the
// outcome from the request, what arrived from the server, and the shared state from Net, which
// counts requests in flight and keeps a record of ended ones. Refused requests are already done
// when Send returns, so their tests check before a frame runs. The address rules are tested
// directly on Url.
class WebRequestTest : public EngineTest {};

// Packs the data in a single deflate call, which can finish only because the output buffer is
// sized beforehand for the worst case of these stream settings.
std::string Gzip(const std::string& data) {
    z_stream z{};
    // 15 bits is the largest window zlib offers; adding 16 makes it write a gzip header and
    // trailer instead of the zlib ones, as Content-Encoding: gzip announces.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, data.size()) + 32, '\0');
    z.next_in   = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in  = static_cast<uInt>(data.size());
    z.next_out  = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

TEST(UrlRules, HttpsAnywherePlainHttpOnlyToTheLoopback) {
    struct Case {
        const char* url;
        bool        allowed;
    };
    const Case cases[] = {
        {"https://example.com/a?b=c", true},
        {"HTTPS://Example.COM", true},
        {"http://127.0.0.1:8080/x", true},
        {"http://127.45.6.7/", true},
        {"http://localhost/", true},
        {"http://LocalHost:99/", true},
        {"http://[::1]:8080/", true},
        {"http://example.com/", false},
        {"http://10.0.0.1/", false},
        {"http://0.0.0.0/", false},
        {"http://127.0.0.1.example.com/", false},
        {"http://[::ffff:10.0.0.1]/", false},
        {"ftp://127.0.0.1/file", false},
        {"file:///etc/passwd", false},
        {"gopher://localhost/", false},
        {"not an address", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Url::Check(c.url).empty(), c.allowed) << c.url;
}

TEST(UrlRules, EscapingKeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(Url::Escape("aZ09-._~"), "aZ09-._~");
    // Escaping works on bytes: é is C3 A9 in UTF-8 and becomes %C3%A9. A space turns into %20 and
    // a literal '+' into %2B, so a decoder that reads '+' as a space still gets both right.
    EXPECT_EQ(Url::Escape("a b&c=d/é?#+"), "a%20b%26c%3Dd%2F%C3%A9%3F%23%2B");
    // Names and values are escaped before they are joined, so the value "&=" travels as %26%3D and
    // cannot be read as separators. An empty value keeps its '='.
    EXPECT_EQ(Url::Form({{"e mail", "x@y.z"}, {"n", "&="}, {"empty", ""}}),
              "e%20mail=x%40y.z&n=%26%3D&empty=");
}

TEST_F(WebRequestTest, EachKindOfReplyEndsWithItsOutcome) {
    // 3000 bytes lie between the two caps of 1000 and 4000. A run of one letter packs into far
    // less than 1000 bytes, so the gzip case under the tight cap can end as TooLarge only if
    // decoded bytes are counted.
    const std::string big(3000, 'a');
    struct Case {
        const char*                                 name;
        std::function<std::string(const Received&)> reply;
        WebRequest::Limits                          limits;
        Error                                       error;
        // 0 when no status line arrived, as with a dropped connection or a timeout; a refused
        // redirect keeps the status of the reply that asked for it.
        long                                        status;
        std::string                                 text;       // the body kept
        std::string                                 errorText;  // a fragment of it
    };
    WebRequest::Limits tight;
    tight.maxBytes = 1000;
    WebRequest::Limits roomy;
    roomy.maxBytes = 4000;
    WebRequest::Limits stall;
    stall.stallTimeout = 0.2f;
    WebRequest::Limits total;
    total.stallTimeout = 0;
    total.totalTimeout = 0.2f;
    WebRequest::Limits twoRedirects;
    // In the loop case the replies to /start and to the first /again are followed; the next one
    // exceeds the limit and leaves its 307 as the status.
    twoRedirects.maxRedirects = 2;
    // Sleeps for 0.4 s, twice the time either limit allows, so the request gives up before a reply
    // exists.
    auto slow                 = [](const Received&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return HttpReply(200, "late");
    };
    const Case cases[] = {
        {"200",
         [](const Received&) { return HttpReply(200, "hello"); },
         {},
         Error::None,
         200,
         "hello",
         ""},
        {"204 empty",
         [](const Received&) { return HttpReply(204, ""); },
         {},
         Error::None,
         204,
         "",
         ""},
        {"500 keeps its body",
         [](const Received&) { return HttpReply(500, "oops"); },
         {},
         Error::HttpStatus,
         500,
         "oops",
         "HTTP error 500"},
        {"404",
         [](const Received&) { return HttpReply(404, ""); },
         {},
         Error::HttpStatus,
         404,
         "",
         "HTTP error 404"},
        {"dropped connection",
         [](const Received&) { return std::string(); },
         {},
         Error::ConnectionLost,
         0,
         "",
         "Connection lost"},
        {"truncated",
         [](const Received&) {
             // Promises 100 bytes and delivers 10. The request keeps those 10 and the status 200,
             // yet does not count as succeeded.
             return std::string("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly ten b");
         },
         {},
         Error::Truncated,
         200,
         "only ten b",
         "truncated"},
        {"over the cap", [&](const Received&) { return HttpReply(200, big); }, tight,
         Error::TooLarge, 200, "", "too large"},
        {"gzip decoded within the cap",
         [&](const Received&) { return HttpReply(200, Gzip(big), "Content-Encoding: gzip\r\n"); },
         roomy, Error::None, 200, big, ""},
        {"gzip over the cap once decoded",
         [&](const Received&) { return HttpReply(200, Gzip(big), "Content-Encoding: gzip\r\n"); },
         tight, Error::TooLarge, 200, "", "too large"},
        {"stall", slow, stall, Error::Timeout, 0, "", "timeout"},
        {"total time", slow, total, Error::Timeout, 0, "", "timeout"},
        {"redirect followed",
         [](const Received& r) {
             return r.target == "/start" ? HttpReply(302, "", "Location: /end\r\n")
                                         : HttpReply(200, "at " + r.target);
         },
         {},
         Error::None,
         200,
         "at /end",
         ""},
        {"redirect to another scheme",
         [](const Received&) { return HttpReply(302, "", "Location: ftp://127.0.0.1/x\r\n"); },
         {},
         Error::Refused,
         302,
         "",
         "scheme 'ftp'"},
        {"redirect to plain http elsewhere",
         [](const Received&) { return HttpReply(301, "", "Location: http://example.com/\r\n"); },
         {},
         Error::Refused,
         301,
         "",
         "plain http"},
        {"redirect loop",
         [](const Received&) { return HttpReply(307, "", "Location: /again\r\n"); }, twoRedirects,
         Error::Redirect, 307, "", "Too many redirects"},
    };
    for (const Case& c : cases) {
        RawServer  server(c.reply);
        WebRequest r = WebRequest::Get(server.Url("/start"));
        // Naming the encodings by hand must not turn decoding off: the gzip cases still expect the
        // plain text.
        r.SetRequestHeader("Accept-Encoding", "gzip, deflate");
        r.SetLimits(c.limits);
        r.Send();
        ASSERT_TRUE(StepUntil([&] { return r.IsDone(); })) << c.name;
        EXPECT_EQ(r.error(), c.error) << c.name << ": " << r.errorText();
        EXPECT_EQ(r.Succeeded(), c.error == Error::None) << c.name;
        EXPECT_EQ(r.responseCode(), c.status) << c.name;
        // How much of an oversized body is kept is left open, up to the 1000 bytes of the tight
        // cap; the table's text is not compared.
        if (c.error == Error::TooLarge) {
            EXPECT_LE(r.text().size(), 1000u) << c.name;
        } else {
            EXPECT_EQ(r.text(), c.text) << c.name;
        }
        // An empty fragment is found in any text, so successful cases pass here; the check after
        // it is what requires their error text to be empty.
        EXPECT_NE(r.errorText().find(c.errorText), std::string::npos)
            << c.name << ": " << r.errorText();
        EXPECT_EQ(r.errorText().empty(), c.error == Error::None) << c.name;
        EXPECT_EQ(Net::InFlight(), 0) << c.name;
    }
}

TEST_F(WebRequestTest, NoServerMeansNoConnection) {
    WebRequest r = WebRequest::Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x");
    r.Send();
    ASSERT_TRUE(StepUntil([&] { return r.IsDone(); }));
    // Nothing accepted the connection; ConnectionLost is for a server that was reached but hung up
    // without a reply.
    EXPECT_EQ(r.error(), Error::NoConnection);
    EXPECT_EQ(r.errorText(), "Cannot connect to destination host");
}

TEST_F(WebRequestTest, TheServerReceivesMethodTargetHeadersInOrderAndBody) {
    RawServer  server([](const Received&) { return HttpReply(200, "ok"); });
    // The query is already escaped and must arrive as written; escaping it again would turn %20
    // into %2520.
    WebRequest r = WebRequest::Post(server.Url("/push?a=1&b=x%20y"), "k=v&w=z");
    // "contenttype" without the hyphen is a header of its own, so it has to travel beside the
    // form's Content-Type and not replace it.
    const std::vector<WebRequest::Header> headers = {{"Accept", "text/html"},
                                                     {"Accept-Encoding", "gzip, deflate"},
                                                     {"X-Second", "\"q\""},
                                                     {"contenttype", "text/html;charset=UTF-8"},
                                                     {"Accept-Language", "en"}};
    for (const auto& [n, v] : headers) ASSERT_TRUE(r.SetRequestHeader(n, v));
    r.Send();
    ASSERT_TRUE(StepUntil([&] { return r.IsDone(); }));
    ASSERT_TRUE(r.Succeeded()) << r.errorText();

    const auto got = server.Requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].target, "/push?a=1&b=x%20y");
    EXPECT_EQ(got[0].body, "k=v&w=z");
    EXPECT_EQ(got[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    // Ours in our order, each once; the transport's own (Host, Content-Length) may sit between.
    std::vector<WebRequest::Header> ours;
    // Headers are gathered in arrival order and by exact name, so one that was dropped, repeated,
    // moved or recased makes the lists differ.
    for (const auto& h : got[0].headers)
        for (const auto& mine : headers)
            if (h.first == mine.first) ours.push_back(h);
    EXPECT_EQ(ours, headers);
    EXPECT_TRUE(got[0].Header("Expect").empty());
}

TEST_F(WebRequestTest, AHeaderWithALineBreakIsRefusedAndNothingGoesOut) {
    RawServer  server([](const Received&) { return HttpReply(200, "ok"); });
    LogCapture log;
    // In the first value the CR LF would end X-Token and make "Injected: 1" a header of its own. A
    // bare LF, a name with a space and an empty name are refused too.
    for (auto [name, value] :
         {std::pair{"X-Token", "abc\r\nInjected: 1"}, std::pair{"X-Token", "abc\ndef"},
          std::pair{"Bad Name", "v"}, std::pair{"", "v"}}) {
        WebRequest r = WebRequest::Get(server.Url("/x"));
        // The request remembers the refusal: Send is still called, but ends it as Refused without
        // opening a connection.
        EXPECT_FALSE(r.SetRequestHeader(name, value)) << name;
        r.Send();
        EXPECT_TRUE(r.IsDone()) << name;
        EXPECT_EQ(r.error(), Error::Refused) << name;
    }
    Engine::RunFrames(3);
    EXPECT_EQ(server.Connections(), 0);
    EXPECT_FALSE(log.Contains("abc"));
    EXPECT_FALSE(log.Contains("Injected"));
}

TEST_F(WebRequestTest, AnAddressOutsideTheRulesFailsAtOnce) {
    // A plain http address beyond the loopback, a foreign scheme and a text that is no address. No
    // frame runs between Send and IsDone, so Send itself must decide.
    for (const char* url : {"http://example.com/", "ftp://127.0.0.1/", "nonsense"}) {
        WebRequest r = WebRequest::Get(url);
        r.Send();
        EXPECT_TRUE(r.IsDone()) << url;
        EXPECT_EQ(r.error(), Error::Refused) << url;
        EXPECT_NE(r.errorText().find("Address refused"), std::string::npos) << r.errorText();
    }
    EXPECT_EQ(Net::InFlight(), 0);
}

TEST_F(WebRequestTest, TlsIsVerifiedAndASelfSignedServerIsTrustedOnlyThroughTheCaFile) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("net-tls-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(testnet::MakeSelfSignedCertificate(dir / "cert.pem", dir / "key.pem"));
    testnet::HttpServer<httplib::SSLServer> server((dir / "cert.pem").c_str(),
                                                   (dir / "key.pem").c_str());
    server.server().Get("/secure", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("secret reply", "text/plain");
    });
    ASSERT_TRUE(server.Start());

    // The three requests go to the same address and differ only in their CA file: none, the
    // server's own certificate, and a path that does not exist.
    WebRequest refused = WebRequest::Get(server.Url("/secure", "https"));
    refused.Send();
    ASSERT_TRUE(StepUntil([&] { return refused.IsDone(); }));
    EXPECT_EQ(refused.error(), Error::Tls) << refused.errorText();
    EXPECT_TRUE(refused.text().empty());

    WebRequest trusted = WebRequest::Get(server.Url("/secure", "https"));
    // A self-signed certificate is its own issuer, so the server's certificate can serve as the CA
    // file.
    trusted.SetCaFile((dir / "cert.pem").string());
    trusted.Send();
    ASSERT_TRUE(StepUntil([&] { return trusted.IsDone(); }));
    EXPECT_TRUE(trusted.Succeeded()) << trusted.errorText();
    EXPECT_EQ(trusted.text(), "secret reply");

    WebRequest badFile = WebRequest::Get(server.Url("/secure", "https"));
    badFile.SetCaFile((dir / "missing.pem").string());
    badFile.Send();
    ASSERT_TRUE(StepUntil([&] { return badFile.IsDone(); }));
    // A CA file that cannot be read fails the request; there is no fallback to an unverified
    // connection.
    EXPECT_EQ(badFile.error(), Error::Tls) << badFile.errorText();
    server.Stop();
    std::filesystem::remove_all(dir);
}

class Fetcher : public Behaviour {
    COMPONENT(Fetcher, Behaviour)
  public:
    std::string url, outcome;
    // The request is a local of the coroutine and lives in its frame. If the routine is ended
    // while it waits, the request goes with the frame and outcome is not written.
    Routine     Fetch() {
            WebRequest r = WebRequest::Get(url);
            co_await r.Send();
            outcome = r.Succeeded() ? "got " + r.text() : "failed " + r.errorText();
    }
};
REGISTER_COMPONENT(Fetcher) {}

TEST_F(WebRequestTest, ARoutineAwaitsItsRequestAndEndingTheRoutineAbortsIt) {
    RawServer       server([](const Received& r) {
        if (r.target == "/slow") std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return HttpReply(200, "body of " + r.target);
    });
    Ref<GameObject> go = GameObject::Create("fetcher");
    Ref<Fetcher>    f  = go->AddComponent<Fetcher>();
    f->url             = server.Url("/fast");
    f->StartCoroutine(f->Fetch());
    ASSERT_TRUE(StepUntil([&] { return !f->outcome.empty(); }));
    EXPECT_EQ(f->outcome, "got body of /fast");

    f->outcome = "";
    f->url     = server.Url("/slow");
    f->StartCoroutine(f->Fetch());
    ASSERT_TRUE(StepUntil([&] { return Net::InFlight() == 1; }));
    Destroy(go);
    // One step carries out the destruction. The server's 0.4 s are far from over, so a count of 0
    // comes from the abort and not from a reply.
    Engine::Step();
    EXPECT_EQ(Net::InFlight(), 0);
    ASSERT_FALSE(Net::Requests().empty());
    EXPECT_EQ(Net::Requests().back().error, Error::Aborted);
    EXPECT_EQ(Net::Requests().back().path, "/slow");
}

TEST_F(WebRequestTest, ResetAbortsWhatIsInFlightAndForgetsTheRecord) {
    RawServer  server([](const Received&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return HttpReply(200, "late");
    });
    WebRequest r = WebRequest::Get(server.Url("/wait"));
    r.Send();
    Engine::Step();
    EXPECT_EQ(Net::InFlight(), 1);
    // The test still holds r across the reset: the request object reports Aborted, while Net drops
    // its record of it.
    Engine::Reset();
    EXPECT_TRUE(r.IsDone());
    EXPECT_EQ(r.error(), Error::Aborted);
    EXPECT_EQ(Net::InFlight(), 0);
    EXPECT_TRUE(Net::Requests().empty());
    r.Send();  // a finished request does not go again
    EXPECT_EQ(Net::InFlight(), 0);
}

TEST_F(WebRequestTest, TheLogNamesRequestsButNeverTheirQueryHeaderValuesOrBodies) {
    RawServer  server([](const Received& r) {
        return r.target.starts_with("/ok") ? HttpReply(200, "reply-body-text")
                                            : HttpReply(503, "error-body-text");
    });
    LogCapture log;
    for (const char* path : {"/ok?user=secret-user", "/fail?user=secret-user"}) {
        WebRequest r = WebRequest::Post(server.Url(path), "form-body-text");
        r.SetRequestHeader("X-Token", "header-value-text");
        r.Send();
        ASSERT_TRUE(StepUntil([&] { return r.IsDone(); }));
    }
    ASSERT_EQ(log.Lines().size(), 2u);
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    // 15 is the length of "reply-body-text": the size of a body is logged, not its text. What
    // follows the prefix is not compared.
    EXPECT_TRUE(log.Lines()[0].text.starts_with("Web POST " + host + "/ok: 200, 15 bytes, "))
        << log.Lines()[0].text;
    EXPECT_EQ(log.Lines()[1].level, LogLevel::Warning);
    EXPECT_TRUE(log.Lines()[1].text.starts_with("Web POST " + host + "/fail failed after "))
        << log.Lines()[1].text;
    EXPECT_NE(log.Lines()[1].text.find("HTTP error 503"), std::string::npos);
    for (const char* secret : {"secret-user", "user=", "header-value-text", "reply-body-text",
                               "error-body-text", "form-body-text"})
        EXPECT_FALSE(log.Contains(secret)) << secret;
    // The requests went out of scope in the loop, so these records have to outlive the objects
    // they describe.
    ASSERT_EQ(Net::Requests().size(), 2u);
    EXPECT_EQ(Net::Describe(Net::Requests()[0]), log.Lines()[0].text);
}

TEST_F(WebRequestTest, ProgressAndSizeOfAFinishedDownload) {
    const std::string body(200000, 'x');
    RawServer         server([&](const Received&) { return HttpReply(200, body); });
    WebRequest        r = WebRequest::Get(server.Url("/big"));
    EXPECT_FALSE(r.IsSent());
    EXPECT_EQ(r.downloadProgress(), 0);
    r.Send();
    ASSERT_TRUE(StepUntil([&] { return r.IsDone(); }));
    EXPECT_EQ(r.downloadProgress(), 1);
    EXPECT_EQ(r.downloadedBytes(), 200000);
    EXPECT_EQ(r.GetResponseHeader("content-length"), "200000");
    EXPECT_EQ(r.GetResponseHeader("Connection"), "close");
    // The result converts to bool, and a header that the reply did not carry gives false.
    EXPECT_FALSE(r.GetResponseHeader("X-Missing"));
}

}  // namespace
