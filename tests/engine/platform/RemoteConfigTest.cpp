/*
 * Drives the remote configuration through its public calls, with PlatformConfig settings playing
 * the service and the device. The fixture gives each test an empty data folder, so a cache file
 * written by one fetch can be read back by a later fetch of the same test. Tasks and fetches are
 * given a frame to complete, so the helpers make a call, step the engine and only then look at the
 * outcome. Table rows begin with NewRun, which drops what is in memory but removes no file; a
 * restart with an old cache is played out that way.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/io/Application.h"
#include "engine/platform/PlatformConfig.h"
#include "engine/platform/RemoteConfig.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

using Origin = RemoteConfig::ConfigOrigin;
using Status = RemoteConfig::ConfigRequestStatus;

class RemoteConfigTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::ResetFacts();
        data_ = std::filesystem::temp_directory_path() /
                ("remote-config-test-" + std::to_string(::getpid()));
        // The process id keeps programs that run side by side apart, but tests of one process
        // share the name, and a killed run may have left a folder under a reused id. A stale cache
        // in it would turn an expected default into a cached value.
        std::filesystem::remove_all(data_);
        Application::SetPersistentDataPath(data_);
    }
    // The path is set on Application and not on the fixture, so it is cleared here or it would
    // outlast the test. The base class comes last, the mirror of SetUp.
    void TearDown() override {
        Application::ResetFacts();
        Application::SetPersistentDataPath({});
        std::filesystem::remove_all(data_);
        EngineTest::TearDown();
    }

    // A new run of the program; the device facts start afresh too (the render service does that
    // on Engine::Reset, and this program does not link it).
    static void NewRun() {
        Engine::Reset();
        Application::ResetFacts();
    }
    // Initialises and signs in as the game does; true when both succeeded.
    static bool SignIn() {
        // Each task gets a frame of its own: a sign-in that finds the services not yet initialised
        // ends in an error.
        RemoteConfig::Task init = RemoteConfig::Initialize("production");
        Engine::Step();
        RemoteConfig::Task signIn = RemoteConfig::SignInAnonymously();
        Engine::Step();
        return !init.Failed() && !signIn.Failed();
    }
    // A fetch and its response.
    static RemoteConfig::ConfigResponse Fetch() {
        // No row expects the status None, so a response that never arrives fails the status checks
        // of the callers.
        RemoteConfig::ConfigResponse got{Status::None, Origin::Default};
        const int id = RemoteConfig::FetchCompleted().Add([&](const auto& r) { got = r; });
        RemoteConfig::FetchConfigs({}, {});
        Engine::Step();
        // The handler holds a reference to the local above, so it must be gone before this
        // function returns.
        RemoteConfig::FetchCompleted().Remove(id);
        return got;
    }

    std::filesystem::path data_;
};

TEST_F(RemoteConfigTest, TasksCompleteInTheFrameWithTheOutcomesOfTheSettings) {
    struct Case {
        const char* name;
        const char* key;
        const char* value;
        bool        initialized, signedIn;
        const char* error;  // of the failing step
    };
    const Case cases[] = {
        {"defaults", nullptr, nullptr, true, true, ""},
        {"initialisation fails", "remoteConfig.init", "fail", false, false,
         "The remote configuration services failed to initialise"},
        {"sign-in fails", "remoteConfig.signIn", "false", true, false,
         "The anonymous sign-in failed"},
        {"offline", "device.reachability", "none", true, false,
         "Sign-in needs a network connection"},
    };
    for (const Case& c : cases) {
        NewRun();
        // Set after NewRun, and the rows rely on that call dropping the previous setting: "sign-in
        // fails" expects an initialisation that works, although the row above it made it fail.
        if (c.key) PlatformConfig::Set(c.key, c.value);
        RemoteConfig::Task init = RemoteConfig::Initialize();
        EXPECT_FALSE(init.IsDone()) << c.name;
        Engine::Step();
        EXPECT_TRUE(init.IsDone()) << c.name;
        EXPECT_EQ(RemoteConfig::IsInitialized(), c.initialized) << c.name;
        // Tried even after a failed initialisation, to show that nobody gets signed in then.
        RemoteConfig::Task signIn = RemoteConfig::SignInAnonymously();
        Engine::Step();
        EXPECT_EQ(RemoteConfig::IsSignedIn(), c.signedIn) << c.name;
        // The first failing step gives the message. When both succeed this reads the sign-in's
        // error, which the "defaults" row expects to hold no text.
        const std::string error = init.Failed() ? init.Error() : signIn.Error();
        EXPECT_EQ(error, c.error) << c.name;
    }
    NewRun();
    RemoteConfig::Task early = RemoteConfig::SignInAnonymously();
    Engine::Step();
    EXPECT_EQ(early.Error(), "Sign-in before the services are initialised");
}

TEST_F(RemoteConfigTest, AFetchIsRemoteWhenSignedInOtherwiseCachedOrDefault) {
    // The value 5 differs from the default 50 passed to each read, so the number read tells which
    // source answered.
    PlatformConfig::Set("remoteConfig.values.TimeBetweenInterstitialAds", "5");
    ASSERT_TRUE(SignIn());
    RemoteConfig::ConfigResponse r = Fetch();
    EXPECT_EQ(r.requestStatus, Status::Success);
    EXPECT_EQ(r.requestOrigin, Origin::Remote);
    EXPECT_EQ(RemoteConfig::GetFloat("TimeBetweenInterstitialAds", 50), 5);
    // The rows below that expect a cached 5 live on the file this fetch wrote, so there is no
    // point in going on without it.
    ASSERT_TRUE(std::filesystem::exists(RemoteConfig::CacheFile()));

    struct Case {
        const char* name;
        bool        online;
        const char* forcedStatus;
        const char* cache;  // written over the cache first; null keeps it
        Status      status;
        Origin      origin;
        float       gap;
    };
    // The order matters: the last two rows overwrite and then remove the cache, so the rows that
    // read the good one must come before them.
    const Case cases[] = {
        {"offline start", false, nullptr, nullptr, Status::Failed, Origin::Cached, 5},
        {"online but not signed in", true, nullptr, nullptr, Status::Failed, Origin::Cached, 5},
        {"a status of the settings", false, "Pending", nullptr, Status::Pending, Origin::Cached, 5},
        {"broken cache", false, nullptr, "{ not json", Status::Failed, Origin::Default, 50},
        {"no cache", false, nullptr, "", Status::Failed, Origin::Default, 50},
    };
    for (const Case& c : cases) {
        NewRun();  // not signed in, no values yet
        if (!c.online) PlatformConfig::Set("device.reachability", "none");
        if (c.forcedStatus) PlatformConfig::Set("remoteConfig.status", c.forcedStatus);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the fetch reads it.
        if (c.cache && *c.cache) std::ofstream(RemoteConfig::CacheFile()) << c.cache;
        if (c.cache && !*c.cache) std::filesystem::remove(RemoteConfig::CacheFile());
        LogCapture log;
        // The cache is not consulted until a fetch: this read gives 50 even in the rows where the
        // file holds 5.
        EXPECT_EQ(RemoteConfig::GetFloat("TimeBetweenInterstitialAds", 50), 50) << c.name;
        r = Fetch();
        EXPECT_EQ(r.requestStatus, c.status) << c.name;
        EXPECT_EQ(r.requestOrigin, c.origin) << c.name;
        EXPECT_EQ(RemoteConfig::origin(), c.origin) << c.name;
        EXPECT_EQ(RemoteConfig::GetFloat("TimeBetweenInterstitialAds", 50), c.gap) << c.name;
        // Only a file with broken content is worth a warning; a missing one passes without it.
        EXPECT_EQ(log.Contains("is not a JSON object; ignored"), c.cache && *c.cache) << c.name;
    }
}

TEST_F(RemoteConfigTest, TypedGettersGiveTheDefaultForAnAbsentKeyOrAValueOfAnotherType) {
    struct Case {
        const char*                  value;  // null: absent
        // Each getter's result is turned into text, so one table can serve all four types.
        std::function<std::string()> get;
        const char*                  expected;
        bool                         warned;
    };
    auto       b       = [](bool v) { return std::string(v ? "true" : "false"); };
    // Where a value should be refused, the default differs from what a lax parser would give: "5
    // s" must yield 1 and not 5, and 99999999999, beyond a 32-bit int, must yield 1 and not a
    // wrapped number.
    const Case cases[] = {
        {"true", [&] { return b(RemoteConfig::GetBool("k", false)); }, "true", false},
        {"False", [&] { return b(RemoteConfig::GetBool("k", true)); }, "false", false},
        {"1", [&] { return b(RemoteConfig::GetBool("k", false)); }, "false", true},
        {nullptr, [&] { return b(RemoteConfig::GetBool("k", true)); }, "true", false},
        {"12.5", [] { return std::to_string(RemoteConfig::GetFloat("k", 1)); }, "12.500000", false},
        {"fast", [] { return std::to_string(RemoteConfig::GetFloat("k", 1)); }, "1.000000", true},
        {"inf", [] { return std::to_string(RemoteConfig::GetFloat("k", 1)); }, "1.000000", true},
        {"5 s", [] { return std::to_string(RemoteConfig::GetFloat("k", 1)); }, "1.000000", true},
        {"-3", [] { return std::to_string(RemoteConfig::GetInt("k", 1)); }, "-3", false},
        {"2.5", [] { return std::to_string(RemoteConfig::GetInt("k", 1)); }, "1", true},
        {"99999999999", [] { return std::to_string(RemoteConfig::GetInt("k", 1)); }, "1", true},
        {"any text", [] { return RemoteConfig::GetString("k", "d"); }, "any text", false},
        {nullptr, [] { return RemoteConfig::GetString("k", "d"); }, "d", false},
    };
    for (const Case& c : cases) {
        NewRun();
        if (c.value) PlatformConfig::Set("remoteConfig.values.k", c.value);
        ASSERT_TRUE(SignIn());
        Fetch();
        // Made after the fetch, so the warning has to come from the getter and not from loading
        // the values.
        LogCapture        log;
        const std::string name = c.value ? c.value : "(absent)";
        EXPECT_EQ(c.get(), c.expected) << name;
        EXPECT_EQ(log.Contains("Remote configuration: 'k' = "), c.warned) << name;
        // A key whose value has the wrong type still counts as present; only the typed read falls
        // back.
        EXPECT_EQ(RemoteConfig::HasKey("k"), c.value != nullptr) << name;
    }
}

TEST_F(RemoteConfigTest, CallsAreRecordedInOrderAndConnectivityIsTheDevicesReachability) {
    EXPECT_TRUE(RemoteConfig::CheckInternetConnection());
    PlatformConfig::Set("device.reachability", "none");
    EXPECT_FALSE(RemoteConfig::CheckInternetConnection());
    PlatformConfig::Set("device.reachability", "carrier");
    EXPECT_EQ(Application::internetReachability(),
              NetworkReachability::ReachableViaCarrierDataNetwork);
    LogCapture log;
    PlatformConfig::Set("device.reachability", "maybe");
    EXPECT_TRUE(log.Contains("is not none, carrier or wifi"));
    // The nested JSON object reaches the same setting as the dotted key "device.reachability".
    EXPECT_TRUE(PlatformConfig::LoadJson(R"({"device": {"reachability": "none"}})", "settings"));
    EXPECT_FALSE(RemoteConfig::CheckInternetConnection());

    RemoteConfig::Initialize();
    RemoteConfig::Initialize("production");
    RemoteConfig::FetchConfigs({}, {});
    const auto& calls = RemoteConfig::Calls();
    // Three connectivity checks above, two Initialize calls and one fetch make six, so index 3 is
    // the first Initialize. No frame was stepped, so calls are recorded when made and not when
    // they complete.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[3].kind, "Initialize");
    EXPECT_EQ(calls[3].detail, "default");
    EXPECT_EQ(calls[4].detail, "production");
    EXPECT_EQ(calls[5].kind, "FetchConfigs");
    for (std::size_t i = 1; i < calls.size(); ++i) EXPECT_LT(calls[i - 1].order, calls[i].order);
    Engine::Reset();
    EXPECT_TRUE(RemoteConfig::Calls().empty());
}

}  // namespace
