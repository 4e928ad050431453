// The mission controller's waves: which template an entry spawns and where, the presets the
// copies get, the kills cap, the wave advance with every mission's gate, the waves forced and
// repeated by level objects, and entries with missing data.

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "mission/BeforeAfterSystem.h"
#include "mission/BombManager.h"
#include "mission/HostageManager.h"
#include "tests/mission/WavesFixture.h"

namespace {

// Tests work in one of two ways. Begin plays the mission from its start with the first wave out,
// for the advance, the gates and the forced waves. Ready stops before the mission begins, so that
// SpawnOne or a direct call of spawnEnemies can make chosen entries and read the copies before a
// frame has run on them.
class GameControllerWavesTest : public WavesTest {
  public:
    // The frames of the set-up and of the begin; the first wave is out.
    void Begin() {
        // This frame may begin the mission by itself; it is begun by hand only if it did not, and
        // the frame after that brings out the first wave.
        Engine::Step();
        if (!controller->missionBegun) controller->BeginMission(0);
        Engine::Step();
        ASSERT_TRUE(controller->missionBegun);
        ASSERT_TRUE(controller->startEnemySpawn);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Step();
    }
    // The one copy spawned for `entry` in a wave of its own, configured and not yet started.
    Ref<GameObject> SpawnOne(const PlistValue& entry) {
        // spawnEnemies takes a whole wave, so the entry is wrapped in a list of one. SpawnedBy
        // returns what appeared during the call, which leaves out enemies from earlier calls.
        PlistValue wave = PlistValue::MakeArray({entry});
        auto       made = SpawnedBy([&] { controller->spawnEnemies(wave); });
        // A function that returns a value cannot use ASSERT, so a wrong count is only noted here
        // and an empty result comes back as null.
        EXPECT_EQ(made.size(), 1u);
        return made.empty() ? nullptr : made[0];
    }
    // A scene with one enemy wave ready to spawn by hand: the controller has started.
    void Ready(Mission mission, int wave = 0) {
        BuildWaves(mission, Waves({1, 1, 1}));
        Engine::Step();
        // Set by hand, without spawning the waves before it, because some missions treat their
        // later waves differently.
        controller->currentWaveIndex     = wave;
        // The built waves hold three enemies in all, and spawning stops at the kills needed. A
        // high number keeps that cap from cutting the much larger sets that the tests spawn by
        // hand.
        GameController::enemiesShouldDie = 999;
    }
};

// --- Templates and places

TEST_F(GameControllerWavesTest, EachPresetNameSpawnsItsTemplate) {
    const struct {
        const char*   name;
        Pairs         more;
        std::set<int> templates;
    } cases[] = {
        {"Gunner1", {}, {5}},
        {"GunnerSniper", {}, {5}},
        {"SuicideGunner", {}, {5}},
        {"Suicide1", {{"isTutorial", "true"}}, {3}},
        {"Training", {{"isTutorial", "true"}}, {0}},
        {"SniperTraining", {{"isTutorial", "true"}}, {0}},
        {"Sniper1", {}, {6}},
        {"BazookaSniper", {}, {6}},
        {"Bazooka1", {}, {7}},
        {"CoverBazooka", {}, {7}},
        {"Cover1", {}, {8, 9, 10}},
        {"Normal", {}, {0, 1, 2, 4}},
        {"Static1", {}, {0, 1, 2, 4}},
    };
    Ready(Mission::k_JungleDay_Easy);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlistValue wave = PlistValue::MakeArray();
        // Some names draw from several templates, and the test wants each of them to turn up. With
        // four equally likely ones, 40 draws miss one with a chance of about 4 × 0.75^40, or 0.004
        // percent.
        for (int i = 0; i < 40; ++i) wave.array().push_back(Entry(c.name, "0,0,0", c.more));
        std::set<int> seen;
        for (const auto& enemy : SpawnedBy([&] { controller->spawnEnemies(wave); }))
            seen.insert(TemplateOf(enemy));
        // Comparing whole sets catches both a template that was never drawn and one that does not
        // belong to the name.
        EXPECT_EQ(seen, c.templates);
    }
}

// An entry stands at its position or at one of its alternatives, turned by the rotation of
// whichever it took; no rotation leaves the copy unturned.
TEST_F(GameControllerWavesTest, AnEntryStandsAtItsPositionOrAnAlternative) {
    Ready(Mission::k_JungleDay_Easy);
    Ref<GameObject> plain  = SpawnOne(Entry("Normal", "1,2,3"));
    Ref<GameObject> turned = SpawnOne(Entry("Normal", "4.5,0,-6", {{"rotation", "0,90,0"}}));
    EXPECT_EQ(plain->transform()->position(), Vector3(1, 2, 3));
    // Angles are read back from a rotation and may carry rounding, hence the tolerance; positions
    // are compared exactly.
    EXPECT_NEAR(plain->transform()->localEulerAngles().y, 0, 1e-3f);
    EXPECT_EQ(turned->transform()->position(), Vector3(4.5f, 0, -6));
    EXPECT_NEAR(turned->transform()->localEulerAngles().y, 90, 1e-3f);

    PlistValue spots = PlistValue::MakeArray();
    // Each spot carries its number in its place and its turn: spot 2 stands at x = 2 and is turned
    // by 90 degrees. A copy's x therefore tells which rotation to expect.
    for (int k = 0; k < 3; ++k) {
        PlistValue spot = PlistValue::MakeDict(
            {{"position", PlistValue::MakeString(std::to_string(k) + ",0,7")}});
        if (k > 0)
            spot.Set("rotation", PlistValue::MakeString("0," + std::to_string(k * 45) + ",0"));
        spots.array().push_back(spot);
    }
    // The entry has its own rotation of 10 degrees and spot 0 has none. A copy at spot 0 must
    // still come out unturned, which shows that the entry's rotation is not borrowed for an
    // alternative.
    PlistValue entry = Entry("Normal", "50,0,50", {{"rotation", "0,10,0"}});
    entry.Set("allPositions", spots);
    std::set<int> chosen;
    for (int i = 0; i < 30; ++i) {
        Ref<GameObject> enemy = SpawnOne(entry);
        const Vector3   at    = enemy->transform()->position();
        ASSERT_EQ(at.z, 7) << "an alternative, never the entry's own";
        const int k = static_cast<int>(at.x);
        chosen.insert(k);
        EXPECT_NEAR(enemy->transform()->localEulerAngles().y, k * 45, 1e-3f) << "spot " << k;
    }
    EXPECT_EQ(chosen, (std::set<int>{0, 1, 2}));
}

