#pragma once
// The tournament client of the menu scene. From the tournament-list reply it shows or hides the
// main menu's tournament button, fills the tournament popup (loading, tournament, error, login
// and information pages) with the title, rules, reward, thumbnail and a countdown to the end, and
// stores what it learned under the key names below. It registers the player, then runs the
// tournament leaderboard: three tabs filled from the scores reply, the player's own row with its
// medal claim, reward badges, an information popup and the contact-details reward popup. Every
// request goes through TournamentServices, whose events bring the replies here while enabled.
// Split by concern: TournamentManager.cpp (pages, joining, back key, countdowns),
// TournamentManager_Replies.cpp (the tournament list and its stored data),
// TournamentManager_LeaderBoard.cpp (scores, badges, claim, reward popup) and
// TournamentManager_Thumbnail.cpp.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/WallClock.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

class LeaderBoardEntryTournament;

class TournamentManager : public Behaviour {
    COMPONENT(TournamentManager, Behaviour)
  public:
    using TimeSpan = std::chrono::duration<double>;  // s

    // --- Preference key names
    static constexpr const char* userID           = "userID_tournament";
    static constexpr const char* userName         = "userName_tournament";
    static constexpr const char* userEmail        = "userEmail_tournament";
    static constexpr const char* tournamentID     = "TournamentID";  // the tournament joined
    static constexpr const char* rewardClaimedFor = "rewardClaimedForTournament:";  // + id + tab
    static constexpr const char* rewardTextString = "rewardText_tournament";        // + id
    static constexpr const char* titleTextString  = "titleText_tournament";         // + id
    static constexpr const char* rulesTextString  = "rulesText_tournament";         // + id
    static constexpr const char* numberOfPeopleToShowInLeaderboard =
        "numberOfPeopleToShowInLeaderboard_tournament";  // + id
    static constexpr const char* numberOfPeopleToReward =
        "numberOfPeopleToReward_tournament";  // + id

    static inline Ref<TournamentManager> instance;  // set when it wakes
    static Ref<TournamentManager>        Instance() { return instance; }

    // A row of the leaderboard list.
    struct ScoreEntry {
        std::string  name;
        std::int32_t rank = 0;
        std::string  points;  // the value shown
    };

    static constexpr std::int64_t kThumbnailMaxBytes = std::int64_t{2} << 20;
    static constexpr int          kThumbnailMaxSide  = 4096;  // px, each side

    // --- Popup pages (scene)
    Ref<GameObject> tournamentPopup;               // the popup as a whole
    Ref<GameObject> loadingPanel;                  // page "loading"
    Ref<GameObject> tournamentPanel;               // title, rules, reward and countdown
    Ref<GameObject> errorPanel;                    // a connection error
    Ref<GameObject> loginPanel;                    // the name-entry login
    Ref<GameObject> infoPanel;                     // the tournament information
    Ref<GameObject> tournamentLeaderBoard;         // the leaderboard screen
    Ref<GameObject> infoPopup;                     // information over the leaderboard
    Ref<GameObject> rewardPopup, rewardPopupMain;  // contact-details reward popup, its main page
    Ref<Text>       errorString;                   // its validation message
    Ref<InputField> mobileNumberField, emailField;
    Ref<GameObject> rewardPopupLoading, rewardPopupError;

    // --- Leaderboard list (scene)
    Ref<RectTransform>              contentRect;    // content area of the list
    Ref<GameObject>                 ScrollContent;  // parent of the rows
    Ref<ScrollRect>                 scrollview;
    Ref<GameObject>                 scrollItem;                  // row template
    float                           itemHeight = 0.5f;           // anchor units added per row
    Ref<GameObject>                 loadingScreen, errorScreen;  // overlays
    Ref<LeaderBoardEntryTournament> userEntry;                   // the player's own row
    Ref<LeaderBoardEntryTournament> playerScore;                 // a row reference

    // --- Texts and images of the tournament (scene)
    std::vector<Ref<Text>>       timerTexts;  // countdown to the end
    Ref<Text>                    timerText2;  // countdown to the next tournament
    std::vector<ScoreEntry>      allScores;   // the list's rows
    std::vector<Ref<Image>>      allImages;   // the thumbnail
    std::vector<Ref<Text>>       infoTexts, rewardTexts, titleTexts;  // rules, reward, title
    Ref<Text>                    headingText;                         // leaderboard heading
    std::vector<Ref<GameObject>> androidLoginButts, iphoneLoginButts;
    Ref<GameObject>              playButton;
    Ref<Text>                    dummyIDText, dummyNameText, dummyEmailText;  // diagnostics
    bool                         dummyServerFlag = true;        // outcome of the simulated call
    std::string                  flag            = "ttlKills";  // selected tab key
    std::string                  flagDummy       = "ttlKills";  // tab key of the badge query
    Ref<Text>                    title;
    std::vector<Ref<GameObject>> tabButtonHighlight;  // one per tab
    Ref<GameObject>              tournamentButtonMain;

