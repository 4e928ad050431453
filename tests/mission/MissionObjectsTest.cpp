// The small mission objects: breakable props and the road blockage of mission 24, the weapon
// shipments of mission 25, the passage detector, the health box, the per-mission switches of the
// sea-port scenes and of the pickup groups, the boss's trigger in missions 10 and 22 and the
// barrier that explains itself.

#include <cmath>

#include "enemies/CharacterDamage.h"
#include "enemies/CoverParent.h"
#include "engine/audio/AudioHistory.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/SphereCollider.h"
#include "mission/BeforeAfterPoint.h"
#include "mission/BeforeAfterSystem.h"
#include "mission/BlockageManager.h"
#include "mission/BossBlockade.h"
#include "mission/Hit.h"
#include "mission/LevelPickupsManager.h"
#include "mission/MedicBoxScript.h"
#include "mission/MissionObjectsEnable.h"
#include "mission/NextWaveTrigger.h"
#include "mission/SeaportPropHider.h"
#include "mission/WeaponRepository.h"
#include "mission/WeaponRepositoryManager.h"
#include "tests/mission/LevelObjectFixture.h"

namespace {

class MissionObjectsTest : public LevelObjectTest {
  protected:
    // A collider on a new object named `name`, as a trigger or a contact would bring it.
    static Ref<Collider> ColliderOf(const std::string& name, const char* tag = nullptr) {
        // The handlers are called directly with this collider, so its size and place do not
        // matter; its name and tag are what can identify it.
        auto obj = GameObject::Create(name);
        if (tag) obj->tag = tag;
        return obj->AddComponent<SphereCollider>();
    }
    Ref<Collider> PlayerCollider() const { return player->GetComponent<Collider>(); }
    // Delivers a contact without running the physics. Only the relative velocity is filled in,
    // with the speed as its length, and the call goes through Component so that one helper serves
    // props and the barrier alike.
    static void   Knock(Component& target, float speed) {
          Collision contact;
          contact.relativeVelocity = {0, 0, -speed};
          target.OnCollisionEnter(contact);
    }
};

// --- Props and the road blockage

TEST_F(MissionObjectsTest, APropBreaksOnlyAboveTwentyFiveLeavingDebrisOnce) {
    StartLevel(Mission::k_PathwayBlockage);
    // The limit itself does not break a prop: 25 stays whole and 25.01 breaks.
    const struct {
        float speed;  // m/s of the knock
        bool  breaks;
    } cases[] = {{24, false}, {25, false}, {25.01f, true}, {40, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        // All rows share one scene, and debris from earlier rows may still lie in it. The speed in
        // the name, such as Debris2400 for 24 m/s, keeps each count to its own row.
        const std::string name = "Debris" + std::to_string(static_cast<int>(c.speed * 100));
        auto              prop = GameObject::Create("Crate")->AddComponent<Hit>();
        prop->DestroyedObject  = GameObject::Create(name);
        prop->transform()->SetPosition({3, 0, 7});
        Knock(*prop, c.speed);
        // The second knock arrives in the same frame, while the prop is still there, and must not
        // leave a second piece of debris.
        Knock(*prop, c.speed);
        prop->DestroyedObject = nullptr;  // a second break would be seen without debris
        // Destruction is complete only after a frame, so the reference is tested after this step.
        Engine::Step();
        EXPECT_EQ(static_cast<bool>(prop), !c.breaks);
        int copies = 0;
        // An instantiated copy takes the original's name with "(Clone)" added, so the original
        // debris object does not count. The copy must stand exactly where the prop stood.
        for (const auto& obj : SceneManager::GetActiveScene().GetRootGameObjects())
            if (obj && obj->name == name + "(Clone)") {
                copies += 1;
                EXPECT_EQ(obj->transform()->position(), Vector3(3, 0, 7));
            }
        EXPECT_EQ(copies, c.breaks ? 1 : 0);
    }
}

TEST_F(MissionObjectsTest, TheLastBlockagePropOpensTheRoadInMission24Only) {
    const struct {
        Mission mission;
        bool    active;
    } cases[] = {{Mission::k_PathwayBlockage, true}, {Mission::k_PathwayDocuments, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mission));
        Reset();
        StartLevel(c.mission);
        auto blockage = Spawn("Blockage");
        auto manager  = blockage->GetComponent<BlockageManager>();
        EXPECT_EQ(blockage->activeSelf(), c.active);
        // Outside its mission the blockage has switched itself off, and the remaining checks would
        // have nothing to work on.
        if (!c.active) continue;
        ASSERT_EQ(manager->blockageObjectsCount, 3);
        ASSERT_TRUE(manager->transparentWall);
        // A copy of the list, so the indexes used below stay put whatever the manager does to its
        // own.
        const auto props = manager->blockageObjects;
        // One prop goes by a direct call and the next by a knock of 30, above the limit of 25.
        // Both ways must lower the count, from 3 to 1.
        props[0]->DestroyIt();
        Knock(*props[1], 30);
        RunSeconds(3);
        EXPECT_EQ(manager->blockageObjectsCount, 1);
        EXPECT_TRUE(manager->transparentWall->activeSelf()) << "two of three";
        EXPECT_FALSE(Ticked(0));
        // Taken just before the last prop goes, so the delay of the next objective's banner can be
        // measured from it.
        const float last = Time::time();
        // The wall opens and the objective is ticked within this call, with no frame in between.
        // Only the banner comes later, 2 s on, which the 2.5 s run below covers.
        props[2]->DestroyIt();
        EXPECT_FALSE(manager->transparentWall->activeSelf());
        EXPECT_TRUE(Ticked(0));
        RunSeconds(2.5f);
        const std::string next = objectives->missionObjectives.at(1).objective;
        EXPECT_NEAR(BannerAt(next, last), last + 2, 0.05f) << next;
        EXPECT_TRUE(GameObject::Find("BlockageDebris(Clone)")) << "each prop leaves debris";
    }
}

// --- Weapon shipments

TEST_F(MissionObjectsTest, ShipmentsShowOneAtATimeAndTheLastFinishesTheMission) {
    StartLevel(Mission::k_SeaPortFirst);
    auto managerObj = GameObject::Create("Shipments");
    // Inactive while the shipments are added, so the manager wakes with the full list and takes
    // its count of 4 from it.
    managerObj->SetActive(false);
    auto manager = managerObj->AddComponent<WeaponRepositoryManager>();
    // The shipments stand 10 apart along x, at 0, 10, 20 and 30.
    for (int i = 0; i < 4; ++i)
        manager->weaponObjects.push_back(
            Spawn("WeaponShipment", {10.0f * i, 0, 0})->GetComponent<WeaponRepository>());
    managerObj->SetActive(true);
    RunSeconds(0.05f);
    ASSERT_EQ(WeaponRepositoryManager::Instance(), manager);
    EXPECT_EQ(manager->weaponObjectsCount, 4);
    // The manager hides all but the first; the later ones wait until something shows them.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(manager->weaponObjects[i]->gameObject()->activeSelf(), i == 0) << i;

    // The shipments are destroyed one by one in the loop, so it works from a copy of the list with
    // fixed indexes.
    const auto shipments = manager->weaponObjects;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("shipment " + std::to_string(i));
        shipments[i]->gameObject()->SetActive(true);  // as the wave advance shows it
        RunSeconds(0.05f);
        // The crates and extras are copied now because the shipment that lists them is gone by the
        // time the extras are checked.
        const auto  crates = shipments[i]->blockageObjects;
        const auto  extras = shipments[i]->destroyables;
        const float at     = Time::time();
        shipments[i]->DestroyWeaponRepository();
        // Calling it again on the same shipment must change nothing. The first shipment brings the
        // count from 4 to 3, and a second deduction would make it 2.
        shipments[i]->DestroyWeaponRepository();
        EXPECT_EQ(manager->weaponObjectsCount, 3 - i) << "counted once";
        ASSERT_EQ(crates.size(), 2u);
        for (const auto& crate : crates) EXPECT_TRUE(crate->destroyed);
        RunSeconds(5);  // the banner has come and gone
        EXPECT_FALSE(shipments[i]);
        for (const auto& extra : extras) EXPECT_FALSE(extra) << "removed with it";
        const std::string banner = "Shipments Destroyed: " + std::to_string(i + 1) + "/4";
        // The banner counts the destroyed shipments, not those left: the first reads 1/4, one
        // second after the call.
        EXPECT_NEAR(BannerAt(banner, at), at + 1, 0.05f) << banner;
        // The objective and the finish flag both wait for the last shipment, index 3; the first
        // three leave them untouched.
        EXPECT_EQ(Ticked(0), i == 3);
        EXPECT_EQ(GameState::GetInstance().shouldFinishLevel, i == 3);
    }
}

