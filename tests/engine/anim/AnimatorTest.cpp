// The state-machine animator: transitions by parameters and exit time, triggers, Play, hooks,
// pausing, bad names and broken controller documents.

#include <fmt/format.h>

#include <functional>

#include "engine/base/Time.h"
#include "engine/io/Resources.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/engine/io/IoTestSupport.h"

namespace {

// Writes 115 to "state" when its state is left, as the shooting-pose hooks do.
class MarkAimed : public StateMachineBehaviour {
  public:
    // The animator passes itself in, so the hook can write a parameter of the machine that is
    // running it.
    void OnStateExit(Animator& animator, const AnimatorStateInfo&, int) override {
        // Any value other than 4 keeps the soldier in Idle after a shot. With "state" still 4, the
        // Idle to Run condition would hold again at once and the expected hook log would gain more
        // entries.
        animator.SetInteger("state", 115);
    }
};
// Controller documents name their hooks as text, so the class has to be registered under its name
// before a document can use it. A name that is not registered costs a warning, as "NoSuchHook"
// shows further down.
REGISTER_STATE_BEHAVIOUR(MarkAimed);

// Fails on every entry, so a test can put it ahead of a working hook and check that the animator
// contains the exception.
class ThrowOnEnter : public StateMachineBehaviour {
  public:
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override {
        throw std::runtime_error("hook failed");
    }
};
REGISTER_STATE_BEHAVIOUR(ThrowOnEnter);

// Idle (loop, 1 s) -state==4-> Run (loop, 0.5 s) -shoot-> Shoot (0.5 s) -exit time 1-> Idle.
constexpr const char* kSoldier = R"({
  "parameters": [{"name": "state", "type": "Int", "default": -1},
                 {"name": "shoot", "type": "Trigger"},
                 {"name": "hit", "type": "Trigger"}],
  "layers": [{
    "states": [
      {"name": "Idle", "length": 1, "loop": true, "behaviours": ["RecordHook"]},
      {"name": "Run", "length": 0.5, "loop": true, "behaviours": ["RecordHook"]},
      {"name": "Shoot", "length": 0.5, "behaviours": ["RecordHook", "MarkAimed"]},
      {"name": "Hit", "length": 0.25, "behaviours": ["RecordHook"]}
    ],
    "transitions": [
      {"from": "Idle", "to": "Run",
       "conditions": [{"parameter": "state", "mode": "Equals", "threshold": 4}]},
      {"from": "Run", "to": "Shoot", "conditions": [{"parameter": "shoot", "mode": "If"}]},
      {"from": "Shoot", "to": "Idle", "hasExitTime": true, "exitTime": 1},
      {"from": "Any State", "to": "Hit", "canTransitionToSelf": true,
       "conditions": [{"parameter": "hit", "mode": "If"}]},
      {"from": "Hit", "to": "Idle", "hasExitTime": true, "exitTime": 1}
    ]}]})";

// Registers a controller from text and puts an animator that uses it on a fresh object. The
// timings in these tests rest on a frame of 0.125 s: four frames bring the 1 s Idle to a
// normalised time of 0.5. Change the frame time and nearly all the frame counts below change with
// it.
class AnimatorTest : public AnimTest {
  protected:
    // The document is added before the component names it, so "Soldier" can be resolved from the
    // moment it is set. Tests write parameters straight after this call, before any frame has run.
    Ref<Animator> Make(const char* json = kSoldier) {
        AnimatorController::Add("Soldier", json);
        go                           = GameObject::Create("soldier");
        Ref<Animator> a              = go->AddComponent<Animator>();
        a->runtimeAnimatorController = "Soldier";  // as scene data sets it
        return a;
    }
    // Asks layer 0 about each known name in turn, as the state info is only compared by name here.
    // A state called anything else comes back as "?", so new documents must reuse these four names
    // or extend the list.
    static std::string Current(const Ref<Animator>& a) {
        for (const char* n : {"Idle", "Run", "Shoot", "Hit"})
            if (a->GetCurrentAnimatorStateInfo(0).IsName(n)) return n;
        return "?";
    }
    // The object made last. A test that builds its own animator without Make assigns it too.
    Ref<GameObject> go;
};

