/*
 * Queries and lookups that keep no state of their own: each call reads the mission controller, the
 * screens or the preferences afresh. A missing singleton does not block play, and the lookups try
 * the engine's own search before walking the objects themselves.
 */
#include "player/PlayerShared.h"

#include "engine/prefs/PlayerPrefs.h"
#include "hud/GUIManagerInGame.h"
#include "mission/GameController.h"

namespace player {

bool MissionFailed() {
    return GUIManagerInGame::missionfailed;
}

bool MissionBegun() {
    auto controller = GameController::instance;
    return !controller || controller->missionBegun;
}

bool MovementBlocked() {
    auto controller = GameController::instance;
    // Without a controller only the failed flag can block, so a scene that has none stays
    // playable.
    if (controller && (controller->disablePlayerMovement || !controller->missionBegun)) return true;
    return MissionFailed();
}

bool ScreenInGame() {
    auto screens = GUIManagerInGame::instance;
    return !screens || screens->stateGame == GUIManagerInGame::GamePlayState::GAME;
}

bool SoundFxOn() {
    return PlayerPrefs::GetInt("soundfx", 0) == 1;
}

void SetActive(const Ref<GameObject>& obj, bool on) {
    if (obj && obj->activeSelf() != on) obj->SetActive(on);
}

namespace {
template <class Match>
Ref<GameObject> FindFirst(Match match) {
    Ref<GameObject> found;
    // Returning false ends the walk, so the first match is kept; templates are passed over even
    // when they match.
    engine::detail::ForEachObject(true, [&](GameObject& g) {
        if (!g.IsTemplate() && match(g)) found = Ref<GameObject>(&g);
        return !found;
    });
    return found;
}
}  // namespace

Ref<GameObject> FindTagged(std::string_view tag) {
    if (auto active = GameObject::FindWithTag(tag)) return active;
    return FindFirst([&](const GameObject& g) { return g.tag == tag; });
}

Ref<GameObject> FindNamed(std::string_view name) {
    if (auto active = GameObject::Find(name)) return active;
    return FindFirst([&](const GameObject& g) { return g.name == name; });
}

}  // namespace player