TEST_F(MissionObjectsTest, TheShipmentManagerLeavesOtherMissions) {
    StartLevel(Mission::k_SeaPortSecond);
    auto manager = GameObject::Create("Shipments")->AddComponent<WeaponRepositoryManager>();
    Engine::Step();
    // In another mission the manager removes itself and leaves no instance behind, so code that
    // asks for the instance must be ready for an empty one.
    EXPECT_FALSE(manager);
    EXPECT_FALSE(WeaponRepositoryManager::Instance());
}

// --- Passage detector

TEST_F(MissionObjectsTest, ThePointPassedAfterTheCentreDecidesTheSide) {
    using P = BeforeAfterPoint::PointType;
    // The centre arms the detector, and the next outer point decides the side and uses the arming
    // up. In the fourth row "after" has already decided, so the following "before" is ignored; the
    // fifth row passes the centre again, and "before" then replaces the earlier result.
    const struct {
        const char*    name;
        std::vector<P> passed;
        bool           before, after;
    } cases[] = {
        {"centre, after", {P::center, P::after}, false, true},
        {"after alone", {P::after}, false, false},
        {"centre, before", {P::center, P::before}, true, false},
        {"centre, after, before", {P::center, P::after, P::before}, false, true},
        {"centre, after, centre, before", {P::center, P::after, P::center, P::before}, true, false},
    };
    StartLevel(Mission::k_TunnelDestruction);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row gets a new detector, since the arming and the side persist between calls.
        auto detector = GameObject::Create("Detector")->AddComponent<BeforeAfterSystem>();
        for (P point : c.passed) detector->PointTrigger(point);
        EXPECT_EQ(detector->isBeforePoint, c.before);
        EXPECT_EQ(detector->isAfterPoint, c.after);
    }
    // The shipped detector, walked through from its before side: only the player counts.
    auto detector = Spawn("PassageDetector", {0, 0, 40})->GetComponent<BeforeAfterSystem>();
    RunSeconds(0.1f);
    auto stranger = ColliderOf("Stranger");
    // The stranger enters all the points, the centre among them, and the detector must stay
    // unarmed.
    for (const auto& point : detector->GetComponentsInChildren<BeforeAfterPoint>())
        static_cast<Component&>(*point).OnTriggerEnter(stranger);
    EXPECT_FALSE(detector->centerTrigger);
    // With the detector at z = 40, these stops lie ahead of it, at its middle and beyond it. The
    // frames after each move give the trigger at that stop time to fire before the player moves
    // on.
    for (float z : {34.f, 40.f, 44.f}) {
        MovePlayer({0, 1, z});
        RunSeconds(0.1f);
    }
    EXPECT_TRUE(detector->isAfterPoint);
    EXPECT_FALSE(detector->isBeforePoint);
}

