// The shipped custom rate popups: the star popup's taps, submit and thank-you on real time while
// the game is frozen, the simple popup freezing the game until its close button shows, the close
// with no popup, and the store links the rate buttons open.

#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/RateUIManager.h"
#include "services/RateUsPopup.h"
#include "tests/services/RateFixture.h"

namespace {

using SM = ServerManager;

// Drives the custom rate popups the way a player meets them: the services start, the wall clock
// moves past the popup's delay, the game is frozen and the popup's own buttons are pressed. Open
// sets up that state, Press goes through the button and not the popup's methods, and Closed and
// Opened read the outcome. A press acts at once, while the checks for a closed popup come after at
// least one more frame. The table tests begin a new install for every case, so that no rating,
// close or postponement carries over.
class RatePopupsTest : public RateTest {
  protected:
    // The services up with the custom gate open and the game frozen, as after a mission.
    void Open(bool star) {
        // The services start at kT0 and the clock moves afterwards, because the popup's delay
        // counts from the launch. 90000 s is well past it.
        StartServices();
        At(90000);
        // With the taking of turns off, customRateStarBased alone picks the kind, so a test gets
        // the popup it asked for.
        server->alternateCustomRate = false;
        SM::customRateStarBased     = star;
        // Frozen before the popup opens, so that a time scale of 1 seen later must come from the
        // popup or its close.
        Time::SetTimeScale(0);
        server->ShowCustomRateMe();
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(server->CustomRate);
    }
    // Asks both the server's reference and the scene, since either could outlast the other. Step a
    // frame after the close before calling it.
    bool Closed() const {
        return !server->CustomRate && FindObjectsOfType<RateUsPopup>().empty() &&
               FindObjectsOfType<RateUIManager>().empty();
    }
    // The null check ends the helper before the dereference. A button that refuses the press is
    // reported, and the test goes on.
    static void Press(const Ref<Button>& button) {
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->Press()) << button->name() << " takes input";
    }
    // Hands the object's Button to the overload above, so both of its checks apply here too.
    static void Press(const Ref<GameObject>& object) { Press(object->GetComponent<Button>()); }
    static std::vector<std::string> Opened() { return Application::openedURLs(); }
    // The link expected when neither a remote link nor a changed AndroidRatingURI is in play.
    static constexpr const char*    kStore = "market://details?id=com.fpsgame.app";
};

// Walks the star popup through its ways out. The fourth and fifth stars go to the store and close
// by themselves. The second or third keeps the popup open, which is why a later star can still
// change the choice.
TEST_F(RatePopupsTest, TheStarPopup) {
    struct Case {
        const char*                            name;
        std::function<void(Ref<RateUsPopup>&)> taps;
        bool                                   store;   // the store link opened
        bool                                   rated;   // CustomDialogIsRated
        bool                                   closed;  // after the taps and a frame
    };
    // The index counts from 0, so star(3) is the fourth star and a rating of 4. It is captured by
    // value because the returned function runs after this call has ended.
    const auto star = [](int i) {
        return [i](Ref<RateUsPopup>& p) {
            Press(p->starImages[static_cast<size_t>(i)]->gameObject());
        };
    };
    const Case cases[] = {
        {"the fourth star: store, rated, closed", star(3), true, true, true},
        {"the fifth star", star(4), true, true, true},
        {"the second star offers submit and later", star(1), false, false, false},
        {"the second star, then later",
         [&](Ref<RateUsPopup>& p) {
             star(1)(p);
             Press(p->laterButton);
         },
         false, false, true},
        {"a third star then the fourth",
         [&](Ref<RateUsPopup>& p) {
             star(2)(p);
             star(3)(p);
         },
         true, true, true},
        {"the close button", [](Ref<RateUsPopup>& p) { Press(p->closeButton); }, false, false,
         true},
    };
    for (const Case& c : cases) {
        // Clears the statistics of the case before. A close recorded there would hold the custom
        // popup back and Open would fail.
        FirstLaunch();
        Open(true);
        Ref<RateUsPopup> popup = server->CustomRate->GetComponent<RateUsPopup>();
        ASSERT_TRUE(popup) << c.name;
        EXPECT_FALSE(popup->submitButton->gameObject()->activeSelf()) << c.name;
        EXPECT_TRUE(popup->IdleNudgeRunning())
            << c.name << ": the stars pulse while none is chosen";
        // The taps of a case follow one another with no frame between them, so the popup has to
        // act on the first before the second arrives.
        c.taps(popup);
        // Read before the next frame: the press itself must bring up the submit button and stop
        // the pulse.
        if (!c.closed) {
            EXPECT_TRUE(popup->submitButton->gameObject()->activeSelf()) << c.name;
            EXPECT_TRUE(popup->laterButton->interactable) << c.name;
            EXPECT_FALSE(popup->IdleNudgeRunning()) << c.name;
        }
        Frames(1);
        EXPECT_EQ(Opened(), c.store ? std::vector<std::string>{kStore} : std::vector<std::string>{})
            << c.name;
        EXPECT_EQ(Rate().Statistics.CustomDialogIsRated, c.rated) << c.name;
        // The rejected flag follows the close, not the player's choice. A fourth star leaves both
        // flags set, later sets this one alone, and the second star by itself sets neither.
        EXPECT_EQ(Rate().Statistics.CustomDialogIsRejected, c.closed)
            << c.name << ": closes recorded";
        EXPECT_EQ(Closed(), c.closed) << c.name;
        EXPECT_EQ(Time::timeScale(), c.closed ? 1 : 0) << c.name << ": a close resumes the game";
    }
}

