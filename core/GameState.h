#pragma once
// The one global state of the game outside any scene: the mission and mode being played, the
// guns carried, the run flags the scenes hand to each other, and the parsed configuration and
// localization tables. It owns the game's fixed vocabulary (guns, missions, modes, ad rewards)
// and the small tables keyed by a mission or a gun. Created on first use with the data
// singletons; Engine::Reset drops them all (tests, program restart).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/WMG_CSVReader.h"
#include "engine/data/PlistValue.h"
#include "engine/math/MathTypes.h"

class GameState {
  public:
    // --- Vocabulary (the numbers are stored in preferences and tables; they never change)
    enum class AllGuns : std::int32_t {
        Unarmed   = 0,
        Knife     = 1,
        M1911     = 2,
        Shotgun   = 3,
        Mp5       = 4,
        AK47      = 5,
        M4        = 6,
        Sniper    = 7,
        Katana    = 8,
        AK47_1    = 9,
        AK47_2    = 10,
        M4_4      = 11,
        M4_1      = 12,
        Sniper_1  = 13,
        Katana_1  = 14,
        Shotgun_1 = 15,
        M4_3      = 16,
        Katana_2  = 17,
        Sniper_2  = 18,
        M4_2      = 19,
        M1911S    = 20,  // the silenced pistol
    };
    enum class AllMissions : std::int32_t {
        k_None                         = -1,
        k_Tutorial                     = 0,
        k_JungleDay_Easy               = 1,
        k_JungleDay_Hostages           = 2,
        k_PathwayToTunnel_Part1        = 3,
        k_PathwayToTunnel_Part2        = 4,
        k_TunnelBombs                  = 5,
        k_TunnelDark                   = 6,
        k_JungleNight_First            = 7,
        k_JungleNight_Sniper           = 8,
        k_JungleNight_Getaway          = 9,
        k_CompoundNight_Boss           = 10,
        k_CompoundDay_Gunners          = 11,
        k_CompoundDay_Bombers          = 12,
        k_PathwayBackwards_Part1       = 13,
        k_PathwayBackwards_Part2       = 14,
        k_TunnelHostages_Legendary     = 15,
        k_JungleDaySniper_Legendary    = 16,
        k_JungleNightStealth_Legendary = 17,
        k_CompoundNight_StealthHostage = 18,
        k_CompoundNight_Documents      = 19,
        k_TunnelCollection             = 20,
        k_TunnelDestruction            = 21,
        k_PathwayRescue_Hostage        = 22,
        k_PathwayDocuments             = 23,
        k_PathwayBlockage              = 24,
        k_SeaPortFirst                 = 25,
        k_SeaPortSecond                = 26,
        k_SeaPortCollection            = 27,
        k_SeaPortSniper                = 28,
        k_SeaPortEnemySnipers          = 29,
        k_SeaPortSniper2               = 30,
        k_SeaPortEnemyBazookas         = 31,
        k_SeaPortNight_CarGunners      = 32,
        k_SeaPortNight_CarProtect      = 33,
        k_SeaPortNight_Flares          = 34,
        k_SeaPortNight_Thunder         = 35,
        k_SeaPortNight_Escape          = 36,
        k_JungleDay_Endless            = 37,
        k_JungleNight_Endless          = 38,
        k_SeaPort_Endless              = 39,
        k_SeaPortNight_Endless         = 40,
    };
    enum class GameMode : std::int32_t { Heroic = 0, Legendary = 1 };
    enum class AdRewardType : std::int32_t {
        armor_buy           = 0,
        grenade_buy         = 1,
        autofire_enable     = 2,
        hp_refill           = 3,
        ammo_refill         = 4,
        timer_refill        = 5,
        cash_multiplier     = 6,
        IAP_cash            = 7,
        IAP_medals          = 8,
        low_currency_cash   = 9,
        low_currency_medals = 10,
        additional_cash     = 11,
        armor_equip         = 12,
        mission_unlock      = 13,
        none                = 14,
    };

    // The value names, as the tables and preference keys write them; a number outside the enum
    // gives its decimal text. TryParse takes a name and leaves `out` alone when it names nothing.
    static std::string NameOf(AllGuns gun);
    static std::string NameOf(AllMissions mission);
    static std::string NameOf(GameMode mode);
    static std::string NameOf(AdRewardType type);
    static bool        TryParse(std::string_view name, AllGuns& out);
    static bool        TryParse(std::string_view name, AllMissions& out);

