// GameController: the start cameras and the per-mission render settings, 0.25 s after set-up.

#include <vector>

#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "mission/GameController.h"
#include "mission/GameController_Shared.h"
#include "mission/StartCamScript.h"

using mission::M;

namespace {

// One render setting, as data.
struct RenderStep {
    // Steps are plain data so that a mission's look can be listed in a few words;
    // ReAdjustPlayerAndCamAccordingToLevel carries them out. A new kind needs a case in its
    // switch, or it does nothing.
    enum Kind {
        StartCamera,    // main camera off, the start camera on
        AimAtTarget1,   // the start camera follows the object tagged "Target1"
        Fog,            // on or off
        FogRange,       // start and end, m
        FogColor,       //
        ClearSolid,     // the main camera clears to a colour
        ClearSkybox,    // the main camera clears to the skybox
        Background,     // the main camera's background colour
        FarClip,        // m
        AmbientSky,     // ambient sky colour
        SwapMaterials,  // mapRenderers get replaceMaterials, skybox and ambient replaced
        WeaponLight,    // switched on
        LockMovement,   // disablePlayerMovement
    } kind;
    // Fog reads a as a switch, FarClip as a distance, FogRange takes a and b as start and end. The
    // colour kinds read color alone.
    float a = 0, b = 0;
    Color color{};
};

// Colour channels run from 0 to 1, so the 8-bit values are divided by 255: about 0.39, 0.55 and
// 0.53. Fog and background share this colour, so distant objects fade into the backdrop instead of
// standing out against it.
constexpr Color kSeaPortFog{100 / 255.f, 140 / 255.f, 135 / 255.f, 1};

constexpr RenderStep kStartCamera{RenderStep::StartCamera};
constexpr RenderStep kAimAtTarget1{RenderStep::AimAtTarget1};
// Any value other than 0 switches the fog on.
constexpr RenderStep kFogOn{RenderStep::Fog, 1};
constexpr RenderStep kFogOff{RenderStep::Fog, 0};
constexpr RenderStep kClearSolid{RenderStep::ClearSolid};
constexpr RenderStep kClearSkybox{RenderStep::ClearSkybox};
constexpr RenderStep kSwapMaterials{RenderStep::SwapMaterials};
constexpr RenderStep kWeaponLight{RenderStep::WeaponLight};
constexpr RenderStep kLockMovement{RenderStep::LockMovement};
constexpr RenderStep FarClip(float m) {
    return {RenderStep::FarClip, m};
}
constexpr RenderStep FogRange(float start, float end) {
    return {RenderStep::FogRange, start, end};
}
constexpr RenderStep FogColor(Color c) {
    // The two zeros fill a and b, which this kind does not read, so that the colour lands in the
    // third place.
    return {RenderStep::FogColor, 0, 0, c};
}
constexpr RenderStep Background(Color c) {
    return {RenderStep::Background, 0, 0, c};
}
constexpr RenderStep AmbientSky(Color c) {
    return {RenderStep::AmbientSky, 0, 0, c};
}

// The steps of each mission, in order; missions without a case change nothing.
std::vector<RenderStep> RenderStepsFor(M mission) {
    // Shared by four missions. The fog ends at 90 m and the far clip lies at 150 m, so objects are
    // cut off beyond the end of the fog. The solid clear is needed for the background colour to
    // show in place of the skybox.
    const std::vector<RenderStep> seaPortFog = {
        kFogOn,      FogRange(20, 90),        FogColor(kSeaPortFog),
        kClearSolid, Background(kSeaPortFog), FarClip(150)};
    switch (mission) {
        case M::k_JungleNight_Sniper:
            // The order is free here: the target is given to the script on startCam, whether or
            // not that camera is already on.
            return {kStartCamera, kAimAtTarget1};
        case M::k_JungleDay_Hostages:
        case M::k_TunnelBombs:
        case M::k_JungleNight_First:
        case M::k_CompoundNight_Boss:
        case M::k_CompoundDay_Gunners:
            return {kStartCamera};
        case M::k_SeaPortFirst: {
            // One step for the camera and six for the fog, seven in all. The main camera is off by
            // the time the fog steps set it up, and it keeps those settings for when it is
            // switched on at the begin.
            std::vector<RenderStep> steps = {kStartCamera};
            steps.insert(steps.end(), seaPortFog.begin(), seaPortFog.end());
            return steps;
        }
        case M::k_JungleNight_Getaway:
            // No range or colour is given, so the fog keeps whatever the scene has set for both.
            return {kFogOn, kClearSolid, FarClip(100), kLockMovement};
        case M::k_PathwayRescue_Hostage:
        case M::k_PathwayDocuments:
        case M::k_PathwayBlockage:
            return {kSwapMaterials};
        case M::k_PathwayToTunnel_Part1:
        case M::k_PathwayToTunnel_Part2:
        case M::k_PathwayBackwards_Part1:
        case M::k_PathwayBackwards_Part2:
            return {kFogOn, kClearSolid};
        case M::k_SeaPortEnemySnipers:
        case M::k_SeaPortSniper2:
        case M::k_SeaPortEnemyBazookas:
            // The reverse of the port fog: with the fog off the view reaches 500 m and the skybox
            // fills the rest.
            return {kFogOff, kClearSkybox, FarClip(500)};
        case M::k_SeaPortSecond:
        case M::k_SeaPortCollection:
        case M::k_SeaPortSniper:
            return seaPortFog;
        case M::k_SeaPortNight_Flares:
            // Black shows only because the clear is solid too; the pair can stand in either order,
            // as each sets its own field.
            return {AmbientSky({0.24f, 0.24f, 0.24f, 1}), Background(Color::black), kClearSolid,
                    kWeaponLight};
        case M::k_SeaPortNight_CarGunners:
        case M::k_SeaPortNight_CarProtect:
        case M::k_SeaPortNight_Thunder:
        case M::k_SeaPortNight_Escape:
            return {kWeaponLight};
        default:
            return {};
    }
}

}  // namespace

