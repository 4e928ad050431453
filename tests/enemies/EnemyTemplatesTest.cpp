// The shipped soldier templates by spawner index and their animator controllers: each copy starts
// clean in a mission scene, the bomber carries its charge, and the controllers carry the values
// and hooks the brain relies on.

#include "engine/anim/AnimatorController.h"
#include "engine/base/Log.h"
#include "engine/physics/CharacterController.h"
#include "player/GrenadeScript.h"
#include "player/GrenadeThrow.h"
#include "tests/enemies/EnemyFixture.h"

namespace {

using EnemyTemplatesTest = EnemyTest;

TEST_F(EnemyTemplatesTest, EveryTemplateStartsCleanAsTheSpawnerUsesIt) {
    struct Case {
        int         index;
        bool        bomber;
        const char* controller;
    };
    const Case cases[] = {{0, false, "EnemySoldier"},
                          {1, false, "EnemySoldier"},
                          {2, false, "EnemySoldier"},
                          {3, true, "EnemyBomber"},
                          {4, false, "EnemySoldier"}};
    Build();
    Bake();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // The capture opens before the spawn so that messages from the soldier's own start are
        // counted too.
        LogCapture      log;
        // The index spreads the soldiers along x from -6 to 6 in steps of 3 m, because the earlier
        // ones stay in the scene and must not stand in each other's way.
        Ref<EnemyAI>    brain   = Spawn(c.index, {3.0f * static_cast<float>(c.index) - 6, 0, -20});
        Ref<GameObject> soldier = brain->gameObject();
        RunGameTime(1);
        EXPECT_EQ(log.Count(soldier->name), 0) << "nothing logged about it";

        EXPECT_EQ(soldier->tag.str(), "Flesh");
        EXPECT_EQ(soldier->layer, 13);
        EXPECT_TRUE(soldier->transform()->Find("Body")->gameObject()->CompareTag("EnemySoldier"));
        EXPECT_TRUE(soldier->GetComponent<CharacterDamage>());
        ASSERT_TRUE(brain->controller);
        EXPECT_NEAR(Pos(brain).y, 0, 0.15f) << "stands on the floor";
        EXPECT_TRUE(brain->agent && brain->agent->isOnNavMesh());
        EXPECT_EQ(brain->target, playerObj->transform());
        EXPECT_EQ(brain->objectWithAnims->runtimeAnimatorController, c.controller);
        EXPECT_EQ(brain->objectWithAnims->GetBool("isStatic"), false);
        auto rifle = soldier->GetComponent<NPCAttack>();
        // This stops the test on a missing rifle or shoot point, since the next line dereferences
        // both.
        ASSERT_TRUE(rifle && rifle->shootPointObject);
        // The shoot point must belong to this copy. A reference still leading to another object
        // would let the soldier fire from somewhere else.
        EXPECT_TRUE(rifle->shootPointObject->IsChildOf(*soldier->transform()));
        // The thrower and the charge exclude each other: the bomber has a GrenadeScript on its own
        // body and no thrower, the other templates the reverse.
        EXPECT_EQ(static_cast<bool>(brain->grenadeThrowScript), !c.bomber);
        if (auto thrower = brain->grenadeThrowScript) {
            EXPECT_TRUE(thrower->GrenadeObject) << "its grenade template loads";
            ASSERT_TRUE(thrower->shootPointObject);
            EXPECT_TRUE(thrower->shootPointObject->transform()->IsChildOf(*soldier->transform()));
        }
        auto charge = soldier->GetComponent<GrenadeScript>();
        EXPECT_EQ(static_cast<bool>(charge), c.bomber);
        if (charge) {
            EXPECT_TRUE(charge->isSuicideBomber);
        }
        EXPECT_EQ(brain->isSuicideBomber, c.bomber);
    }
}