// --- Health box

TEST_F(MissionObjectsTest, TheHealthBoxHealsOnlyBelowFullAndGoes) {
    // A box gives 25 but does not go past the maximum: 50 becomes 75, while 90 becomes 100 and not
    // 115. At full health the box is left for later and makes no sound.
    const struct {
        float       health, maximum;
        float       after;  // health
        bool        stays;
        bool        sound;  // "soundfx" on
        const char* text;
    } cases[] = {
        {100, 100, 100, true, true, "Health Full!"},
        {90, 100, 100, false, true, "Health Picked"},
        {50, 100, 75, false, false, "Health Picked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.health);
        Reset();
        StartLevel(Mission::k_JungleDay_Easy);
        // The value 2 is stored for off, as it is in the level audio tests.
        PlayerPrefs::SetInt("soundfx", c.sound ? 1 : 2);
        player->hitPoints        = c.health;
        player->maximumHitPoints = c.maximum;
        auto box                 = Spawn("MedicBox", {0, 0, 20});
        RunSeconds(0.05f);
        // The plays so far are counted first, so the check at the end sees only what this pickup
        // adds.
        const int sounds = AudioHistory::Count("Sounds/HealthPickup");
        MovePlayer({0, 0.5f, 20});
        RunSeconds(0.1f);
        EXPECT_FLOAT_EQ(player->hitPoints, c.after);
        EXPECT_EQ(static_cast<bool>(box), c.stays);
        auto notifier = GameObject::FindWithTag("PowerUp");
        ASSERT_TRUE(notifier);
        EXPECT_EQ(notifier->GetComponentInChildren<Text>(true)->text, c.text);
        // The right side is a truth value compared with a count: one play when the box was taken
        // with sound on, otherwise none.
        EXPECT_EQ(AudioHistory::Count("Sounds/HealthPickup") - sounds, !c.stays && c.sound);
    }
    // Used through the message of the player's use action, with nobody touching it: nothing.
    auto box = Spawn("MedicBox", {0, 0, -20});
    RunSeconds(0.05f);
    box->SendMessage("PickUpItem");
    RunSeconds(0.05f);
    EXPECT_TRUE(box);
}

// --- Per-mission switches

TEST_F(MissionObjectsTest, SeaPortGroupsShowInTheirOwnMission) {
    // Day objects 25..31; night groups 32..36 with their companions.
    const int days[]   = {25, 26, 27, 28, 29, 30, 31};
    const int nights[] = {32, 33, 34, 35, 36};
    // The list takes in day and night missions, the pair 33 and 35 with its exception, and mission
    // 1, which has no group.
    for (int mission : {25, 28, 31, 32, 33, 35, 36, 1}) {
        SCOPED_TRACE(mission);
        Reset();
        StartLevel(static_cast<Mission>(mission));
        auto host = GameObject::Create("MissionObjects");
        // The switching happens when the host wakes, so it stays inactive until all the groups are
        // assigned.
        host->SetActive(false);
        auto                         e = host->AddComponent<MissionObjectsEnable>();
        std::vector<Ref<GameObject>> dayObjects;
        for (int d : days) {
            auto obj = GameObject::Create("Day" + std::to_string(d));
            // Even numbers begin active and odd ones inactive. In mission 25, for example, object
            // 25 has to be turned on and 26 turned off, so both directions are tested.
            obj->SetActive(d % 2 == 0);  // any state before
            dayObjects.push_back(obj);
        }
        e->seaportFirstObjects         = dayObjects[0];
        e->seaportSecondObjects        = dayObjects[1];
        e->seaportCollectionObjects    = dayObjects[2];
        e->seaportSniperObjects        = dayObjects[3];
        e->seaportEnemySnipersObjects  = dayObjects[4];
        e->seaportSniper2Objects       = dayObjects[5];
        e->seaportEnemyBazookasObjects = dayObjects[6];
        std::vector<std::pair<Ref<GameObject>, Ref<GameObject>>> nightObjects;
        // The first column holds the list shown in a mission and the second the companion list
        // hidden in it, in the order of the night missions 32 to 36.
        MissionObjectsEnable::Objects*                           groups[][2] = {
                                      {&e->seaportNight_CarGunnersObjects, &e->seaportNight_CarGunnersObjectsDisable},
                                      {&e->seaportNight_CarProtectObjects, &e->seaportNight_CarProtectObjectsDisable},
                                      {&e->seaportNight_FlaresObjects, &e->seaportNight_FlaresObjectsDisable},
                                      {&e->seaportNight_ThunderObjects, &e->seaportNight_ThunderObjectsDisable},
                                      {&e->seaportNight_EscapeObjects, &e->seaportNight_EscapeObjectsDisable},
        };
        // Both objects of a pair begin active, so a hidden one was switched off, and one left
        // alone can be recognised by still being active.
        for (int n = 0; n < 5; ++n) {
            auto on       = GameObject::Create("Night" + std::to_string(nights[n]));
            auto off      = GameObject::Create("NightOff" + std::to_string(nights[n]));
            *groups[n][0] = {on};
            *groups[n][1] = {off};
            nightObjects.push_back({on, off});
        }
        LogCapture log;
        host->SetActive(true);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(dayObjects[i]->activeSelf(), days[i] == mission) << "day " << days[i];
        for (int n = 0; n < 5; ++n) {
            const int  own       = nights[n];
            // Missions 33 and 35 do not touch each other's shown group, so group 33 is still
            // active in mission 35 and the reverse. The companion groups have no such exception.
            const bool leftAlone = (own == 33 && mission == 35) || (own == 35 && mission == 33);
            EXPECT_EQ(nightObjects[n].first->activeSelf(), own == mission || leftAlone)
                << "night " << own;
            EXPECT_EQ(nightObjects[n].second->activeSelf(), own != mission) << "night off " << own;
        }
        // The message is a side effect of the mission 33 branch and appears once there.
        EXPECT_EQ(log.Count("here"), mission == 33 ? 1 : 0);
    }
}

TEST_F(MissionObjectsTest, APropHidesInTheMissionsItIsFlaggedFor) {
    const struct {
        int  mission;
        bool hidden;
    } cases[] = {{25, false}, {26, true}, {29, true}, {31, false}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mission);
        Reset();
        StartLevel(static_cast<Mission>(c.mission));
        auto prop = GameObject::Create("Crane");
        prop->SetActive(false);
        auto hider                   = prop->AddComponent<SeaportPropHider>();
        // The two flags cover missions 26 and 29. The flags for the other missions stay unset, so
        // the prop remains visible there.
        hider->k_SeaPortSecond       = true;
        hider->k_SeaPortEnemySnipers = true;
        // Position i belongs to mission 25 + i and stands at x = i, which lets the chosen position
        // be read from its x.
        for (int i = 0; i < 7; ++i) {
            auto spot = GameObject::Create("Protect" + std::to_string(25 + i));
            spot->transform()->SetPosition({static_cast<float>(i), 0, 0});
            hider->positions.push_back(spot->transform());
        }
        prop->SetActive(true);
        EXPECT_EQ(prop->activeSelf(), !c.hidden);
        // In mission 29 the target is entry 4, so x is 4. The target is set even when the prop
        // hides, and outside missions 25 to 31 it stays at the origin.
        const float x = c.mission >= 25 && c.mission <= 31 ? c.mission - 25.0f : 0;
        EXPECT_EQ(hider->targetPos, Vector3(x, 0, 0));
    }
}

