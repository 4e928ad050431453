#pragma once
// MiniMap: the map in a corner of the mission HUD, with a level name and markers that follow
// scene objects. A MiniMapMarker on an object (or a child of it) shows on every minimap while it
// is active and enabled; switching it off or destroying it removes it. Nothing is drawn: the
// marker list is what tests and the console read.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

class MiniMapMarker;

class MiniMap final : public Behaviour {
    COMPONENT(MiniMap, Behaviour)
  public:
    std::string levelName;
    float       zoom = 1;  // world units per map unit

    void SetLevelName(const std::string& name) { levelName = name; }

    // Markers in the order they appeared.
    static const std::vector<Ref<MiniMapMarker>>& Markers();
    static int                                    MarkerCount();
    // Adds a marker to a target object (returns the one already there, if any) and removes it.
    static Ref<MiniMapMarker> AddMarker(const Ref<GameObject>& target, const std::string& icon = "",
                                        Color color = Color::red);
    static void               RemoveMarker(const Ref<GameObject>& target);
};

class MiniMapMarker final : public Behaviour {
    COMPONENT(MiniMapMarker, Behaviour)
  public:
    std::string icon;  // sprite name of the blip
    Color       color            = Color::red;
    bool        rotateWithTarget = false;

    Vector3 position() const;  // of the object it follows

  protected:
    void OnEnable() override;
    void OnDisable() override;
};