// Works through the mission's list once. Fog, ambient light and skybox are static settings, while
// the clear mode, background and far clip belong to the main camera and are skipped if there is
// none.
void GameController::ReAdjustPlayerAndCamAccordingToLevel() {
    const std::vector<RenderStep> steps = RenderStepsFor(mission::CurrentMission());
    // Leaving here also spares missions without steps a log line about a camera they do not need.
    if (steps.empty()) return;
    // Looked up once, before a step can disable the camera; the later steps go on using this
    // reference.
    Ref<GameObject> mainObject = GameObject::FindWithTag("MainCamera");
    Ref<Camera>     main       = mainObject ? mainObject->GetComponent<Camera>() : Ref<Camera>();
    // Logs each time a step asks in vain: the port fog list without a main camera gives three
    // lines, for clear mode, background and far clip.
    auto            needMain   = [&] {
        if (!main) mission::LogMissing(*this, "main camera", "its settings are skipped");
        return static_cast<bool>(main);
    };

    for (const RenderStep& step : steps) {
        switch (step.kind) {
            case RenderStep::StartCamera:
                // FadeInAndBegin reverses both switches when play begins.
                if (needMain()) main->SetEnabled(false);
                if (startCam) startCam->SetEnabled(true);
                break;
            case RenderStep::AimAtTarget1: {
                Ref<GameObject> target = GameObject::FindWithTag("Target1");
                // Without a start camera there is no script to ask for, and the step ends in the
                // log below.
                auto script = startCam ? startCam->GetComponent<StartCamScript>() : nullptr;
                // One log line covers both failures. The target is named first, so a missing
                // script shows up only once the target exists.
                if (!target || !script)
                    mission::LogMissing(*this, target ? "start camera script" : "Target1",
                                        "the start camera follows nothing");
                else
                    script->AssignStartCameraTarget(target->transform());
                break;
            }
            case RenderStep::Fog:
                RenderSettings::fog = step.a != 0;
                break;
            case RenderStep::FogRange:
                RenderSettings::fogStartDistance = step.a;
                RenderSettings::fogEndDistance   = step.b;
                break;
            case RenderStep::FogColor:
                RenderSettings::fogColor = step.color;
                break;
            case RenderStep::ClearSolid:
                if (needMain()) main->clearFlags = CameraClearFlags::SolidColor;
                break;
            case RenderStep::ClearSkybox:
                if (needMain()) main->clearFlags = CameraClearFlags::Skybox;
                break;
            case RenderStep::Background:
                if (needMain()) main->backgroundColor = step.color;
                break;
            case RenderStep::FarClip:
                if (needMain()) main->farClipPlane = step.a;
                break;
            case RenderStep::AmbientSky:
                RenderSettings::ambientSkyColor = step.color;
                break;
            case RenderStep::SwapMaterials:
                // Renderers and names are paired by index. With five renderers and three names,
                // elements 3 and 4 are logged and keep their material.
                for (size_t i = 0; i < mapRenderers.size(); ++i) {
                    if (i >= replaceMaterials.size()) {
                        mission::LogMissing(*this, "replaceMaterials element " + std::to_string(i),
                                            "that renderer keeps its material");
                        continue;
                    }
                    // An empty renderer slot is passed over without shifting the pairs after it.
                    if (mapRenderers[i])
                        mapRenderers[i]->SetMaterial(Material::Find(replaceMaterials[i]));
                }
                if (!replaceSkyBox.empty())
                    RenderSettings::skybox = Material::Find(replaceSkyBox);
                else
                    mission::LogMissing(*this, "replaceSkyBox", "the skybox stays");
                // Applied even when names or the skybox are missing. The colour is white unless
                // the scene sets another.
                RenderSettings::ambientSkyColor = ambientReplaceColor;
                break;
            case RenderStep::WeaponLight:
                mission::SetActive(*this, weaponLight, true, "weaponLight");
                break;
            case RenderStep::LockMovement:
                // The same flag as the begin's lock. The getaway mission has no begin row, so its
                // lock comes from this step, already before play begins if the set-up runs first.
                disablePlayerMovement = true;
                break;
        }
    }
}
