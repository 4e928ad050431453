// The alarms of the stealth missions: every living soldier sent at the player, the soldier
// nearest the current hostage sent at it, the all-hostages scan, and the soldiers spawned after
// an alarm.

#include "enemies/EnemyAI.h"
#include "enemies/EnemyAINew.h"
#include "engine/audio/AudioHistory.h"
#include "mission/HostageManager.h"
#include "mission/LevelSoundManager.h"
#include "tests/mission/LevelObjectFixture.h"
#include "tests/mission/WavesFixture.h"

namespace {

class AlarmTest : public LevelObjectTest {
  protected:
    // A soldier whose body, tagged "EnemySoldier", stands at `at` below its brain; with `dead`
    // its body lies among the dead.
    Ref<EnemyAI> Soldier(Vector3 at, bool isStatic = false, bool dead = false) {
        auto brain = GameObject::Create("Soldier");
        brain->transform()->SetPosition(at);
        auto body = GameObject::Create("Body");
        body->transform()->SetParent(brain->transform());
        body->transform()->SetPosition(at);
        body->tag = "EnemySoldier";
        if (dead) body->transform()->SetParent(GameObject::Create("DeadBodies")->transform());
        auto soldier           = brain->AddComponent<EnemyAI>();
        soldier->isStaticEnemy = isStatic;
        soldier->isStealthMode = true;
        soldier->targetTag     = "Target1";
        soldier->targetPlayer  = false;
        soldier->attackRange   = 30;
        return soldier;
    }
    Ref<EnemyAINew> CoverFighter(Vector3 at) {
        auto obj = GameObject::Create("Cover");
        obj->transform()->SetPosition(at);
        obj->tag         = "EnemySoldier";
        auto cover       = obj->AddComponent<EnemyAINew>();
        cover->targetTag = "Target1";
        return cover;
    }
    // The shipped hostage manager (waves of 2, 1 and 1) with its first wave open.
    Ref<HostageManager> Hostages() {
        auto manager = Spawn("HostageManager")->GetComponent<HostageManager>();
        manager->ActivateHostages(0);
        return manager;
    }
    // A level sound manager whose effect 1 is the clip "Alarm".
    static void Sounds() {
        auto obj                   = GameObject::Create("LevelSounds");
        auto sounds                = obj->AddComponent<LevelSoundManager>();
        sounds->soundEffectSource  = obj->AddComponent<AudioSource>();
        sounds->LevelASoundEffects = {"Fx0", "Alarm"};
    }
    static bool SentAt(const Ref<EnemyAI>& s, const char* tag) {
        return s->targetTag == tag && s->attackRange == 999 &&
               s->enemyState == EnemyAI::EnemyState::Attack;
    }
};

TEST_F(AlarmTest, TheAlarmSendsEveryLivingSoldierAtThePlayerEachTimeWithItsSound) {
    StartLevel(Mission::k_JungleNightStealth_Legendary);
    Sounds();
    auto moving  = Soldier({0, 0, 10});
    auto still   = Soldier({5, 0, 10}, true);
    auto corpse  = Soldier({9, 0, 10}, false, true);
    auto fighter = CoverFighter({0, 0, 20});
    RunSeconds(0.1f);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("alarm " + std::to_string(round));
        for (const auto& s : {moving, still}) {
            s->targetTag   = "Target1";
            s->attackRange = 30;
        }
        controller->RaiseAlarm(1);
        EXPECT_TRUE(controller->alarmRaised);
        for (const auto& s : {moving, still}) {
            EXPECT_TRUE(SentAt(s, "Player"));
            EXPECT_TRUE(s->targetPlayer);
        }
        EXPECT_EQ(fighter->targetTag, "Player");
        EXPECT_EQ(fighter->attackRange, 999);
        EXPECT_EQ(fighter->enemyState, EnemyAINew::EnemyState::Attack);
        EXPECT_EQ(corpse->targetTag, "Target1") << "the dead are left alone";
        RunSeconds(1.1f);
        EXPECT_EQ(AudioHistory::Count("Alarm"), round) << "played 1 s after each alarm";
    }
    controller->RaiseAlarm(-1);
    RunSeconds(1.1f);
    EXPECT_EQ(AudioHistory::Count("Alarm"), 2) << "-1 plays nothing";
}

