// The endless missions: wave sizes and presets by wave, the growing hit points and damage, the
// next wave drawn from the sector farthest from the player's rig, and short or empty waves.

#include <set>

#include "tests/mission/WavesFixture.h"

namespace {

class GameControllerEndlessTest : public WavesTest {
  public:
    // Sector s has its corner at `corner` and `waves` waves of `size` cover fighters; entry k of
    // wave w stands at (100 s + 10 w + k, 0, 0).
    static PlistValue Sector(int s, const char* corner, int waves = 2, int size = 6) {
        PlistValue list = PlistValue::MakeArray();
        for (int w = 0; w < waves; ++w) {
            PlistValue wave = PlistValue::MakeArray();
            for (int k = 0; k < size; ++k)
                wave.array().push_back(
                    Entry("CoverE", std::to_string(100 * s + 10 * w + k) + ",0,0"));
            list.array().push_back(wave);
        }
        return PlistValue::MakeDict(
            {{"cornerPosition", PlistValue::MakeString(corner)}, {"Terrorists", list}});
    }
    // Mission 37 with these sectors, begun; the player stands at (1, 0, 0), its rig at (0, 0, 50).
    void BuildEndless(std::vector<PlistValue> sectors) {
        BuildWaves(Mission::k_JungleDay_Endless);
        SetConfig("k_JungleDay_Endless", "Sectors", PlistValue::MakeArray(std::move(sectors)));
        Engine::Step();
        Engine::Step();
        ASSERT_TRUE(controller->missionBegun);
    }
    static int SectorOf(const Ref<GameObject>& enemy) {
        return static_cast<int>(enemy->transform()->position().x) / 100;
    }
    static std::string L(const std::string& text) {
        return GameState::GetInstance().GetLocalizedString(text);
    }
};

TEST_F(GameControllerEndlessTest, WavesGrowAndMixInBombersAndBazookasByStep) {
    const struct {
        int wave;
        int step, covers, bombers, bazookas;
    } cases[] = {
        {0, 0, 3, 0, 0}, {2, 0, 3, 0, 0}, {3, 1, 3, 1, 0}, {4, 1, 3, 1, 0},
        {5, 2, 3, 1, 1}, {6, 2, 3, 1, 1}, {7, 3, 3, 1, 2}, {40, 3, 3, 1, 2},
    };
    BuildEndless({Sector(0, "0,0,0"), Sector(1, "0,0,100")});
    for (const auto& c : cases) {
        SCOPED_TRACE("wave " + std::to_string(c.wave));
        controller->currentWaveIndex = c.wave;
        EXPECT_EQ(controller->GetEndlessWaveStep(), c.step);
        auto made = SpawnedBy([&] { controller->SpawnMissionEnemies(); });
        ASSERT_EQ(static_cast<int>(made.size()), c.covers + c.bombers + c.bazookas);
        EXPECT_EQ(controller->enemiesInCurrentWave, static_cast<int>(made.size()));
        for (size_t k = 0; k < made.size(); ++k) {
            const int t    = TemplateOf(made[k]);
            const int kind = k < 3 ? 8 : k == 3 ? 3 : 7;  // cover, bomber, bazooka, by place
            EXPECT_TRUE(kind == 8 ? t >= 8 && t <= 10 : t == kind) << "enemy " << k;
            EXPECT_EQ(static_cast<int>(made[k]->transform()->position().x) % 10,
                      static_cast<int>(k))
                << "entry " << k << " of the wave drawn";
        }
        if (c.bombers) {
            EXPECT_EQ(made[3]->GetComponent<EnemyAI>()->enemyDifficulty, "Suicide1");
        }
    }
    EXPECT_EQ(GameController::enemiesShouldDie, 999);
    EXPECT_EQ(controller->totalWaves, 999);
}

// Cover fighters and bazooka soldiers gain 50 hit points and half a point of damage a step, and
// go for the player at any range; bombers gain nothing and keep their preset's range.
TEST_F(GameControllerEndlessTest, FightersGrowTougherByStep) {
    const struct {
        int   wave;
        float hp, damage;
    } cases[] = {{0, 0, 0}, {3, 50, 0.5f}, {5, 100, 1}, {7, 150, 1.5f}};
    BuildEndless({Sector(0, "0,0,0"), Sector(1, "0,0,100")});
    for (const auto& c : cases) {
        SCOPED_TRACE("wave " + std::to_string(c.wave));
        controller->currentWaveIndex = c.wave;
        auto made                    = SpawnedBy([&] { controller->SpawnMissionEnemies(); });
        for (size_t k = 0; k < made.size(); ++k) {
            SCOPED_TRACE("enemy " + std::to_string(k));
            const bool        bomber = k == 3;
            const std::string preset = k < 3 ? "CoverE" : bomber ? "Suicide1" : "Bazooka1";
            EXPECT_EQ(made[k]->GetComponent<CharacterDamage>()->hitPoints,
                      PresetValue(preset, "Damage", "HP") + (bomber ? 0 : c.hp));
            EXPECT_FLOAT_EQ(made[k]->GetComponent<NPCAttack>()->damage,
                            PresetValue(preset, "Attack", "DMG") + (bomber ? 0 : c.damage));
            if (bomber) {
                auto soldier = made[k]->GetComponent<EnemyAI>();
                EXPECT_EQ(soldier->attackRange, PresetValue(preset, "AI", "ActivateRange"));
                EXPECT_EQ(soldier->target, player->transform());
                EXPECT_EQ(soldier->enemyState, EnemyAI::EnemyState::Attack);
            } else {
                auto cover = made[k]->GetComponent<EnemyAINew>();
                EXPECT_EQ(cover->attackRange, 999);
                EXPECT_EQ(cover->target, player->transform());
                EXPECT_EQ(cover->enemyState, EnemyAINew::EnemyState::Attack);
            }
        }
    }
}

// A cleared wave brings a banner 2 s later and the next wave from the sector farthest from the
// player's rig (of equals the earlier); the counter starts again.
TEST_F(GameControllerEndlessTest, TheNextWaveComesFromTheSectorFarthestFromTheRig) {
    LogCapture log;
    BuildEndless({Sector(0, "0,0,0"), Sector(1, "0,0,100"), Sector(2, "100,0,0")});
    EXPECT_EQ(log.Count("Sector"), 1) << "only the starting choice is logged";
    auto first = Spawned();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(SectorOf(first[0]), 1) << "the farthest from the player at (1, 0, 0)";

    const struct {
        Vector3 rig;
        int     sector;
    } steps[] = {
        {{0, 0, 50}, 2},      // 50, 50, 112
        {{50, 0, 50}, 0},     // a tie of three: the first
        {{100, 0, 1}, 1},     // 100, 141, 1
        {{-100, 0, 100}, 2},  // 141, 100, 224
    };
    const std::set<std::string> banners = {L("Another terrorists group spotted. Clear area!"),
                                           L("More hostile threats in area. Eliminate all!")};
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("wave " + std::to_string(i + 1));
        root->transform()->SetPosition(steps[i].rig);
        KillAll();
        Engine::Step();
        EXPECT_EQ(controller->currentWaveIndex, static_cast<int>(i + 1));
        EXPECT_EQ(GameController::waveIndexCounter, 0);
        const auto wave = Spawned();
        ASSERT_EQ(static_cast<int>(wave.size()), controller->enemiesInCurrentWave);
        for (const auto& enemy : wave) EXPECT_EQ(SectorOf(enemy), steps[i].sector);
        alertBanner->GetComponentInChildren<Text>(true)->text.clear();
        const float shown = Time::time() + 2;
        while (Time::time() < shown - 0.05f) Engine::Step();
        EXPECT_EQ(Alert(), "") << "not before 2 s";
        RunFor(0.6f);  // the banner before it is cut short first
        EXPECT_EQ(banners.count(Alert()), 1u) << Alert();
    }
    EXPECT_EQ(log.Count("Sector"), 1);
    EXPECT_EQ(GameController::enemiesShouldDie, 999);
}

