#pragma once
// What the two walking bobs share: finding the walker and the camera's kick.

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "player/CameraKick.h"
#include "player/FPSRigidBodyWalker.h"

namespace player {

// The main camera's CameraKick, and the player object it names when `playerObj` is unset.
inline Ref<CameraKick> FindKick(Ref<GameObject>& playerObj) {
    Ref<CameraKick> kick;
    if (Ref<Camera> main = Camera::main()) kick = main->GetComponent<CameraKick>();
    if (!playerObj && kick) playerObj = kick->playerObj;
    if (!playerObj) playerObj = GameObject::FindWithTag("Player");
    return kick;
}

}  // namespace player