// Follows a rating of 2 through submit, the thank-you and the close. With frames of 0.1 s the
// popup is still there after 12 frames and gone after 14, so the thank-you ends between 1.2 s and
// 1.4 s.
TEST_F(RatePopupsTest, ASubmittedLowRatingThanksForItsRealTimeThenCloses) {
    Engine::SetFrameTime(0.1f);
    Open(true);
    Ref<RateUsPopup> popup    = server->CustomRate->GetComponent<RateUsPopup>();
    // Taken with the game already frozen, to show later that the thank-you did not run on game
    // time.
    const float      gameTime = Time::time();
    Press(popup->starImages[1]->gameObject());
    Press(popup->submitButton);
    EXPECT_TRUE(popup->thankYou->activeSelf());
    EXPECT_FALSE(popup->submitButton->gameObject()->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("rate_us_done", 0), 1);
    // The button still takes the press, as Press expects. What the lock stops is the rating, which
    // stays at 2 and does not become 5.
    Press(popup->starImages[4]->gameObject());  // locked: ignored
    EXPECT_EQ(popup->currentRating, 2);

    Frames(12);  // 1.2 s of real time, the game frozen
    EXPECT_EQ(Time::time(), gameTime) << "game time stood still";
    EXPECT_TRUE(server->CustomRate) << "still thanking";
    Frames(2);
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(Opened().empty()) << "a low rating goes nowhere";
    EXPECT_FALSE(Rate().Statistics.CustomDialogIsRated);
    EXPECT_TRUE(Rate().Statistics.CustomDialogIsRejected);
    // The next popup waits for the postpone period.
    EXPECT_FALSE(Rate().CheckConditionsAreMetCustomRate());
    // At counts from kT0, so the 90000 s of Open are added again. 79202 s is 22 hours and 2 s.
    At(90000 + 79202);
    EXPECT_TRUE(Rate().CheckConditionsAreMetCustomRate());
}