TEST_F(EnemyTemplatesTest, TheControllersCarryTheBrainsValuesAndHooks) {
    struct Case {
        const char*              controller;
        std::vector<std::string> parameters;
        std::vector<std::string> hooks;
    };
    const Case cases[] = {
        {"EnemySoldier",
         {"state", "isStatic", "MuzzleFlashActive", "suicideAttackActive"},
         {"AnimateShootDown", "AnimateShootUp"}},
        {"EnemyBomber",
         {"state", "isStatic", "MuzzleFlashActive", "suicideAttackActive"},
         {"SuicideAttackActive"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        LogCapture log;
        auto       controller = AnimatorController::Load(c.controller);
        ASSERT_FALSE(controller->Empty());
        // A controller may load with entries dropped and still not be empty, so warnings and
        // errors during the load count as failures.
        EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
        for (const auto& p : c.parameters)
            EXPECT_GE(controller->FindParameter(Animator::StringToHash(p)), 0) << p;
        // The hooks are gathered in the order of the states on the first layer and compared as a
        // list, so a missing hook, an extra one or a changed order of states fails.
        std::vector<std::string> hooks;
        for (const auto& state : controller->layers[0].states)
            for (const auto& hook : state.behaviourNames) hooks.push_back(hook);
        EXPECT_EQ(hooks, c.hooks);
    }
}

TEST_F(EnemyTemplatesTest, EachBrainValueShowsItsPose) {
    struct Case {
        const char* controller;
        int         state;
        bool        isStatic;
        const char* pose;
    };
    // Value -1 gives two poses, and isStatic decides between them. For aiming down and up, adding
    // 100 to the value turns the aim into the shot: 15 and 115, 25 and 125.
    const Case cases[] = {
        {"EnemySoldier", -1, false, "idle"},       {"EnemySoldier", 0, false, "idle"},
        {"EnemySoldier", -1, true, "idle1"},       {"EnemySoldier", 1, false, "walk1"},
        {"EnemySoldier", 2, false, "walk2"},       {"EnemySoldier", 4, false, "run"},
        {"EnemySoldier", 5, false, "shoot"},       {"EnemySoldier", 15, false, "aimDown"},
        {"EnemySoldier", 115, false, "shootDown"}, {"EnemySoldier", 25, false, "aimUp"},
        {"EnemySoldier", 125, false, "shootUp"},   {"EnemySoldier", 6, false, "lookAround"},
        {"EnemyBomber", 9, false, "suicideStart"}, {"EnemyBomber", 4, false, "run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.controller) + " " + std::to_string(c.state));
        // Resetting the engine gives each case a new animator, so no pose or parameter is carried
        // over from the case before.
        Engine::Reset();
        auto animator = GameObject::Create("Body")->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(c.controller);
        Engine::Step();
        // The expected pose has to be reached by a transition. Without this detour the idle cases
        // would pass simply because the animator had not moved; they come from 4, all others from
        // -1.
        animator->SetInteger("state", c.state == -1 ? 4 : -1);  // start elsewhere
        Engine::RunFor(0.3f);
        // The flag is set before the state value, so both are in place when the controller next
        // chooses its pose.
        animator->SetBool("isStatic", c.isStatic);
        animator->SetInteger("state", c.state);
        // The pose must be current within 0.2 s, so a transition that takes longer than this fails
        // here.
        Engine::RunFor(0.2f);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(c.pose));
    }
}

TEST_F(EnemyTemplatesTest, TheBombersRunStartsOnceThenKeepsRunning) {
    auto animator = GameObject::Create("Body")->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController("EnemyBomber");
    Engine::Step();
    // The value stays at 9 for the whole test. What is checked is that this standing value does
    // not send the animator back into suicideStart once the run has begun.
    animator->SetInteger("state", 9);
    Engine::RunFor(0.3f);
    // At 0.3 s the start pose must be showing; if it were not, the later checks could pass without
    // the start ever having played.
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("suicideStart"));
    Engine::RunFor(0.6f);
    // By 0.9 s the start has ended, the flag is up and the run is showing. One more second leaves
    // time for a wrong return to the start pose to appear.
    EXPECT_TRUE(animator->GetBool("suicideAttackActive"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("suicideRun"));
    Engine::RunFor(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("suicideRun")) << "not again";
}

}  // namespace
