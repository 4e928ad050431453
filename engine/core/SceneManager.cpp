/*
 * Turns a scene name into a running scene in two steps. LoadScene checks the name and records it
 * in the World, and ApplyPendingScene later finds the document, swaps the objects, raises the
 * events and wakes the new roots. Documents come from a list that owners add to and remove from,
 * or else from the resources. Boot runs both steps back to back for the first scene, and
 * World::Reset empties the World again.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"

using engine::detail::World;

namespace {
std::string SceneResource(std::string_view name) {
    return "Scenes/" + std::string(name);
}

struct ProvidedScene {
    const void*                        owner;
    std::string                        name, file;
    std::shared_ptr<const std::string> document;
};
std::vector<ProvidedScene>& Provided() {
    static std::vector<ProvidedScene> scenes;
    return scenes;
}
// Searches from the back, so with two entries named "Menu" the one added last is found, and
// removing it uncovers the earlier one. The returned pointer is good only until the list next
// changes.
const ProvidedScene* FindProvided(std::string_view name) {
    const auto& all = Provided();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

// The constant exists so that Add runs during static initialization; its value is not used.
[[maybe_unused]] const int kResetHook = EngineHooks::reset().Add([] { Provided().clear(); });
}  // namespace

namespace engine::detail {
// The owner pointer is only compared, never dereferenced, so it serves purely as a key for
// RemoveProvidedScenes.
void AddProvidedScene(const void* owner, std::string name, std::string file,
                      std::shared_ptr<const std::string> document) {
    Provided().push_back({owner, std::move(name), std::move(file), std::move(document)});
}
void RemoveProvidedScenes(const void* owner) {
    std::erase_if(Provided(), [owner](const ProvidedScene& s) { return s.owner == owner; });
}
}  // namespace engine::detail

std::vector<Ref<GameObject>> Scene::GetRootGameObjects() const {
    return roots_;
}

void SceneManager::LoadScene(std::string_view name) {
    if (!SceneExists(name)) {
        Log::Error("Scene '{}' couldn't be loaded: there is no such scene in the resources", name);
        return;
    }
    World::Get().pendingScene = std::string(name);
}

Scene& SceneManager::GetActiveScene() {
    return World::Get().active;
}

bool SceneManager::SceneExists(std::string_view name) {
    if (!name.empty() && FindProvided(name)) return true;
    return !name.empty() && Resources::Exists(SceneResource(name));
}

std::vector<std::string> SceneManager::SceneNames() {
    std::vector<std::string> names;
    for (const std::string& full : Resources::List("Scenes")) {
        const size_t slash = full.rfind('/');
        // "Scenes/Menu" has its last slash at 6, so substr(7) gives "Menu".
        names.push_back(slash == std::string::npos ? full : full.substr(slash + 1));
    }
    std::sort(names.begin(), names.end());
    return names;
}

const std::string& SceneManager::PendingLoad() {
    return World::Get().pendingScene;
}

Event<const Scene&>& SceneManager::sceneLoaded() {
    static Event<const Scene&> e;
    return e;
}

Event<const std::string&, const Scene&>& SceneManager::activeSceneChanged() {
    static Event<const std::string&, const Scene&> e;
    return e;
}

void SceneManager::AddStartupHook(std::function<void()> hook) {
    World::Get().startupHooks.push_back(std::move(hook));
}

bool Engine::Boot(const std::string& firstScene) {
    World& w = World::Get();
    if (!w.booted) {
        // Set before the hooks run, so a Boot called from inside a hook doesn't run them again.
        // World::Reset leaves this flag alone.
        w.booted = true;
        for (auto& hook : w.startupHooks) hook();
    }
    SceneManager::LoadScene(firstScene);
    // Still empty means that the name was refused and no hook had requested a scene.
    if (w.pendingScene.empty()) return false;
    w.ApplyPendingScene();
    // A hook may have requested another scene; if firstScene is then refused, that one loads and
    // the comparison gives false.
    return SceneManager::GetActiveScene().name() == firstScene;
}

namespace engine::detail {

void World::ApplyPendingScene() {
    if (pendingScene.empty()) return;
    const std::string name = std::move(pendingScene);
    // Emptied before any callback runs, so a LoadScene call from an Awake or an event handler
    // stays pending for the next load.
    pendingScene.clear();
    // A bundle's document is held here: destroying the old scene may unload its bundle.
    std::string                        file = SceneResource(name);
    std::shared_ptr<const std::string> text;
    const ProvidedScene*               entry    = FindProvided(name);
    // Kept as a flag because entry points into the provided list and may dangle once the old scene
    // is destroyed.
    const bool                         provided = entry != nullptr;
    if (entry) {
        file = entry->file;
        text = entry->document;
    } else if (auto loaded = Resources::LoadText(file)) {
        text = std::make_shared<const std::string>(std::move(*loaded));
    }
    // The document may have gone since the request; the old scene then stays and no event is
    // raised.
    if (!text) return;
    const std::string oldName = active.name_;
    if (!LoadSceneDocument(file, *text, active)) return;
    active.name_     = name;
    active.loaded_   = true;
    const auto names = SceneManager::SceneNames();
    // The index is the position in the sorted names: with "Arena" and "Menu", "Menu" gets 1.
    active.buildIndex_ =
        provided ? -1
                 : static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    TimeAccess::State().levelLoadTime = static_cast<float>(gameTime);
    // Handlers already see the new name and index, but the objects have not been woken yet.
    SceneManager::activeSceneChanged().Raise(oldName, active);
    // Every object the document marks active is active in the hierarchy before the first Awake;
    // then all wake, in document order, before any of them starts.
    std::vector<Ref<GameObject>> hold = active.roots_;
    // These raw pointers borrow from hold, whose references keep the roots alive even if an Awake
    // changes the scene's root list.
    std::vector<GameObject*>     roots;
    roots.reserve(hold.size());
    for (auto& r : hold) roots.push_back(r.get());
    ActivateAll(roots);
    SceneManager::sceneLoaded().Raise(active);
    // Released before CollectDead, so that these extra references don't count as holders.
    hold.clear();
    // The old scene's objects that only each other still hold go now.
    CollectDead();
}

void World::Reset() {
    scheduler.Clear();
    for (Scene* s : {&active, &persistent}) {
        std::vector<Ref<GameObject>> roots;
        // Swapping the list out first means that destroying a root can't alter the vector being
        // walked.
        roots.swap(s->roots_);
        for (auto& r : roots) {
            ObjectAccess::SetScene(*r, nullptr);  // already out of the root list
            DestroyNow(*r);
        }
    }
    for (auto& [name, tmpl] : prefabs) DestroyNow(*tmpl);
    prefabs.clear();
    // Emptied after the destruction above, so anything it queued is dropped too.
    startQueue_.clear();
    destroyQueue_.clear();
    invocations_.clear();
    for (auto& list : lists_) list = CallbackList{};
    active           = Scene{};
    persistent       = Scene{};
    persistent.name_ = "DontDestroyOnLoad";
    pendingScene.clear();
    gameTime = unscaledTime = fixedTime = 0;
    frameTime                           = 1.0f / 60.0f;
    quitRequested                       = false;
    TimeAccess::Reset();
    MainThread::Clear();
    CollectDead();
}

}  // namespace engine::detail
