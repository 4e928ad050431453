/*
 * Drives the start camera through flags: Update turns it toward targetObj while follow is set, and
 * otherwise widens the view while zoomout is set and zoomin is not. The two Assign methods switch
 * between these modes. Once the field of view reaches targetFOV, ZoomOutComplete begins the
 * mission through GameController. Start sets off the intro animation in two missions, apart from
 * these flags.
 */
#include "mission/StartCamScript.h"

#include "core/GameState.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "mission/GameController.h"
#include "mission/LevelObjects_Shared.h"

namespace {

using M = GameState::AllMissions;

}  // namespace

void StartCamScript::Start() {
    currentFOV      = FieldOfView();
    const M current = GameState::GetInstance().currentMission;
    if (current == M::k_CompoundDay_Gunners) StartAnim();
    // Invoke goes by name, so this relies on the "StartAnim" entry registered below.
    if (current == M::k_JungleNight_First) Invoke("StartAnim", 0);
}

void StartCamScript::Update() {
    if (follow)
        Follow();
    else if (zoomout && !zoomin)
        Widen();
}

void StartCamScript::Follow() {
    if (!targetObj) return;
    const Vector3 offset = targetObj->position() - transform()->position();
    // A target at the camera's own position gives no direction to look in, so the rotation is
    // kept.
    if (Vec3::SqrMagnitude(offset) < 1e-8f) return;
    // Each frame covers a share of the remaining angle, so the turn slows near the target: at
    // rotationSpeed 2 and 0.02 s per frame the share is 4 percent.
    transform()->SetRotation(Quat::Slerp(transform()->rotation(), Quat::LookRotation(offset),
                                         Time::deltaTime() * rotationSpeed));
}

void StartCamScript::Widen() {
    auto camera = GetComponent<Camera>();
    if (!camera) {
        // Nothing to widen: the view counts as there.
        levelobjects::LogMissing(*this, "camera to widen", "the widening ends at once");
        return ZoomOutComplete();
    }
    // Going from 60 to 75 degrees at 3 per s takes about 5 s. The last step may pass targetFOV a
    // little, and completion follows on the next frame.
    if (camera->fieldOfView < targetFOV)
        camera->fieldOfView += Time::deltaTime() * zoomSpeed;
    else
        ZoomOutComplete();
}

float StartCamScript::FieldOfView() const {
    auto camera = GetComponent<Camera>();
    return camera ? camera->fieldOfView : currentFOV;
}

void StartCamScript::StartAnim() {
    if (animator) animator->SetInteger("animState", 1);
}

void StartCamScript::AssignStartCameraTarget(const Ref<Transform>& target) {
    targetObj = target;
    Log::Info("target " + (target ? target->name() : std::string()));
    zoomin = zoomout = false;
    follow           = true;
}

void StartCamScript::AssignStartCamZoom(float fov) {
    currentFOV = FieldOfView();
    targetFOV  = fov;
    if (fov == currentFOV) return;
    zoomout = fov > currentFOV;
    zoomin  = fov < currentFOV;
    follow  = false;
}

void StartCamScript::ZoomOutComplete() {
    // Cleared first, so Update stops widening and one widening begins the mission once.
    zoomout = false;
    if (auto controller = GameController::instance)
        controller->BeginMission(0);
    else
        levelobjects::LogMissing(*this, "mission controller", "the mission does not begin");
}

REGISTER_COMPONENT(StartCamScript) {
    using S = StartCamScript;
    type.Field("zoomin", &S::zoomin)
        .Field("zoomout", &S::zoomout)
        .Field("follow", &S::follow)
        .Field("rotationSpeed", &S::rotationSpeed)
        .Field("zoomSpeed", &S::zoomSpeed)
        .Field("targetObj", &S::targetObj)
        .Field("currentFOV", &S::currentFOV)
        .Field("targetFOV", &S::targetFOV)
        .Field("animator", &S::animator)
        .Method("StartAnim", &S::StartAnim)
        .Method("AssignStartCamZoom", &S::AssignStartCamZoom)
        .Method("ZoomOutComplete", &S::ZoomOutComplete);
}