using Hooks = std::vector<std::string>;

// Walks the whole circle Idle, Run, Shoot, Idle and compares the full hook log, so a hook that is
// missing, doubled or out of order fails the test.
TEST_F(AnimatorTest, FollowsParametersAndExitTimeWithOneHookPerEntryAndExit) {
    Ref<Animator> a = Make();
    Engine::RunFrames(4);
    EXPECT_EQ(HookLog(), Hooks{"Enter Idle"});
    // A state answers to its bare name and also to the name with its layer in front.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Idle"));
    // Four frames of 0.125 s are 0.5 s of a 1 s state. The frame that enters the default state
    // already counts towards its time.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);

    a->SetInteger("state", 4);
    Engine::RunFrames(3);
    EXPECT_EQ(Current(a), "Run");
    a->SetTrigger("shoot");
    // The frame that takes the transition leaves Shoot at time 0, so four more frames are needed
    // to fill its 0.5 s.
    Engine::Step();
    EXPECT_EQ(Current(a), "Shoot");

    Engine::RunFrames(3);  // 0.375 of 0.5 s
    EXPECT_EQ(Current(a), "Shoot");
    Engine::Step();  // normalised time reaches the exit time 1
    EXPECT_EQ(Current(a), "Idle");
    EXPECT_EQ(a->GetInteger("state"), 115) << "the exit hook writes the parameter";

    // Eight frames are 1 s, a full loop of Idle. The log must not grow, since starting a new loop
    // is not an entry.
    Engine::RunFrames(8);
    EXPECT_EQ(HookLog(), (Hooks{"Enter Idle", "Exit Idle", "Enter Run", "Exit Run", "Enter Shoot",
                                "Exit Shoot", "Enter Idle"}));
}

// Each case builds a two-state machine whose single transition has one condition, sets the
// parameter and checks whether Idle is left. The values sit on or next to the threshold: 5 is
// greater than 4, but 4 is not.
TEST_F(AnimatorTest, EveryConditionModeDecidesTheTransition) {
    struct Case {
        const char*                    name;
        const char*                    param;  // "i" Int, "f" Float, "b" Bool
        const char*                    mode;
        float                          threshold;
        std::function<void(Animator&)> set;
        // Whether the condition should hold and take the machine to Run.
        bool                           leaves;
    };
    const Case cases[] = {
        {"int greater", "i", "Greater", 4, [](Animator& a) { a.SetInteger("i", 5); }, true},
        {"int not greater", "i", "Greater", 4, [](Animator& a) { a.SetInteger("i", 4); }, false},
        {"int less", "i", "Less", 0, [](Animator& a) { a.SetInteger("i", -1); }, true},
        {"int equals", "i", "Equals", 15, [](Animator& a) { a.SetInteger("i", 15); }, true},
        {"int not equal", "i", "NotEqual", 15, [](Animator& a) { a.SetInteger("i", 15); }, false},
        {"float greater", "f", "Greater", 0.5f, [](Animator& a) { a.SetFloat("f", 0.6f); }, true},
        {"float less", "f", "Less", 0.5f, [](Animator& a) { a.SetFloat("f", 0.6f); }, false},
        {"bool if", "b", "If", 0, [](Animator& a) { a.SetBool("b", true); }, true},
        {"bool if unset", "b", "If", 0, [](Animator&) {}, false},
        {"bool ifnot", "b", "IfNot", 0, [](Animator&) {}, true},
    };
    for (const Case& c : cases) {
        // Gives each case a fresh start, so parameters and objects of the case before cannot
        // decide this one.
        Restart();
        // Braces of the JSON are doubled because fmt reads a single pair as a placeholder. The
        // three real placeholders take the parameter, the mode and the threshold, in that order.
        const std::string json = fmt::format(R"({{
          "parameters": [{{"name": "i", "type": "Int"}}, {{"name": "f", "type": "Float"}},
                         {{"name": "b", "type": "Bool"}}],
          "layers": [{{"states": [{{"name": "Idle", "loop": true}}, {{"name": "Run"}}],
            "transitions": [{{"from": "Idle", "to": "Run", "conditions": [
              {{"parameter": "{}", "mode": "{}", "threshold": {}}}]}}]}}]}})",
                                             c.param, c.mode, c.threshold);
        Ref<Animator>     a    = Make(json.c_str());
        c.set(*a);
        Engine::RunFrames(2);
        // The comparison is made a bool so that one line covers both outcomes. A wrong state shows
        // up as a mismatch with the case's flag.
        EXPECT_EQ(Current(a) == "Run", c.leaves) << c.name;
    }
}