// --- Presets

// Each kind keeps its preset's numbers where its brain, rifle and health read them.
TEST_F(GameControllerWavesTest, EachKindTakesItsPresetValues) {
    Ready(Mission::k_JungleDay_Easy);
    auto v = [](const char* preset, const char* group, const char* key) {
        return PresetValue(preset, group, key);
    };
    const char* kinds[] = {"Easy",    "Normal3", "Static2", "Stealth1", "Suicide2",
                           "Gunner2", "Sniper1", "Cover2",  "Bazooka2"};
    for (const char* p : kinds) {
        SCOPED_TRACE(p);
        const std::string name  = p;
        Ref<GameObject>   enemy = SpawnOne(Entry(p));
        // Gunners and snipers keep health, damage and accuracy in their own brain, while the other
        // kinds spread them over CharacterDamage, NPCAttack and a soldier or cover brain. They are
        // checked apart and leave the loop here.
        if (name.starts_with("Gunner") || name.starts_with("Sniper")) {
            // The two brains are different types with equally named fields, so a generic lambda
            // can check both. A failed ASSERT inside it leaves the lambda, not the test.
            auto check = [&](auto brain) {
                ASSERT_TRUE(brain);
                EXPECT_EQ(brain->damage, v(p, "Attack", "DMG"));
                EXPECT_EQ(brain->damageX, v(p, "Attack", "DistanceDMGX"));
                EXPECT_EQ(brain->fireRate, v(p, "Attack", "FireRate"));
                EXPECT_EQ(brain->accuracy, v(p, "Attack", "Accuracy"));
                EXPECT_EQ(brain->hitPoints, v(p, "Damage", "HP"));
                EXPECT_EQ(brain->shootRange, v(p, "AI", "ShootRange"));
            };
            if (name.starts_with("Gunner"))
                check(enemy->GetComponentInChildren<EnemyGunnerAI>(true));
            else
                check(enemy->GetComponentInChildren<EnemySniperAI>(true));
            continue;
        }
        auto damage = enemy->GetComponent<CharacterDamage>();
        auto rifle  = enemy->GetComponent<NPCAttack>();
        EXPECT_EQ(damage->hitPoints, v(p, "Damage", "HP"));
        EXPECT_EQ(rifle->burstShots, v(p, "Attack", "BurstShots"));
        EXPECT_EQ(rifle->damage, v(p, "Attack", "DMG"));
        EXPECT_EQ(rifle->damageX, v(p, "Attack", "DistanceDMGX"));
        EXPECT_EQ(rifle->fireRate, v(p, "Attack", "FireRate"));
        EXPECT_EQ(rifle->accuracy, v(p, "Attack", "Accuracy"));
        // A cover fighter is told by its EnemyAINew component rather than by its name, and is done
        // after this block because the checks below read an EnemyAI.
        if (auto cover = enemy->GetComponent<EnemyAINew>()) {
            EXPECT_EQ(cover->shootDurationMin, v(p, "AI", "ShootDurationMin"));
            EXPECT_EQ(cover->shootDurationMax, v(p, "AI", "ShootDurationMax"));
            EXPECT_EQ(cover->minBurstsInCover, v(p, "AI", "minBurstsInCover"));
            // The preset's key differs from the field here: "burstsInCover" is the upper limit,
            // paired with "minBurstsInCover". In the same way "stayInCover" fills `coverTime`.
            EXPECT_EQ(cover->maxBurstsInCover, v(p, "AI", "burstsInCover"));
            EXPECT_EQ(cover->coverTime, v(p, "AI", "stayInCover"));
            EXPECT_EQ(cover->runSpeed, v(p, "AI", "Speed"));
            EXPECT_EQ(cover->shootRange, v(p, "AI", "ShootRange"));
            EXPECT_EQ(cover->attackRange, v(p, "AI", "ActivateRange"));
            EXPECT_EQ(cover->deathRange, v(p, "AI", "DeathAlertRadius"));
            EXPECT_EQ(cover->dontComeCloserRange, v(p, "AI", "StopDistance"));
            EXPECT_EQ(cover->listenRange, v(p, "AI", "ListenRange"));
            EXPECT_EQ(cover->minCoverPercentage, v(p, "AI", "percentageCoverRange"));
            EXPECT_EQ(cover->targetTag, "Player");
            continue;
        }
        auto       soldier = enemy->GetComponent<EnemyAI>();
        const bool bomber  = name.starts_with("Suicide");
        EXPECT_EQ(soldier->isSuicideBomber, bomber);
        EXPECT_EQ(soldier->isStaticEnemy, name.starts_with("Static"));
        EXPECT_EQ(soldier->isStealthMode, name.starts_with("Stealth"));
        if (bomber) {
            EXPECT_EQ(soldier->suicideTimer, v(p, "AI", "ExplodeTimer"));
            EXPECT_EQ(enemy->GetComponent<GrenadeScript>()->radius, v(p, "Attack", "BlastRadius"));
        }
        if (name.starts_with("Stealth")) {
            EXPECT_EQ(soldier->viewAngle, v(p, "AI", "ViewAngle"));
        }
        // A bomber's shooting range is its blast distance, its closing-in range the preset's.
        EXPECT_EQ(soldier->shootRange, v(p, "AI", bomber ? "StopDistance" : "ShootRange"));
        EXPECT_EQ(soldier->dontComeCloserRange, v(p, "AI", bomber ? "ShootRange" : "StopDistance"));
        EXPECT_EQ(soldier->shootDurationMin, v(p, "AI", "ShootDurationMin"));
        EXPECT_EQ(soldier->shootDurationMax, v(p, "AI", "ShootDurationMax"));
        EXPECT_EQ(soldier->attackRange, v(p, "AI", "ActivateRange"));
        EXPECT_EQ(soldier->deathRange, v(p, "AI", "DeathAlertRadius"));
        EXPECT_EQ(soldier->listenRange, v(p, "AI", "ListenRange"));
        EXPECT_EQ(soldier->runSpeed, v(p, "AI", "Speed"));
        EXPECT_EQ(soldier->enemyDifficulty, name);
    }
}