TEST_F(AlarmTest, TheHostageAlarmSendsTheNearestMovingSoldier) {
    struct Case {
        const char* name;
        bool        waveSaved;   // every hostage of the open wave is saved
        bool        noHostage;   // the wave is open but none of it is activated
        bool        nearStatic;  // the nearest soldier holds its post
        bool        noManager;   // the scene has no hostage manager
        bool        raised;
        int         sent;  // index of the soldier sent, -1 none
    };
    const Case cases[] = {
        {"nearest goes", false, false, false, false, true, 0},
        {"a saved wave changes nothing", true, false, false, false, false, -1},
        {"no current hostage", false, true, false, false, true, -1},
        {"a static nearest stays", false, false, true, false, true, -1},
        {"no hostage manager", false, false, false, true, true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        StartLevel(Mission::k_CompoundNight_StealthHostage);
        auto manager = Hostages();
        auto hostage = manager->GetCurrentHostage();
        ASSERT_TRUE(hostage);
        const Vector3 h          = hostage->transform()->position();
        Ref<EnemyAI>  soldiers[] = {Soldier(h + Vector3(0, 0, 12), c.nearStatic),
                                    Soldier(h + Vector3(0, 0, 40))};
        RunSeconds(0.1f);
        if (c.waveSaved) manager->waveSaved = 2;
        if (c.noHostage)
            for (const auto& s : manager->hostages[0]) s->activated = false;
        if (c.noManager) Destroy(manager->gameObject());
        Engine::Step();
        controller->RaiseAlarmHostage(-1);
        EXPECT_EQ(controller->alarmRaised, c.raised);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(SentAt(soldiers[i], "Hostage"), i == c.sent) << "soldier " << i;
            if (i == c.sent) {
                EXPECT_EQ(soldiers[i]->target, hostage->transform());
                EXPECT_FALSE(soldiers[i]->targetPlayer);
            }
        }
    }
}

// The scan sends each soldier nearer than all before it: at 30, 50, 20 and 25 m those at 30 and
// 20 go; a static soldier never goes, even when nearest.
TEST_F(AlarmTest, TheAllHostagesAlarmSendsEachSoldierNearerThanAllBefore) {
    struct Case {
        const char*        name;
        std::vector<float> distances;  // m from the first hostage, in scene order
        int                staticOne;  // -1 none
        bool               allSaved;
        std::vector<bool>  sent;
    };
    const Case cases[] = {
        {"30 50 20 25", {30, 50, 20, 25}, -1, false, {true, false, true, false}},
        {"a static nearest", {30, 20, 10}, 2, false, {true, true, false}},
        {"all saved", {30, 20}, -1, true, {false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        StartLevel(Mission::k_TunnelHostages_Legendary);
        auto manager = Hostages();
        auto first   = manager->hostages[0][0];
        // The second hostage of the wave waits behind a closed door: only the first is open.
        manager->hostages[0][1]->activated = false;
        std::vector<Ref<EnemyAI>> soldiers;
        for (size_t i = 0; i < c.distances.size(); ++i)
            soldiers.push_back(
                Soldier(first->transform()->position() + Vector3(0, 0, c.distances[i]),
                        static_cast<int>(i) == c.staticOne));
        RunSeconds(0.1f);
        if (c.allSaved) manager->savedHostages = manager->totalHostages;
        controller->RaiseAlarmAllHostages(-1);
        EXPECT_EQ(controller->alarmRaised, !c.allSaved);
        for (size_t i = 0; i < soldiers.size(); ++i)
            EXPECT_EQ(SentAt(soldiers[i], "Hostage"), c.sent[i]) << "soldier " << i;
    }
}

class AlarmWavesTest : public WavesTest {};

// After the alarm a spawned soldier goes for the player, even one whose entry names another
// target.
TEST_F(AlarmWavesTest, SoldiersSpawnedAfterTheAlarmTargetThePlayer) {
    BuildWaves(Mission::k_JungleNightStealth_Legendary, Waves({1, 1}));
    Engine::Step();
    GameController::enemiesShouldDie = 999;
    controller->RaiseAlarm(-1);
    PlistValue wave = PlistValue::MakeArray(
        {Entry("Stealth1"), Entry("Normal", "1,0,0", {{"targetTag", "Hostage"}})});
    const auto made = SpawnedBy([&] { controller->spawnEnemies(wave); });
    ASSERT_EQ(made.size(), 2u);
    for (const auto& enemy : made) {
        auto brain = enemy->GetComponent<EnemyAI>();
        EXPECT_EQ(brain->targetTag, "Player") << enemy->name;
        EXPECT_TRUE(brain->targetPlayer) << enemy->name;
    }
}

}  // namespace