    // One sector of an endless mission.
    struct SectorData {
        Vector3    cornerPosition;
        PlistValue randomWaves;  // the sector's "Terrorists" waves as read; None when it has none
    };

    // --- Mission being played
    AllMissions currentMission      = AllMissions::k_JungleNight_Getaway;
    std::string currentMissionTitle = "not available";
    std::string currentGameMode     = "Heroic";  // name of the GameMode

    // --- Guns
    AllGuns              currentWeapon   = AllGuns::Knife;     // in hand
    AllGuns              primaryWeapon   = AllGuns::Mp5;       // preference "primaryWeaponGun"
    AllGuns              secondaryWeapon = AllGuns::M1911;     // preference "secWeaponGun"
    AllGuns              tertiaryWeapon  = AllGuns::Sniper_2;  // third slot
    AllGuns              jeepWeapon      = AllGuns::AK47_2;    // vehicle sections
    std::vector<AllGuns> playerWeaponsInInventory;             // what the player rig may hold

    // --- Run flags
    bool isInTutorial            = false;
    bool shouldFinishLevel       = false;  // the mission's own finishing condition is met
    bool showAllWeapons          = false;
    bool shouldAllowWeaponSwitch = true;
    bool openMissionScreen       = false;  // back in the menu, reopen mission selection

    // --- Low-currency rewarded ad and campaign size
    int medalsRewardAmount  = 2;
    int cashRewardAmount    = 15;
    int totalMissionsHeroic = 36;
    int lastMission         = 36;

    // --- Tables, read once at creation
    PlistValue                      allGamesConfiguration;  // "Plists/GameConfigurations"
    std::vector<WMG_CSVReader::Row> allLocalizationData;    // "FPSLocalizationFileNew"

    // --- Access
    static GameState& GetInstance();

    // --- Configuration and text
    void LoadGameConfigurations();
    // The text to show for a term in a language (the localization service's current one when
    // omitted): terms match without their dots and regardless of case; no match gives the term.
    std::string    GetLocalizedString(std::string_view term, std::string_view language) const;
    std::string    GetLocalizedString(std::string_view term) const;
    static Vector3 ParseVector3(std::string_view text);

    // --- Configuration lookups (nullptr when the table has no dict under that key)
    const PlistValue*       GetLevelData(std::string_view missionName) const;
    const PlistValue*       GetLevelDataTutorial() const;
    std::vector<SectorData> GetEndlessData(std::string_view missionName) const;

    // --- Mission tables
    std::string        SceneName(int missionNum) const;
    const std::string& MissionName(int missionNum) const;  // the current title, whatever the number
    bool               IsNightMission() const;
    bool               IsHostageMission() const;
    bool               IsHostageStealthMission() const;
    bool               TimerAvailable() const;  // a bomb or hostage countdown runs in the scene
    int                GetTotalStarsForCurrentMode() const;
    bool               CheckIsGameDownloaded(int gameID) const;
    std::string        ResourcesHash(int missionNum) const;  // 32 hexadecimal digits
    std::string        SceneHash(int missionNum) const;

    // --- Weapons
    void    SelectWeapons();
    AllGuns GetGun(int index) const;      // slot 1..10 of the older shop; M1911 outside
    int     GetIndex(AllGuns gun) const;  // its slot, 0 for a gun without one
    bool    AutoFireValid() const;
    bool    CurrentWeaponIsSniper() const;

  private:
    GameState() = default;
    void Create();
    // The first row whose term, case-folded and without dots, is foldedTerm, through an index
    // of the terms. The index is rebuilt when the table is replaced; a hit is checked against
    // its row and a miss against the table, so a renamed row is found too. (A row renamed to a
    // term that a later row has is not preferred to that row; nothing renames rows in play.)
    const WMG_CSVReader::Row* FindTermRow(const std::string& foldedTerm) const;
    void                      IndexTerms() const;
    mutable std::unordered_map<std::string, std::size_t> termRows_;
    mutable const void*                                  termRowsOf_   = nullptr;
    mutable std::size_t                                  termRowsSize_ = 0;

    static std::unique_ptr<GameState> instance_;
    static const int                  resetHook_;  // Engine::Reset drops it
};
