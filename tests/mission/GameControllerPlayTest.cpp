// The mission controller after set-up: the rig assembly and the vehicles the player rides, the
// banners of the begin and the stealth hints, the kills needed and the endless starting sector,
// and the developer key.

#include "enemies/CharacterDamage.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/localization/Localization.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "hud/GUIManagerInGame.h"
#include "tests/mission/MissionFixture.h"

namespace {

// Each test builds a mission with Build, changes the scene, weapons or configuration while the
// controller has not yet run its first frame, and then lets Engine::Step carry out the set-up.
// Most tests walk a table, so Build runs again for each row; static counters and the frame time
// are outside the rig and are put back by hand where a test changes them.
class GameControllerPlayTest : public MissionTest {};

// Banners show their text localized (in English the table's terms lose their dots).
std::string L(const std::string& text) {
    // Goes through the same GameState table that the game's banners use, so an expected text
    // follows a change of wording in that table instead of being copied here.
    return GameState::GetInstance().GetLocalizedString(text);
}

TEST_F(GameControllerPlayTest, TheRigIsAssembledOneSecondAfterWakingAndRidesItsVehicle) {
    // The rows cover both vehicles, the vehicle that is missing, and a mission that has one in the
    // scene but must not use it: in mission 1 the rig stays at the scene's root although
    // JeepPrefabGetAway exists.
    const struct {
        int         mission;
        const char* vehicle;  // nullptr: none in the scene
        // In this table escape implies rides. Riding alone freezes the body; escape also makes it
        // kinematic, without gravity, and switches off both colliders.
        bool        rides, escape;
        // The default lets the first four rows leave this value out; the last two repeat a riding
        // row with the other hierarchy.
        bool        upperOnPlayer = false;  // the upper rig hangs below the player, as shipped
    } cases[] = {
        {1, "JeepPrefabGetAway", false, false},      {9, "JeepPrefabGetAway", true, false},
        {36, "VehicleEscape", true, true},           {9, nullptr, false, false},
        {9, "JeepPrefabGetAway", true, false, true}, {36, "VehicleEscape", true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission) + (c.vehicle ? "" : ", no vehicle") +
                     (c.upperOnPlayer ? ", upper rig below the player" : ""));
        Build(static_cast<Mission>(c.mission));
        // Stays null in the row without a vehicle, so later uses must be guarded by rides, which
        // is false there.
        Ref<GameObject> vehicle = c.vehicle ? GameObject::Create(c.vehicle) : nullptr;
        if (c.upperOnPlayer) upper->transform()->SetParent(root->transform(), false);
        // These components are added before the first frame so that the assembly finds them and
        // its changes to them can be checked below.
        auto       body    = root->AddComponent<Rigidbody>();
        auto       capsule = root->AddComponent<CapsuleCollider>();
        auto       walker  = upper->AddComponent<CharacterController>();
        LogCapture log;
        // Stops just short of the second: the upper rig must still be inactive and the camera
        // unparented, which shows that the assembly waits and does not happen during set-up.
        RunFor(0.95f);
        EXPECT_FALSE(upper->activeSelf());
        EXPECT_FALSE(cam11->transform()->parent());
        // The assembly may land on a frame slightly after 1 s, so up to ten more frames are
        // allowed. At 1/60 s each that reaches about 1.12 s, and the bound keeps a rig that never
        // wakes from hanging the test.
        for (int frame = 0; frame < 10 && !upper->activeSelf(); ++frame) Engine::Step();
        // A failure here ends the whole test, remaining rows included, because the parent checks
        // below mean nothing while the rig is still unassembled.
        ASSERT_TRUE(upper->activeSelf());
        EXPECT_EQ(upper->transform()->position(), root->transform()->position());
        EXPECT_EQ(cam11->transform()->parent(), upper->transform());
        EXPECT_EQ(weapons->transform()->parent(), upper->transform());

        // The vehicle is dereferenced only when rides is true, so the row with a null vehicle
        // never reaches it.
        const Ref<Transform> rideOn = c.rides ? vehicle->transform() : nullptr;
        EXPECT_EQ(root->transform()->parent(), rideOn);
        // Carried by the player, the upper rig rides with him and still turns with his look.
        EXPECT_EQ(upper->transform()->parent(), c.upperOnPlayer ? root->transform() : rideOn);
        // Both riding missions freeze the body completely; on foot the constraints stay None, or
        // the player could not move.
        EXPECT_EQ(body->constraints,
                  c.rides ? RigidbodyConstraints::FreezeAll : RigidbodyConstraints::None);
        EXPECT_EQ(body->isKinematic, c.escape);
        EXPECT_EQ(body->useGravity, !c.escape);
        EXPECT_EQ(capsule->enabled(), !c.escape);
        EXPECT_EQ(walker->enabled(), !c.escape);
        // The missing jeep is reported only by the mission that wants to ride it. Mission 36 and
        // mission 1 must not log it, nor mission 9 when the jeep is there.
        EXPECT_EQ(log.Contains("no JeepPrefabGetAway"), c.mission == 9 && !c.vehicle);
    }
}