// Only "Normal2" to "Normal4" (one preset lower) and "Static1" to "Static4" (the same, when the
// entry allows it) throw grenades among the soldiers; a cover fighter throws the preset of what
// is left of its name, rounded up, or the first.
TEST_F(GameControllerWavesTest, GrenadesGoByThePresetName) {
    const struct {
        const char* name;
        bool        allowed;  // "canThrowGrenade"
        int         preset;   // 0: none
    } cases[] = {
        {"Normal", false, 0}, {"Normal2", false, 1}, {"Normal3", false, 2},  {"Normal4", false, 3},
        {"Easy", true, 0},    {"Hard", true, 0},     {"Static1", false, 0},  {"Static1", true, 1},
        {"Static4", true, 4}, {"Stealth2", true, 0}, {"Suicide1", true, 0},  {"CoverE", false, 1},
        {"Cover1", false, 1}, {"Cover2", false, 2},  {"Cover2.5", false, 3}, {"Cover3", false, 3},
    };
    Ready(Mission::k_JungleDay_Easy);
    // "Cover2.5" is added as a copy of "Cover2" so that the entry finds a preset of its name. What
    // follows "Cover" is 2.5, which rounds up to grenade preset 3; the "E" of "CoverE" is no
    // number and gives preset 1.
    AddPreset("Cover2.5", *Presets().Find("Cover2"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.allowed ? " allowed" : ""));
        Pairs           allowed = {{"canThrowGrenade", "true"}};
        Ref<GameObject> enemy   = SpawnOne(Entry(c.name, "0,0,0", c.allowed ? allowed : Pairs{}));
        // A soldier and a cover fighter hold the same type of grenade settings in different
        // components; the entry's copy has one or the other.
        const EnemyAI::GrenadeConfig& g = enemy->GetComponent<EnemyAI>()
                                              ? enemy->GetComponent<EnemyAI>()->grenadeConfig
                                              : enemy->GetComponent<EnemyAINew>()->grenadeConfig;
        EXPECT_EQ(g.grenadeEnabled, c.preset > 0);
        const std::string preset = "Grenade" + std::to_string(c.preset);
        // Without grenades each number must be -1, besides the switch being off. "Normal3" has
        // preset 2 in its row, so its numbers are compared with those of "Grenade2".
        auto expect = [&](const char* key) { return c.preset ? PresetValue(preset, "", key) : -1; };
        EXPECT_EQ(g.throwTime, expect("ThrowTime"));
        EXPECT_EQ(g.throwDistanceActivate, expect("ThrowDistanceActivate"));
        EXPECT_EQ(g.throwDistanceDeActivate, expect("ThrowDistanceDeActivate"));
        EXPECT_EQ(g.damageRadius, expect("DamageRadius"));
        EXPECT_EQ(g.DMG, expect("DMG"));
    }
}

// A soldier that targets the player reaches farther, by mission; one without a target, or in
// mission 22 or an endless mission, keeps its preset's ranges. The sniper mission's soldiers that
// go for the protected target shoot from 10 to 21 m.
TEST_F(GameControllerWavesTest, SoldiersAfterThePlayerReachFartherByMission) {
    const struct {
        int         mission;
        const char* targetTag;  // nullptr: none in the entry
        bool        alarm;
        // `shoot` is added to the stopping distance as well as to the shooting range, so the gap
        // between the two stays as the preset has it.
        float       attack, shoot;  // added to the preset's ranges
    } cases[] = {
        {1, "Player", false, 15, 15},  {3, "Player", false, 15, 15},
        {7, "Player", false, 1014, 0}, {9, "Player", false, 1014, 7},
        {12, "Player", false, 15, 0},  {16, "Player", false, 1014, 15},
        {22, "Player", false, 0, 0},   {1, nullptr, false, 0, 0},
        {1, nullptr, true, 15, 15},    {1, "Hostage", true, 15, 15},
        {1, "Hostage", false, 0, 0},   {9, "Target1", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission) + " tag " +
                     (c.targetTag ? c.targetTag : "none") + (c.alarm ? " alarm" : ""));
        Ready(static_cast<Mission>(c.mission));
        // Gives the "Hostage" tag an object to find, for the rows whose entry names it.
        GameObject::Create("Hostage")->SetTag("Hostage");
        // The alarm overrides the entry: with it up, a soldier sent at a hostage goes for the
        // player and gets the player's longer ranges. It does the same for an entry without a
        // target.
        controller->alarmRaised = c.alarm;
        Pairs           tag     = {{"targetTag", c.targetTag ? c.targetTag : ""}};
        Ref<GameObject> enemy   = SpawnOne(Entry("Normal", "0,0,0", c.targetTag ? tag : Pairs{}));
        auto            soldier = enemy->GetComponent<EnemyAI>();
        EXPECT_EQ(soldier->attackRange, PresetValue("Normal", "AI", "ActivateRange") + c.attack);
        EXPECT_EQ(soldier->shootRange, PresetValue("Normal", "AI", "ShootRange") + c.shoot);
        EXPECT_EQ(soldier->dontComeCloserRange,
                  PresetValue("Normal", "AI", "StopDistance") + c.shoot);
        const std::string expectTag = c.alarm || !c.targetTag ? "Player" : c.targetTag;
        // With neither a target nor the alarm, only the unchanged ranges are checked; tag and
        // state are left open.
        if (c.alarm || c.targetTag) {
            EXPECT_EQ(soldier->targetTag, expectTag);
        }
        if (c.alarm || c.targetTag) {
            EXPECT_EQ(soldier->enemyState, EnemyAI::EnemyState::Attack);
        }
    }

    Ready(Mission::k_JungleNight_Sniper);
    std::set<float> ranges;
    for (int i = 0; i < 200; ++i) {
        auto soldier =
            SpawnOne(Entry("Normal", "0,0,0", {{"targetTag", "Target1"}}))->GetComponent<EnemyAI>();
        // Shooting range and stopping distance must come from one draw: two separate draws would
        // soon differ.
        EXPECT_EQ(soldier->shootRange, soldier->dontComeCloserRange);
        EXPECT_EQ(soldier->target, target1->transform());
        ranges.insert(soldier->shootRange);
    }
    // The set is sorted, so its first and last elements are the shortest and longest range drawn.
    // Both ends have to be reached within the 200 soldiers.
    EXPECT_EQ(*ranges.begin(), 10);
    EXPECT_EQ(*ranges.rbegin(), 21);
}

