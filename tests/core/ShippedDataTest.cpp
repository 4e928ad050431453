// The tables shipped in resources/: complete and consistent with every reader of them.

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "core/AchievementsManager.h"
#include "core/GameState.h"
#include "core/MissionDetails.h"
#include "core/WeaponProperties.h"
#include "engine/data/NumberText.h"
#include "engine/data/PropertyList.h"
#include "engine/localization/Localization.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

using AllGuns     = GameState::AllGuns;
using AllMissions = GameState::AllMissions;

// Walks the shipped tables through GameState, WeaponProperties, MissionDetails and the
// achievements manager, and checks that names in one table lead to entries in another. An enemy
// entry names a preset, a preset name implies a grenade preset, and a mission number has to match
// its place in the catalogue. The helpers here judge single entries, so the story and endless
// tests apply the same rules. Many loops run over enum numbers, so reordering those enums changes
// what is checked. ASSERT guards values that later lines dereference, while EXPECT lets a test
// report several bad entries in one run.
class ShippedDataTest : public GameDataTest {
  protected:
    GameState&        gs() { return GameState::GetInstance(); }
    // Needs a TerroristsProperties table in the configuration, since the pointer from Find is
    // dereferenced directly.
    const PlistValue& Presets() { return *gs().allGamesConfiguration.Find("TerroristsProperties"); }
    // ParseVector3 returns a vector even for bad text, so its result is dropped and validity is
    // read from the log. The phrase searched for has to stay in step with the message that
    // ParseVector3 writes.
    static bool       IsVector(const PlistValue* v) {
              if (!v || !v->IsString()) return false;
        // The capture must exist before the parse, or the message would be missed.
        LogCapture quiet;
              GameState::ParseVector3(v->string());
              return !quiet.Contains("is not x,y,z");
    }
    // Figures in these tables are stored as strings, so a value counts as a number when its text
    // parses. A null pointer gives false, which lets callers pass the result of a failed Find
    // straight in.
    static bool IsNumberText(const PlistValue* v) {
        float f = 0;
        return v && v->IsString() && NumberText::ParseFloat(v->string(), f);
    }
    // Problems of one enemy entry, empty when it is valid.
    std::string EntryProblem(const PlistValue& e) {
        // Returns on the first problem found, so an entry with two faults reports the second once
        // the first has been corrected.
        const PlistValue* difficulty = e.Find("difficulty");
        if (!difficulty || !difficulty->IsString()) return "no difficulty";
        if (!Presets().Has(difficulty->string())) return "preset " + difficulty->string();
        // An allPositions list takes the place of a single position: when it is present, the
        // position key is not looked at. An empty list is refused because it would leave the enemy
        // nowhere to stand.
        if (const PlistValue* all = e.Find("allPositions")) {
            if (all->size() == 0) return "empty allPositions";
            for (const PlistValue& p : all->array()) {
                if (!IsVector(p.Find("position"))) return "allPositions without a position";
            }
        } else if (!IsVector(e.Find("position"))) {
            return "no position";
        }
        // Rotation is optional, so a missing one is accepted and a malformed one is not. The same
        // holds for wayPointIndex below.
        if (e.Has("rotation") && !IsVector(e.Find("rotation"))) return "bad rotation";
        if (e.Has("wayPointIndex")) {
            std::int32_t i = 0;
            if (!NumberText::ParseInt(e.Find("wayPointIndex")->string(), i)) return "wayPointIndex";
        }
        return "";
    }
    // Counts enemies over all waves whose difficulty name contains the word anywhere, so "Suicide"
    // also matches "Suicide1". An enemy adds at most one, because the comparison yields 0 or 1.
    int CountKind(const PlistValue& waves, const std::string& word) {
        int n = 0;
        for (const PlistValue& wave : waves.array()) {
            for (const PlistValue& e : wave.array()) {
                n += e.Find("difficulty")->string().find(word) != std::string::npos;
            }
        }
        return n;
    }
};

