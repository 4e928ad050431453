// GameState: the fixed tables keyed by a mission number or a gun.

#include <array>

#include "core/GameState.h"

namespace {

using AllGuns     = GameState::AllGuns;
using AllMissions = GameState::AllMissions;

// Answers lookups about missions, guns, modes and ad rewards from constant tables, so a change of
// data here needs no change of logic. Enum values are turned into integers that serve as table
// positions, and parsing a gun or mission name runs the same table the other way. Scene names and
// mission flags go through one range-checked row lookup, while bundle versions and shop slots
// count from 1 and subtract one to reach their entry. The mission flag queries read the current
// mission, and the weapon queries the current weapon. Input outside a table yields a fallback
// value or a false result instead of an error.
struct MissionRow {
    // Serves both directions: NameOf returns it and TryParse compares against it, so changing a
    // spelling also changes which texts parse.
    const char* name;
    // Several missions share a scene, so a scene name can't be turned back into a mission number:
    // GamePlay6 serves missions 3, 4, 13, 14, 22, 23 and 24.
    const char* scene;
    bool        night;
    bool        hostage;
    // Set only on rows that also set hostage (15, 18 and 22). Mission 2 is a hostage mission
    // without it.
    bool        stealthHostage;
};

// Indexed by mission number 1..40 (row 0 is the training mission, which has no mission scene).
constexpr std::array<MissionRow, 41> kMissions = {{
    {"k_Tutorial", "", false, false, false},
    {"k_JungleDay_Easy", "GamePlay1", false, false, false},
    {"k_JungleDay_Hostages", "GamePlay1", false, true, false},
    {"k_PathwayToTunnel_Part1", "GamePlay6", false, false, false},
    {"k_PathwayToTunnel_Part2", "GamePlay6", false, false, false},
    {"k_TunnelBombs", "GamePlay5", true, false, false},
    {"k_TunnelDark", "GamePlay5", true, false, false},
    {"k_JungleNight_First", "GamePlay4", true, false, false},
    {"k_JungleNight_Sniper", "GamePlay4", true, false, false},
    {"k_JungleNight_Getaway", "GamePlay4", true, false, false},
    {"k_CompoundNight_Boss", "GamePlay3", true, false, false},
    {"k_CompoundDay_Gunners", "GamePlay2", false, false, false},
    {"k_CompoundDay_Bombers", "GamePlay2", false, false, false},
    {"k_PathwayBackwards_Part1", "GamePlay6", false, false, false},
    {"k_PathwayBackwards_Part2", "GamePlay6", false, false, false},
    {"k_TunnelHostages_Legendary", "GamePlay5", true, true, true},
    {"k_JungleDaySniper_Legendary", "GamePlay1", false, false, false},
    {"k_JungleNightStealth_Legendary", "GamePlay4", true, false, false},
    {"k_CompoundNight_StealthHostage", "GamePlay3", true, true, true},
    {"k_CompoundNight_Documents", "GamePlay3", true, false, false},
    {"k_TunnelCollection", "GamePlay5", true, false, false},
    {"k_TunnelDestruction", "GamePlay5", true, false, false},
    {"k_PathwayRescue_Hostage", "GamePlay6", false, true, true},
    {"k_PathwayDocuments", "GamePlay6", false, false, false},
    {"k_PathwayBlockage", "GamePlay6", false, false, false},
    {"k_SeaPortFirst", "GamePlay7", false, false, false},
    {"k_SeaPortSecond", "GamePlay7", false, false, false},
    {"k_SeaPortCollection", "GamePlay7", false, false, false},
    {"k_SeaPortSniper", "GamePlay7", false, false, false},
    {"k_SeaPortEnemySnipers", "GamePlay7", false, false, false},
    {"k_SeaPortSniper2", "GamePlay7", false, false, false},
    {"k_SeaPortEnemyBazookas", "GamePlay7", false, false, false},
    // The seaport's night missions are played lit: no night flag.
    {"k_SeaPortNight_CarGunners", "GamePlay8", false, false, false},
    {"k_SeaPortNight_CarProtect", "GamePlay8", false, false, false},
    {"k_SeaPortNight_Flares", "GamePlay8", false, false, false},
    {"k_SeaPortNight_Thunder", "GamePlay8", false, false, false},
    {"k_SeaPortNight_Escape", "GamePlay8", false, false, false},
    {"k_JungleDay_Endless", "GamePlay1", false, false, false},
    {"k_JungleNight_Endless", "GamePlay4", false, false, false},
    {"k_SeaPort_Endless", "GamePlay7", false, false, false},
    {"k_SeaPortNight_Endless", "GamePlay8", false, false, false},
}};

// The position is the numeric value of the AllGuns enumerator, because NameOf and TryParse cast
// between the two. Inserting a name in the middle shifts the later ones, so order must follow the
// enum. Keep the array size equal to the list: a larger size would leave null pointers at the end,
// which cannot be turned into strings.
constexpr std::array<const char*, 21> kGunNames = {
    "Unarmed",  "Knife",     "M1911",  "Shotgun",  "Mp5",      "AK47", "M4",
    "Sniper",   "Katana",    "AK47_1", "AK47_2",   "M4_4",     "M4_1", "Sniper_1",
    "Katana_1", "Shotgun_1", "M4_3",   "Katana_2", "Sniper_2", "M4_2", "M1911S"};

// Positions follow the numeric values of AdRewardType, from 0 for "armor_buy" to 14 for "none".
constexpr std::array<const char*, 15> kAdRewardNames = {"armor_buy",
                                                        "grenade_buy",
                                                        "autofire_enable",
                                                        "hp_refill",
                                                        "ammo_refill",
                                                        "timer_refill",
                                                        "cash_multiplier",
                                                        "IAP_cash",
                                                        "IAP_medals",
                                                        "low_currency_cash",
                                                        "low_currency_medals",
                                                        "additional_cash",
                                                        "armor_equip",
                                                        "mission_unlock",
                                                        "none"};

// Slots 1..10 of the older shop.
constexpr std::array<AllGuns, 10> kShopSlots = {
    AllGuns::Mp5,    AllGuns::AK47,     AllGuns::Shotgun,   AllGuns::M4,   AllGuns::Sniper,
    AllGuns::AK47_2, AllGuns::Sniper_1, AllGuns::Shotgun_1, AllGuns::M4_3, AllGuns::Sniper_2};

// Bundle versions: resource bundles of missions 1..38, scene bundles of missions 1..24.
constexpr std::array<const char*, 38> kResourceHashes = {
    "50cba9049a7eb69064131a936f6f4e31", "a8a4a354c17dbf33218863509a14f452",
    "138aec3c074a245d3814aa40e5664353", "080b5a07176e20e845439c5ddc1ecb4b",
    "7406c72f6c3765bb6f031218dbb5b603", "0b690260decae12a5fdad6cd7cfff13c",
    "a0f6c2626988646e7fd62180d8ed5596", "b607ec1eadb6d7536a29204a7fafb20d",
    "b5c3f33c7dadfa62e985557015eaed00", "662dd556ddde37338d54616c4bdb53e9",
    "d1e16f78463d78b22fb54fb344c5f8b2", "48a4dd08c3ba08d4b46ea4bd5bd5281c",
    "2373fddbe8b96473b96cda48c67ff5d2", "8a3a8a063bab05560890708306ceca04",
    "fcdae64fd4a7bb17f65f29d92b103155", "27c863e55278a99df85cca79366e587c",
    "0b26023593a511f0ae0a484fc947fbdf", "d7ee07a116b4bc08f823f75ed2b3f295",
    "9dc9f546b894f5a99bdfbfca00cc8a17", "8e19d185fe96126de51d42f1c8f92c5a",
    "76812a1df8a9a845040887f27a52c2b2", "043f796bf09b99e355f4a9f200064c9a",
    "0197cc46f78372bf34c8db36d5de2f72", "336db6c9114d73f84d212c8e9051802f",
    "0f810ea02e9be691d8cbf9b50a42295e", "84f22546bcacd3fb2a4b9cae787d6f51",
    "0c9f2872c0aa537c6145020b192974a8", "f77642b04b99755e73993aae0fa0e347",
    "e229c9c09dce931b6a2d6109f1c34111", "a010631eacc1e796a0a08274a982eee7",
    "dcd7061991f567f5b77c823e95c31530", "18ac5b97b6f6796bd68fb01ab33f4d5b",
    "bfe929ac675d7ac67d8ff4b3f49c02ab", "b3839150094637131eb6aaa1fc3066ae",
    "b59d1e1552dc3370f1019e41d15e442c", "d2618e328bf8c3b4a39c2c31656cbde4",
    "21f07c1f3e131ace969b6a8099e8f3a4", "2a16c3c3df4674c45905efc00259feff"};
// Returned for missions beyond the 38 listed, such as 39 and 40, and for numbers below 1.
constexpr const char* kResourceHashDefault = "4e64b5bc687bd8b910c7370bdbb75167";

// Entry 0 belongs to mission 1, unlike kMissions, where row 0 is the training mission.
constexpr std::array<const char*, 24> kSceneHashes = {
    "ae8b49f0f30477abc526cecfcea4f383", "ee06eed1c0c2a9384b0b14aff5c786b8",
    "82df13be686f49d858262f6219d69485", "b8886cf41c593f96a05079a54b2fdefb",
    "211f09af7eb8a31838fe5418c0446d41", "0f8e5d5937ed7c9b2dc5165029fe8e5e",
    "284d071367b25a476b09bef6963412bc", "2f79d17a32a304add1191e554d15b85a",
    "abf7cf5b4306e225f7c1ea2af067b1d8", "222b74a8ea27ed73d1598e2a1882b238",
    "fc8b976e2713ad12d75844796b21dd9f", "d1cb67dcb0f42beeb5d29298ccd7f19e",
    "9749b35788f792717f930e1cb1c76ea7", "a699c91cd87debe09a9745ada74a5f9b",
    "d714a6213428dc5523a3570997b6d4a5", "1f93c45b9f16cfb4a7ec2d128b3fd49d",
    "268be1bbed81c8ef400240dae8a3daed", "0640eca02425ba7eb6d88797d526ff5d",
    "5208ba95e0a1ecc777d1f8f398d85966", "045b767c38dcca4b8878bba2530839a3",
    "7b0d527172b477af354e1e29869593a2", "c4ce823ff50090d8b8083ab0c61ad49c",
    "31dcddf72bb24eb18c2b414f569e0ac5", "fe7a6cf99e1ad9fd4e69f7a699fea26c"};
// Missions 25 to 40 get this one, since the list above ends at 24.
constexpr const char* kSceneHashDefault = "a7a9ea4262092b176c5b16a046a7a4b9";

// Gives null for 0, for negatives and for anything above 40, so callers must test the pointer. Row
// 0 exists in the table but is refused here, which keeps its empty scene name from reaching
// SceneName.
const MissionRow* Row(int missionNum) {
    if (missionNum < 1 || missionNum > 40) return nullptr;
    return &kMissions[static_cast<size_t>(missionNum)];
}

}  // namespace