// The stealth hints follow the begin's wait; the first names the silenced pistol by the guns.
TEST_F(GameControllerPlayTest, StealthMissionsHintAtTheirTimes) {
    // Expected when any of the three weapon slots holds M1911S. This text and the next are
    // compared as they stand, spaces included, while the three later hints go through L.
    const char* have =
        "Recommended Weapon =<color=cyan> M1911-S</color>, <color=orange>Scroll</color> "
        "<color=cyan>middle mouse button</color> to get<color=cyan> M1911-S</color> gun";
    // Expected when none of the slots holds M1911S.
    const char* buy =
        "Recommended Weapon =<color=cyan> M1911-S</color>, Buy <color=cyan> M1911-S</color> from "
        "Shop, else use <color=cyan>Knife</color>";
    // The three "have" rows put M1911S in the current, the primary and the secondary slot in turn,
    // so each slot is proved to count by itself. The last row repeats mission 17 with a wait of 3
    // s, which moves its hints to 10, 20, 24 and 33 s.
    const struct {
        int         mission;
        float       wait;  // < 0: the set-up's own begin (wait 0)
        Gun         current, primary, secondary;
        const char* first;
    } cases[] = {
        {15, -1, Gun::Knife, Gun::Mp5, Gun::M1911, buy},
        {17, -1, Gun::M1911S, Gun::Mp5, Gun::M1911, have},
        {18, -1, Gun::Knife, Gun::M1911S, Gun::M1911, have},
        {22, -1, Gun::Knife, Gun::Mp5, Gun::M1911S, have},
        {17, 3, Gun::Knife, Gun::Mp5, Gun::M1911, buy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission) + " wait " + std::to_string(c.wait));
        Options options;
        // With a wait of its own the row turns the controller's automatic begin off; otherwise the
        // mission would begin with wait 0 and its hints would come 3 s early.
        options.controllerStarts = c.wait < 0;
        Build(static_cast<Mission>(c.mission), options);
        // Coarse frames of 0.05 s keep the run of more than 30 simulated seconds short. The
        // margins in the hint loop below are tuned to this value.
        Engine::SetFrameTime(0.05f);
        auto& game           = GameState::GetInstance();
        // The weapons are set before the first step, since that step may already begin the mission
        // and the first hint depends on them.
        game.currentWeapon   = c.current;
        game.primaryWeapon   = c.primary;
        game.secondaryWeapon = c.secondary;
        const float wait     = c.wait < 0 ? 0 : c.wait;
        Engine::Step();
        if (c.wait >= 0) controller->BeginMission(c.wait);
        // Times are absolute, not counted from the previous hint, so the loop below relies on
        // Build starting the clock anew for every row.
        const struct {
            float       at;
            std::string text;
        } hints[] = {
            {wait + 7, c.first},
            {wait + 17, L("<color=cyan>Attack enemies silently from back side.</color>")},
            {wait + 21, L("<color=cyan>Hide behind the walls when they are around.</color>")},
            {wait + 30,
             L("<color=cyan>Enemies will kill the hostages when they are Alerted</color>")}};
        for (const auto& hint : hints) {
            while (Time::time() < hint.at - 0.06f) Engine::Step();
            // The loop above leaves the clock between 0.06 and 0.01 s before the hint, for example
            // at 6.95 s for a hint at 7 s, and the banner must not show it yet.
            EXPECT_NE(Alert(), hint.text) << "before " << hint.at;
            // Two frames of 0.05 s carry the clock from 6.95 to 7.05 s, just past the hint. One
            // frame could stop right on the edge, where rounding would decide the result.
            Engine::Step(), Engine::Step();
            EXPECT_EQ(Alert(), hint.text) << "at " << hint.at;
        }
        // The frame time outlives the row, so it goes back to 1/60 s before the next Build.
        Engine::SetFrameTime(1.0f / 60);
    }
}