TEST_F(ShippedDataTest, EveryTableLoadsWithoutAWord) {
    LogCapture log;
    gs();
    // The loop asks for 21 gun names although the shop table holds twelve, so looking up a gun
    // that has no entry must also stay quiet.
    for (int g = 0; g <= 20; ++g) {
        WeaponProperties::GetInstance().GetWeaponProperties(
            GameState::NameOf(static_cast<AllGuns>(g)));
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // The count above says that errors exist; this loop prints the text of each one.
    for (const auto& line : log.Lines()) {
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
}

TEST_F(ShippedDataTest, StoryMissionsAndTrainingHoldValidWaves) {
    // The fewest waves the scripted steps of a mission step through.
    const std::map<int, size_t> fewestWaves = {{3, 2},  {7, 3},  {9, 3},  {11, 3}, {12, 2}, {16, 4},
                                               {19, 3}, {20, 3}, {21, 2}, {24, 4}, {27, 3}};
    // Numbers 0 to 36 include 0, which has no place in the catalogue of missions 1 to 40 but still
    // needs valid waves.
    for (int m = 0; m <= 36; ++m) {
        const std::string name  = GameState::NameOf(static_cast<AllMissions>(m));
        const PlistValue* level = gs().GetLevelData(name);
        ASSERT_NE(level, nullptr) << name;
        const PlistValue* waves = level->Find("Terrorists");
        ASSERT_TRUE(waves && waves->IsArray() && waves->size() > 0) << name;
        // Missions not in the map need just one wave. Mission 16, for example, must have at least
        // four, since its steps move through that many.
        auto fewest = fewestWaves.find(m);
        if (fewest != fewestWaves.end()) {
            EXPECT_GE(waves->size(), fewest->second) << name;
        }
        for (size_t w = 0; w < waves->size(); ++w) {
            ASSERT_TRUE(waves->At(w)->IsArray() && waves->At(w)->size() > 0)
                << name << " wave " << w;
            for (const PlistValue& e : waves->At(w)->array()) {
                // Comparing the reason with an empty string makes a failure print what is wrong
                // with the entry.
                EXPECT_EQ(EntryProblem(e), "") << name << " wave " << w;
            }
        }
    }
    // The tutorial data comes from an accessor of its own. Its enemies need the isTutorial key to
    // be present, whatever its value.
    const PlistValue& tutorial = *gs().GetLevelDataTutorial()->Find("Terrorists");
    for (const PlistValue& wave : tutorial.array()) {
        for (const PlistValue& e : wave.array()) EXPECT_TRUE(e.Has("isTutorial"));
    }
}

TEST_F(ShippedDataTest, MissionsHoldTheEnemiesTheirObjectivesCount) {
    // The return type is spelled out so that the lambda gives a reference into the table. Plain
    // deduction would drop the reference and copy the whole wave list.
    auto waves = [&](AllMissions m) -> const PlistValue& {
        return *gs().GetLevelData(GameState::NameOf(m))->Find("Terrorists");
    };
    // The two bomber missions need exactly five, so adding or removing one in the data fails here.
    // The checks after them ask just for one or more of the right kind.
    EXPECT_EQ(CountKind(waves(AllMissions::k_PathwayToTunnel_Part2), "Suicide"), 5);
    EXPECT_EQ(CountKind(waves(AllMissions::k_CompoundDay_Bombers), "Suicide"), 5);
    EXPECT_GT(CountKind(waves(AllMissions::k_CompoundDay_Gunners), "Gunner"), 0);
    EXPECT_GT(CountKind(waves(AllMissions::k_SeaPortEnemySnipers), "Sniper"), 0);
    EXPECT_GT(CountKind(waves(AllMissions::k_SeaPortEnemyBazookas), "Bazooka"), 0);
    EXPECT_GT(CountKind(waves(AllMissions::k_JungleNight_First), "Gunner"), 0);
    const PlistValue& bombs = waves(AllMissions::k_TunnelBombs);
    // The first enemy of the first wave has to be a stealth one; others in the mission may be of
    // any kind.
    EXPECT_NE(bombs.At(0)->At(0)->Find("difficulty")->string().find("Stealth"), std::string::npos);
    // The target tag is required of the first wave; later waves are not examined.
    for (const PlistValue& e : waves(AllMissions::k_JungleNight_Sniper).At(0)->array()) {
        EXPECT_EQ(e.Find("targetTag")->string(), "Target1");
    }
}

TEST_F(ShippedDataTest, EndlessMissionsHaveSectorsOfFullWaves) {
    // These four numbers are the missions of the third chapter, whose waves come grouped in
    // sectors instead of one Terrorists list.
    for (int m = 37; m <= 40; ++m) {
        const std::string name    = GameState::NameOf(static_cast<AllMissions>(m));
        auto              sectors = gs().GetEndlessData(name);
        ASSERT_GE(sectors.size(), 2u) << name;
        for (const auto& s : sectors) {
            ASSERT_TRUE(s.randomWaves.IsArray() && s.randomWaves.size() > 0) << name;
            for (const PlistValue& wave : s.randomWaves.array()) {
                EXPECT_GE(wave.size(), 6u) << name;  // six enemies from wave index 7 on
                for (const PlistValue& e : wave.array()) EXPECT_EQ(EntryProblem(e), "") << name;
            }
        }
    }
    // The walk above proves the presets that waves mention. These four are checked by name so that
    // they stay in the table even if no wave mentions them.
    for (const char* preset : {"CoverE", "Suicide1", "Bazooka1", "Grenade1"}) {
        EXPECT_TRUE(Presets().Has(preset)) << preset;
    }
}

TEST_F(ShippedDataTest, PresetsHoldEveryFigureTheSpawnerReads) {
    // The outer key is a table inside the preset and the list holds the figures that table must
    // contain, so "Damage" with "HP" means preset, then Damage, then HP.
    const std::map<std::string, std::vector<std::string>> keys = {
        {"Damage", {"HP"}},
        {"Attack", {"BurstShots", "DMG", "DistanceDMGX", "FireRate", "Accuracy", "BlastRadius"}},
        {"AI",
         {"ShootRange", "ActivateRange", "ListenRange", "ExplodeTimer", "ViewAngle",
          "ShootDurationMin", "ShootDurationMax", "StopDistance", "DeathAlertRadius", "Speed",
          "burstsInCover", "minBurstsInCover", "stayInCover", "percentageCoverRange"}}};
    const std::vector<std::string> grenadeKeys = {"ThrowTime", "ThrowDistanceActivate",
                                                  "ThrowDistanceDeActivate", "DamageRadius", "DMG"};
    std::set<std::string>          grenadesNeeded;
    for (const auto& [name, preset] : Presets().dict()) {
        // Calling rfind with position 0 tests for a prefix. Grenade presets keep their figures at
        // the top level instead of in the three tables, so they are checked against their own list
        // and then skipped.
        if (name.rfind("Grenade", 0) == 0) {
            for (const auto& k : grenadeKeys)
                EXPECT_TRUE(IsNumberText(preset.Find(k))) << name << " " << k;
            continue;
        }
        for (const auto& [table, names] : keys) {
            for (const auto& k : names) {
                // A missing table passes a null pointer on, which IsNumberText turns into false.
                // Each of its keys is then reported by name and the test does not crash.
                EXPECT_TRUE(
                    IsNumberText(preset.Find(table) ? preset.Find(table)->Find(k) : nullptr))
                    << name << " " << table << "/" << k;
            }
        }
        // The grenade preset each soldier or cover fighter name leads to.
        if (name.find("Gunner") != std::string::npos || name.find("Sniper") != std::string::npos ||
            name.find("Suicide") != std::string::npos || name.find("Bazooka") != std::string::npos)
            continue;
        // The word Cover is cut out, and what is left of the name is read as a number. "CoverE"
        // leaves "E", which is no number, so it counts as 1 and needs Grenade1.
        if (const size_t c = name.find("Cover"); c != std::string::npos) {
            float       n    = 1;
            std::string rest = name.substr(0, c) + name.substr(c + 5);
            // The value is set to 1 again on failure because the parser may have written to it
            // before giving up.
            if (!NumberText::ParseFloat(rest, n)) n = 1;
            // Fractions round up, so a remainder of 1.5 leads to Grenade2.
            grenadesNeeded.insert("Grenade" + std::to_string(static_cast<int>(std::ceil(n))));
        } else if (name.size() == 7 && name.rfind("Normal", 0) == 0 && name[6] >= '2' &&
                   name[6] <= '4') {
            // Normal names sit one step above their grenade: Normal2 gives '2' - '1' = 1 and so
            // Grenade1, and Normal4 gives Grenade3. Normal1 falls outside the range and asks for
            // none.
            grenadesNeeded.insert("Grenade" + std::to_string(name[6] - '1'));
        } else if (name.size() == 7 && name.rfind("Static", 0) == 0 && name[6] >= '1' &&
                   name[6] <= '4') {
            // Static names carry the grenade number directly, so Static4 needs Grenade4.
            grenadesNeeded.insert("Grenade" + std::string(1, name[6]));
        }
    }
    for (const auto& g : grenadesNeeded) EXPECT_TRUE(Presets().Has(g)) << g;
    // Expecting four distinct presets also guards the derivation itself. If the name patterns
    // stopped matching, the set would shrink and the loop above would pass with little or nothing
    // to check.
    EXPECT_EQ(grenadesNeeded.size(), 4u);
}

TEST_F(ShippedDataTest, CatalogueInMissionOrderInThreeChapters) {
    const MissionDetails& md = MissionDetails::GetInstance();
    // The length is asserted first because the loop indexes 40 positions directly.
    ASSERT_EQ(md.missionsList.size(), 40u);
    for (int i = 0; i < 40; ++i) {
        const MissionDetails::Mission& m = *md.missionsList[static_cast<size_t>(i)];
        // Position and number must agree, since position 0 holds mission 1 and position 39 holds
        // mission 40.
        EXPECT_EQ(static_cast<int>(m.enumValue), i + 1);
        // Positions 0 to 22 belong to chapter 1, 23 to 35 to chapter 2 and 36 to 39 to chapter 3.
        // That gives 23 + 13 + 4 = 40, the sizes checked below.
        EXPECT_EQ(m.chapter, i < 23 ? 1 : i < 36 ? 2 : 3) << i + 1;
        EXPECT_GE(m.playerHealth, 100) << i + 1;
        EXPECT_TRUE(m.SpriteNo >= 1 && m.SpriteNo <= 8) << i + 1;
        EXPECT_FALSE(m.title.empty() || m.description.empty()) << i + 1;
    }
    ASSERT_EQ(md.chaptersList.size(), 3u);
    EXPECT_EQ(md.chaptersList[0].size(), 23u);
    EXPECT_EQ(md.chaptersList[1].size(), 13u);
    EXPECT_EQ(md.chaptersList[2].size(), 4u);
    ASSERT_EQ(md.starsQualificationsList.size(), 3u);
    // The first chapter is open with no stars, and the requirement must rise between the second
    // and third.
    EXPECT_EQ(md.starsQualificationsList[0], 0);
    EXPECT_LT(md.starsQualificationsList[1], md.starsQualificationsList[2]);
    // The limit is 36 * 3 = 108, three stars for each of the 36 missions that come before chapter
    // three. A higher figure could not be met from those missions.
    EXPECT_LE(md.starsQualificationsList[2], 36 * 3);
}

// Ties each shop entry to its gun number, then adds up the price of the two that come first in
// shop order.
TEST_F(ShippedDataTest, TwelveShopGunsInDistinctOrderAndAnAffordableStart) {
    const WeaponProperties& wp = WeaponProperties::GetInstance();
    ASSERT_EQ(wp.weaponsConfiguration.size(), 12u);
    std::set<int>                            orders;
    std::map<int, WeaponProperties::Weapons> byOrder;
    for (const auto& [key, entry] : wp.weaponsConfiguration.dict()) {
        AllGuns gun = AllGuns::Unarmed;
        // The key has to be the name of an AllGuns value. TryParse fills in the gun, which the
        // following checks compare against.
        ASSERT_TRUE(GameState::TryParse(key, gun)) << key;
        EXPECT_NE(gun, AllGuns::Knife);
        EXPECT_NE(gun, AllGuns::Katana_1);  // the goggles hands
        EXPECT_NE(gun, AllGuns::Katana_2);  // the grenade hands
        auto w = wp.GetWeaponProperties(key);
        ASSERT_TRUE(w) << key;
        // The entry repeats its gun's enum number, so a renumbered enum or a copied entry shows up
        // here.
        EXPECT_EQ(w->usedGameIndex, static_cast<int>(gun)) << key;
        EXPECT_GE(w->maxUpgrades, 1) << key;
        EXPECT_TRUE(w->gunName) << key;
        EXPECT_LE(w->DMGf, 120) << key;  // the shop's damage bar
        EXPECT_LE(w->RNGf, 65) << key;   // the shop's range bar
        // Inserting into the set fails on a repeated order. Such a repeat would also overwrite an
        // entry in byOrder and so distort the price sum below.
        EXPECT_TRUE(orders.insert(w->order).second) << key << " repeats order " << w->order;
        byOrder[w->order] = *w;
    }
    // The first-run tutorial buys the first two guns with the seeded 350 cash and 7 medals.
    int cash = 0, medals = 0;
    // A std::map iterates in rising key order, so its first two entries are the first two guns on
    // sale. A price in "soft" currency counts as cash, and one in another currency counts as
    // medals.
    for (auto it = byOrder.begin(); it != std::next(byOrder.begin(), 2); ++it) {
        (it->second.currency == "soft" ? cash : medals) += it->second.price;
    }
    EXPECT_LE(cash, 350);
    EXPECT_LE(medals, 7);
    for (int level = 1; level <= 4; ++level) {
        EXPECT_TRUE(wp.GetGrenadeProperties(level)) << level;
        EXPECT_GT(wp.GetArmorProperties(level)->Health, 0) << level;
    }
    // Level 5 must give nothing, which fixes the end of both tables at four levels. Adding a fifth
    // level to the data means changing this test too.
    EXPECT_FALSE(wp.GetGrenadeProperties(5));
    EXPECT_FALSE(wp.GetArmorProperties(5));
}

// Builds the expected set of type names from their patterns and compares it with the names found
// in the table.
TEST_F(ShippedDataTest, AchievementTableListsEachTypeOnceWithEnoughConditions) {
    std::set<std::string> types = {"k_totalKills", "k_totalHeadKills", "k_totalTimePlayed",
                                   "k_mission"};
    for (const char* w : {"AK47", "M4", "MP5", "M1911", "Shotgun", "SWAT_Shotgun", "FNP_90",
                          "Uzi_CO2", "SniperRifle", "SniperRifle_1"}) {
        types.insert(std::string("k_weapon") + w + "Kills");
    }
    // This name has an underscore before Kills, so it cannot come from the loop above.
    types.insert("k_weaponDRS_50_Kills");
    // The steps from 30 to 110 give nine names. With the 4 general types, 10 weapon types and the
    // DRS_50 one, that makes 24.
    for (int d = 30; d <= 110; d += 10) types.insert("k_longest_" + std::to_string(d));
    ASSERT_EQ(types.size(), 24u);

    // The table is read straight from the property list, so entries are seen as they were written
    // and not as the achievements manager arranges them.
    PlistDocument doc = PropertyList::Load("Plists/Achievements");
    ASSERT_TRUE(doc.ok()) << doc.error;
    const PlistValue* all = doc.root.Find("Achievements")->Find("AllAchievements");
    ASSERT_TRUE(all && all->IsArray());
    std::set<std::string> listed;
    for (const PlistValue& a : all->array()) {
        const std::string type = a.Find("type")->string();
        EXPECT_TRUE(types.contains(type)) << type;
        // The set refuses a second copy of a name, which catches a repeated type that the final
        // comparison of sets could not see.
        EXPECT_TRUE(listed.insert(type).second) << type << " listed twice";
        const PlistValue* rewards    = a.Find("rewards");
        const PlistValue* conditions = a.Find("conditions");
        ASSERT_TRUE(rewards && conditions) << type;
        // There may be more conditions than rewards but not fewer, so a reward cannot be left
        // without a condition.
        EXPECT_GE(conditions->size(), rewards->size()) << type;
        for (const PlistValue* list : {rewards, conditions}) {
            for (const PlistValue& v : list->array()) {
                std::int32_t n = 0;
                // The order of the tests matters: the value must be a string before it is parsed,
                // and must be parsed before n is compared with zero.
                EXPECT_TRUE(v.IsString() && NumberText::ParseInt(v.string(), n) && n > 0) << type;
            }
        }
    }
    // Equality works both ways, so a type missing from the table fails as well as an unknown one.
    EXPECT_EQ(listed, types);
}

// "MissionsCompleted" counts wins of missions 1 to 23 only: winning them one by one completes
// every mission milestone, each on a win of its own.
TEST_F(ShippedDataTest, EveryMissionMilestoneIsReachedByWinningTheFirstChapter) {
    auto&       achievements = Achievements::AchievementsManager::GetInstance();
    const auto& milestones   = achievements.allAchievements.at("k_mission");
    ASSERT_FALSE(milestones.empty());
    std::set<int> completedOnWin;
    for (int won = 1; won <= 23; ++won) {
        // The stored count is written before UpdateMissions runs, so the key and the argument
        // agree on each win.
        PlayerPrefs::SetInt("MissionsCompleted", won);
        // Taking the count before and after isolates what this single win completed, whatever
        // total the manager began with.
        const int before = achievements.completedAchievements;
        achievements.UpdateMissions(won);
        const int now = achievements.completedAchievements;
        // A difference of 2 would mean that two milestones share the same number of wins.
        EXPECT_LE(now - before, 1) << "two mission milestones on win " << won;
        if (now > before) completedOnWin.insert(won);
    }
    for (const auto& m : milestones) EXPECT_EQ(m->completed, 1) << m->id << " out of reach";
    // Each win adds its number to the set once, so the sizes match when every milestone was
    // completed by a different win.
    EXPECT_EQ(completedOnWin.size(), milestones.size());
}

TEST_F(ShippedDataTest, LocalizationTableHasTextCellsForEveryTermShown) {
    // The raw text is loaded because rows are keyed by column name and would not reveal the order
    // of the columns.
    std::optional<std::string> text = Resources::LoadText("FPSLocalizationFileNew");
    ASSERT_TRUE(text);
    // The header is cut at the first line feed, so the comparison also fails if a carriage return
    // or extra column follows Term.
    EXPECT_EQ(text->substr(0, text->find('\n')),
              "English,Arabic,French,Russian,Chinese,Japanese,Persian,Spanish,Portuguese,German,"
              "Turkish,Term");
    for (const auto& row : gs().allLocalizationData) {
        // Eleven language columns and Term make twelve cells.
        EXPECT_EQ(row.size(), 12u);
        for (const auto& [column, cell] : row) {
            // A cell is a variant that need not hold a string, so one read in as another type
            // fails here.
            EXPECT_TRUE(std::holds_alternative<std::string>(cell))
                << column << " of " << WMG_CSVReader::CellText(row.at("Term"));
        }
    }
    // Every term shown by the mission catalogue and the mission scenes, in three translations.
    std::vector<std::string> terms = {
        "Eliminate all threats and clear the area.",
        "Destroy Landmines and eliminate all hostile threats.",
        "Eliminate all hostile threats.",
        "Equip night vision goggles.",
        "Go to extraction point outside tunnel entrance.",
        "Kill the guard with knife and collect Ammo.",
        "Kill the gunner on roof and equip sniper rifle",
        "Eliminate all attackers to secure vehicle path",
        "Shoot and destroy all visible landmines",
        "Reach the extraction point in the escape vehicle",
        "Eliminate all suicide bombers in the compound.",
        "Terminate all hostile threats.",
        "Rescue hostages without alerting enemy.",
        "Get to extraction point.",
        "Reach target point and take position to kill all terrorists.",
        "Stealth kill all hostile threats.",
        "Rescue hostages in time without tripping alarm.",
        "Eliminate all threats from area one.",
        "Collect documents from area two.",
        "Clear the area and reach the extraction point.",
        "Collect all 5 packages.",
        "Clear the tunnel.",
        "Reach the extraction point.",
        "Destroy all 5 digital equipments in time.",
        "Reach the extraction point in time.",
        "Collect the package at other end.",
        "Head back to extraction point.",
        "Clear the blockage at the end of path.",
        "Eliminate all enemies.",
        "Destroy all enemy weapon shipments.",
        "Stop enemies from entering warehouse.",
        "Eliminate all threats.",
        "Locate and kill all enemy snipers.",
        "Counter enemy snipers.",
        "Locate and kill all bazooka enemies.",
        "Destroy 10 Enemies' Armored Vehicles",
        "Protect friendly vehicle",
        "Zoom-In your gun view before shooting.",
        "Recommended Weapon",
        "<color=cyan>Attack enemies silently from back side.</color>",
        "<color=cyan>Hide behind the walls when they are around.</color>",
        "<color=cyan>Enemies will kill the hostages when they are Alerted</color>",
        "Another terrorists group spotted. Clear area!",
        "More hostile threats in area. Eliminate all!",
        "Do not step on the land mines!!",
        "Follow the arrow",
        "Follow the Arrow",
        "Use <color=cyan>Jump button</color> when needed",
        "More gunners spotted on radar. Eliminate all!",
        "More Bombers Approaching. Eliminate all!",
        "<color=cyan>Un-Zoom</color> your Gun (if zoomed), then <color=cyan>Move & Follow</color> "
        "the Arrow",
        "Follow Minimap, <color=red>Red-Dots</color> are Enemies location",
        "Vehicle has been destroyed",
        "Enemy has cut down the power. Equip night vision goggles.",
        "Equip Night Vision",
        "Locate and diffuse all explosives.",
        "Training Complete!",
        "Dead Bombers",
        "Dead Gunners",
        "Snipers Killed",
        "Bazooka Enemies Killed",
        "Vehicles Destroyed",
        "Hostages Saved",
        "Bombs Diffused",
        "Diffused",
        "Packages",
        "Targets Destroyed",
        "Shipments Destroyed",
        "medals deducted",
        "cash deducted",
        "Alarm Raised! You were killed by enemy sniper.",
        "Recommended Weapon = M1911S",
        "Strafe to avoid heavy damage during gunfights whenever possible.",
        "Use cover behind walls when fighting to avoid enemy fire.",
        "Rifles are powerful than pistols. Use them as much as you can.",
        "Take out one enemy at a time. Don't over burden yourself.",
        "Flee contact if you are taking too much damage and re-work your attack strategy.",
        "You may use silencer gun for stealth killing isolated enemies",
        "Upgrade weapons from shop to increase weapon performance.",
        "Select Mission",
        "Select Chapter",
        "High Score",
        "Time Played",
        "Accuracy",
        "Longest Shot",
        "Headshots",
        "HeadShots",
        "Total Kills",
        "Primary",
        "Secondary",
        "Kill",
        "Enemies",
        "Kills",
        "Loyalty Bonus",
        "minutes",
        "Clear Mission",
        "Distance Shot",
        "meters"};
    // Titles and descriptions are taken from the catalogue, so a new mission is covered without an
    // edit to the list above. Terms used elsewhere have to be added there by hand.
    for (const auto& m : MissionDetails::GetInstance().missionsList) {
        terms.push_back(m->title);
        terms.push_back(m->description);
    }
    // Words that read the same in a language as in English.
    const std::set<std::pair<std::string, std::string>> sameAsEnglish = {{"French", "minutes"}};
    for (const std::string& term : terms) {
        for (const std::string& language : Localization::Languages()) {
            if (language == "English") continue;
            // A capture for each pair of term and language ties a "NOT FOUND" message to that one
            // lookup.
            LogCapture        log;
            const std::string shown = gs().GetLocalizedString(term, language);
            EXPECT_FALSE(log.Contains("NOT FOUND")) << term;
            if (!sameAsEnglish.contains({language, term})) {
                // Getting the English term back means that the row exists but its cell was left
                // untranslated, a different failure from the missing term caught above. A word
                // that is truly the same in both languages belongs in sameAsEnglish.
                EXPECT_NE(shown, term) << term << " has no " << language << " text";
            }
        }
    }
}

// Every row has a text of its own in every language column, with the English term's numbers and
// rich-text tags: a translation may move a number, but not drop, add or change one.
TEST_F(ShippedDataTest, EveryLanguageCellTranslatesKeepingNumbersAndTags) {
    // Collects each match in the order it occurs; a default-constructed iterator marks the end.
    // Sorting is chosen by the caller.
    const auto matches = [](const std::string& text, const std::regex& pattern, bool sorted) {
        std::vector<std::string> found;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
             it != std::sregex_iterator(); ++it)
            found.push_back(it->str());
        // Numbers are sorted because a translation may place them in another order. Sorting
        // removes position but keeps repeats, so a number used twice must still appear twice.
        if (sorted) std::sort(found.begin(), found.end());
        return found;
    };
    // A number is a run of ASCII digits, so "M1911S" yields 1911, and digits of another script do
    // not count as a match. A tag runs from an opening bracket to the next closing one, so
    // "<color=cyan>Jump button</color>" yields two.
    const std::regex number("[0-9]+"), tag("<[^>]*>");
    const auto&      rows = gs().allLocalizationData;
    // A lower bound on the rows keeps the loop from passing on an empty or badly cut table.
    ASSERT_GT(rows.size(), 200u);
    for (const auto& row : rows) {
        const std::string english = WMG_CSVReader::CellText(row.at("English"));
        // English is included here and compares equal to itself, which leaves the check for an
        // empty cell as the part that matters for it.
        for (const std::string& language : Localization::Languages()) {
            // The column is asserted first because at() throws when it is missing.
            ASSERT_TRUE(row.contains(language)) << language;
            const std::string cell = WMG_CSVReader::CellText(row.at(language));
            EXPECT_FALSE(cell.empty()) << language << " text of " << english;
            EXPECT_EQ(matches(cell, number, true), matches(english, number, true))
                << language << " text of " << english << ": " << cell;
            // Tags are compared unsorted, so their order must match the English text as well as
            // their wording.
            EXPECT_EQ(matches(cell, tag, false), matches(english, tag, false))
                << language << " text of " << english << ": " << cell;
        }
    }
}

// Right-to-left texts come out shaped with their tags whole, each opening tag before its close.
TEST_F(ShippedDataTest, RightToLeftTextsKeepTheirTagsWhenShaped) {
    // The samples cover tags around a whole text, a pair in the middle and two pairs in one
    // sentence, since reversing right-to-left text could break each in its own way.
    const std::string terms[] = {
        "Follow Minimap, <color=red>Red-Dots</color> are Enemies location",
        "<color=cyan>Attack enemies silently from back side.</color>",
        "Use <color=cyan>Jump button</color> when needed",
        "<color=cyan>Un-Zoom</color> your Gun (if zoomed), then <color=cyan>Move & Follow</color> "
        "the Arrow",
    };
    for (const std::string& term : terms) {
        for (const char* language : {"Arabic", "Persian"}) {
            const std::string shown  = gs().GetLocalizedString(term, language);
            // One counter holds the tags open at this point and the other the total opened. The
            // first alone could not tell a text that lost its tags from a correct one, as both end
            // at 0.
            int               open   = 0;
            int               opened = 0;
            // Stops at each opening bracket and restarts one character further on, so the same
            // bracket is not found twice.
            for (size_t at = shown.find('<'); at != std::string::npos;
                 at        = shown.find('<', at + 1)) {
                const bool closing = shown.compare(at, 2, "</") == 0;
                open += closing ? -1 : 1;
                opened += closing ? 0 : 1;
                // Checked inside the loop because a closing tag placed before its opening one
                // brings the count to -1 and then back to 0, which the final check would accept.
                EXPECT_GE(open, 0) << language << ": " << shown;
            }
            EXPECT_EQ(open, 0) << language << ": " << shown;
            // A pair of tags has two opening brackets, so half their number in the English term is
            // the number of pairs. The last sample has four and must therefore open two.
            EXPECT_EQ(opened, static_cast<int>(std::count(term.begin(), term.end(), '<')) / 2)
                << language << ": " << shown;
        }
    }
}

}  // namespace
