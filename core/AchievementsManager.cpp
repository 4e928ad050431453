#include "core/AchievementsManager.h"

#include "engine/core/Engine.h"

namespace Achievements {

std::unique_ptr<AchievementsManager> AchievementsManager::instance_;
const int AchievementsManager::resetHook_ = EngineHooks::reset().Add([] { instance_.reset(); });

AchievementsManager& AchievementsManager::GetInstance() {
    if (!instance_) instance_.reset(new AchievementsManager());
    return *instance_;
}

}  // namespace Achievements
