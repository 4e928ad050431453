// The name-entry logins of the shipped main menu: a name typed into the leaderboard or the
// tournament login panel becomes the leaderboard name and, while none is stored, the tournament
// identity; the tournament login shows the popup's loading page, joins, or shows its error page.

#include <optional>
#include <string>
#include <vector>

#include "engine/render/SystemInfo.h"
#include "services/GooglePlayServicesManager.h"
#include "tests/menus/MenuFixture.h"
#include "web/TournamentManager.h"

namespace {

using TM = TournamentManager;

// Selects which of the menu's two login forms LoginFrom fills in.
enum class Panel { Leaderboard, Tournament };

struct Login {
    Panel       panel;
    const char* name;
};

// Runs logins through the real menu controls and then compares stored preferences, visible panels
// and log lines. The two panels share the code that stores the name, but differ in what they open
// afterwards, so the tests check both sides for each login.
class NameEntryLoginTest : public MenuTest {
  protected:
    // Types the name into the panel's field and taps its login button, as the player does.
    void LoginFrom(const Login& login) {
        // The two paths differ: the leaderboard button has to open its login panel first, while
        // the tournament field is filled in directly.
        if (login.panel == Panel::Leaderboard) {
            gui->LeaderBoardButton();  // no name yet: opens the login panel
            gui->userNameLeaderboard->SetText(login.name);
            gui->LoginLeaderboard();
        } else {
            gui->userName->SetText(login.name);
            gui->LoginTournamentLeaderboard();
        }
    }
    // Keeps a missing key apart from a stored empty string. The tests depend on this, because a
    // login stores an empty e-mail while an empty name field stores nothing.
    static std::optional<std::string> Pref(const char* key) {
        if (!PlayerPrefs::HasKey(key)) return std::nullopt;
        return PlayerPrefs::GetString(key);
    }
};

// Covers when an identity is made and when one is kept. A new id is the typed name followed by the
// device identifier, so "Sam" gives "Sam" plus that identifier, and a later login as "Bob" changes
// the leaderboard name but not the id. An id of one character is replaced, together with its
// e-mail.
TEST_F(NameEntryLoginTest, TheTypedNameIsStoredAndTheTournamentIdentityIsMadeOnce) {
    const std::string device = "{device}";  // stands for the device's identifier
    const struct {
        const char*                name;
        const char*                storedId;     // tournament keys before; nullptr: none
        const char*                storedEmail;  // likewise
        std::vector<Login>         logins;
        std::optional<std::string> leaderboardName;  // "userNameGooglePlay" after
        std::optional<std::string> id, userName, email;
        bool                       leaderboardOpened;
        bool                       loading;  // the tournament popup's loading page
        // One only where a tournament login itself makes the identity. Sam's identity already
        // exists when Bob logs in, so that row shows the loading page yet registers nothing.
        int                        joined;   // Participate calls
        bool                       openTournament;
    } cases[] = {
        {"leaderboard panel",
         nullptr,
         nullptr,
         {{Panel::Leaderboard, "Sam"}},
         "Sam",
         "Sam" + device,
         "Sam",
         "",
         true,
         false,
         0,
         false},
        {"leaderboard panel, empty field",
         nullptr,
         nullptr,
         {{Panel::Leaderboard, ""}},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         false,
         false,
         0,
         false},
        {"tournament panel: first login joins",
         nullptr,
         nullptr,
         {{Panel::Tournament, "Ann"}},
         "Ann",
         "Ann" + device,
         "Ann",
         "",
         false,
         true,
         1,
         true},
        {"tournament panel, empty field",
         nullptr,
         nullptr,
         {{Panel::Tournament, ""}},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         false,
         false,
         0,
         false},
        {"a later login with another name keeps the identity",
         nullptr,
         nullptr,
         {{Panel::Leaderboard, "Sam"}, {Panel::Tournament, "Bob"}},
         "Bob",
         "Sam" + device,
         "Sam",
         "",
         true,
         true,
         0,
         true},
        {"a stored id of one character counts as missing",
         "x",
         "old@example.org",
         {{Panel::Tournament, "Ann"}},
         "Ann",
         "Ann" + device,
         "Ann",
         "",
         false,
         true,
         1,
         true},
        {"a stored id stays; an e-mail of one character is cleared",
         "Zed123",
         "z",
         {{Panel::Tournament, "Ann"}},
         "Ann",
         "Zed123",
         std::nullopt,
         "",
         false,
         true,
         0,
         true},
        {"a stored id stays with its e-mail",
         "Zed123",
         "zed@example.org",
         {{Panel::Leaderboard, "Ann"}},
         "Ann",
         "Zed123",
         std::nullopt,
         "zed@example.org",
         true,
         false,
         0,
         false},
    };
    for (const auto& c : cases) {
        Restart();
        // Stored before the menu opens, so the login finds the keys as a returning player's would
        // be. The user name is not stored, which is why rows that keep their id expect it to be
        // missing afterwards.
        if (c.storedId) PlayerPrefs::SetString(TM::userID, c.storedId);
        if (c.storedEmail) PlayerPrefs::SetString(TM::userEmail, c.storedEmail);
        OpenMenu();
        // Fetched again in each round, because the restart and the newly opened menu replace the
        // objects of the previous one.
        const Ref<GooglePlayServicesManager> services   = GooglePlayServicesManager::instance;
        const Ref<TM>                        tournament = TM::instance;
        ASSERT_TRUE(services && tournament && gui->userName && gui->userNameLeaderboard) << c.name;
        ASSERT_TRUE(tournament->loadingPanel && tournament->errorPanel) << c.name;
        // Replaces the marker at the end of an expected id with the real identifier. "Ann{device}"
        // has 11 characters, the marker 8, so the first 3 are kept; "Zed123" and a missing value
        // pass through unchanged.
        const auto withDevice = [&](std::optional<std::string> v) {
            if (v && v->ends_with(device))
                v = v->substr(0, v->size() - device.size()) + SystemInfo::deviceUniqueIdentifier();
            return v;
        };

        LogCapture log;
        for (const Login& login : c.logins) LoginFrom(login);
        EXPECT_EQ(Pref("userNameGooglePlay"), c.leaderboardName) << c.name;
        EXPECT_EQ(Pref(TM::userID), withDevice(c.id)) << c.name;
        EXPECT_EQ(Pref(TM::userName), c.userName) << c.name;
        EXPECT_EQ(Pref(TM::userEmail), c.email) << c.name;
        // A stored leaderboard name is what tells a completed login from an empty field; the next
        // checks derive their expectations from it.
        const bool loggedIn = c.leaderboardName.has_value();
        EXPECT_EQ(PlayerPrefs::GetInt("InputNameUser"), loggedIn ? 1 : 0) << c.name;
        EXPECT_EQ(Pref("emailGooglePlay"), loggedIn ? std::optional<std::string>("") : std::nullopt)
            << c.name;
        // One line per login, so the row with Sam and Bob expects two.
        EXPECT_EQ(log.Count("AUTHENTICATED!"), static_cast<int>(loggedIn ? c.logins.size() : 0))
            << c.name;

        // The leaderboard panel's login hides the panel and opens the leaderboard; an empty field
        // leaves the panel open.
        const bool leaderboardLogin = c.logins.front().panel == Panel::Leaderboard;
        EXPECT_EQ(Shown(gui->leaderBoardLOGINPANEL), leaderboardLogin && !loggedIn) << c.name;
        EXPECT_EQ(Shown(gui->leaderBoardMenu), c.leaderboardOpened) << c.name;
        EXPECT_EQ(Shown(tournament->loadingPanel), c.loading) << c.name;
        EXPECT_FALSE(Shown(tournament->errorPanel)) << c.name;
        EXPECT_EQ(log.Count("TournamentManager: registering for tournament"), c.joined) << c.name;
        EXPECT_FALSE(services->openLeaderBoard) << c.name << ": reset after each login";
        // Unlike openLeaderBoard, this flag outlives the login. A later failed authentication uses
        // it to decide whether to show the tournament's error page, as the next test checks.
        EXPECT_EQ(services->openTournament, c.openTournament) << c.name << ": kept";
    }
}

TEST_F(NameEntryLoginTest, AFailedLoginShowsTheTournamentErrorOnlyAfterATournamentLogin) {
    for (const bool tournamentLogin : {true, false}) {
        const std::string name = tournamentLogin ? "after a tournament login" : "leaderboard only";
        Restart();
        OpenMenu();
        const Ref<GooglePlayServicesManager> services   = GooglePlayServicesManager::instance;
        const Ref<TM>                        tournament = TM::instance;
        // The login succeeds and leaves the services object remembering whether the tournament was
        // involved; that is the only difference between the two rounds.
        LoginFrom({tournamentLogin ? Panel::Tournament : Panel::Leaderboard, "Ann"});
        // The login has already cleared this flag, so it is raised by hand to make the reset by
        // the failure visible.
        services->openLeaderBoard = true;
        LogCapture log;
        // Calls the result handler directly with a failure, as a name-entry login on its own does
        // not produce one.
        services->ProcessAuthentication(false);
        EXPECT_TRUE(log.Contains("Failed to authenticate")) << name;
        EXPECT_EQ(Shown(tournament->errorPanel), tournamentLogin) << name;
        // In the tournament round the login had brought up the loading page, so this shows that
        // the failure takes it down and does not leave it beside the error page.
        EXPECT_FALSE(Shown(tournament->loadingPanel)) << name;
        EXPECT_FALSE(services->openLeaderBoard) << name;
        EXPECT_EQ(PlayerPrefs::GetString("userNameGooglePlay"), "Ann") << name << ": kept";
    }
}

TEST_F(NameEntryLoginTest, LoginWithTheNameInHandDecidesWhetherTheLeaderboardOpens) {
    for (const bool open : {true, false}) {
        Restart();
        OpenMenu();
        const Ref<GooglePlayServicesManager> services = GooglePlayServicesManager::instance;
        // Puts the name where Login reads it without going through a panel, so the argument alone
        // decides whether the leaderboard opens.
        services->userNameToUse                       = "Kim";
        services->Login(open);
        EXPECT_EQ(PlayerPrefs::GetString("userNameGooglePlay"), "Kim") << open;
        EXPECT_EQ(Shown(gui->leaderBoardMenu), open) << open;
        // The request is cleared in both rounds, so an earlier Login(true) cannot open the
        // leaderboard after a later login.
        EXPECT_FALSE(services->openLeaderBoard) << open;
    }
}

}  // namespace
