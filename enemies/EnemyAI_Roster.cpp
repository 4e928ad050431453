// EnemyAI: the roster of enabled soldiers on active objects, which the alerts of shots, hits and
// deaths scan instead of searching the whole scene.

#include "enemies/EnemyAI.h"
#include "engine/core/Engine.h"
#include "engine/core/LiveList.h"

namespace {

engine::detail::LiveList<EnemyAI>& Enabled() {
    static engine::detail::LiveList<EnemyAI> enabled;
    return enabled;
}

const int resetHook = EngineHooks::reset().Add([] { Enabled().Clear(); });

}  // namespace

void EnemyAI::OnEnable() {
    Enabled().Add(this);
}

void EnemyAI::LeaveRoster() {
    Enabled().Remove(this);
}

std::vector<Ref<EnemyAI>> EnemyAI::Roster() {
    return Enabled().Items();
}