TEST_F(RatePopupsTest, TheSimplePopupFreezesTheGameUntilItsCloseButtonShows) {
    struct Case {
        const char* name;
        float       closeAfter;    // remote "closeRateButtonTime", s
        int         frozenFrames;  // of 0.25 s
    };
    const Case cases[] = {{"no delay: one frozen frame", 0, 1}, {"2 s", 2, 8}};
    for (const Case& c : cases) {
        FirstLaunch();
        // Set before Open, which starts the services and shows the popup. The 2 s case arrives as
        // the text "2.000000", so the value is read as a decimal number.
        PlatformConfig::Set("remoteConfig.values.closeRateButtonTime",
                            std::to_string(c.closeAfter));
        PlatformConfig::Set("remoteConfig.values.customRateDesc", "Rate us!{newline}Please");
        Open(false);
        Ref<RateUIManager> popup = server->CustomRate->GetComponent<RateUIManager>();
        ASSERT_TRUE(popup) << c.name;
        EXPECT_EQ(popup->RateDesc->text, "Rate us!\nPlease") << c.name;
        // The state is checked before each step. With 2 s and frames of 0.25 s, frames 0 to 7 are
        // seen frozen and the eighth step ends the freeze. With no delay the first step ends it.
        for (int i = 0; i < c.frozenFrames; ++i) {
            EXPECT_EQ(Time::timeScale(), 0) << c.name << ", frame " << i;
            EXPECT_FALSE(popup->CloseButton->activeSelf()) << c.name << ", frame " << i;
            Frames(1);
        }
        EXPECT_EQ(Time::timeScale(), 1) << c.name;
        EXPECT_TRUE(popup->CloseButton->activeSelf()) << c.name;
        EXPECT_TRUE(server->CustomRate) << c.name << ": the popup stays open";
        Press(popup->CloseButton);
        Frames(1);
        EXPECT_TRUE(Closed()) << c.name;
        EXPECT_TRUE(Rate().Statistics.CustomDialogIsRejected) << c.name;
        EXPECT_TRUE(Opened().empty()) << c.name;
    }

    // The rate button goes to the store and closes at once, the game running again.
    FirstLaunch();
    // A delay of 5 s keeps the close button away, so the rate button is pressed while the game is
    // still frozen. The time scale is read before a frame runs: the press itself must resume the
    // game.
    PlatformConfig::Set("remoteConfig.values.closeRateButtonTime", "5");
    Open(false);
    Press(server->CustomRate->GetComponent<RateUIManager>()->RateButton);
    EXPECT_EQ(Time::timeScale(), 1);
    Frames(1);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(Opened(), std::vector<std::string>{kStore});
    EXPECT_TRUE(Rate().Statistics.CustomDialogIsRated);
}

TEST_F(RatePopupsTest, CancellingWithNoPopupStillResumesTheGame) {
    StartServices();
    server->timeScale = 1;
    // Frozen by hand, with no popup involved, so the 1 read below can come from the cancel alone.
    Time::SetTimeScale(0);
    server->CancelRateMe(true);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(Rate().Statistics.CustomDialogIsRejected) << "no close is recorded";
}

TEST_F(RatePopupsTest, TheStoreLinkComesFromTheTemplateOrTheRemoteLinkOfASafeScheme) {
    struct Case {
        const char* name;
        const char* remote;  // "rateUiLink"; nullptr: absent
        const char* uri;     // AndroidRatingURI before, nullptr: the default
        const char* opened;  // nullptr: nothing
        const char* warning;
    };
    // The scheme is compared without regard to case, the link opens in the case it was written in,
    // and every {0} is filled in: the web link carries the identifier twice.
    const Case cases[] = {
        {"the default template", nullptr, nullptr, kStore, ""},
        {"a remote web link", "https://example.com/rate?app={0}&from={0}", nullptr,
         "https://example.com/rate?app=com.fpsgame.app&from=com.fpsgame.app", ""},
        {"a remote store link in capitals", "MARKET://details?id={0}", nullptr,
         "MARKET://details?id=com.fpsgame.app", ""},
        {"a script link is refused", "javascript:alert('{0}')", nullptr, nullptr,
         "is not http, https or market; not opened"},
        {"an intent link is refused", "intent://details?id={0}#Intent;end", nullptr, nullptr,
         "is not http, https or market; not opened"},
        {"a file link is refused", "file:///data/{0}", nullptr, nullptr, "not opened"},
        {"no link at all", "", "", nullptr, "Unable to open URL, invalid OS"},
    };
    for (const Case& c : cases) {
        FirstLaunch();
        if (c.remote) PlatformConfig::Set("remoteConfig.values.rateUiLink", c.remote);
        if (c.uri) SM::AndroidRatingURI = c.uri;
        StartServices();
        // Captured after the start-up, so that its log lines stay out of the count.
        LogCapture log;
        server->OpenRateMe();
        EXPECT_EQ(Opened(),
                  c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{})
            << c.name;
        if (*c.warning) {
            EXPECT_EQ(log.Count(c.warning), 1) << c.name;
        }
        // The stored template is the remote text with {0} still in it, for the refused links too:
        // refusing stops the opening, not the storing. The null test must come first, as an absent
        // link has no text to read.
        if (c.remote && *c.remote) {
            EXPECT_EQ(SM::AndroidRatingURI, c.remote) << c.name << ": for the run";
        }
    }

    // A refused link still lets the star popup close as usual, the rating recorded.
    FirstLaunch();
    PlatformConfig::Set("remoteConfig.values.rateUiLink", "javascript:void({0})");
    Open(true);
    Press(server->CustomRate->GetComponent<RateUsPopup>()->starImages[4]->gameObject());
    Frames(1);
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(Rate().Statistics.CustomDialogIsRated);
}

}  // namespace