// Mission 28: a cover that cannot see the protected position goes: a blocker between them, or
// the position straight behind it.
TEST_F(MissionObjectsTest, Mission28KeepsOnlyCoverThatSeesTheProtectedPosition) {
    enum class View { Clear, Blocked, Behind };
    const struct {
        const char* name;
        View        view;
        bool        kept;
    } cases[] = {{"clear, at an angle", View::Clear, true},
                 {"a wall between", View::Blocked, false},
                 {"straight behind it", View::Behind, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        StartLevel(Mission::k_SeaPortSniper);
        const Vector3 protect{0, 1, 0};
        if (c.view == View::Blocked) {
            auto wall = GameObject::Create("Wall");
            // The cover stands at x = 5, z = 20 and the protected position at x = 0, z = 0, so the
            // line between them crosses z = 10 at x = 2.5. The wall is 6 wide and reaches from -3
            // to 3, which puts it across that line.
            wall->transform()->SetPosition({0, 1, 10});
            wall->AddComponent<BoxCollider>()->size = {6, 4, 0.5f};
            // The wall goes through a frame before the prop wakes and looks for its line of sight.
            Engine::Step();
        }
        auto prop = GameObject::Create("Containers");
        prop->SetActive(false);
        auto hider        = prop->AddComponent<SeaportPropHider>();
        // All bits set, so a collider on any layer can block the view.
        hider->searchMask = ~0;
        // All seven entries hold the same place, so the result does not depend on which one the
        // mission selects.
        for (int i = 0; i < 7; ++i) {
            auto spot = GameObject::Create("Protect");
            spot->transform()->SetPosition(protect);
            hider->positions.push_back(spot->transform());
        }
        auto cover = GameObject::Create("Cover");
        // The cover is a child of the prop and must be attached before the prop wakes, since the
        // decision falls during that activation and applies to the prop as a whole.
        cover->transform()->SetParent(prop->transform());
        // At z = 20 facing +z, the protected position at the origin lies straight behind; at
        // x = 5 facing -z it lies ahead, off the backward axis.
        const bool behind = c.view == View::Behind;
        // In the angled case the protected position lies about 14 degrees off the cover's forward
        // direction. In the other case it lies exactly on the backward axis, and the cover goes
        // although nothing blocks the view.
        cover->transform()->SetPosition({behind ? 0.f : 5.f, 1, 20});
        cover->transform()->SetRotation(Quat::Euler(0, behind ? 0.f : 180.f, 0));
        cover->AddComponent<CoverParent>();
        prop->SetActive(true);
        EXPECT_EQ(prop->activeSelf(), c.kept);
    }
}

TEST_F(MissionObjectsTest, EachMissionShowsItsPickupGroup) {
    using L                            = LevelPickupsManager;
    // Pointers to members let one loop fill all the fields and another check them; the index in
    // this list is what the table below calls the group.
    Ref<GameObject> L::*const groups[] = {&L::pickupJungleDay_Easy,
                                          &L::pickupJungleDay_Hostages,
                                          &L::pickupPathwayToTunnel_Part1,
                                          &L::pickupPathwayToTunnel_Part2,
                                          &L::pickupTunnelBombs,
                                          &L::pickupTunnelDark,
                                          &L::pickupJungleNight_First,
                                          &L::pickupJungleNight_Sniper,
                                          &L::pickupJungleNight_Getaway,
                                          &L::pickupCompoundNight_Boss,
                                          &L::pickupCompoundDay_Gunners,
                                          &L::pickupCompoundDay_Bombers,
                                          &L::pickupPathwayBackwards_Part1,
                                          &L::pickupPathwayBackwards_Part2,
                                          &L::pickupJungleDaySniper_Legendary};
    // Several missions share a group: 5, 20 and 21 use index 4, while 10, 18 and 19 use index 9. A
    // mission without a group must show none of them.
    const struct {
        int mission;
        int group;  // in the list above; -1 none
    } cases[] = {{1, 0},  {2, 1},   {5, 4},   {20, 4}, {21, 4},  {9, 8},   {10, 9},  {18, 9},
                 {19, 9}, {14, 13}, {16, 14}, {0, -1}, {15, -1}, {17, -1}, {22, -1}, {30, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mission);
        Reset();
        StartLevel(static_cast<Mission>(c.mission));
        auto manager = GameObject::Create("Pickups")->AddComponent<LevelPickupsManager>();
        // All groups begin hidden, so an active one after the frame was shown by the manager. The
        // fields are filled after the component is added but before its first frame, when it makes
        // its choice.
        for (auto field : groups) {
            manager.get()->*field = GameObject::Create("Group");
            (manager.get()->*field)->SetActive(false);
        }
        Engine::Step();
        for (int i = 0; i < static_cast<int>(std::size(groups)); ++i)
            EXPECT_EQ((manager.get()->*groups[i])->activeSelf(), i == c.group) << "group " << i;
    }
}

// --- The boss's trigger and the barrier

TEST_F(MissionObjectsTest, TheBossTriggerOfMission10EndsTheFirstWaveOnceBothHavePassed) {
    StartLevel(Mission::k_CompoundNight_Boss);
    auto trigger      = GameObject::Create("NextWave")->AddComponent<NextWaveTrigger>();
    auto barrier      = GameObject::Create("Barrier");
    trigger->blockade = barrier;
    // The soldiers carry the tag on a child and the damage component on the root, so the search
    // has to go from the tagged body to its parent. The corpse carries both itself and hangs under
    // "DeadBodies".
    Ref<CharacterDamage> soldiers[2];
    for (int i = 0; i < 2; ++i) {
        auto root = GameObject::Create("Soldier" + std::to_string(i));
        auto body = GameObject::Create("Body");
        body->transform()->SetParent(root->transform());
        body->tag   = "EnemySoldier";
        soldiers[i] = root->AddComponent<CharacterDamage>();
    }
    auto dead   = GameObject::Create("DeadBodies");
    auto corpse = GameObject::Create("Corpse");
    corpse->tag = "EnemySoldier";
    corpse->AddComponent<CharacterDamage>();
    corpse->transform()->SetParent(dead->transform());
    Component& entry = *trigger;

    // The player's first pass is remembered but has no effect on the wave while the boss is still
    // behind.
    entry.OnTriggerEnter(PlayerCollider());
    EXPECT_TRUE(trigger->playerHasPassed);
    RunSeconds(0.5f);
    EXPECT_EQ(GameController::waveIndexCounter, 0) << "the boss has not passed yet";
    // The boss is recognised by the name of the object, including the "(Clone)" that instantiating
    // adds. His pass opens the barrier at once, and the banner follows within 0.1 s.
    entry.OnTriggerEnter(ColliderOf("EnemyBossPrefab(Clone)"));
    EXPECT_TRUE(trigger->bossHasPassed);
    EXPECT_FALSE(barrier->activeSelf());
    RunSeconds(0.1f);
    EXPECT_EQ(Alert(), "Hurry Up! Terrorist Leader is getting away!");
    // The capture starts after the boss has passed, so the names found in it were logged from here
    // on.
    LogCapture log;
    entry.OnTriggerEnter(PlayerCollider());
    RunSeconds(0.5f);
    // All three tagged objects are visited, as the logged names show, yet the corpse adds nothing
    // to the counter, so the result is 2 and not 3.
    EXPECT_EQ(GameController::waveIndexCounter, 2) << "the two living soldiers died";
    EXPECT_TRUE(log.Contains("My Name = Body , My Parent = Soldier0"));
    EXPECT_TRUE(log.Contains("My Name = Corpse , My Parent = DeadBodies"));
    EXPECT_FALSE(trigger) << "used once";
}

TEST_F(MissionObjectsTest, TheBossTriggerForcesWave2OfMission22AndSleepsElsewhere) {
    // Mission 22 moves on only from wave 1, to wave 2; from wave 0 it stays. Mission 10 keeps its
    // trigger awake but does not touch the current wave here, and mission 2 puts the trigger to
    // sleep.
    const struct {
        int  mission;
        int  wave;  // current wave when the player passes
        bool active;
        int  waveAfter;
    } cases[] = {{22, 1, true, 2}, {22, 0, true, 0}, {10, 1, true, 1}, {2, 1, false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mission) + " wave " + std::to_string(c.wave));
        Reset();
        StartLevel(static_cast<Mission>(c.mission));
        auto trigger = GameObject::Create("NextWave")->AddComponent<NextWaveTrigger>();
        // Checked without running a frame, so the trigger has to put itself to sleep as soon as it
        // is added.
        EXPECT_EQ(trigger->gameObject()->activeSelf(), c.active);
        controller->currentWaveIndex = c.wave;
        // The direct call reaches the handler even on a sleeping object, so the mission 2 row also
        // shows that the handler itself does nothing there.
        static_cast<Component&>(*trigger).OnTriggerEnter(PlayerCollider());
        EXPECT_EQ(controller->currentWaveIndex, c.waveAfter);
    }
}

TEST_F(MissionObjectsTest, TheBarrierExplainsItselfAtMostEveryFiveSeconds) {
    StartLevel(Mission::k_CompoundNight_Boss);
    auto        barrier = GameObject::Create("Barrier")->AddComponent<BossBlockade>();
    const float start   = Time::time();
    for (int i = 0; i < 3; ++i) {
        // A knock of 1 m/s is enough for the barrier, which does not share the breaking limit of
        // the props.
        Knock(*barrier, 1);
        RunSeconds(2.5f);
    }
    // Runs into it at 0, 2.5 and 5 s: banners at 0 and 5.
    int shown = 0;
    // Each comparison adds 0 or 1, so other banners recorded during the run do not count.
    for (const auto& banner : banners)
        shown += banner.text == "Area locked Clear the other location first";
    EXPECT_EQ(shown, 2);
    // The search begins 1 s after the start to pass over the first banner, so the one found is the
    // second, due at 5 s.
    EXPECT_NEAR(BannerAt("Area locked Clear the other location first", start + 1), start + 5, 0.1f);
}

}  // namespace