// Other missions queue none of them.
TEST_F(GameControllerPlayTest, OnlyStealthMissionsHint) {
    // These are neighbours of the stealth missions 15, 17, 18 and 22, where a range check that is
    // off by one would show up.
    for (int mission : {1, 16, 19, 21}) {
        SCOPED_TRACE("mission " + std::to_string(mission));
        Build(static_cast<Mission>(mission));
        Engine::SetFrameTime(0.05f);
        // Remembers a weapon hint even if another banner replaces it before the 8 s are over, and
        // shows its text when the check fails. Eight seconds are enough, as the hint would come at
        // 7 s.
        std::string seen;
        while (Time::time() < 8) {
            Engine::Step();
            if (Alert().find("Recommended") != std::string::npos) seen = Alert();
        }
        EXPECT_EQ(seen, "");
        Engine::SetFrameTime(1.0f / 60);
    }
}

// The begin's banners show the first objective's text (localized by the objectives at start).
TEST_F(GameControllerPlayTest, TheBeginShowsItsBanners) {
    // Only mission 8 expects this banner; it follows the objective's text within the same begin.
    const std::string zoom = "Zoom-In your gun view before shooting.";
    // An empty text before each first banner brackets its time: mission 8 shows nothing at 0.9 s
    // and its objective at 1.1 s, so the banner falls in between. "Scene objective A" is expected
    // without L, as the table does not translate it.
    const struct {
        int                                        mission;
        std::vector<std::pair<float, std::string>> shown;  // s after the begin
    } cases[] = {
        {8, {{0.9f, ""}, {1.1f, "Scene objective A"}, {3.5f, L(zoom)}}},
        {25, {{1.9f, ""}, {2.1f, L("Destroy all enemy weapon shipments.")}}},
        {34, {{1.1f, L("Eliminate all threats.")}}},
        {28, {{1.1f, ""}, {1.5f, L("Stop enemies from entering warehouse.")}}},  // two at once
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission));
        Build(static_cast<Mission>(c.mission));
        Engine::Step();
        // Offsets count from here, after the set-up's frame, so that frame does not shorten the
        // margins.
        const float begun = Time::time();
        // Mission 34 begins by itself during set-up, while the other three open with a start
        // camera and wait for this call. A second begin would queue its banners twice.
        if (c.mission != 34) controller->BeginMission(0);
        for (const auto& [at, text] : c.shown) {
            while (Time::time() < begun + at) Engine::Step();
            EXPECT_EQ(Alert(), text) << "at " << at;
        }
    }
}

// Missions 20 and 21 hold waves back; the special enemies are counted for the objectives.
TEST_F(GameControllerPlayTest, TheKillsNeededAreTheWavesLessTheHeldBackOnes) {
    // Builds one wave as the configuration stores it: a list of dictionaries, one per enemy, of
    // which only "difficulty" is filled in.
    auto wave = [](std::initializer_list<const char*> names) {
        PlistValue list = PlistValue::MakeArray();
        for (const char* n : names)
            list.array().push_back(
                PlistValue::MakeDict({{"difficulty", PlistValue::MakeString(n)}}));
        return list;
    };
    // In mission 1 all six enemies must die, and "GunnerSniper" counts as a gunner but not as a
    // sniper, giving 2 gunners and 1 sniper. Mission 20 holds back its last wave: 2 + 1 + 3 less 3
    // leaves 3. Mission 21 holds back its last two: 2 + 1 + 4 less 4 and 1 leaves 2.
    const struct {
        int                     mission;
        std::vector<PlistValue> waves;
        // lastWaveCount is the size of the final wave in missions 20 and 21 and stays 0 elsewhere,
        // even though mission 1 has a last wave too.
        int                     kills, lastWaveCount;
        std::array<int, 4>      special;  // gunners, bombers, snipers, bazookas
    } cases[] = {
        {1,
         {wave({"Gunner1", "Suicide2", "Normal1"}), wave({"Sniper1", "Bazooka1", "GunnerSniper"})},
         6,
         0,
         {2, 1, 1, 1}},
        {20,
         {wave({"Normal1", "Normal2"}), wave({"Cover1"}), wave({"Normal1", "A", "B"})},
         3,
         3,
         {0, 0, 0, 0}},
        {21,
         {wave({"Normal1", "Normal2"}), wave({"Cover1"}), wave({"A", "B", "C", "D"})},
         2,
         4,
         {0, 0, 0, 0}},
        {2, {}, 0, 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission));
        Build(static_cast<Mission>(c.mission));
        PlistValue waves = PlistValue::MakeArray(c.waves);
        // The waves replace those of the mission's existing table, which must be there for Find to
        // give something to call Set on. This has to precede the step, as the controller reads
        // them then.
        GameState::GetInstance()
            .allGamesConfiguration.Find(GameState::NameOf(static_cast<Mission>(c.mission)))
            ->Set("Terrorists", waves);
        Engine::Step();
        EXPECT_EQ(GameController::enemiesShouldDie, c.kills);
        EXPECT_EQ(controller->lastWaveCount, c.lastWaveCount);
        // Held-back waves still count here, although their enemies are missing from
        // enemiesShouldDie.
        EXPECT_EQ(controller->totalWaves, static_cast<int>(c.waves.size()));
        EXPECT_EQ((std::array<int, 4>{objectives->gunners, objectives->suicdeBombers,
                                      objectives->snipers, objectives->bazookas}),
                  c.special);
    }
}