// A value without a table entry comes back as its decimal number, so 4 gives "Mp5" and 21 gives
// "21". TryParse does not read such numbers back.
std::string GameState::NameOf(AllGuns gun) {
    const auto i = static_cast<int>(gun);
    if (i < 0 || i >= static_cast<int>(kGunNames.size())) return std::to_string(i);
    return kGunNames[static_cast<size_t>(i)];
}

std::string GameState::NameOf(AllMissions mission) {
    const auto i = static_cast<int>(mission);
    // The value -1 has a name but no row, so it must be caught before the range check turns it
    // into "-1".
    if (i == -1) return "k_None";
    if (i < 0 || i >= static_cast<int>(kMissions.size())) return std::to_string(i);
    // Reads the table directly and not through Row, because the training mission at row 0 has a
    // name too.
    return kMissions[static_cast<size_t>(i)].name;
}

std::string GameState::NameOf(GameMode mode) {
    switch (mode) {
        case GameMode::Heroic:
            return "Heroic";
        case GameMode::Legendary:
            return "Legendary";
    }
    // Reached when the value matches neither case, as a cast from an arbitrary integer can
    // produce.
    return std::to_string(static_cast<int>(mode));
}

std::string GameState::NameOf(AdRewardType type) {
    const auto i = static_cast<int>(type);
    if (i < 0 || i >= static_cast<int>(kAdRewardNames.size())) return std::to_string(i);
    return kAdRewardNames[static_cast<size_t>(i)];
}