    // --- Countdowns and rewards
    float                     timeToAdd   = 0;  // s of end countdown since the tournament reply
    float                     timeToAdd2  = 0;  // s of next-tournament countdown
    std::int32_t              rewardValue = 0;  // medals a claim pays
    std::vector<std::int32_t> rewardValueList;  // per rank, first rank first; only appended to
    Ref<Text>    rewardNotificationKills, rewardNotificationTime, rewardNotificationTournament;
    std::int32_t notificationCounter = 0;  // shown on the tournament badge

    // --- The current tournament
    std::string              tID;  // decimal text
    std::string              tName, tDetail, tRules, tCriteria, tReward;
    std::vector<std::string> tRewardList;
    bool                     tActive = false;           // running
    bool                     nActive = false;           // a next one is announced
    DateTime                 tCurrentDate, tEndDate;    // server time of the reply, end
    DateTime                 tCurrentDate2, tNextDate;  // of the announcement, next start
    std::string              tTimerString, tTimerString2;
    bool                     eligibleForReward = false;
    std::int32_t             winningPositions  = 3;
    Ref<GameObject>          nextTornamentPanel;
    bool                     firstTime = false;   // the first push after a registration is pending
    int thumbnailWidth = 0, thumbnailHeight = 0;  // px of the last thumbnail shown

    // --- Popup and joining
    void    CheckTournamentsAndShowButton();
    void    OpenTournamentPopup();
    void    ConnectionSuccessful();
    void    ConnectionError();
    void    EnableLoading();
    void    OpenInfoPanel();
    void    BackFromInfoPanel();
    void    CloseTournamentPopup();
    void    Participate();
    void    AndroidBack();
    Routine DummyServerCall();
    void    DummyAssignLoginValues();

    // --- The tournament list and its data
    void SaveCriteria(const std::string& text);
    // "2024-05-01 18:30:00" (a fraction after the seconds is ignored); nothing when it does not
    // read as a calendar date and time.
    static std::optional<DateTime> GetDateTimeFromString(const std::string& dateTime);
    // days:hours:minutes:seconds, two digits at least each; a span in the past gives 00:00:00:00.
    static std::string AddTimeAndReturnString(TimeSpan remainingDays);
    Routine            StartDownload(std::string url);

    // --- Leaderboard
    void               OpenTournamentLeaderBoard();
    void               CloseTournamentLeaderBoard();
    void               FetchScores();
    void               SwitchList(std::int32_t tabValue);  // 0 kills, 1 time played, else points
    std::int32_t       GetNumberOfPeopleToShowInLeaderboard() const;
    std::int32_t       GetNumberOfPeopleToReward() const;
    void               WebServiceSuccess();
    void               PopulateScrollView();
    static std::string GetRightPoints(const std::string& points);
    static std::string SecondsToTimeFormat(std::int32_t seconds);
    void               Claim();
    void               EnableNotificationKills();
    void               EnableNotificationTime();
    void               DisableNotificationKills();
    void               DisableNotificationTime();
    void               OpenInfoPopup();
    void               CloseInfoPopup();
    void               OpenRewardPopup();
    void               RewardLoading();
    void               RewardConnectionError();
    void               CloseRewardPopup();
    void               SubmitPhone();
    bool               ValidValuesProvided();
    void               LoadDummyData();
    void               SortArrayList();

    // --- Replies of TournamentServices
    void OnGetTournamentsComplete(const std::string& response);
    void OnGetTournamentsFailed(const std::string& error);
    void OnRegisterUserComplete(const std::string& response);
    void OnRegisterUserFailed(const std::string& error);
    void OnPushScoresComplete(const std::string& responce);
    void OnPushScoresFailed(const std::string& error);
    void OnGetScoresComplete(const std::string& response);
    void OnGetScoresFailed(const std::string& error);
    void OnGetScoresDummyComplete(const std::string& response);
    void OnGetScoresDummyFailed(const std::string& error);
    void OnUpdateUserComplete(const std::string& responce);
    void OnUpdateUserFailed(const std::string& error);

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

  private:
    void UpdateCountdowns();
    bool StoreCriteria(const std::string& text);  // false (logged) when it does not read
    // Rewards from a reward text: "100,50,25" appends one value per rank, "500" or "gold=100"
    // sets rewardValue. False (with a log line) when a part of a list is no number.
    bool DeriveRewardValues(const std::string& text);
    void ShowStoredTexts();  // the stored rules, reward and title of tID into their texts
    bool ClaimedFor(const std::string& tab) const;
    void SetNotification(const Ref<Text>& badge, bool on);

    std::vector<int> handlerIds_;  // on TournamentServices' events, in the order attached
    Vector2          initialAnchorMin_{0, 0}, initialAnchorMax_{0, 0};  // of contentRect
};