// The Any State transition may re-enter Hit from Hit itself. A trigger that stayed set after its
// transition would therefore add further "Enter Hit" lines, which the count would catch.
TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionThatUsesIt) {
    struct Case {
        const char*                    name;
        std::function<void(Animator&)> before;
        int                            hits;
    };
    const Case cases[] = {
        {"set once", [](Animator& a) { a.SetTrigger("hit"); }, 1},
        {"set twice in a frame",
         [](Animator& a) {
             a.SetTrigger("hit");
             a.SetTrigger("hit");
         },
         1},
        {"reset before the frame",
         [](Animator& a) {
             a.SetTrigger("hit");
             a.ResetTrigger("hit");
         },
         0},
    };
    for (const Case& c : cases) {
        Restart();
        Ref<Animator> a = Make();
        // Enters Idle first, so the trigger is set on a machine that is already running.
        Engine::Step();
        c.before(*a);
        Engine::RunFrames(12);  // Hit lasts 2 frames, then Idle again
        // HookLog() is called twice here, so it has to hand out the same container both times for
        // the two iterators to belong together.
        EXPECT_EQ(std::count(HookLog().begin(), HookLog().end(), "Enter Hit"), c.hits) << c.name;
        EXPECT_EQ(Current(a), "Idle") << c.name;
    }
}

// With a time of 0.75 and an exit point of 0.5, a plain "time has passed 0.5" test would leave as
// soon as "go" is set. The state has to wait until its time crosses 0.5 within a loop, which next
// happens at 1.5.
TEST_F(AnimatorTest, ALoopingStateLeavesOnlyWhenItsTimeCrossesTheExitFraction) {
    Ref<Animator> a = Make(R"({
      "parameters": [{"name": "go", "type": "Bool"}],
      "layers": [{"states": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Run"}],
        "transitions": [{"from": "Idle", "to": "Run", "hasExitTime": true, "exitTime": 0.5,
                         "conditions": [{"parameter": "go", "mode": "If"}]}]}]})");
    Engine::RunFrames(6);  // normalised 0.75: past this loop's exit point
    a->SetBool("go", true);
    // Five frames add 0.625 to 0.75. The result 1.375 is 0.375 into the second loop, still short
    // of the exit point.
    Engine::RunFrames(5);  // 1.375
    EXPECT_EQ(Current(a), "Idle");
    Engine::Step();  // 1.5: the next loop's exit point
    EXPECT_EQ(Current(a), "Run");
}

// During a timed transition both states are live: the target's enter hook runs at the start and
// the source's exit hook at the end. "Enter Run" therefore comes before "Exit Idle", the reverse
// of an immediate transition.
TEST_F(AnimatorTest, ATransitionWithADurationEntersAtItsStartAndExitsAtItsEnd) {
    Ref<Animator> a = Make(R"({
      "parameters": [{"name": "state", "type": "Int"}],
      "layers": [{"states": [{"name": "Idle", "loop": true, "behaviours": ["RecordHook"]},
                             {"name": "Run", "loop": true, "behaviours": ["RecordHook"]}],
        "transitions": [{"from": "Idle", "to": "Run", "duration": 0.25,
                         "conditions": [{"parameter": "state", "mode": "Equals",
                                         "threshold": 4}]}]}]})");
    Engine::Step();
    a->SetInteger("state", 4);
    Engine::Step();
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_EQ(Current(a), "Idle") << "the source stays current during the transition";
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Run"));
    EXPECT_EQ(HookLog(), (Hooks{"Enter Idle", "Enter Run"}));
    // Two frames of 0.125 s make up the duration of 0.25.
    Engine::RunFrames(2);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_EQ(Current(a), "Run");
    EXPECT_EQ(HookLog(), (Hooks{"Enter Idle", "Enter Run", "Exit Idle"}));
}