// The match is exact and case-sensitive: "Mp5" sets the gun with value 4, while "mp5" returns
// false. On failure the caller's variable keeps its former value.
bool GameState::TryParse(std::string_view name, AllGuns& out) {
    for (size_t i = 0; i < kGunNames.size(); ++i) {
        if (name == kGunNames[i]) {
            out = static_cast<AllGuns>(i);
            return true;
        }
    }
    return false;
}

bool GameState::TryParse(std::string_view name, AllMissions& out) {
    // k_None has no row in kMissions, so the loop below could not find it.
    if (name == "k_None") {
        out = AllMissions::k_None;
        return true;
    }
    for (size_t i = 0; i < kMissions.size(); ++i) {
        if (name == kMissions[i].name) {
            // The row position is the enum value, so "k_TunnelBombs" at row 5 becomes mission 5.
            // Reordering rows would change what a name parses to.
            out = static_cast<AllMissions>(i);
            return true;
        }
    }
    return false;
}

std::string GameState::SceneName(int missionNum) const {
    const MissionRow* row = Row(missionNum);
    // The training mission and numbers outside 1..40 fall back to this scene, so the result is
    // never empty.
    return row ? row->scene : "GamePlay4";
}

// With no current mission (-1) or in the training mission, Row gives null and the answer is false.
// The two queries below work the same way.
bool GameState::IsNightMission() const {
    const MissionRow* row = Row(static_cast<int>(currentMission));
    return row && row->night;
}

