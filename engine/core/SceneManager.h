#pragma once
// Scenes: documents in resources/Scenes loaded by name. A load requested during a frame happens at
// the end of that frame (the last request wins); the objects of the old scene are destroyed, the
// new ones are built in document order, all wake, and they start on the next frame.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Event.h"
#include "engine/core/Ref.h"

class GameObject;
class Scene;
namespace engine::detail {
class World;
struct ObjectAccess;
std::vector<Ref<GameObject>>& SceneRoots(Scene& s);

// Scene documents that loaded asset bundles hold (engine/bundles): they load by name like the
// documents under resources/Scenes, and win over a shipped scene of the same name. The latest
// entry of a name wins; the owner takes exactly its own entries away again. Such a scene has no
// build index (-1).
void AddProvidedScene(const void* owner, std::string name, std::string file,
                      std::shared_ptr<const std::string> document);
void RemoveProvidedScenes(const void* owner);
}  // namespace engine::detail

class Scene {
  public:
    const std::string&           name() const { return name_; }
    int                          buildIndex() const { return buildIndex_; }
    bool                         isLoaded() const { return loaded_; }
    int                          rootCount() const { return static_cast<int>(roots_.size()); }
    std::vector<Ref<GameObject>> GetRootGameObjects() const;
    const std::vector<Ref<GameObject>>& Roots() const { return roots_; }

    // Free-form scene settings from the document ("settings"), as JSON text, for engine services
    // that configure themselves per scene (navigation, render settings).
    const std::string& settingsJson() const { return settingsJson_; }

  private:
    friend class engine::detail::World;
    friend class GameObject;
    friend class Transform;
    friend struct engine::detail::ObjectAccess;
    friend std::vector<Ref<GameObject>>& engine::detail::SceneRoots(Scene& s);

    std::string                  name_;
    std::string                  settingsJson_;
    int                          buildIndex_ = -1;
    bool                         loaded_     = false;
    std::vector<Ref<GameObject>> roots_;
};

class SceneManager {
  public:
    // Requests a load at the end of this frame. An unknown name is logged and changes nothing.
    static void                     LoadScene(std::string_view name);
    static Scene&                   GetActiveScene();
    static bool                     SceneExists(std::string_view name);
    static std::vector<std::string> SceneNames();   // documents under resources/Scenes, sorted
    static const std::string&       PendingLoad();  // empty when none

    // Raised after a scene has loaded and woken (name), and when the active scene changes (old,
    // new).
    static Event<const Scene&>&                     sceneLoaded();
    static Event<const std::string&, const Scene&>& activeSceneChanged();

    // Hooks run once at application start, before the first scene loads.
    static void AddStartupHook(std::function<void()> hook);
};
