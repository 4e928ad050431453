/*
 * Keeps the map markers in one list held by UIService and shared by the minimaps. Markers enter
 * and leave that list through their own OnEnable and OnDisable, so AddMarker and RemoveMarker work
 * by adding, switching and destroying components, not by editing the list.
 */
#include "engine/ui/MiniMap.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIService.h"

REGISTER_COMPONENT(MiniMap) {
    type.Field("levelName", &MiniMap::levelName)
        .Field("zoom", &MiniMap::zoom)
        .Method("SetLevelName", &MiniMap::SetLevelName);
}

REGISTER_COMPONENT(MiniMapMarker) {
    type.Field("icon", &MiniMapMarker::icon)
        .Field("color", &MiniMapMarker::color)
        .Field("rotateWithTarget", &MiniMapMarker::rotateWithTarget);
}

// Returns a reference, so code that enables or disables markers while looping needs its own copy.
const std::vector<Ref<MiniMapMarker>>& MiniMap::Markers() {
    return UIService::Get().markers.Items();
}

int MiniMap::MarkerCount() {
    return static_cast<int>(Markers().size());
}

// A null target gives null. A marker already on the target is switched back on but keeps its icon
// and color; the arguments apply to a new one.
Ref<MiniMapMarker> MiniMap::AddMarker(const Ref<GameObject>& target, const std::string& icon,
                                      Color color) {
    if (!target) return nullptr;
    if (Ref<MiniMapMarker> existing = target->GetComponent<MiniMapMarker>()) {
        existing->SetEnabled(true);
        return existing;
    }
    Ref<MiniMapMarker> marker = target->AddComponent<MiniMapMarker>();
    marker->icon              = icon;
    marker->color             = color;
    return marker;
}

void MiniMap::RemoveMarker(const Ref<GameObject>& target) {
    if (!target) return;
    // Also reaches markers on child objects, which AddMarker does not look for.
    for (const Ref<MiniMapMarker>& m : target->GetComponentsInChildren<MiniMapMarker>(true)) {
        m->SetEnabled(false);  // off the map at once; the component goes at the end of the frame
        Destroy(m);
    }
}

Vector3 MiniMapMarker::position() const {
    return Owner().GetTransform().position();
}

void MiniMapMarker::OnEnable() {
    UIService::Get().markers.Add(this);
}

void MiniMapMarker::OnDisable() {
    UIService::Get().markers.Remove(this);
}
