// A small mission scene: two soldiers patrol their routes, see the player, chase and shoot, and
// fall to the player's gun; the kills reach the statistics, the wave counter, the HUD's kill
// counter and, through the in-mission screen's success, the objectives.

#include <cmath>

#include "engine/ui/Text.h"
#include "hud/GUI_Controller.h"
#include "mission/ObjectivesManager.h"
#include "player/InputControl.h"
#include "player/SmoothMouseLook.h"
#include "tests/enemies/EnemyFixture.h"

namespace {

class CombatSceneTest : public EnemyTest {
  protected:
    // Two waypoints of a group, `from` to `to`, under one parent.
    static Ref<AutoWayPoint> Route(int group, Vector3 from, Vector3 to) {
        auto              root = GameObject::Create("Route" + std::to_string(group));
        Ref<AutoWayPoint> first;
        int               number = 1;
        for (Vector3 at : {from, to}) {
            auto node = GameObject::Create("Waypoint" + std::to_string(number));
            node->transform()->SetParent(root->transform(), false);
            node->transform()->SetPosition(at);
            auto waypoint            = node->AddComponent<AutoWayPoint>();
            waypoint->waypointGroup  = group;
            waypoint->waypointNumber = number++;
            if (!first) first = waypoint;
        }
        return first;
    }
    // Turns the player's look toward a point, as the look input would.
    void LookAt(Vector3 point) const {
        auto          look   = playerObj->GetComponentInChildren<SmoothMouseLook>();
        const Vector3 eye    = look->transform()->position();
        const Vector3 offset = point - eye;
        look->rotationX      = std::atan2(offset.x, offset.z) * Mathf::Rad2Deg;
        look->rotationY = std::atan2(offset.y, std::hypot(offset.x, offset.z)) * Mathf::Rad2Deg;
        look->recoilX = look->recoilY = 0;  // the player holds the gun on target
    }
};

TEST_F(CombatSceneTest, TwoPatrollersSeeChaseShootAndFallToThePlayersGun) {
    Build({.mission = Mission::k_PathwayToTunnel_Part1});
    Bake();
    GameObject::Create("DeadBodies")->tag = "DeadBodies";
    auto objectivesObj                    = GameObject::Create("Objectives");
    objectivesObj->SetActive(false);
    auto objectives = objectivesObj->AddComponent<ObjectivesManager>();
    objectives->missionObjectives.resize(1);
    objectives->missionObjectives[0].objective = "Eliminate all hostile threats.";
    objectives->SetEnabled(false);  // its own opening is not part of this scene
    objectivesObj->SetActive(true);
    GameController::enemiesShouldDie = 2;
    GUIManagerInGame::KilledAnimals  = 0;
    GameController::waveIndexCounter = 0;
    PlacePlayer({0, 1.1f, -8});

    auto         routeA     = Route(1, {-6, 0, 22}, {-6, 0, 10});
    auto         routeB     = Route(2, {6, 0, 24}, {6, 0, 12});
    Ref<EnemyAI> soldiers[] = {
        Spawn(0, {-6, 0, 24}, 180,
              [&](EnemyAI& b) {
                  b.doPatrol      = true;
                  b.firstWayPoint = routeA;
              }),
        Spawn(1, {6, 0, 26}, 180,
              [&](EnemyAI& b) {
                  b.doPatrol      = true;
                  b.firstWayPoint = routeB;
              }),
    };
    RunGameTime(0.5f);
    for (const auto& s : soldiers) EXPECT_EQ(s->enemyState, State::Patrol) << "out of sight";

    // They walk their routes until the player is within their sight, then chase and shoot.
    ASSERT_TRUE(RunUntil(
        [&] {
            return soldiers[0]->enemyState == State::Attack &&
                   soldiers[1]->enemyState == State::Attack;
        },
        15))
        << "both see the player";
    ASSERT_TRUE(RunUntil([&] { return player->hitPoints < player->maximumHitPoints; }, 10))
        << "their rifles hit the player";
    for (const auto& s : soldiers)
        EXPECT_LT(Horizontal(Pos(s), playerObj->transform()->position()), 30);

    // The player turns to each soldier in turn and holds fire.
    auto holder = playerObj->GetComponentInChildren<PlayerWeapons>(true);
    auto gun    = holder->CurrentWeaponBehaviorComponent;
    ASSERT_TRUE(gun && !gun->Melee() && !gun->unarmed) << "a gun in hand";
    gun->accuracy = 100;
    auto input    = playerObj->GetComponent<InputControl>();
    input->FireDown();
    const bool bothDown = RunUntil(
        [&] {
            for (const auto& s : soldiers) {
                if (!s || s->GetComponent<CharacterDamage>()->hitPoints <= 0) continue;
                LookAt(Pos(s) + Vector3(0, 1.2f, 0));
                gun->bulletsLeft = gun->bulletsPerClip;  // no reload in the way
                return false;
            }
            return true;
        },
        20);
    input->FireUp();
    ASSERT_TRUE(bothDown);
    EXPECT_GE(player->hitPoints, 1) << "the player survives";
    EXPECT_EQ(stats->killsCurrentLevel, 2) << "at the killing hits";
    EXPECT_GE(stats->shotsHitEnemyCurrentLevel, 2);

    RunGameTime(0.5f);  // the deaths count a quarter of a second later
    EXPECT_EQ(GUIManagerInGame::KilledAnimals, 2);
    EXPECT_EQ(GUI_Controller::KilledAnimals, 2);
    EXPECT_EQ(GameController::waveIndexCounter, 2);
    for (const auto& s : soldiers) EXPECT_FALSE(s) << "ragdolls in their place";
    EXPECT_EQ(GameObject::Find("DeadBodies")->transform()->childCount(), 2);
    ASSERT_TRUE(screens->killCounter);
    EXPECT_EQ(screens->killCounter->text, "2 / 2");
    EXPECT_TRUE(objectives->missionObjectives[0].isComplete) << "the mission's success ticks it";
}

}  // namespace
