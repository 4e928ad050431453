#pragma once
// The soldiers' scene of EnemyTest with the cover fighters' parts: the shipped cover crates (a
// 2 x 1 x 0.6 m crate on layer 19 with its cover object inside and a point 1 m in front of and
// behind it), the scene's cover registry and copies of the cover fighters' templates (7 the
// bazooka soldier, 8 to 10 cover fighters), configured before their first frame as the spawner
// does. Crates are placed before the registry starts and before the floor is baked.

#include <functional>
#include <string>
#include <vector>

#include "enemies/BazookaFire.h"
#include "enemies/CoverParent.h"
#include "enemies/CoverPointsManager.h"
#include "enemies/EnemyAINew.h"
#include "tests/enemies/EnemyFixture.h"

using CoverState = EnemyAINew::EnemyState;

class CoverTest : public EnemyTest {
  protected:
    // A shipped crate whose front (+z of the crate) faces `yaw` degrees; its cover.
    static Ref<CoverParent> Crate(Vector3 at, float yaw = 0) {
        Ref<GameObject> crate =
            Instantiate(Prefabs::Load("CoverPoint"), at, Quat::Euler(0, yaw, 0));
        EXPECT_TRUE(crate) << "the crate prefab loads";
        return crate->GetComponentInChildren<CoverParent>();
    }
    // A bare cover tagged "coverPoint" with no prop to hide behind: its object is its one point.
    static Ref<CoverParent> BareCover(Vector3 at) {
        Ref<GameObject> cover = GameObject::Create("BareCover");
        cover->SetTag("coverPoint");
        cover->transform()->SetPosition(at);
        return cover->AddComponent<CoverParent>();
    }
    // The shipped registry; it lists the covers that exist at its first frame.
    static Ref<CoverPointsManager> Registry() {
        Ref<GameObject> registry = Instantiate(Prefabs::Load("CoverPointsManager"));
        EXPECT_TRUE(registry) << "the registry prefab loads";
        return registry->GetComponent<CoverPointsManager>();
    }

    // A copy of template `index` (7 to 10) at `at` facing `yaw` degrees; `preset` runs before its
    // first frame.
    static Ref<EnemyAINew> Fighter(int index, Vector3 at, float yaw = 0,
                                   const std::function<void(EnemyAINew&)>& preset = {}) {
        Ref<GameObject> soldier = Instantiate(Prefabs::Load("Terrorist" + std::to_string(index)),
                                              at, Quat::Euler(0, yaw, 0));
        EXPECT_TRUE(soldier) << "template " << index;
        Ref<EnemyAINew> brain = soldier->GetComponent<EnemyAINew>();
        if (preset) preset(*brain);
        return brain;
    }

    // The player takes no damage, so soldiers keep shooting.
    void BuildUnhurt(const Options& o = {}) {
        Build(o);
        PlayerPrefs::SetInt("playerDamage", 0);
    }

    using EnemyTest::Pos;
    using EnemyTest::Pose;
    static int Pose(const Ref<EnemyAINew>& brain) {
        return brain->GetComponent<Animator>()->GetInteger("state");
    }
    static Vector3 Pos(const Ref<EnemyAINew>& brain) { return brain->transform()->position(); }
    static Vector3 Muzzle(const Ref<EnemyAINew>& brain) {
        return brain->GetComponent<NPCAttack>()->shootPointObject->position();
    }
    // The agent's speed: 0 once the soldier stops.
    static float AgentSpeed(const Ref<EnemyAINew>& brain) {
        return brain->GetComponent<NavMeshAgent>()->speed;
    }
    // The states the soldier passes through, from now until `done` or `seconds` of game time.
    static std::vector<CoverState> Trace(const Ref<EnemyAINew>& brain, float seconds,
                                         const std::function<bool()>& done = {}) {
        std::vector<CoverState> states{brain->enemyState};
        const float             until = Time::time() + seconds;
        while (Time::time() < until - 1e-4f && !(done && done())) {
            Engine::Step();
            if (brain->enemyState != states.back()) states.push_back(brain->enemyState);
        }
        return states;
    }
    static bool Passed(const std::vector<CoverState>& states, std::vector<CoverState> path) {
        size_t next = 0;
        for (CoverState s : states)
            if (next < path.size() && s == path[next]) ++next;
        return next == path.size();
    }
    static std::string Names(const std::vector<CoverState>& states) {
        static const char* names[] = {"Idle",  "Attack", "CoverMove",
                                      "Cover", "Shoot",  "CoverShoot"};
        std::string        out;
        for (CoverState s : states)
            out += std::string(out.empty() ? "" : " ") + names[static_cast<int>(s)];
        return out;
    }
};
