// The jungle's endless mission (37) in its shipped scene: the registry lists the crates of its
// three sectors, and the cover fighters of the first wave take cover among them as the player
// comes near.

#include <gtest/gtest.h>

#include "core/GameState.h"
#include "enemies/CoverParent.h"
#include "enemies/CoverPointsManager.h"
#include "enemies/EnemyAINew.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/e2e/SceneChecks.h"

namespace {

class CoverSceneTest : public ShippedResourcesTest {};

TEST_F(CoverSceneTest, TheEndlessJunglesFightersTakeCoverAmongItsCrates) {
    StartMission(GameState::AllMissions::k_JungleDay_Endless);
    PlayerPrefs::SetInt("playerDamage", 0);
    LogCapture log;
    ASSERT_TRUE(Engine::Boot("GamePlay1"));
    Engine::RunFor(2.5f);

    auto registry = CoverPointsManager::instance;
    ASSERT_TRUE(registry);
    ASSERT_EQ(registry->coverPoints.size(), 15u) << "five crates at each of three sectors";
    for (const auto& cover : registry->coverPoints) EXPECT_TRUE(cover);
    auto fighters = FindObjectsOfType<EnemyAINew>();
    ASSERT_FALSE(fighters.empty()) << "the first wave is of cover fighters";

    // The player walks up to 30 m south of the wave.
    Vector3 centre(0, 0, 0);
    for (const auto& f : fighters) centre += f->transform()->position() / float(fighters.size());
    GameObject::Find("Player")->transform()->SetPosition(centre + Vector3(0, 1.1f, -30));
    Physics::SyncTransforms();
    int held = 0;
    for (float t = 0; t < 8 && held == 0; t += 1.0f / 60) {
        Engine::Step();
        held = 0;
        for (const auto& f : FindObjectsOfType<EnemyAINew>())
            held += static_cast<bool>(f->coverPoint);
    }
    EXPECT_GT(held, 0) << "a fighter holds a cover";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