// Play only leaves a request that the next frame carries out, so code that reads the state right
// after the call still sees the old one.
TEST_F(AnimatorTest, PlayJumpsToAStateAtTheNextFrameWithItsHooks) {
    Ref<Animator> a = Make();
    Engine::RunFrames(2);
    a->Play("Shoot");
    EXPECT_EQ(Current(a), "Idle") << "Play takes effect in the animation phase";
    Engine::Step();
    EXPECT_EQ(Current(a), "Shoot");
    EXPECT_EQ(HookLog(), (Hooks{"Enter Idle", "Exit Idle", "Enter Shoot"}));

    a->Play("Shoot", 0, 0.5f);  // the same state again: only its time moves
    Engine::Step();
    // The start at 0.5 is applied first and the same frame then advances it: 0.125 s of a 0.5 s
    // state is 0.25, which gives 0.75.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
    EXPECT_EQ(HookLog().size(), 3u);

    LogCapture log;
    a->Play("Nowhere");
    a->Play("Nowhere");
    Engine::Step();
    // The same bad name is reported once, however often it is asked for.
    EXPECT_EQ(log.Count("no state 'Nowhere'"), 1);
}

// Disabling and stopping time both freeze the state, but they differ on return. Enabling again
// starts from the default state with default parameters, while time scale 0 carries on where it
// was.
TEST_F(AnimatorTest, APausedAnimatorDoesNotAdvanceAndRestartsWhenEnabledAgain) {
    struct Case {
        const char*                                     name;
        std::function<void(Ref<Animator>&, bool pause)> set;
        bool                                            restarts;
    };
    const Case cases[] = {
        {"component disabled", [](Ref<Animator>& a, bool p) { a->SetEnabled(!p); }, true},
        {"object inactive", [](Ref<Animator>& a, bool p) { a->gameObject()->SetActive(!p); }, true},
        {"time scale 0", [](Ref<Animator>&, bool p) { Time::SetTimeScale(p ? 0.0f : 1.0f); },
         false},
    };
    for (const Case& c : cases) {
        Restart();
        Ref<Animator> a = Make();
        // Set before the first frame, so that frame enters Idle and moves on to Run. The two
        // frames after it give 0.25 s of 0.5 s.
        a->SetInteger("state", 4);
        Engine::RunFrames(3);  // Run at 2 frames: 0.5 normalised
        const float before = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
        c.set(a, true);
        Engine::RunFrames(4);
        EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, before) << c.name;
        // Releasing also puts the global time scale back to 1 in the last case.
        c.set(a, false);
        Engine::Step();
        EXPECT_EQ(Current(a), c.restarts ? "Idle" : "Run") << c.name;
        // The parameter must return to -1 as well. If it kept 4, the restarted machine would go
        // from Idle straight back to Run.
        EXPECT_EQ(a->GetInteger("state"), c.restarts ? -1 : 4) << c.name;
    }
}

