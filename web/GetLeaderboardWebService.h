#pragma once
// The web leaderboard panel of a scene (the main menu and the mission end screens): two mode
// buttons, six statistic tabs with a localized title, a loading overlay, a list of rows
// (LeaderBoardEntry) and the player's own row. The fetch asks the leaderboard service for the
// rows of the mode and tab when its address is set (webreply::LeaderboardSettings) and otherwise
// sends nothing, leaving the panel on its loading overlay.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

class LeaderBoardEntry;

class GetLeaderboardWebService : public Behaviour {
    COMPONENT(GetLeaderboardWebService, Behaviour)
  public:
    using Entry = std::map<std::string, std::string>;  // "userName", "rank", the tab's key

    std::vector<Entry>                          allScores;  // the rows to show
    static inline Ref<GetLeaderboardWebService> instance;   // the panel of the scene
    static Ref<GetLeaderboardWebService>        Instance() { return instance; }

    // --- The list (scene)
    Ref<RectTransform>    contentRect;
    Ref<GameObject>       ScrollContent;  // parent of the rows
    Ref<ScrollRect>       scrollview;
    Ref<GameObject>       scrollItem;           // row template
    float                 itemHeight = 0.125f;  // anchor units added per row
    Ref<LeaderBoardEntry> userEntry;            // the player's own row

    // --- Mode buttons: selected and unselected looks (scene)
    Ref<GameObject>       HeroicSelected, Heroic, LegendarySelected, Legendary;
    Ref<GameObject>       loadingScreen;
    Ref<LeaderBoardEntry> playerScore;
    std::string           gameModeString = "Heroic";
    Ref<GameObject>       fBGamePlayPanel;

    // --- Tabs
    std::string                  flag = "points";  // key of the selected tab
    std::vector<Ref<GameObject>> tabButtonHighlight;
    Ref<Text>                    title;  // title of the selected tab

    Vector2     defaultPos{0, 0};                   // anchored position of contentRect at creation
    std::string userFBusedIDis, userFBchangedIDis;  // a name as sent, and the name shown instead
    Vector2     initialAnchorMin{0, 0}, initialAnchorMax{0, 0};  // of contentRect at creation

    void               HeroicClicked();
    void               LegendaryClicked();
    void               FetchScores();
    void               SwitchList(std::int32_t tabValue);  // 1..5, else "points"
    void               PopulateScrollView();
    static std::string SecondsToTimeFormat(std::int32_t seconds);
    void               SortArrayList();
    void               LoadDummyData();
    void               ShowFBGamePlayPanel();
    void               HideFBGamePlayPanel();
    Routine            GetScores();

  protected:
    void Awake() override;
};
