#include "web/TournamentServices.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(TournamentServices) {}

namespace {
[[maybe_unused]] const int kResetHook = EngineHooks::reset().Add([] {
    TournamentServices::pushScoresComplete.Clear();
    TournamentServices::pushScoresFailed.Clear();
});
}  // namespace

Ref<TournamentServices> TournamentServices::Instance() {
    if (!instance_) {
        Ref<GameObject> go = GameObject::Create("TournamentServices");
        DontDestroyOnLoad(go);
        instance_ = go->AddComponent<TournamentServices>();
    }
    return instance_;
}

void TournamentServices::PushScores(std::string, std::string, std::string, std::string, std::string,
                                    std::string, std::string, std::string, std::string, std::string,
                                    std::string) {
    StartCoroutine(PushScoresRoutine());
}

Routine TournamentServices::PushScoresRoutine() {
    co_return;
}
