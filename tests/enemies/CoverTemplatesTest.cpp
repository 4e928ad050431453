// The shipped templates of the cover fighters, the bazooka soldier and its rocket, the cover
// crate and the cover registry, and the animator controllers of the cover brain.

#include <string>
#include <vector>

#include "enemies/BazookaTrigger.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "player/GrenadeScript.h"
#include "player/GrenadeThrow.h"
#include "tests/enemies/CoverFixture.h"

namespace {

using CoverTemplatesTest = CoverTest;

// Builds and bakes the scene once, then spawns the four templates side by side and checks each
// after one second of game time. The bazooka soldier and the three riflemen share the common
// checks; `c.bazooka` decides which weapon parts must be present and which absent.
TEST_F(CoverTemplatesTest, EachFighterStartsCleanAsTheSpawnerUsesIt) {
    struct Case {
        int         index;
        bool        bazooka;
        const char* controller;
    };
    const Case cases[] = {{7, true, "EnemyBazooka"},
                          {8, false, "EnemyCover"},
                          {9, false, "EnemyCover"},
                          {10, false, "EnemyCover"}};
    BuildUnhurt();
    Bake();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Opened before the spawn, so that messages from the fighter's own start-up are counted
        // along with those of the second that follows.
        LogCapture      log;
        // x is 4 * index - 34, so templates 7 to 10 stand at -6, -2, 2 and 6. The earlier fighters
        // are still in the scene when the next one comes, hence the 4 m between them.
        Ref<EnemyAINew> brain = Fighter(c.index, {4.0f * static_cast<float>(c.index) - 34, 0, -30});
        Ref<GameObject> soldier = brain->gameObject();
        RunGameTime(1);
        EXPECT_EQ(log.Count(soldier->name), 0) << "nothing logged about it";

        EXPECT_EQ(soldier->tag.str(), "Flesh");
        EXPECT_EQ(soldier->layer, 13);
        EXPECT_TRUE(soldier->transform()->Find("Body")->gameObject()->CompareTag("EnemySoldier"));
        EXPECT_FALSE(soldier->GetComponent<CharacterController>()) << "the agent moves it";
        auto hitBox = soldier->GetComponent<Collider>();
        ASSERT_TRUE(hitBox);
        EXPECT_FALSE(hitBox->isTrigger);
        EXPECT_TRUE(soldier->GetComponent<CharacterDamage>());
        EXPECT_TRUE(brain->agent && brain->agent->isOnNavMesh());
        EXPECT_NEAR(Pos(brain).y, 0, 0.15f) << "stands on the floor";
        EXPECT_EQ(brain->target, playerObj->transform());
        EXPECT_EQ(brain->objectWithAnims->runtimeAnimatorController, c.controller);
        auto rifle = soldier->GetComponent<NPCAttack>();
        ASSERT_TRUE(rifle && rifle->shootPointObject);
        EXPECT_EQ(brain->bazookaEnemy, c.bazooka);
        // A fighter has either the grenade launcher or the bazooka: the negation here and the
        // launcher check below must agree with the same flag.
        EXPECT_EQ(static_cast<bool>(brain->grenadeThrowScript), !c.bazooka);
        if (brain->grenadeThrowScript) {
            EXPECT_TRUE(brain->grenadeThrowScript->GrenadeObject);
        }
        auto launcher = soldier->GetComponent<BazookaFire>();
        EXPECT_EQ(static_cast<bool>(launcher), c.bazooka);
        // What follows concerns the rocket launcher, so the three soldiers without one end their
        // case here.
        if (!launcher) continue;
        EXPECT_TRUE(launcher->bulletPrefab);
        ASSERT_TRUE(launcher->firePosition);
        ASSERT_TRUE(brain->bazookaTip);
        EXPECT_TRUE(brain->bazookaTip->activeSelf());
        // The rocket appears clear of the soldier's own colliders.
        const Vector3 fire = launcher->firePosition->position();
        // A bounding box encloses its collider, so a fire position outside the box is outside the
        // shape too. A new child collider near the tip of the weapon would be caught here.
        for (const auto& own : soldier->GetComponentsInChildren<Collider>()) {
            EXPECT_FALSE(own->bounds().Contains(fire)) << own->gameObject()->name;
        }
    }
}