// The advance stops at wave 998.
TEST_F(GameControllerEndlessTest, TheWavesEndAtIndex998) {
    BuildEndless({Sector(0, "0,0,0"), Sector(1, "0,0,100")});
    for (int last : {997, 998}) {
        SCOPED_TRACE(last);
        controller->currentWaveIndex     = last;
        GameController::waveIndexCounter = controller->enemiesInCurrentWave;
        Engine::Step();
        EXPECT_EQ(controller->currentWaveIndex, 998);
    }
}

// A drawn wave shorter than its size spawns what it holds and is cleared by those; a sector with
// nothing to draw spawns nothing and the mission waits.
TEST_F(GameControllerEndlessTest, ShortAndEmptyWavesSpawnWhatTheyHold) {
    const struct {
        const char* name;
        int         entries;
        int         spawned;
        bool        advances;
    } cases[] = {{"two of three", 2, 2, true}, {"none", 0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        BuildEndless({Sector(0, "0,0,0", 1, c.entries)});
        EXPECT_EQ(static_cast<int>(Spawned().size()), c.spawned);
        EXPECT_EQ(controller->enemiesInCurrentWave, c.entries ? c.entries : 3);
        EXPECT_TRUE(log.Contains("1 endless sector"));
        EXPECT_TRUE(log.Contains("holds " + std::to_string(c.entries) + " enemies of the 3"));
        KillAll();
        RunFor(0.1f);
        EXPECT_EQ(controller->currentWaveIndex, c.advances ? 1 : 0);
    }
}

}  // namespace