// Past its first wave mission 22 sends a third of its soldiers at the player and the rest at the
// hostages, without attacking yet; its static soldiers always watch the player.
TEST_F(GameControllerWavesTest, Mission22SendsItsLaterSoldiersAtTheHostages) {
    const struct {
        const char* name;
        int         wave;
        const char* entryTag;
        // A third of 90 is 30, and the bounds leave 12 on either side for chance. Where both are
        // 90, no soldier may go for a hostage.
        int         minPlayer, maxPlayer;  // of 90
        bool        attacking;
    } cases[] = {
        {"Normal", 0, "Player", 90, 90, true},
        {"Normal", 1, "Player", 18, 42, false},
        {"Normal", 2, nullptr, 18, 42, false},
        {"Static1", 1, nullptr, 90, 90, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " wave " + std::to_string(c.wave));
        Ready(Mission::k_PathwayRescue_Hostage, c.wave);
        GameObject::Create("Hostage")->SetTag("Hostage");
        Pairs tag    = {{"targetTag", c.entryTag ? c.entryTag : ""}};
        int   player = 0;
        for (int i = 0; i < 90; ++i) {
            auto soldier = SpawnOne(Entry(c.name, "0,0,0", c.entryTag ? tag : Pairs{}))
                               ->GetComponent<EnemyAI>();
            // Adds 1 for each soldier after the player; the check below makes sure that the others
            // are after a hostage and nothing else.
            player += soldier->targetTag == "Player";
            EXPECT_TRUE(soldier->targetTag == "Player" || soldier->targetTag == "Hostage");
            EXPECT_EQ(soldier->enemyState == EnemyAI::EnemyState::Attack, c.attacking);
            // Also holds for the soldiers sent at the player: this mission adds nothing to the
            // range at which they become active.
            EXPECT_EQ(soldier->attackRange, PresetValue(c.name, "AI", "ActivateRange"));
        }
        EXPECT_GE(player, c.minPlayer);
        EXPECT_LE(player, c.maxPlayer);
    }
}

// The cover fighters of the sniping missions see as far as the map and shoot from a drawn range;
// mission 33's only get their target. A target tag from the entry holds until the alarm.
TEST_F(GameControllerWavesTest, CoverFightersFollowTheirMissionsRow) {
    const struct {
        int         mission;
        const char* entryTag;
        bool        alarm;
        // Both ends are included: 35 to 44 stands for ten whole ranges. Zero in `shootFrom` also
        // marks a row whose fighters do not snipe, which decides what the checks below expect.
        int         shootFrom, shootTo;  // 0: the preset's
        bool        keepOut, attacking, marker;
        const char* tag;
    } cases[] = {
        {28, "Target1", false, 35, 44, false, true, true, "Target1"},
        {28, "Target1", true, 35, 44, false, true, false, "Player"},
        {30, nullptr, false, 55, 64, false, true, false, "Player"},
        {34, nullptr, false, 55, 64, false, true, false, "Player"},
        {32, nullptr, false, 20, 24, true, true, false, "Player"},
        {33, "Target1", false, 0, 0, false, false, false, "Target1"},
        {25, "Target1", false, 0, 0, false, false, false, "Player"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission) + (c.alarm ? " alarm" : ""));
        Ready(static_cast<Mission>(c.mission));
        controller->alarmRaised = c.alarm;
        Pairs         tag       = {{"targetTag", c.entryTag ? c.entryTag : ""}};
        std::set<int> ranges;
        for (int i = 0; i < 120; ++i) {
            auto enemy = SpawnOne(Entry("Cover1", "0,0,0", c.entryTag ? tag : Pairs{}));
            auto cover = enemy->GetComponent<EnemyAINew>();
            ranges.insert(static_cast<int>(cover->shootRange));
            const bool snipes = c.shootFrom > 0;
            EXPECT_EQ(cover->attackRange,
                      snipes ? 999 : PresetValue("Cover1", "AI", "ActivateRange"));
            EXPECT_EQ(cover->minCoverPercentage,
                      snipes ? 0 : PresetValue("Cover1", "AI", "percentageCoverRange"));
            // With `keepOut` the stopping distance follows the drawn range and lies 5 below it: a
            // fighter that drew 20 stops at 15, one that drew 24 at 19.
            EXPECT_EQ(
                cover->dontComeCloserRange,
                c.keepOut ? cover->shootRange - 5 : PresetValue("Cover1", "AI", "StopDistance"));
            EXPECT_EQ(cover->enemyState == EnemyAINew::EnemyState::Attack, c.attacking);
            EXPECT_EQ(cover->enemyMarker->activeSelf(), c.marker);
            // The row of mission 25 is there to show that a mission without special rules leaves
            // the preset alone; its target is not compared.
            if (snipes || c.mission == 33) {
                EXPECT_EQ(cover->targetTag, c.tag);
                EXPECT_EQ(cover->target, GameObject::FindWithTag(c.tag)->transform());
            }
        }
        // The sets must be equal, so each whole range of the span has to be drawn and none outside
        // it. For ten equally likely ranges, 120 draws miss one with a chance of about 10 ×
        // 0.9^120, or 0.003 percent.
        if (c.shootFrom > 0)
            EXPECT_EQ(ranges, [&] {
                std::set<int> all;
                for (int r = c.shootFrom; r <= c.shootTo; ++r) all.insert(r);
                return all;
            }());
        else
            EXPECT_EQ(ranges,
                      (std::set<int>{static_cast<int>(PresetValue("Cover1", "AI", "ShootRange"))}));
    }
}

// The first bazooka soldier ever spawned on the device never misses; every later one, also after
// the game restarts, has its preset's accuracy.
TEST_F(GameControllerWavesTest, TheFirstBazookaSoldierEverNeverMisses) {
    // The process number in the name keeps test runs at the same time from sharing a store, and
    // the removal below clears a leftover that would already hold the flag.
    const auto store = std::filesystem::temp_directory_path() /
                       ("waves-prefs-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(store);
    const float preset = PresetValue("Bazooka1", "Attack", "Accuracy");
    // If the preset were at 100 itself, the first soldier could not be told from the later ones.
    ASSERT_LT(preset, 100);
    const float expected[] = {100, preset, preset};
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        Ready(Mission::k_SeaPortSecond);
        ASSERT_TRUE(PlayerPrefs::OpenFile(store));
        // Run 0 makes soldiers 0 and 1, expected at 100 and at the preset's accuracy. Run 1 starts
        // at index 1, so both of its soldiers are expected at the preset's.
        for (int i = run; i < run + 2; ++i) {
            auto launcher = SpawnOne(Entry("Bazooka1"))->GetComponent<BazookaFire>();
            EXPECT_EQ(launcher->accuracy, expected[i]) << "bazooka soldier " << i;
        }
        EXPECT_EQ(PlayerPrefs::GetInt("BazookaFireFirst"), 1);
        // Closing the store and opening it again in the next run makes the flag pass through the
        // file, as it does when the game restarts.
        PlayerPrefs::Close();
    }
    // Puts the preferences back in memory before the file goes, so the tests that follow do not
    // use it.
    PlayerPrefs::UseMemory();
    std::filesystem::remove(store);
}

