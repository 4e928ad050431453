#pragma once
// The soldiers' mission scene (EnemyTest) with what the gunners, snipers, cars and the boss need:
// a "DeadBodies" object, the mission's objectives with the canvas's banner, the kill counters at
// 0, and copies of the shipped templates placed and configured before their first frame.

#include <functional>
#include <string>

#include "enemies/EnemyGunnerAI.h"
#include "enemies/EnemySniperAI.h"
#include "engine/ui/Text.h"
#include "hud/GUI_Controller.h"
#include "mission/ObjectivesManager.h"
#include "tests/enemies/EnemyFixture.h"

class KindsTest : public EnemyTest {
  protected:
    void BuildKinds(const Options& o = {}) {
        Build(o);
        deadBodies                       = GameObject::Create("DeadBodies");
        deadBodies->tag                  = "DeadBodies";
        GUI_Controller::KilledAnimals    = 0;
        GUIManagerInGame::KilledAnimals  = 0;
        GameController::waveIndexCounter = 0;
        GameController::enemiesShouldDie = 0;
    }

    // A copy of template 5 (the gunner) or 6 (the sniper) at `at` facing `yaw`; `preset` runs
    // before its first frame, as the spawner's.
    template <class Brain>
    static Ref<Brain> Marksman(Vector3 at, float yaw = 0,
                               const std::function<void(Brain&)>& preset = {}) {
        const int       index = std::is_same_v<Brain, EnemyGunnerAI> ? 5 : 6;
        Ref<GameObject> rig   = Instantiate(Prefabs::Load("Terrorist" + std::to_string(index)), at,
                                            Quat::Euler(0, yaw, 0));
        EXPECT_TRUE(rig) << "template " << index;
        Ref<Brain> brain = rig->GetComponentInChildren<Brain>();
        EXPECT_TRUE(brain) << "template " << index;
        if (preset) preset(*brain);
        return brain;
    }
    static Ref<EnemyGunnerAI> Gunner(Vector3 at, float yaw = 0,
                                     const std::function<void(EnemyGunnerAI&)>& preset = {}) {
        return Marksman<EnemyGunnerAI>(at, yaw, preset);
    }
    static Ref<EnemySniperAI> Sniper(Vector3 at, float yaw = 0,
                                     const std::function<void(EnemySniperAI&)>& preset = {}) {
        return Marksman<EnemySniperAI>(at, yaw, preset);
    }
    static float Yaw(const Component& c) {
        return Mathf::DeltaAngle(0, c.transform()->eulerAngles().y);
    }
    static int Killed() { return GUIManagerInGame::KilledAnimals; }

    Ref<GameObject> deadBodies;
};