TEST_F(CoverTemplatesTest, TheRocketCrateAndRegistryAreWhatTheBrainNeeds) {
    BuildUnhurt({.rig = false});
    LogCapture      log;
    Ref<GameObject> rocket =
        Instantiate(Prefabs::Load("BazookaRocket"), {0, 30, 0}, Quat::identity());
    ASSERT_TRUE(rocket);
    auto body = rocket->GetComponent<Rigidbody>();
    ASSERT_TRUE(body);
    EXPECT_FALSE(body->useGravity) << "it flies straight";
    EXPECT_TRUE(rocket->GetComponent<Collider>()->isTrigger);
    EXPECT_TRUE(rocket->GetComponent<GrenadeScript>()->isBazooka);
    EXPECT_TRUE(rocket->GetComponent<BazookaTrigger>());

    Ref<CoverParent> cover = Crate({10, 0, 10});
    Ref<GameObject>  crate = cover->transform()->parent()->gameObject();
    EXPECT_EQ(crate->layer, 19) << "it hides what is behind from the soldiers";
    EXPECT_TRUE(crate->isStatic) << "baked into the navigation mesh";
    EXPECT_TRUE(cover->gameObject()->CompareTag("coverPoint"));
    auto registry = Registry();
    // Bits 10 and 19 make 1024 + 524288 = 525312. Bit 19 is the crate's own layer checked above,
    // so moving the crate to another layer means changing this mask as well.
    EXPECT_EQ(registry->searchMask.value, (1 << 10) | (1 << 19));
    // The registry's list is read after one frame has run with the crate in the scene.
    Engine::Step();
    ASSERT_EQ(registry->coverPoints.size(), 1u);
    EXPECT_EQ(registry->coverPoints[0], cover);
    // The capture has been open since before the rocket was made, so this covers the rocket, the
    // crate and the registry together.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST_F(CoverTemplatesTest, TheControllersShowEachValueOfTheCoverBrain) {
    struct Case {
        const char* controller;
        int         state;
        const char* pose;
    };
    // A pose and its firing form differ by 100: 15 turns to aim down and 115 shoots down, 25 and
    // 125 do the same upwards. -1 is the idle value and 900 the cover pose, which both controllers
    // must know.
    const Case cases[] = {
        {"EnemyCover", -1, "idle"},       {"EnemyCover", 4, "run"},
        {"EnemyCover", 5, "shoot"},       {"EnemyCover", 15, "aimDown"},
        {"EnemyCover", 115, "shootDown"}, {"EnemyCover", 25, "aimUp"},
        {"EnemyCover", 125, "shootUp"},   {"EnemyCover", 900, "cover"},
        {"EnemyBazooka", 900, "cover"},   {"EnemyBazooka", 5, "shoot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.controller) + " " + std::to_string(c.state));
        // Clears the previous case's "Body", so that the log count below belongs to one animator.
        Engine::Reset();
        LogCapture log;
        auto       animator = GameObject::Create("Body")->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(c.controller);
        Engine::Step();
        // State -1 is entered from 4, the others from -1. The pose is thereby reached through a
        // transition and can't pass just because the controller happened to start in it.
        animator->SetInteger("state", c.state == -1 ? 4 : -1);  // start elsewhere
        Engine::RunFor(0.3f);
        animator->SetInteger("state", c.state);
        Engine::RunFor(0.3f);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(c.pose));
        EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
    }
    // Turning to aim plays once: its hook moves the value on to the held pose.
    auto animator = GameObject::Create("Body")->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController("EnemyCover");
    Engine::Step();
    animator->SetInteger("state", 15);
    // Longer than the 0.3 s of the cases above, where 15 still shows "aimDown": by 0.8 s the turn
    // has ended and the value has gone from 15 to 115 without the test setting it.
    Engine::RunFor(0.8f);
    EXPECT_EQ(animator->GetInteger("state"), 115);
}

}  // namespace
