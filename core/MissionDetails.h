#pragma once
// The catalogue of story and endless missions as the menus and mission scenes see them: title,
// statement, chapter, player health, picture and video, and the stars that open each chapter.
// Read once from "Plists/MissionConfigurations" when GameState is created; read-only afterwards.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameState.h"
#include "engine/data/PlistValue.h"
#include "engine/math/MathTypes.h"

class MissionDetails {
  public:
    struct Mission {
        GameState::AllMissions enumValue = GameState::AllMissions::k_None;
        std::string            title;             // a localization term
        std::string            description;       // a localization term
        std::string            latLong;           // map position of the mission's scene
        std::string            videoName;         // intro video, empty for none
        std::string            imageFileName;     // "SL_05", "SL_12"
        int                    missionIndex = 0;  // position in missionsList, from 0
        int                    reward       = 0;
        int                    playerHealth = 0;  // the player's full health in this mission
        int                    chapter      = 0;  // from 1; 0 or less: in no chapter
        int                    SpriteNo     = 1;  // index among the menu's mission pictures

        // The text in the localization service's current language.
        std::string Translate(std::string_view text) const;
        std::string TranslateName(std::string_view text) const;
    };
    using MissionRef = std::shared_ptr<Mission>;

    std::vector<MissionRef>              missionsList;  // catalogue order
    std::vector<std::vector<MissionRef>> chaptersList;  // [chapter - 1], the same records
    std::vector<int>                     starsQualificationsList;  // stars that open each chapter
    int                                  totalChapters = 0;
    PlistValue                           missionDetails;  // the raw "Missions" list
    PlistValue                           chapterDetails;  // the raw "Chapters" list

    static MissionDetails& GetInstance();

    // 1-based catalogue position of the first mission with that value; -1 when none has it.
    int GetMissionNumberFromEnum(GameState::AllMissions enumVal) const;
    // (chapter index, position in the chapter) of the mission at a 0-based catalogue position;
    // (0, 0) when no chapter holds it or the position is outside the catalogue.
    Vector2 GetMissionChapterAndIndex(int sequence) const;
    // The flat 0-based position of the index-th mission of a 0-based chapter.
    int GetSequenceNumber(int chapter, int index) const;
    // The mission at a 0-based catalogue position, or nullptr outside the catalogue.
    const Mission* MissionAt(int index) const;

    std::string GetLatLong(int missionNum) const;
    std::string GetFileName(int missionNum) const;

    void ReadDataFromPlist();
    void PopulateMissionsList();

  private:
    MissionDetails() = default;
    static std::unique_ptr<MissionDetails> instance_;
    static const int                       resetHook_;  // Engine::Reset drops the catalogue
};