// The farthest sector from the player opens an endless mission; a tie keeps the earlier one, and
// a single sector is fought in.
TEST_F(GameControllerPlayTest, AnEndlessMissionStartsInTheFarthestSector) {
    // A sector with a single wave of a single enemy. Its difficulty is only a marker that tells
    // afterwards which sector's waves were taken.
    auto sector = [](const char* corner, const char* name) {
        PlistValue waves = PlistValue::MakeArray({PlistValue::MakeArray(
            {PlistValue::MakeDict({{"difficulty", PlistValue::MakeString(name)}})})});
        return PlistValue::MakeDict(
            {{"cornerPosition", PlistValue::MakeString(corner)}, {"Terrorists", waves}});
    };
    // Distances are measured from the player at x = 1: in the first row they are 9, 31 and 30, so
    // B wins. Measured from the origin they would be 10, 30 and 31, and C would win. In the tie
    // both are 10, so a later sector must be strictly farther to replace an earlier one.
    const struct {
        const char*             name;
        std::vector<PlistValue> sectors;  // the player stands at (1, 0, 0)
        const char*             chosen;   // the difficulty in the chosen sector's wave
        int                     sectorLogs;
        int                     totalWaves;
    } cases[] = {
        {"farthest second",
         {sector("10,0,0", "A"), sector("-30,0,0", "B"), sector("31,0,0", "C")},
         "B",
         1,
         999},
        {"a tie keeps the first", {sector("11,0,0", "A"), sector("-9,0,0", "B")}, "A", 0, 999},
        {"one sector is fought in", {sector("11,0,0", "A")}, "A", 0, 999},
        {"no sector spawns nothing", {}, nullptr, 0, 999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(Mission::k_JungleDay_Endless);
        GameState::GetInstance().allGamesConfiguration.Set(
            "k_JungleDay_Endless",
            PlistValue::MakeDict({{"Sectors", PlistValue::MakeArray(c.sectors)}}));
        LogCapture log;
        Engine::Step();
        // The figure is 999 in every row, the empty one included, so an endless mission does not
        // derive its target from the waves it loads.
        EXPECT_EQ(GameController::enemiesShouldDie, 999);
        EXPECT_EQ(controller->totalWaves, c.totalWaves);
        // The message expected for the empty row spells "sectors" in lower case, so it does not
        // add to this count.
        EXPECT_EQ(log.Count("Sector"), c.sectorLogs);
        if (c.chosen) {
            EXPECT_EQ(controller->enemyWaves.At(0)->At(0)->Find("difficulty")->string(), c.chosen);
        } else {
            // Without sectors there is no first wave to look into, so the waves must be none and
            // not an empty guess at a sector.
            EXPECT_TRUE(controller->enemyWaves.IsNone());
            EXPECT_TRUE(log.Contains("no endless sectors"));
        }
    }
}

// While Left Shift is held, releasing K kills every living soldier, not those under "DeadBodies".
TEST_F(GameControllerPlayTest, TheDeveloperKeyKillsTheLivingSoldiers) {
    // Both parts of the key combination are varied singly: without shift nothing dies, and neither
    // does it while K is down but not yet released.
    struct Case {
        const char* name;
        bool        shift, release;
        int         killed;
    };
    const Case cases[] = {{"shift and K released", true, true, 2},
                          {"K without shift", false, true, 0},
                          {"K still held", true, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(Mission::k_JungleDay_Easy);
        // The tag is what marks an enemy here; CharacterDamage is added separately, so a test
        // object can have either one without the other.
        auto soldier = [](const char* name, const Ref<GameObject>& parent) {
            auto obj = GameObject::Create(name);
            obj->tag = "EnemySoldier";
            if (parent) obj->transform()->SetParent(parent->transform());
            return obj;
        };
        soldier("Soldier1", nullptr)->AddComponent<CharacterDamage>();
        // The tagged child has no CharacterDamage, so this soldier dies only if the kill reaches
        // the component on its parent.
        auto root2 = GameObject::Create("Soldier2");  // its body carries the tag
        root2->AddComponent<CharacterDamage>();
        soldier("Body", root2);
        // Both the parent and the corpse carry CharacterDamage, so a kill that failed to skip them
        // would raise the count above 2.
        auto dead = GameObject::Create("DeadBodies");
        dead->AddComponent<CharacterDamage>();
        soldier("Corpse", dead)->AddComponent<CharacterDamage>();
        // An inactive soldier is neither killed nor listed, which is why three names are expected
        // in the log and not four.
        soldier("Hidden", nullptr)->SetActive(false);
        // Runs the set-up first, so that whatever it does to the static counters is wiped by the
        // two assignments that follow.
        Engine::Step();
        GUIManagerInGame::KilledAnimals  = 0;
        GameController::waveIndexCounter = 0;

        LogCapture log;
        // Shift goes down a frame before K, so it is already held when K is released.
        if (c.shift) InputInjector::KeyDown(KeyCode::LeftShift);
        Engine::Step();
        InputInjector::KeyDown(KeyCode::K);
        Engine::Step();
        if (c.release) InputInjector::KeyUp(KeyCode::K);
        Engine::Step(), Engine::Step();
        EXPECT_EQ(GUIManagerInGame::KilledAnimals, c.killed);
        // Each kill advances this counter as well as KilledAnimals; both are static and would add
        // up over the rows without the reset above.
        EXPECT_EQ(GameController::waveIndexCounter, c.killed);
        if (c.killed) {
            // The log names all three active tagged objects, the corpse included, while only two
            // are killed: the DeadBodies check comes after the listing.
            EXPECT_EQ(log.Count("My Name = "), 3);
            EXPECT_TRUE(log.Contains("My Name = Soldier1 , My Parent = "));
            EXPECT_TRUE(log.Contains("My Name = Body , My Parent = Soldier2"));
            EXPECT_TRUE(log.Contains("My Name = Corpse , My Parent = DeadBodies"));
        } else {
            EXPECT_EQ(log.Count("My Name = "), 0);
        }
        // Key states outlast the row. Without these releases the third row's K, or a held shift,
        // would leak into whatever runs next.
        InputInjector::KeyUp(KeyCode::LeftShift);
        InputInjector::KeyUp(KeyCode::K);
        Engine::Step();
    }
}

// Every 30th frame the controller asks the platform to reclaim memory.
TEST_F(GameControllerPlayTest, MemoryIsReclaimedEveryThirtiethFrame) {
    Build(Mission::k_JungleDay_Easy);
    while (Time::frameCount() % 30 != 1) Engine::Step();
    // The loop above has stopped on a frame number of the form 30n + 1, so the next multiple of 30
    // is exactly 29 frames away and earlier collections are dropped from the count.
    Memory::ResetCounts();
    // From frame 30n + 1 these steps end on 30n + 30, the first collecting frame.
    for (int i = 0; i < 29; ++i) Engine::Step();
    EXPECT_EQ(Memory::CollectCount(), 1);
    // Sixty more frames pass two further multiples of 30 and end on the second, which brings the
    // total from 1 to 3.
    for (int i = 0; i < 60; ++i) Engine::Step();
    EXPECT_EQ(Memory::CollectCount(), 3);
}

}  // namespace
