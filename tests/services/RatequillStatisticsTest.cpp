// The rate statistics file: what a first launch writes, one counted launch per process, reading
// back across a restart, tolerant reading of other elements and a missing version, a broken file
// replaced, a new version clearing everything, and a failed write that keeps the old file.

#include <signal.h>
#include <sys/resource.h>

#include <vector>

#include "engine/io/Files.h"
#include "tests/services/RateFixture.h"

namespace {

using Tindlewick::Ratequill;
using Tindlewick::RatequillStatistics;

class RatequillStatisticsTest : public RateTest {};

const char* const kElementOrder[] = {
    "<SessionsCount>",       "<CustomEventCount>",    "<AppInstallAt>",           "<AppLaunchAt>",
    "<DialogShownAt>",       "<DialogIsRejected>",    "<CustomDialogIsRejected>", "<DialogIsRated>",
    "<CustomDialogIsRated>", "<CustomDialogShownAt>", "<ApplicationVersion>"};

TEST_F(RatequillStatisticsTest, AFirstLaunchWritesTheFileAndCountsOneSessionPerProcess) {
    ASSERT_FALSE(Files::Exists(File()));
    Configure();
    const RatequillStatistics& s = Rate().Statistics;
    EXPECT_EQ(s.SessionsCount, 1);
    EXPECT_EQ(s.AppInstallAt, kNow0) << "seconds since 1970-01-01 08:00 UTC";
    EXPECT_EQ(s.AppLaunchAt, s.AppInstallAt);
    EXPECT_EQ(s.ApplicationVersion, Application::version());

    // The serializer's form: declaration, namespaced root, elements in the table's order.
    const std::string text = FileText();
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << text;
    EXPECT_NE(text.find("<RatequillStatistics xmlns:xsi=\"http://www.w3.org/2001/"
                        "XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"),
              std::string::npos)
        << text;
    std::size_t at = 0;
    for (const char* element : kElementOrder) {
        const std::size_t found = text.find(element, at);
        ASSERT_NE(found, std::string::npos) << element << " in order in\n" << text;
        at = found;
    }
    EXPECT_NE(text.find("<SessionsCount>1</SessionsCount>"), std::string::npos);
    EXPECT_NE(text.find("<DialogIsRated>false</DialogIsRated>"), std::string::npos);

    // A second set-up in the same process counts no session; the next process does.
    At(60);
    Configure();
    EXPECT_EQ(Rate().Statistics.SessionsCount, 1);
    NewRun();
    EXPECT_EQ(Rate().Statistics.SessionsCount, 1) << "read back, not counted until set up";
    Configure();
    EXPECT_EQ(Rate().Statistics.SessionsCount, 2);
    EXPECT_EQ(Rate().Statistics.AppInstallAt, kNow0) << "the install stamp stays";
}

TEST_F(RatequillStatisticsTest, EveryFieldRoundTripsThroughTheFile) {
    RatequillStatistics s;
    s.SessionsCount          = 7;
    s.CustomEventCount       = -3;
    s.AppInstallAt           = 2147483647;
    s.AppLaunchAt            = -2147483647 - 1;
    s.DialogShownAt          = 12;
    s.DialogIsRejected       = true;
    s.CustomDialogIsRejected = false;
    s.DialogIsRated          = true;
    s.CustomDialogIsRated    = true;
    s.CustomDialogShownAt    = 99;
    s.ApplicationVersion     = "2.3 <beta> & \"more\"";
    WriteFile(Ratequill::WriteStatistics(s));
    EXPECT_EQ(Rate().Statistics, s);

    // Saving and reading again in a new process gives the same statistics.
    ASSERT_TRUE(Rate().SaveStatistics());
    NewRun();
    EXPECT_EQ(Rate().Statistics, s);
}

TEST_F(RatequillStatisticsTest, FilesThatDoNotReadGiveFreshStatisticsAndAreReplaced) {
    struct Case {
        const char* name;
        const char* text;
        int         sessions;  // as read
        bool        version;   // a version was read
        bool        logged;    // the reading failed with a log line
    };
    const Case cases[] = {
        {"another element and no version",
         "<?xml version=\"1.0\"?><RatequillStatistics><SessionsCount>4</SessionsCount>"
         "<FutureField>x</FutureField><DialogIsRated>true</DialogIsRated></RatequillStatistics>",
         4, false, false},
        {"not XML", "this is not a statistics file {", 0, false, true},
        {"another document",
         "<?xml version=\"1.0\"?><Other><SessionsCount>4</SessionsCount></Other>", 0, false, true},
        {"a count that is no number",
         "<RatequillStatistics><SessionsCount>many</SessionsCount></RatequillStatistics>", 0, false,
         true},
        {"a flag that is no bool",
         "<RatequillStatistics><DialogIsRated>yes</DialogIsRated></RatequillStatistics>", 0, false,
         true},
        {"an empty file", "", 0, false, true},
    };
    for (const Case& c : cases) {
        NewRun();
        WriteFile(c.text);
        LogCapture log;
        EXPECT_EQ(Rate().Statistics.SessionsCount, c.sessions) << c.name;
        EXPECT_EQ(Rate().Statistics.ApplicationVersion.has_value(), c.version) << c.name;
        EXPECT_EQ(log.Count(LogLevel::Error), c.logged ? 1 : 0) << c.name;
        // The set-up finds no version of this game: everything starts afresh, and the file is
        // replaced by a good one.
        Configure();
        EXPECT_EQ(Rate().Statistics.SessionsCount, 1) << c.name;
        EXPECT_FALSE(Rate().Statistics.DialogIsRated) << c.name;
        std::string error;
        const auto  reread = Ratequill::ReadStatistics(FileText(), error);
        ASSERT_TRUE(reread) << c.name << ": " << error;
        EXPECT_EQ(*reread, Rate().Statistics) << c.name;
    }
}

TEST_F(RatequillStatisticsTest, ANewApplicationVersionClearsEveryFlagCounterAndStamp) {
    RatequillStatistics old;
    old.SessionsCount       = 9;
    old.CustomEventCount    = 4;
    old.AppInstallAt        = 1000;
    old.AppLaunchAt         = 1000;
    old.DialogShownAt       = 2000;
    old.DialogIsRejected    = true;
    old.DialogIsRated       = true;
    old.CustomDialogIsRated = true;
    old.CustomDialogShownAt = 3000;
    old.ApplicationVersion  = "0.9";
    WriteFile(Ratequill::WriteStatistics(old));
    Application::SetVersion("1.1");
    Configure();
    RatequillStatistics expected;
    expected.SessionsCount      = 1;
    expected.AppInstallAt       = kNow0;
    expected.AppLaunchAt        = kNow0;
    expected.ApplicationVersion = "1.1";
    EXPECT_EQ(Rate().Statistics, expected);
}

// A full disk, made by a file size limit: the save fails, the old file stays whole, the game goes
// on with the statistics in memory.
TEST_F(RatequillStatisticsTest, AFailedWriteLogsReturnsFalseAndKeepsThePreviousFile) {
    Configure();
    const std::string before              = FileText();
    Rate().Statistics.CustomDialogIsRated = true;

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit tiny      = saved;
    tiny.rlim_cur    = 64;  // bytes: less than the document
    auto* oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    LogCapture log;
    const bool saved_ = Rate().SaveStatistics();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved_);
    EXPECT_TRUE(log.Contains("Ratequill: the statistics were not saved")) << FileText();
    EXPECT_EQ(FileText(), before);
    EXPECT_TRUE(Rate().Statistics.CustomDialogIsRated) << "memory keeps the change";
    EXPECT_TRUE(Rate().SaveStatistics());
    EXPECT_NE(FileText().find("<CustomDialogIsRated>true</CustomDialogIsRated>"),
              std::string::npos);
}

TEST_F(RatequillStatisticsTest, TheClockIsSecondsSinceEightOClockOnTheFirstDayOf1970) {
    const struct {
        double       unix;
        std::int32_t stamp;
    } cases[] = {{28800, 0}, {28800.999, 0}, {28799.5, -1}, {static_cast<double>(kT0), kNow0}};
    for (const auto& c : cases) {
        WallClock::SetUnixSeconds(c.unix);
        EXPECT_EQ(Ratequill::Time(), c.stamp) << c.unix;
    }
}

}  // namespace
