// The tracer pool (20 tracers, each borrowed until its hold time has passed) and the hooks on the
// enemies' animator states.

#include "enemies/AnimationStateHooks.h"
#include "enemies/BulletTrailManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

// The fixture builds a fresh manager for each test and steps the engine once, so a test body
// starts with the pool already filled.
class TracerPoolTest : public ShippedResourcesTest {
  protected:
    void SetUp() override {
        ShippedResourcesTest::SetUp();
        // The template is assigned after the component is added but before the first step, and the
        // tests count on the pool being made from it by the end of that step.
        manager = GameObject::Create("BulletTrailManager")->AddComponent<BulletTrailManager>();
        manager->bulletTrailPrefab = Prefabs::Load("BulletTrail");
        // A fatal failure here leaves SetUp before the step, and GoogleTest then skips the test
        // body, so no test runs against a pool without its template.
        ASSERT_TRUE(manager->bulletTrailPrefab) << "the shipped tracer loads";
        Engine::Step();
    }
    // A shooter's use of a tracer: it shows the trail and sets the body moving.
    static void Fly(const Ref<GameObject>& tracer) {
        auto trail                                     = tracer->GetComponent<TrailRenderer>();
        // A hidden trail has a negative time, so the absolute value shows it again with its length
        // unchanged, and a trail already shown stays as it is.
        trail->time                                    = std::abs(trail->time);
        tracer->GetComponent<Rigidbody>()->isKinematic = false;
    }
    Ref<BulletTrailManager> manager;
};

TEST_F(TracerPoolTest, TwentyTracersAtStartAllFree) {
    EXPECT_EQ(BulletTrailManager::Instance(), manager);
    // Fatal on a wrong size, because the loop below would pass without a single check on an empty
    // pool.
    ASSERT_EQ(manager->bulletTrailsPool.size(), 20u);
    for (const auto& tracer : manager->bulletTrailsPool) {
        EXPECT_FALSE(tracer->activeSelf());
        // Filling the pool has to clear each trail exactly once, before the tracer is ever lent
        // out.
        EXPECT_EQ(tracer->GetComponent<TrailRenderer>()->clearCount(), 1);
    }
}

TEST_F(TracerPoolTest, ATwentyFirstRequestWithinTheHoldIsRefusedAndReuseWaitsForIt) {
    const float                  hold = 1.5f;  // the enemy rifle's
    std::vector<Ref<GameObject>> borrowed;
    // No step runs inside this loop, so all 20 holds start at the same engine time and end
    // together.
    for (int i = 0; i < 20; ++i) {
        Ref<GameObject> tracer = manager->GetBulletFromPool();
        ASSERT_TRUE(tracer) << "tracer " << i;
        EXPECT_TRUE(tracer->activeSelf());
        Fly(tracer);
        // Handing a tracer back does not free it at once: it stays taken for the hold, which is
        // why the next turn of the loop must get a different one.
        manager->ReturnBulletToPool(tracer, hold);
        borrowed.push_back(tracer);
    }
    EXPECT_EQ(borrowed.front(), manager->bulletTrailsPool.front()) << "pool order";

    const float handedBack = Time::time();
    // Asks once a frame up to 1.45 s, stopping 0.05 s short of the hold so that rounding in the
    // summed frame times cannot decide the result.
    while (Time::time() < handedBack + hold - 0.05f) {
        EXPECT_FALSE(manager->GetBulletFromPool()) << "at " << Time::time() - handedBack << " s";
        Engine::Step();
    }
    // Carries the time from about 1.45 s to about 1.55 s, past the end of the hold at 1.5 s.
    Engine::RunFor(0.1f);
    for (const auto& tracer : borrowed) {
        EXPECT_FALSE(tracer->activeSelf());
        // Fly switched isKinematic off and made the trail time positive, so both values seen here
        // must come from the end of the hold.
        EXPECT_TRUE(tracer->GetComponent<Rigidbody>()->isKinematic) << "it stops";
        EXPECT_LT(tracer->GetComponent<TrailRenderer>()->time, 0) << "its trail hidden";
    }
    EXPECT_EQ(manager->GetBulletFromPool(), borrowed.front()) << "free again, first in order";
}

// Both holds, 0.2 s and 0.3 s, run out within the 0.5 s. Hiding therefore has to give the same
// result when done twice: merely flipping the sign of the trail time would turn it negative at the
// first end and positive again at the second.
TEST_F(TracerPoolTest, ATracerHandedBackTwiceStaysHidden) {
    Ref<GameObject> tracer = manager->GetBulletFromPool();
    Fly(tracer);
    manager->ReturnBulletToPool(tracer, 0.2f);
    manager->ReturnBulletToPool(tracer, 0.3f);
    Engine::RunFor(0.5f);
    EXPECT_FALSE(tracer->activeSelf());
    EXPECT_LT(tracer->GetComponent<TrailRenderer>()->time, 0);
}

TEST_F(TracerPoolTest, WithoutATemplateThePoolIsEmptyAndHandsOutNothing) {
    // Capturing starts before the component exists, so the message is caught whether it comes on
    // creation, on the step or on the request.
    LogCapture log;
    // This is a second manager beside the fixture's, with a pool of its own that stays empty while
    // the other one is full.
    auto       bare = GameObject::Create("Bare")->AddComponent<BulletTrailManager>();
    Engine::Step();
    EXPECT_TRUE(bare->bulletTrailsPool.empty());
    EXPECT_FALSE(bare->GetBulletFromPool());
    EXPECT_TRUE(log.Contains("no tracer template"));
}