// --- Kills needed and the advance

// With 10 kills needed and waves of 6, the second wave spawns 4: never cleared, it ends the
// mission on the total and no third wave comes.
TEST_F(GameControllerWavesTest, TheKillsCapSpawnsNoMoreThanTheKillsNeeded) {
    BuildWaves(Mission::k_JungleDay_Easy, Waves({6, 6, 6}));
    Begin();
    EXPECT_EQ(GameController::enemiesShouldDie, 18);
    // Lowered after the begin, because the begin itself sets the number to the sum of the waves,
    // 18.
    GameController::enemiesShouldDie = 10;
    ASSERT_EQ(Spawned().size(), 6u);
    KillAll();
    Frames(2);
    EXPECT_EQ(controller->currentWaveIndex, 1);
    EXPECT_EQ(Spawned().size(), 4u);
    // The wave keeps its listed size of 6 although the cap let only 10 - 6 = 4 enemies out. Four
    // deaths therefore never equal the size, which is why the index stays at 1 below.
    EXPECT_EQ(controller->enemiesInCurrentWave, 6);
    EXPECT_EQ(controller->enemiesGenerated, 10);
    KillAll();
    Frames(3);
    EXPECT_EQ(controller->currentWaveIndex, 1);
    EXPECT_TRUE(Spawned().empty());
    EXPECT_EQ(GUIManagerInGame::KilledAnimals, 10);
    EXPECT_TRUE(GUIManagerInGame::KilledAnimals >= GameController::enemiesShouldDie);
}

// A wave clears when its count equals its size. A count that passed the size clears it only
// once none of the enemies spawned is left, so a later wave is never left unspawned.
TEST_F(GameControllerWavesTest, ACountPastTheWaveSizeWaitsForTheLastEnemy) {
    const struct {
        const char* name;
        // Added straight to the counter, so the count can pass the wave's size while its enemies
        // still stand: 2 killed and 2 extra give 4 for a wave of 3.
        int         extra;   // deaths counted that are not the wave's (a car's gunner)
        int         killed;  // of the wave's 3, before the check
        bool        advances;
    } cases[] = {
        {"equal", 0, 3, true},
        {"short", 0, 2, false},
        {"past, one left", 2, 2, false},
        {"past, none left", 1, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuildWaves(Mission::k_JungleDay_Easy, Waves({3, 2}));
        Begin();
        // The handles are taken before the kills so that wave[2] can still be named at the end.
        auto wave = Spawned();
        for (int i = 0; i < c.killed; ++i) Kill(wave[static_cast<size_t>(i)]);
        GameController::waveIndexCounter += c.extra;
        Frames(2);
        EXPECT_EQ(controller->currentWaveIndex, c.advances ? 1 : 0);
        // What goes on from here are the two rows with wave[2] alive. Its death brings "short" to
        // exactly 3, and "past, one left" to 5 with nobody left; both must advance.
        if (c.advances || c.killed == 3) continue;
        Kill(wave[2]);  // the last one goes: past the size, nothing left
        Frames(2);
        EXPECT_EQ(controller->currentWaveIndex, 1);
    }
}

// Survivors of a forced change count for the new wave; it advances once they are gone too.
TEST_F(GameControllerWavesTest, SurvivorsOfAForcedWaveDoNotLockTheAdvance) {
    BuildWaves(Mission::k_JungleDay_Easy, Waves({3, 2, 2}));
    Begin();
    auto first = Spawned();
    controller->ForceNextWave(1);
    // Forcing removes nobody: the 3 of the first wave stand beside the 2 new ones.
    ASSERT_EQ(Spawned().size(), 5u);
    // The forced change set the count back to zero, so these three deaths bring it to 3, past the
    // new wave's 2. Only the rule about enemies left keeps the wave from ending here.
    for (const auto& enemy : first) Kill(enemy);  // 3 deaths for a wave of 2
    Frames(2);
    EXPECT_EQ(controller->currentWaveIndex, 1) << "its own two still stand";
    KillAll();
    Frames(2);
    EXPECT_EQ(controller->currentWaveIndex, 2);
    EXPECT_EQ(Spawned().size(), 2u);
}

// Each gated mission waits at its wave until its level objects release it; the others advance.
TEST_F(GameControllerWavesTest, EveryMissionsGateHoldsItsWave) {
    // What is left undone when the wave is cleared: Flag raises holdLastWave, Bombs leaves the
    // wave's bombs undefused, DeadHostage kills one of its hostages, and None leaves nothing in
    // the way.
    enum class Hold { None, Flag, Bombs, DeadHostage };
    const struct {
        int  mission;
        int  waves;
        int  at;  // the wave cleared
        Hold hold;
        bool held;
    } cases[] = {
        {1, 3, 0, Hold::Flag, false},         {5, 3, 0, Hold::Bombs, true},
        {5, 3, 1, Hold::None, false},         {2, 3, 0, Hold::DeadHostage, true},
        {2, 3, 1, Hold::None, false},         {15, 3, 0, Hold::DeadHostage, true},
        {18, 3, 1, Hold::DeadHostage, true},  {22, 3, 0, Hold::DeadHostage, true},
        {22, 3, 1, Hold::DeadHostage, false}, {9, 4, 1, Hold::Flag, true},
        {9, 4, 0, Hold::Flag, false},         {9, 4, 2, Hold::Flag, false},
        {16, 4, 2, Hold::Flag, true},         {16, 4, 0, Hold::Flag, false},
        {19, 3, 0, Hold::Flag, true},         {20, 3, 1, Hold::Flag, true},
        {21, 3, 0, Hold::Flag, true},         {21, 3, 0, Hold::None, false},
        {27, 3, 1, Hold::Flag, true},         {27, 3, 0, Hold::Flag, false},
        {27, 4, 1, Hold::Flag, false},        {33, 3, 0, Hold::Flag, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission) + " wave " + std::to_string(c.at));
        std::vector<int> sizes(static_cast<size_t>(c.waves), 2);
        PlistValue       waves = PlistValue::MakeArray();
        for (int s : sizes) waves.array().push_back(Wave(s));
        BuildWaves(static_cast<Mission>(c.mission), waves);
        auto bombs = GameObject::Create("Bombs");
        // Both managers are filled while inactive and switched on only once their waves and items
        // are complete, and only in the missions that use them.
        bombs->SetActive(false);
        auto bombManager = bombs->AddComponent<BombManager>();
        auto hostages    = GameObject::Create("Hostages");
        hostages->SetActive(false);
        auto hostageManager = hostages->AddComponent<HostageManager>();
        for (int w = 0; w < c.waves; ++w) {
            // Bombs and hostages have the same layout, a wave object with two items under it, so
            // one loop builds both and the manager decides which script an item gets.
            for (auto [manager, parent] : {std::pair{bombs, &bombManager->bombWaves},
                                           {hostages, &hostageManager->hostageWaves}}) {
                auto wave = GameObject::Create("Wave" + std::to_string(w));
                wave->transform()->SetParent(manager->transform());
                parent->push_back(wave);
                for (int k = 0; k < 2; ++k) {
                    auto item = GameObject::Create("Item" + std::to_string(k));
                    item->transform()->SetParent(wave->transform());
                    if (manager == bombs)
                        item->AddComponent<BombScript>();
                    else
                        item->AddComponent<HostageScript>();
                }
            }
        }
        bombs->SetActive(c.mission == 5);
        hostages->SetActive(GameState::GetInstance().IsHostageMission());
        Begin();
        auto defuse = [&] {
            // Bombs are numbered by wave in steps of ten: with the controller at wave 1 these are
            // 10 and 11. The index is read when the lambda runs, so it must be called before the
            // wave changes.
            for (int k = 0; k < 2; ++k)
                bombManager->BombDiffused(10 * controller->currentWaveIndex + k);
        };
        for (int w = 0; w < c.at; ++w) {
            controller->holdLastWave = false;
            // The bombs go before the enemies, since an undefused wave would keep mission 5 from
            // advancing on the way to the wave under test.
            if (c.mission == 5) defuse();
            KillAll();
            Frames(3);
            ASSERT_EQ(controller->currentWaveIndex, w + 1) << "on the way";
        }
        // Raised in ungated missions too. Their rows expect the advance all the same, as do
        // mission 27 with four waves and mission 9 outside wave 1.
        controller->holdLastWave = c.hold == Hold::Flag;
        if (c.mission == 5 && c.hold != Hold::Bombs) defuse();
        if (c.hold == Hold::DeadHostage)
            hostageManager->hostages[static_cast<size_t>(hostageManager->currentWave)][0]->Die();
        KillAll();
        Frames(3);
        EXPECT_EQ(controller->currentWaveIndex, c.at + (c.held ? 0 : 1));
        if (!c.held) {
            if (c.mission == 5) {
                // The manager has to move along with the controller, or it would go on judging the
                // next wave by the bombs of the last one.
                EXPECT_EQ(bombManager->currentWave, c.at + 1);
            }
            if (c.mission == 2 || c.mission == 15 || c.mission == 18) {
                EXPECT_EQ(hostageManager->currentWave, c.at + 1);
            }
            continue;
        }
        if (c.hold == Hold::DeadHostage) continue;  // a dead hostage is never saved
        controller->holdLastWave = false;
        if (c.hold == Hold::Bombs) defuse();
        // No enemy is killed after the release: the cleared wave has only been waiting for its
        // gate.
        Frames(2);
        EXPECT_EQ(controller->currentWaveIndex, c.at + 1) << "released";
        if (c.mission == 5) {
            EXPECT_EQ(bombManager->currentWave, c.at + 1);
        }
    }
}