bool GameState::IsHostageMission() const {
    const MissionRow* row = Row(static_cast<int>(currentMission));
    return row && row->hostage;
}

bool GameState::IsHostageStealthMission() const {
    const MissionRow* row = Row(static_cast<int>(currentMission));
    return row && row->stealthHostage;
}

// Mission 1 reads entry 0 and mission 38 reads entry 37, hence the subtraction. The upper limit
// comes from the array's size, so adding an entry extends the range by itself.
std::string GameState::ResourcesHash(int missionNum) const {
    if (missionNum < 1 || missionNum > static_cast<int>(kResourceHashes.size()))
        return kResourceHashDefault;
    return kResourceHashes[static_cast<size_t>(missionNum - 1)];
}

// Same scheme as ResourcesHash over a shorter list, so missions 25 to 38 have their own resource
// version but share the default scene version.
std::string GameState::SceneHash(int missionNum) const {
    if (missionNum < 1 || missionNum > static_cast<int>(kSceneHashes.size()))
        return kSceneHashDefault;
    return kSceneHashes[static_cast<size_t>(missionNum - 1)];
}

// Slots count from 1: slot 3 is entry 2, the Shotgun. An index outside 1..10 gives the M1911,
// which has no slot of its own, so that result means "no such slot".
GameState::AllGuns GameState::GetGun(int index) const {
    if (index < 1 || index > static_cast<int>(kShopSlots.size())) return AllGuns::M1911;
    return kShopSlots[static_cast<size_t>(index - 1)];
}

int GameState::GetIndex(AllGuns gun) const {
    for (size_t i = 0; i < kShopSlots.size(); ++i) {
        if (kShopSlots[i] == gun) return static_cast<int>(i) + 1;
    }
    // Zero marks a gun that is not in the list. Real slots start at 1, so the two can't be
    // confused, and passing 0 on to GetGun gives the M1911.
    return 0;
}

// Refuses the knife and the three sniper variants; any other current weapon passes.
bool GameState::AutoFireValid() const {
    return currentWeapon != AllGuns::Knife && !CurrentWeaponIsSniper();
}

// The variants are listed by hand, so a new sniper has to be added here, and AutoFireValid then
// follows.
bool GameState::CurrentWeaponIsSniper() const {
    return currentWeapon == AllGuns::Sniper || currentWeapon == AllGuns::Sniper_1 ||
           currentWeapon == AllGuns::Sniper_2;
}
