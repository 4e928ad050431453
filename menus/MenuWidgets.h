#pragma once
// Small helpers shared by the menu components: panels are plain shown or hidden objects, and a
// missing one counts as hidden.

#include "engine/core/GameObject.h"

namespace menus {

inline void Show(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

inline bool Shown(const Ref<GameObject>& obj) {
    return obj && obj->activeSelf();
}

}  // namespace menus
