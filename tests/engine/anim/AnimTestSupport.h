#pragma once
// Shared by the animation tests: a clean engine stepped in frames of 1/8 s (exact in binary, so
// clip times land on keys), a state hook that records what it sees, and a component with float
// fields and methods for curves and events.

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "tests/engine/core/EngineFixture.h"

inline constexpr float kFrame = 0.125f;

// What the recording hooks saw, as "Enter Idle" / "Exit Idle", in order.
inline std::vector<std::string>& HookLog() {
    static std::vector<std::string> hooks;
    return hooks;
}

class AnimTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Restart();
    }
    // A fresh engine between the cases of a table.
    static void Restart() {
        Engine::Reset();
        Engine::SetFrameTime(kFrame);
        HookLog().clear();
    }
    void TearDown() override {
        Engine::SetFrameTime(1.0f / 60.0f);
        EngineTest::TearDown();
    }
};

// Records every entry and exit of the states it is placed on; names from the info's hash.
class RecordHook : public StateMachineBehaviour {
  public:
    void OnStateEnter(Animator&, const AnimatorStateInfo& info, int) override {
        Record("Enter", info);
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& info, int) override {
        Record("Exit", info);
    }

  private:
    static void Record(const char* what, const AnimatorStateInfo& info) {
        static const char* const names[] = {"Idle", "Run", "Shoot", "Hit", "Stand", "Fall"};
        std::string              name    = "?";
        for (const char* n : names)
            if (info.IsName(n)) name = n;
        HookLog().push_back(std::string(what) + " " + name);
    }
};

// Float fields driven by curves, methods called by events.
class Dial : public Behaviour {
    COMPONENT(Dial, Behaviour)
  public:
    float                    needle       = 0;
    float                    other        = 0;
    int                      notCurveable = 0;
    std::vector<std::string> calls;

    void Tick() { calls.push_back("Tick"); }
    void Mark(int n) { calls.push_back("Mark " + std::to_string(n)); }
};
