#pragma once
// The start camera of a mission scene: it plays its intro animation, follows a target or widens
// its view before play begins. The animation and the widening come with the start cameras.

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class StartCamScript : public Behaviour {
    COMPONENT(StartCamScript, Behaviour)
  public:
    bool           zoomin  = false;  // a narrowing was requested
    bool           zoomout = false;  // widening toward the target field of view runs
    bool           follow  = false;  // the camera turns toward targetObj
    Ref<Transform> targetObj;        // what the camera follows

    // The camera follows the target from now on.
    void AssignStartCameraTarget(const Ref<Transform>& target) {
        targetObj = target;
        Log::Info("target " + (target ? target->name() : std::string()));
        zoomin = zoomout = false;
        follow           = true;
    }
};
