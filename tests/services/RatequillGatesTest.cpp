// The two gates of the rate package, each as one table walked row by row: every row fails at its
// own test (the earlier ones passing) with the package's log text, on a set wall clock. The delays
// come through the configuring object as the ads service hands them over.

#include <functional>
#include <limits>

#include "tests/services/RateFixture.h"

namespace {

using SM = ServerManager;
using Tindlewick::Ratequill;

// Checks when the rate package may show its own dialog or a custom popup. Walk starts a new run
// for each table row, configures the package, applies the row's changes, moves the clock and asks
// one of the two gates, comparing the answer and the logged text. The delays are static server
// settings written before Configure, which turns them into seconds. Two further tests leave the
// gates aside and look at what the configuring step hands over.
class RatequillGatesTest : public RateTest {
  protected:
    struct Row {
        const char*                     name;
        std::function<void(Ratequill&)> setUp;  // after the configuration
        // shownAgo counts back from 1000 and closedAgo from 100, so rows using them must keep that
        // value here, or the age of their stamp changes.
        std::int64_t                    at;     // s after the configuration
        bool                            met;
        // Matched as a fragment, so a row may give just the telling part of a long text. An empty
        // string means that nothing may be logged.
        const char*                     line;  // the gate's log line
    };

    // Each row in a new run of a first launch: the package configured at kT0 with both delays at 8
    // minutes (481 s in single precision), then the row's changes, then the gate asked r.at seconds
    // later.
    void Walk(const std::vector<Row>& rows, bool custom, bool configure = true) {
        for (const Row& r : rows) {
            // Rows after an offline one expect an open gate, so the walk depends on NewRun undoing
            // such settings.
            NewRun();
            // The file outlives NewRun. Left in place, it would bring the sessions row more than
            // one counted session, and a minimum of 2 would no longer fail.
            std::filesystem::remove(File());  // a first launch of this version
            SM::showRateAfterMinutes = SM::showCustomRateAfter = 8;
            if (configure) Configure();
            Rate().DebugMode = true;
            // Comes after Configure, which gives a first launch fresh statistics; a flag set
            // earlier would be lost.
            if (r.setUp) r.setUp(Rate());
            At(r.at);
            LogCapture log;
            const bool met =
                custom ? Rate().CheckConditionsAreMetCustomRate() : Rate().CheckConditionsAreMet();
            EXPECT_EQ(met, r.met) << r.name;
            if (*r.line) {
                EXPECT_EQ(log.Count(r.line), 1) << r.name;
            } else {
                EXPECT_EQ(log.Count("Ratequill"), 0) << r.name << ": nothing is logged";
            }
            EXPECT_EQ(log.Lines().size(), *r.line ? 1u : 0u)
                << r.name << ": the first failure decides";
        }
    }
};

TEST_F(RatequillGatesTest, TheNativeReviewsGate) {
    // The stamp lies exactly s seconds before the question when the row asks at 1000. For 79199 it
    // is 1741309200 + 1000 - 79199 = 1741231001, one second short of the cooldown. At 79200 the
    // gate opens, so the limit is inclusive.
    const auto shownAgo = [](std::int32_t s) {
        return [s](Ratequill& r) { r.Statistics.DialogShownAt = kNow0 + 1000 - s; };
    };
    const std::vector<Row> rows = {
        {"rejected", [](Ratequill& r) { r.Statistics.DialogIsRejected = true; }, 1000, false,
         "Ratequill: Conditions are NOT met because dialog was rejected; DialogIsRejected == "
         "true, this flag will be cleared after new application version is detected."},
        {"rated", [](Ratequill& r) { r.Statistics.DialogIsRated = true; }, 1000, false,
         "Ratequill: Conditions are NOT met because user has already rate the app; DialogIsRated "
         "== true, this flag will be cleared after new application version is detected."},
        {"sessions", [](Ratequill& r) { r.Conditions->MinSessionCount = 2; }, 1000, false,
         "Ratequill: Conditions.MinSessionCount is NOT met; 1 < 2. Session counter increases "
         "everytime Init function is called."},
        {"events", [](Ratequill& r) { r.Conditions->MinCustomEventsCount = 1; }, 1000, false,
         "Ratequill: Conditions.MinCustomEventsCount is NOT met; 0 < 1. Counter increases "
         "everytime IncrementCustomCounter function is called. "},
        {"8 minutes are 481 s: at 480 s", nullptr, 480, false,
         "Ratequill: Conditions.DelayAfterInstallInSeconds is NOT met. Need to wait 1 more "
         "seconds. Install time = 1741309200, Conditions.DelayAfterInstallInSeconds = 481, now = "
         "1741309680"},
        {"shown 79199 s ago", shownAgo(79199), 1000, false,
         "Ratequill: Conditions.PostponeCooldownInSeconds is NOT met. Need to wait 1 more "
         "seconds. Show time = 1741231001, Conditions.PostponeCooldownInSeconds = 79200, now = "
         "1741310200"},
        {"offline", [](Ratequill&) { PlatformConfig::Set("device.reachability", "none"); }, 481,
         false, "Ratequill: Conditions.RequireInternetConnection is NOT met."},
        {"offline without the requirement",
         [](Ratequill& r) {
             // Offline as in the row before, so the open gate comes from dropping the requirement.
             PlatformConfig::Set("device.reachability", "none");
             r.Conditions->RequireInternetConnection = false;
         },
         481, true, "Ratequill: All conditions are met."},
        {"shown 79200 s ago", shownAgo(79200), 1000, true, "Ratequill: All conditions are met."},
        // The cooldown added to a stamp near the 32-bit end would wrap to the past.
        {"a stamp near the 32-bit end",
         [](Ratequill& r) { r.Statistics.DialogShownAt = std::numeric_limits<int>::max() - 10; },
         481, false, "Conditions.PostponeCooldownInSeconds is NOT met."},
    };
    Walk(rows, false);
    // Before any set-up the gate is closed.
    Walk({{"never configured", nullptr, 0, false,
           "Ratequill: Conditions are NOT met because Init function is never called."}},
         false, false);
}

// A rating given in either kind of dialog closes this gate. The wait has two forms: until a custom
// popup has been closed, the 481 s since launch apply; afterwards the cooldown since that close
// does.
TEST_F(RatequillGatesTest, TheCustomPopupsGate) {
    const auto closedAgo = [](std::int64_t s) {
        // Flag and stamp are set together, as a close would leave them. The first row using this
        // asks at 100 s, which the 481 s launch delay would refuse, so its open gate shows the
        // change to the cooldown.
        return [s](Ratequill& r) {
            r.Statistics.CustomDialogIsRejected = true;
            r.Statistics.CustomDialogShownAt    = static_cast<std::int32_t>(kNow0 + 100 - s);
        };
    };
    const std::vector<Row> rows = {
        {"rated in the package dialog", [](Ratequill& r) { r.Statistics.DialogIsRated = true; },
         1000, false,
         "Ratequill CustomRate: [CUSTOM RATE] Conditions are NOT met because user has already "
         "rate the app; DialogIsRated == true, this flag will be cleared after new application "
         "version is detected."},
        {"rated from a custom popup", [](Ratequill& r) { r.Statistics.CustomDialogIsRated = true; },
         1000, false,
         "Ratequill CustomRate: [CUSTOM RATE] Conditions are NOT met because user has already "
         "rate the app; CustomDialogIsRated == true, this flag will be cleared after new "
         "application version is detected."},
        {"a rejected package dialog does not block",
         [](Ratequill& r) { r.Statistics.DialogIsRejected = true; }, 481, true,
         "Ratequill CustomRate: All conditions are met."},
        {"8 minutes are 481 s: at 480 s", nullptr, 480, false,
         "Ratequill CustomRate: [CUSTOM RATE] Conditions.DelayAfterLaunchInSeconds is not met. "
         "Need to wait 1 more seconds. Launch time = 1741309200, "
         "Conditions.DelayAfterLaunchInSeconds = 481, now = 1741309680"},
        {"after a close the launch delay no longer applies", closedAgo(79200), 100, true,
         "Ratequill CustomRate: All conditions are met."},
        {"two postpone periods: 158399 s after the close",
         [&](Ratequill& r) {
             // The multiplier scales the cooldown, 2 * 79200 = 158400. It is changed after
             // Configure, so the gate has to take it into account when asked.
             SM::nextCustomRateDaysAfter = 2;
             closedAgo(158399)(r);
         },
         100, false,
         "Ratequill CustomRate: [CUSTOM RATE] Conditions.PostponeCooldownInSeconds is NOT met. "
         "Need to wait 1 more seconds. Show time = 1741150901, "
         "Conditions.PostponeCooldownInSeconds = 158400, now = 1741309300"},
        {"two postpone periods: 158400 s after the close",
         [&](Ratequill& r) {
             SM::nextCustomRateDaysAfter = 2;
             closedAgo(158400)(r);
         },
         100, true, "Ratequill CustomRate: All conditions are met."},
        // 30000 periods of 22 h overflow 32 bits; summed in 32 bits they would open the gate.
        {"a multiplier beyond 32 bits keeps it closed",
         [&](Ratequill& r) {
             // 30000 * 79200 = 2376000000 is past 2147483647; wrapped to 32 bits it would be
             // -1918967296, and the wait would seem long over.
             SM::nextCustomRateDaysAfter = 30000;
             closedAgo(158400)(r);
         },
         100, false, "Conditions.PostponeCooldownInSeconds = 2376000000, now = 1741309300"},
        {"offline", [](Ratequill&) { PlatformConfig::Set("device.reachability", "none"); }, 481,
         false, "Ratequill CustomRate: Conditions.RequireInternetConnection is NOT met."},
        {"custom popups switched off", [](Ratequill&) { SM::enableCustomRate = false; }, 481, false,
         ""},
    };
    Walk(rows, true);
    Walk({{"never configured", nullptr, 0, false,
           "Ratequill CustomRate: [CUSTOM RATE] Conditions are NOT met because Init function is "
           "never called."}},
         true, false);
}

TEST_F(RatequillGatesTest, TheConfiguringStepRoundsHoursUpInSinglePrecision) {
    // The values fit minutes / 60 * 3600 worked in float and rounded up. 8 / 60 is held slightly
    // too high, so the product lands just above 480 and gives 481; for 20 the excess is smaller
    // than the float spacing near 1200 and vanishes. 1e30 stops at the largest 32-bit value.
    const struct {
        float        minutes;
        std::int32_t seconds;
    } cases[] = {{8, 481}, {1, 61}, {20, 1200}, {1400, 84000}, {0, 0}, {1e30f, 2147483647}};
    for (const auto& c : cases) {
        NewRun();
        SM::showRateAfterMinutes = c.minutes;
        Configure();
        EXPECT_EQ(Rate().Conditions->DelayAfterInstallInSeconds, c.seconds) << c.minutes;
        EXPECT_EQ(Rate().Conditions->PostponeCooldownInSeconds, 79200) << "22 hours";
    }
}

// With allowRateChanges off, the built-in title and a minimum of 0 sessions stand; with it on, the
// remote title arrives trimmed and the minimum is the server's 4. The store address is the same
// either way.
TEST_F(RatequillGatesTest, RemoteTextsAndSessionsReachTheDialogOnlyWithRateChanges) {
    for (bool allow : {false, true}) {
        NewRun();
        SM::allowRateChanges = allow;
        SM::rateTitle        = "  Remote title ";
        Ref<ServerManager> server =
            GameObject::Create("ServerManager")->AddComponent<ServerManager>();
        server->MinSessionCountNativeRate = 4;
        Ref<RatequillPrefabScript> script =
            GameObject::Create("RatequillPrefab")->AddComponent<RatequillPrefabScript>();
        // Set on the script and not by the server, so the missing reject button is expected with
        // both settings.
        script->rejectButton = "   ";
        script->Configure();
        // ASSERT, because the checks below dereference the settings.
        ASSERT_TRUE(Rate().DefaultTextSettings);
        EXPECT_EQ(Rate().DefaultTextSettings->Title, allow ? "Remote title" : "Like the game?");
        EXPECT_FALSE(Rate().DefaultTextSettings->RejectButtonTitle) << "blank: no reject button";
        EXPECT_EQ(Rate().Conditions->MinSessionCount, allow ? 4 : 0);
        EXPECT_EQ(Rate().RateUrl,
                  "https://play.google.com/store/apps/details?id=" + Application::identifier());
        EXPECT_FALSE(Rate().DebugMode);
    }
}

}  // namespace