// Covers setters, a getter and a layer index. An unknown Bool reads as false, and "state" keeps
// its default of -1 in all cases, including the one that writes it with the wrong type.
TEST_F(AnimatorTest, UnknownOrMistypedNamesAreLoggedOnceAndChangeNothing) {
    struct Case {
        const char*                    name;
        std::function<void(Animator&)> call;
        const char*                    logged;
    };
    const Case cases[] = {
        {"unknown int", [](Animator& a) { a.SetInteger("stat", 3); }, "no parameter 'stat'"},
        {"unknown trigger", [](Animator& a) { a.SetTrigger("fire"); }, "no parameter 'fire'"},
        {"bool on an int", [](Animator& a) { a.SetBool("state", true); }, "is a Int, not a Bool"},
        {"read unknown", [](Animator& a) { EXPECT_FALSE(a.GetBool("isStatic")); },
         "no parameter 'isStatic'"},
        {"layer out of range", [](Animator& a) { a.GetCurrentAnimatorStateInfo(3); }, "no layer 3"},
    };
    for (const Case& c : cases) {
        Restart();
        Ref<Animator> a = Make();
        LogCapture    log;
        c.call(*a);
        // The repeat shows that the log line comes once per fault and not once per call, which
        // matters for code that asks every frame.
        c.call(*a);
        EXPECT_EQ(log.Count(c.logged), 1) << c.name;
        EXPECT_EQ(a->GetInteger("state"), -1) << c.name;
    }
}

// The throwing hook is listed first, so "Enter Idle" in the log proves that the loop over the
// hooks went on after the exception.
TEST_F(AnimatorTest, AFaultyHookIsLoggedAndTheOthersStillRun) {
    LogCapture    log;
    Ref<Animator> a = Make(R"({"layers": [{"states": [
        {"name": "Idle", "behaviours": ["ThrowOnEnter", "RecordHook"]}]}]})");
    Engine::RunFrames(2);
    EXPECT_EQ(log.Count("ThrowOnEnter.OnStateEnter"), 1);
    EXPECT_EQ(HookLog(), Hooks{"Enter Idle"});
}

// A controller name maps to Animators/<name>.json below the resource root. A faulty part costs a
// warning and the rest is used; a document without usable layers costs an error and gives an empty
// controller.
TEST_F(AnimatorTest, ControllerDocumentsAreReadThroughTheResources) {
    TempDir dir;
    WriteFile(dir / "Animators/Good.json",
              R"({"layers": [{"defaultState": "Run", "states": [{"name": "Idle"},
                  {"name": "Run", "behaviours": ["RecordHook", "NoSuchHook"]}],
                  "transitions": [{"from": "Idle", "to": "Nowhere", "hasExitTime": true}]}]})");
    WriteFile(dir / "Animators/NotJson.json", "{ \"layers\": [");
    WriteFile(dir / "Animators/NoLayers.json", R"({"parameters": []})");
    WriteFile(dir / "Animators/Array.json", "[1, 2]");
    Resources::SetRoot(dir.Path());

    struct Case {
        const char* name;
        int         errors;
        int         warnings;
        bool        empty;
    };
    const Case cases[] = {
        {"Good", 0, 2, false},  // unknown hook, transition to an unknown state
        {"NotJson", 1, 0, true}, {"NoLayers", 1, 0, true},
        {"Array", 1, 0, true},   {"Missing", 1, 0, true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // A failed load still returns a controller object, so Empty() can be called on it without
        // a check.
        auto       controller = AnimatorController::Load(c.name);
        AnimatorController::Load(c.name);  // cached: no second line
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors) << c.name;
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings) << c.name;
        EXPECT_EQ(controller->Empty(), c.empty) << c.name;
        if (c.errors) {
            EXPECT_TRUE(log.Contains(c.name)) << c.name << ": the line names the file";
        }
    }

    go              = GameObject::Create("soldier");
    Ref<Animator> a = go->AddComponent<Animator>();
    a->SetRuntimeAnimatorController("Good");
    Engine::Step();
    // "defaultState" wins over the order of the list, in which Idle comes first.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    EXPECT_EQ(HookLog(), Hooks{"Enter Run"});

    a->SetRuntimeAnimatorController("NotJson");  // an empty controller runs without harm
    Engine::RunFrames(2);
    EXPECT_EQ(a->layerCount(), 0);
    // The root must not go on pointing at this test's own directory once the test has ended.
    Resources::SetRoot({});
}

}  // namespace