// A cleared wave frees its tied hostages; they count as saved and the gate opens a frame later.
TEST_F(GameControllerWavesTest, AClearedWaveFreesItsTiedHostages) {
    BuildWaves(Mission::k_JungleDay_Hostages, Waves({2, 2}));
    auto managerObj = GameObject::Create("Hostages");
    managerObj->SetActive(false);
    auto manager = managerObj->AddComponent<HostageManager>();
    for (int w = 0; w < 2; ++w) {
        auto wave = GameObject::Create("Wave");
        wave->transform()->SetParent(managerObj->transform());
        manager->hostageWaves.push_back(wave);
        for (int k = 0; k < 2; ++k) {
            auto h = GameObject::Create("Hostage");
            h->transform()->SetParent(wave->transform());
            h->AddComponent<HostageScript>();
        }
    }
    managerObj->SetActive(true);
    Begin();
    // Picked before the kill, so the check below looks at the hostages of the wave that was
    // cleared.
    const auto tied = manager->hostages[0];
    ASSERT_EQ(manager->currentWave, 0);
    KillAll();
    // One frame at a time: the first frees the hostages and leaves the index alone, and the second
    // finds them saved and moves both the controller and the manager to wave 1.
    Engine::Step();
    EXPECT_EQ(controller->currentWaveIndex, 0) << "not in the frame that frees them";
    for (const auto& h : tied) EXPECT_NE(h->hostageState, HostageScript::HostageState::TiedUp);
    EXPECT_TRUE(manager->AllHostagesSavedForWave(0));
    Engine::Step();
    EXPECT_EQ(controller->currentWaveIndex, 1);
    EXPECT_EQ(manager->currentWave, 1);
}

// Mission 16 raises the hold as wave 1 clears; wave 2 then waits for the goal's checkpoint.
TEST_F(GameControllerWavesTest, Mission16HoldsItsThirdWaveForTheGoal) {
    BuildWaves(Mission::k_JungleDaySniper_Legendary, Waves({1, 1, 1, 1}));
    Begin();
    KillAll();
    Frames(2);
    KillAll();
    Frames(2);
    EXPECT_EQ(controller->currentWaveIndex, 2);
    // The test never raises this flag; it is the mission that does, on the change into wave 2.
    EXPECT_TRUE(controller->holdLastWave);
    KillAll();
    Frames(3);
    EXPECT_EQ(controller->currentWaveIndex, 2);
    controller->holdLastWave = false;
    Frames(1);
    EXPECT_EQ(controller->currentWaveIndex, 3);
}

// --- Waves forced and repeated by level objects

