// The shipped waves and presets against the spawner: mission 1 fought with the shipped soldier
// templates, every entry of every mission spawned without a missing preset, key or place, and the
// waves missions 20 and 21 bring later as large as the kills they add.

#include "engine/core/Prefabs.h"
#include "tests/mission/WavesFixture.h"

namespace {

class ShippedWavesTest : public WavesTest {
  public:
    static const PlistValue& ShippedWaves(Mission mission) {
        return *GameState::GetInstance()
                    .GetLevelData(GameState::NameOf(mission))
                    ->Find("Terrorists");
    }
    // The living copies of the shipped templates.
    static std::vector<Ref<GameObject>> Soldiers() {
        std::vector<Ref<GameObject>> out;
        for (const Ref<GameObject>& obj : SceneManager::GetActiveScene().GetRootGameObjects())
            if (obj && obj->name.starts_with("Terrorist") &&
                obj->name.find("(Clone)") != std::string::npos)
                out.push_back(obj);
        return out;
    }
};

// Mission 1's waves spawn where the configuration puts them and follow each other as their
// soldiers die; the kills needed are the sum of the wave sizes.
TEST_F(ShippedWavesTest, Mission1IsFoughtWaveByWave) {
    BuildWaves(Mission::k_JungleDay_Easy);
    controller->terrorists.clear();
    for (int i = 0; i <= 10; ++i)
        controller->terrorists.push_back(Prefabs::Load("Terrorist" + std::to_string(i)));
    GameObject::Create("DeadBodies")->SetTag("DeadBodies");
    const auto& waves = ShippedWaves(Mission::k_JungleDay_Easy).array();
    ASSERT_EQ(waves.size(), 3u);
    int total = 0;
    for (const auto& wave : waves) total += static_cast<int>(wave.size());

    Engine::Step();
    Engine::Step();
    EXPECT_EQ(GameController::enemiesShouldDie, total);
    EXPECT_EQ(controller->totalWaves, 3);
    int killed = 0;
    for (size_t w = 0; w < waves.size(); ++w) {
        SCOPED_TRACE("wave " + std::to_string(w));
        EXPECT_EQ(controller->currentWaveIndex, static_cast<int>(w));
        auto soldiers = Soldiers();
        ASSERT_EQ(soldiers.size(), waves[w].size());
        for (size_t k = 0; k < soldiers.size(); ++k) {
            const PlistValue& entry = waves[w].array()[k];
            // Each soldier stands at its entry's position or at one of its alternatives.
            std::vector<Vector3> places;
            if (const PlistValue* all = entry.Find("allPositions"))
                for (const PlistValue& spot : all->array())
                    places.push_back(GameState::ParseVector3(spot.Find("position")->string()));
            else
                places.push_back(GameState::ParseVector3(entry.Find("position")->string()));
            const Vector3 spawnedAt = soldiers[k]->transform()->position();
            EXPECT_TRUE(std::any_of(places.begin(), places.end(),
                                    [&](Vector3 p) { return Vec3::Distance(p, spawnedAt) < 0.5f; }))
                << "soldier " << k;
            EXPECT_EQ(soldiers[k]->GetComponent<EnemyAI>()->enemyDifficulty,
                      entry.Find("difficulty")->string());
        }
        RunFor(0.5f);
        for (const auto& soldier : soldiers) soldier->GetComponent<CharacterDamage>()->Die();
        killed += static_cast<int>(soldiers.size());
        RunFor(0.1f);
        // The next wave starts with its counter at 0; the last keeps its count.
        EXPECT_EQ(GameController::waveIndexCounter,
                  w + 1 < waves.size() ? 0 : static_cast<int>(waves.back().size()));
    }
    EXPECT_EQ(controller->currentWaveIndex, 2);
    EXPECT_TRUE(Soldiers().empty());
    EXPECT_EQ(GUIManagerInGame::KilledAnimals, total);
}

// Every entry of every mission, the endless sectors' with each kind they can be drawn as, finds
// its preset with every key the spawner reads, its grenade preset, its place and its waypoint.
TEST_F(ShippedWavesTest, EveryShippedEntryFindsWhatTheSpawnerReads) {
    BuildWaves(Mission::k_JungleDay_Easy);
    for (int i = 0; i < 40; ++i) {
        auto node = GameObject::Create("Waypoint" + std::to_string(i));
        node->AddComponent<AutoWayPoint>();
        controller->wayPoints.push_back(node);
    }
    Engine::Step();
    GameController::enemiesShouldDie = 1 << 20;
    int        entries               = 0;
    LogCapture log;
    for (int m = 0; m <= 40; ++m) {
        const auto  mission = static_cast<Mission>(m);
        const auto* table   = GameState::GetInstance().GetLevelData(GameState::NameOf(mission));
        ASSERT_TRUE(table) << GameState::NameOf(mission);
        std::vector<const PlistValue*> waves;
        if (const PlistValue* list = table->Find("Terrorists"))
            for (const PlistValue& wave : list->array()) waves.push_back(&wave);
        controller->isEndless = m > 36;
        if (controller->isEndless) {
            controller->currentWaveIndex = 7;  // cover fighters, a bomber and bazooka soldiers
            for (const PlistValue& sector : table->Find("Sectors")->array())
                for (const PlistValue& wave : sector.Find("Terrorists")->array()) {
                    EXPECT_GE(wave.size(), 6u) << GameState::NameOf(mission) << ": draws of 6";
                    waves.push_back(&wave);
                }
        }
        ASSERT_FALSE(waves.empty()) << GameState::NameOf(mission);
        for (const PlistValue* wave : waves) {
            entries += static_cast<int>(SpawnedBy([&] { controller->spawnEnemies(*wave); }).size());
            EXPECT_EQ(log.Count("GameController on"), 0) << GameState::NameOf(mission);
            log.Clear();
        }
    }
    EXPECT_GT(entries, 400);
}

// Missions 20 and 21 leave a wave out of the kills needed; the wave that brings it (20: the last,
// forced; 21: wave 1, repeated by the equipment) is as large as what it adds.
TEST_F(ShippedWavesTest, HeldBackWavesAreAsLargeAsTheKillsTheyAdd) {
    const struct {
        Mission mission;
        size_t  brought;
    } cases[] = {{Mission::k_TunnelCollection, 2}, {Mission::k_TunnelDestruction, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(GameState::NameOf(c.mission));
        BuildWaves(c.mission);
        Engine::Step();
        const auto& waves = ShippedWaves(c.mission).array();
        ASSERT_GT(waves.size(), c.brought);
        EXPECT_EQ(controller->lastWaveCount, static_cast<int>(waves[c.brought].size()));
        EXPECT_EQ(controller->lastWaveCount, static_cast<int>(waves.back().size()));
    }
}

}  // namespace