TEST_F(TracerPoolTest, ThePoolGoesWithItsScene) {
    const size_t before = engine::detail::World::Get().DeadCount();  // left by earlier tests
    // One tracer is out on loan when the scene goes, so the unload has to deal with active tracers
    // as well as free ones. The returned reference is not kept and ends with this statement.
    ASSERT_TRUE(manager->GetBulletFromPool());
    // The fixture's own reference has to go first, or it would keep the destroyed manager among
    // the dead objects counted below.
    manager = nullptr;
    TempResources files{GAME_RESOURCES_DIR, {"Scenes"}};
    files.Write("Scenes/Empty", R"({"objects": []})");
    SceneManager::LoadScene("Empty");
    Engine::Step();
    EXPECT_FALSE(BulletTrailManager::Instance());
    // At most, not equal: objects left by earlier tests may be freed in the meantime, which lowers
    // the count.
    EXPECT_LE(engine::detail::World::Get().DeadCount(), before) << "the manager and its tracers";
}

// --- Hooks

class StateHooksTest : public EngineTest {
  protected:
    // One state with the hook, entered when "state" (or "go") says so and left after 0.5 s into
    // a resting state.
    Ref<Animator> Make(const std::string& hook, int enterState) {
        // The default of -1 matches none of the entry values used, so the animator rests until a
        // test sets "state". No transition leads out of "after", so the hooked state is not
        // entered a second time even where "state" keeps its entry value, as with 9.
        const std::string json = R"({"parameters": [{"name": "state", "type": "Int", "default": -1},
              {"name": "suicideAttackActive", "type": "Bool"}, {"name": "inTransition", "type": "Bool"}],
          "layers": [{"states": [{"name": "rest", "loop": true},
                                 {"name": "hooked", "length": 0.5, "behaviours": [")" +
                                 hook + R"("]}, {"name": "after", "loop": true}],
            "transitions": [
              {"from": "rest", "to": "hooked", "conditions": [{"parameter": "state", "mode": "Equals", "threshold": )" +
                                 std::to_string(enterState) + R"(}]},
              {"from": "hooked", "to": "after", "hasExitTime": true, "exitTime": 1.0}]}]})";
        auto animator = GameObject::Create(hook)->AddComponent<Animator>();
        animator->SetController(AnimatorController::Parse(json, hook));
        return animator;
    }
};

TEST_F(StateHooksTest, EachHookWritesItsValueOnceWhenItsStateEnds) {
    struct Case {
        const char* hook;
        int         enter;  // "state" that enters the hooked state
        int         after;  // "state" once the state has ended
        bool        suicideActive;
    };
    // The shoot hooks lead from 15 to 115 and from 25 to 125, the gunner hook from 10 to 11 and
    // from 20 to 21. The suicide hook leaves "state" at 9 and sets its own flag instead.
    const Case cases[] = {
        {"AnimateShootDown", 15, 115, false},        {"AnimateShootUp", 25, 125, false},
        {"GunnerTransitionComplete", 10, 11, false}, {"GunnerTransitionComplete", 20, 21, false},
        {"SuicideAttackActive", 9, 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hook) + " from " + std::to_string(c.enter));
        // A new engine for each row, so the animator of the row before does not go on running.
        Engine::Reset();
        Ref<Animator> animator = Make(c.hook, c.enter);
        // Lets the animator settle in "rest" first; the next step then takes the transition into
        // the hooked state.
        Engine::Step();
        animator->SetInteger("state", c.enter);
        Engine::Step();
        ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("hooked"));
        const bool gunner = std::string(c.hook) == "GunnerTransitionComplete";
        EXPECT_EQ(animator->GetBool("inTransition"), gunner) << "true while the turn plays";
        EXPECT_EQ(animator->GetInteger("state"), c.enter) << "nothing before the end";

        // The hooked state lasts 0.5 s, so 0.6 s takes the animator past its end and a little way
        // into "after".
        Engine::RunFor(0.6f);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("after"));
        EXPECT_EQ(animator->GetInteger("state"), c.after);
        EXPECT_EQ(animator->GetBool("suicideAttackActive"), c.suicideActive);
        EXPECT_FALSE(animator->GetBool("inTransition"));

        // Written once: a value set afterwards stays.
        animator->SetInteger("state", 5);
        // A hook that went on writing after its state had ended would replace the 5 during this
        // time.
        Engine::RunFor(0.6f);
        EXPECT_EQ(animator->GetInteger("state"), 5);
    }
}

// The hooked state is entered with 30, which is neither of the gunner hook's two values, 10 and
// 20. The 0.7 s outlast the state, so its end has passed when the value is found unchanged.
TEST_F(StateHooksTest, TheGunnerHookLeavesOtherStatesAlone) {
    Ref<Animator> animator = Make("GunnerTransitionComplete", 30);
    Engine::Step();
    animator->SetInteger("state", 30);
    Engine::RunFor(0.7f);
    EXPECT_EQ(animator->GetInteger("state"), 30);
    EXPECT_FALSE(animator->GetBool("inTransition"));
}

}  // namespace