TEST_F(GameControllerWavesTest, ForcedWavesStartOnlyTheNextOne) {
    const struct {
        const char* name;
        int         mission, from, num;
        bool        repeated;
        // The waves hold 2, 3 and 4 enemies, so 9 kills are needed in an ordinary mission. Mission
        // 20 leaves out its last wave and needs 5 until that is forced. Mission 21 starts with 2,
        // and each accepted repeat adds 4, as many as its last wave holds: 2, 6, then 10.
        int         index, spawned, kills;  // after the call; kills needed
    } cases[] = {
        {"next", 1, 0, 1, false, 1, 3, 9},
        {"the same", 1, 0, 0, false, 0, 0, 9},
        {"two ahead", 1, 0, 2, false, 0, 0, 9},
        {"past the last", 1, 2, 3, false, 3, 0, 9},
        {"mission 20 into its held wave", 20, 1, 2, false, 2, 4, 9},
        {"mission 20 earlier", 20, 0, 1, false, 1, 3, 5},
        {"repeat: next", 21, 0, 1, true, 1, 3, 6},
        {"repeat: the same again", 21, 1, 1, true, 1, 3, 10},
        {"repeat: two ahead", 21, 0, 2, true, 0, 0, 2},
        {"repeat: the one before", 21, 2, 1, true, 2, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuildWaves(static_cast<Mission>(c.mission), Waves({2, 3, 4}));
        Begin();
        // Gets to the starting wave by the same kind of call as the one tested, so the kills that
        // earlier repeats added are already in the number.
        for (int w = 1; w <= c.from; ++w)
            c.repeated ? controller->ForceNextWaveRepeated(w) : controller->ForceNextWave(w);
        const int kills                  = GameController::enemiesShouldDie;
        // A count other than zero makes the reset visible: an accepted call sets it to 0, a
        // refused one leaves the 1.
        GameController::waveIndexCounter = 1;
        LogCapture log;
        auto       made = SpawnedBy([&] {
            c.repeated ? controller->ForceNextWaveRepeated(c.num)
                       : controller->ForceNextWave(c.num);
        });
        EXPECT_EQ(controller->currentWaveIndex, c.index);
        EXPECT_EQ(static_cast<int>(made.size()), c.spawned);
        // The index alone does not tell whether a call was accepted: "repeat: the same again"
        // stays at 1 but spawns 3, while "past the last" moves to 3 and spawns none. Either sign
        // means the count was reset.
        EXPECT_EQ(GameController::waveIndexCounter, c.index != c.from || c.spawned ? 0 : 1);
        EXPECT_EQ(GameController::enemiesShouldDie, c.kills) << "was " << kills;
        // Index 3 lies behind the three waves. The call is accepted as the next one in order,
        // finds nothing to spawn and logs that.
        EXPECT_EQ(log.Contains("no enemy wave 3"), c.num == 3);
    }
}

// Mission 20 holds its last wave out of the kills needed until the packages bring it.
TEST_F(GameControllerWavesTest, Mission20HoldsItsLastWaveUntilForced) {
    BuildWaves(Mission::k_TunnelCollection, Waves({2, 2, 3}));
    Begin();
    // Two waves of 2; the 3 enemies of the last one are kept aside in `lastWaveCount`.
    EXPECT_EQ(GameController::enemiesShouldDie, 4);
    EXPECT_EQ(controller->lastWaveCount, 3);
    KillAll();
    Frames(2);
    ASSERT_EQ(controller->currentWaveIndex, 1);
    controller->holdLastWave = true;
    KillAll();
    Frames(3);
    EXPECT_EQ(controller->currentWaveIndex, 1);
    // All 4 kills needed so far are done although a wave is still to come, so this comparison
    // alone does not mean the mission's waves are over.
    EXPECT_TRUE(GUIManagerInGame::KilledAnimals >= GameController::enemiesShouldDie)
        << "the held wave is not needed yet";
    controller->ForceNextWave(2);
    EXPECT_EQ(controller->currentWaveIndex, 2);
    // The held wave is added as it is forced: 4 + 3 = 7.
    EXPECT_EQ(GameController::enemiesShouldDie, 7);
    EXPECT_EQ(Spawned().size(), 3u);
    KillAll();
    Frames(2);
    EXPECT_EQ(GUIManagerInGame::KilledAnimals, 7);
}

// Mission 21 sends no reinforcements while the player is on the near side of the tunnel.
TEST_F(GameControllerWavesTest, Mission21RepeatsOnlyPastTheTunnelEntry) {
    const struct {
        const char* name;
        // `before` and `after` are the two sides the detector reports. Only the near side refuses
        // the repeat; with neither reported, or with no detector at all, the wave comes.
        bool        detector, before, after;
        bool        repeats;
    } cases[] = {
        {"near side", true, true, false, false},
        {"far side", true, false, true, true},
        {"not passed yet", true, false, false, true},
        {"no detector", false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuildWaves(Mission::k_TunnelDestruction, Waves({2, 3, 3}));
        if (c.detector) {
            auto entry                      = GameObject::Create("TunnelEntry");
            auto side                       = entry->AddComponent<BeforeAfterSystem>();
            side->isBeforePoint             = c.before;
            side->isAfterPoint              = c.after;
            controller->tunnelMapEntryPoint = entry;
        }
        Begin();
        LogCapture log;
        controller->ForceNextWaveRepeated(1);
        EXPECT_EQ(controller->currentWaveIndex, c.repeats ? 1 : 0);
        // A refused call must leave the kills needed at 2. Raising them to 5 without sending the 3
        // enemies would ask for kills that nobody can make.
        EXPECT_EQ(GameController::enemiesShouldDie, c.repeats ? 5 : 2);
        EXPECT_EQ(log.Contains("passage detector"), !c.detector);
    }
}

// --- The first wave's goal objects and patrols

TEST_F(GameControllerWavesTest, TheFirstSpawnSwitchesOnItsMissionsObject) {
    const struct {
        int mission;
        int wave;
        // Mission 12 picks the object by the wave's index, mission 19 uses object 1 whatever the
        // wave, and a mission without such an object switches nothing on.
        int switchedOn;  // -1: none
    } cases[] = {{12, 0, 0}, {12, 2, 2}, {19, 0, 1}, {19, 2, 1}, {1, 0, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission) + " wave " + std::to_string(c.wave));
        Ready(static_cast<Mission>(c.mission), c.wave);
        controller->EnableWithWaveNumber.clear();
        for (int i = 0; i < 4; ++i) {
            auto obj = GameObject::Create("Goal" + std::to_string(i));
            obj->SetActive(false);
            controller->EnableWithWaveNumber.push_back(obj);
        }
        // Called by hand, since Ready does not begin the mission; this is the call that sends the
        // first wave in play.
        controller->SpawnMissionEnemies();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(controller->EnableWithWaveNumber[static_cast<size_t>(i)]->activeSelf(),
                      i == c.switchedOn)
                << i;
    }
}

TEST_F(GameControllerWavesTest, PatrolsStartFromTheirWaypoint) {
    Ready(Mission::k_JungleDay_Easy);
    for (int i = 0; i < 3; ++i) {
        auto node = GameObject::Create("Waypoint" + std::to_string(i));
        node->AddComponent<AutoWayPoint>();
        controller->wayPoints.push_back(node);
    }
    const struct {
        const char* name;
        Pairs       keys;
        bool        patrol, once;
        // An index is usable from 0 to 2 here. With 3, or with no index at all, the soldier still
        // patrols but has no first waypoint.
        int         first;  // -1: none
    } cases[] = {
        {"stands watch", {}, false, false, -1},
        {"patrols", {{"doPatrol", "true"}, {"wayPointIndex", "2"}}, true, false, 2},
        {"patrols once",
         {{"doPatrol", "true"}, {"patrolOnce", "true"}, {"wayPointIndex", "0"}},
         true,
         true,
         0},
        {"no waypoint", {{"doPatrol", "true"}}, true, false, -1},
        {"waypoint out of range", {{"doPatrol", "true"}, {"wayPointIndex", "3"}}, true, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto       soldier = SpawnOne(Entry("Normal", "0,0,0", c.keys))->GetComponent<EnemyAI>();
        EXPECT_EQ(soldier->doPatrol, c.patrol);
        EXPECT_EQ(soldier->walkOnPatrol, c.patrol);
        EXPECT_EQ(soldier->patrolOnce, c.once);
        const Ref<AutoWayPoint> first =
            c.first >= 0
                ? controller->wayPoints[static_cast<size_t>(c.first)]->GetComponent<AutoWayPoint>()
                : Ref<AutoWayPoint>();
        EXPECT_EQ(soldier->firstWayPoint, first);
        // Only an index that is given and does not fit is logged; leaving it out is allowed and
        // stays silent.
        EXPECT_EQ(log.Contains("waypoint \"3\""), std::string(c.name) == "waypoint out of range");
    }
}

// --- Missing data

// What is missing is logged once; the enemy keeps its template's value for it and takes the rest.
TEST_F(GameControllerWavesTest, MissingPresetDataKeepsTheTemplatesValues) {
    Ready(Mission::k_JungleDay_Easy);
    PlistValue custom = *Presets().Find("Normal");
    custom.Find("AI")->Set("Speed", PlistValue::MakeString("fast"));
    // Copied after the speed was spoiled, so this table has both defects, and its row expects the
    // template's speed of 6 next to the template's damage of 10.
    PlistValue noAttack = custom;
    noAttack.Set("Attack", PlistValue::MakeString("none"));
    AddPreset("Cover7", *Presets().Find("Cover1"));  // no Grenade7

    const struct {
        const char* name;
        PlistValue  entry;
        const char* logged;
        // A negative number stands for "whatever the preset says", which keeps the row right when
        // the preset's values change.
        float       hp, damage, speed;  // < 0: the preset's; 100, 10, 6: the template's
    } cases[] = {
        {"unknown preset", Entry("Nope"), "no enemy preset \"Nope\"", 100, 10, 6},
        {"custom preset, bad number",
         [&] {
             PlistValue e = Entry("Custom");
             // A custom entry brings its preset along, as a table stored in the entry under the
             // preset's own name.
             e.Set("Custom", custom);
             return e;
         }(),
         "\"AI\" \"Speed\" of enemy preset \"Custom\" is \"fast\"", -1, -1, 6},
        {"custom preset without attack",
         [&] {
             PlistValue e = Entry("Custom");
             e.Set("Custom", noAttack);
             return e;
         }(),
         "no \"Attack\" \"DMG\" in enemy preset \"Custom\"", -1, 10, 6},
        {"custom without its table", Entry("Custom"), "no enemy preset \"Custom\"", 100, 10, 6},
        {"grenade preset missing", Entry("Cover7"), "no enemy preset \"Grenade7\"", -1, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto       enemy = SpawnOne(c.entry);
        ASSERT_TRUE(enemy);
        // Exactly one line: a value that is missing must be reported, but not repeated for the
        // same enemy.
        EXPECT_EQ(log.Count(c.logged), 1) << c.logged;
        // "Cover7" was made as a copy of "Cover1", so that preset supplies the expected numbers;
        // the other rows build on "Normal".
        const char* preset = std::string(c.name) == "grenade preset missing" ? "Cover1" : "Normal";
        EXPECT_EQ(enemy->GetComponent<CharacterDamage>()->hitPoints,
                  c.hp < 0 ? PresetValue(preset, "Damage", "HP") : c.hp);
        EXPECT_EQ(enemy->GetComponent<NPCAttack>()->damage,
                  c.damage < 0 ? PresetValue(preset, "Attack", "DMG") : c.damage);
        if (auto cover = enemy->GetComponent<EnemyAINew>()) {
            EXPECT_EQ(cover->runSpeed, PresetValue(preset, "AI", "Speed"));
            EXPECT_FALSE(cover->grenadeConfig.grenadeEnabled) << "the template's grenades";
        } else {
            EXPECT_EQ(enemy->GetComponent<EnemyAI>()->runSpeed,
                      c.speed < 0 ? PresetValue(preset, "AI", "Speed") : c.speed);
        }
    }
}

// An entry without a position stands at its template's; one whose template is missing is not
// spawned; alternatives that are no list give way to the entry's own position.
TEST_F(GameControllerWavesTest, MissingPlacesAndTemplatesAreLoggedAndSkipped) {
    Ready(Mission::k_JungleDay_Easy);
    // Moved to a place of its own, so that a copy standing there can only have taken it from the
    // template.
    templates[3]->transform()->SetPosition({9, 0, 9});
    // Cut to five templates, 0 to 4, which leaves "Gunner1" without its template 5.
    controller->terrorists = {templates[0], templates[1], templates[2], templates[3], templates[4]};

    LogCapture log;
    PlistValue wave = PlistValue::MakeArray();
    PlistValue odd  = Entry("Easy", "5,0,5");
    odd.Set("allPositions", PlistValue::MakeString("here"));
    wave.array() = {Entry("Gunner1"), Entry("Suicide1", ""), odd};
    auto made    = SpawnedBy([&] { controller->spawnEnemies(wave); });
    // Three entries make two enemies. The skipped "Gunner1" leaves no gap in the list: made[0] is
    // the bomber and made[1] the entry with the odd alternatives.
    ASSERT_EQ(made.size(), 2u);
    EXPECT_TRUE(log.Contains("no enemy template 5 in terrorists"));
    EXPECT_EQ(made[0]->transform()->position(), templates[3]->transform()->position());
    EXPECT_TRUE(log.Contains("no position of an enemy \"Suicide1\""));
    EXPECT_EQ(made[1]->transform()->position(), Vector3(5, 0, 5));
    EXPECT_TRUE(log.Contains("element of \"allPositions\""));
    // The wave's size counts its entries, so the one that could not be spawned is still included.
    EXPECT_EQ(controller->enemiesInCurrentWave, 3);
}

}  // namespace
