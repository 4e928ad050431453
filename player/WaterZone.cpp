/*
 * Tracks how deep the player is in a trigger volume and switches swimming state, sound, fog, light
 * and particles to match. Start finds the player through the main camera's CameraKick and saves
 * the scene's look. Entering from the air and every stay step lead to EnterWater, which compares
 * head and camera heights with WaterTop and calls Dive or Surface only on a change.
 * holdBreathState remembers which side the camera was on. Leaving the volume clears the walker's
 * water flags, and Splash serves both the player and dropped props.
 */
#include "player/WaterZone.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "player/CameraKick.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/Footsteps.h"
#include "player/Pickups_Shared.h"

namespace {

constexpr float kSwimDepth      = 0.6f;   // m the collider's top may stand above the surface
constexpr float kBelowDepth     = 0.5f;   // m: belowWater
constexpr float kDiveDepth      = 0.02f;  // m the camera is under the surface
constexpr float kPropSplashTop  = 0.3f;   // m: props splash only from above surface - this
constexpr float kSplashRise     = 0.01f;  // m above the surface
constexpr float kFastSplashDrop = 0.15f;  // m below it, for "FastSplash"

bool SplashesWhenDropped(const GameObject& obj) {
    for (const char* tag : {"Usable", "Metal", "Wood", "Glass"})
        if (obj.CompareTag(tag)) return true;
    return obj.name == "Chest";
}

void SetEmitting(const Ref<ParticleSystem>& effect, bool on) {
    if (effect) effect->enableEmission = on;
}

}  // namespace

WaterZone::WaterZone()                 = default;
WaterZone::WaterZone(const WaterZone&) = default;
WaterZone::~WaterZone()                = default;

void WaterZone::Start() {
    if (auto camera = Camera::main()) {
        mainCamTransform = camera->transform();
        if (auto kick = camera->GetComponent<CameraKick>()) {
            playerObj = kick->playerObj;
            weaponObj = kick->weaponObj;
        }
    }
    // The three components stay null without a player; IsPlayerBody then refuses every collider,
    // so the player's part of the zone does nothing.
    if (playerObj) {
        FPSPlayerComponent = playerObj->GetComponent<FPSPlayer>();
        FPSWalkerComponent = playerObj->GetComponent<FPSRigidBodyWalker>();
        FootstepsComponent = playerObj->GetComponent<Footsteps>();
    } else {
        Log::Warning("WaterZone on '{}': no player behind the main camera; the water is inert",
                     name());
    }
    // The source is made here at run time, so it has no scene settings: it must loop and stay
    // silent until Dive starts it.
    underwaterSource              = gameObject()->AddComponent<AudioSource>();
    underwaterSource->playOnAwake = false;
    underwaterSource->loop        = true;
    underwaterSource->volume      = underwaterVolume;
    if (!underwaterSound.empty()) underwaterSource->SetClip(AudioClip::Load(underwaterSound));
    ReadSceneLook();
}

// Takes the snapshot that Surface writes back. It must run before Dive changes RenderSettings, or
// the underwater look would be saved as the scene's own.
void WaterZone::ReadSceneLook() {
    // The fallback comes before the colour is read, so the light Dive tints is the one whose
    // colour was saved.
    if (!sunlightObj) sunlightObj = RenderSettings::sun;
    sceneFog        = RenderSettings::fog;
    sceneFogColor   = RenderSettings::fogColor;
    sceneFogMode    = RenderSettings::fogMode;
    sceneFogDensity = RenderSettings::fogDensity;
    sceneFogStart   = RenderSettings::fogStartDistance;
    sceneFogEnd     = RenderSettings::fogEndDistance;
    sceneAmbient    = RenderSettings::ambientLight;
    if (sunlightObj) sceneSunColor = sunlightObj->color;
}

// Read afresh on each call, so a volume that moves takes its surface along. Without a collider the
// object's own height counts as the surface.
float WaterZone::WaterTop() const {
    auto volume = GetComponent<Collider>();
    return volume ? volume->bounds().max().y : transform()->position().y;
}

// True only for the player this zone found at start. The walker is part of the test, so the
// trigger handlers can dereference it once this has passed.
bool WaterZone::IsPlayerBody(const Ref<Collider>& other) const {
    return FPSWalkerComponent && pickups::IsPlayer(other) &&
           pickups::PlayerOf(other) == FPSPlayerComponent;
}

// --- The player's state, every physics step inside

void WaterZone::EnterWater(const Ref<Collider>& playerCollider) {
    if (!FPSWalkerComponent || !playerCollider) return;
    FPSRigidBodyWalker& walker = *FPSWalkerComponent;
    const float         now    = Time::time();
    const float         top    = WaterTop();
    const float         head   = playerCollider->bounds().max().y;
    walker.inWater             = true;
    if (head - kSwimDepth <= top) {
        // The start time is taken once per stay: rising above swimming depth does not reset
        // swimTimeState, so dipping down again keeps the first time.
        if (!swimTimeState) {
            walker.swimStartTime = now;
            swimTimeState        = true;
        }
        walker.swimming   = true;
        walker.belowWater = head - kBelowDepth <= top;
    } else {
        walker.swimming = false;
    }
    // Without a main camera the top of the collider stands in for the eyes.
    const float eyes = mainCamTransform ? mainCamTransform->position().y : head;
    if (eyes <= top - kDiveDepth) {
        // Dive runs on the change only, since repeating it would restart the sound and
        // diveStartTime at each step; the particles must follow the camera at every step.
        if (!holdBreathState) Dive();
        PlaceParticles();
    } else {
        if (holdBreathState) Surface();
        // Runs for a wading player too, as only the camera height is asked here.
        SurfaceEffects();
    }
}

// Expects a valid walker, which EnterWater has checked. The fog and ambient light are global
// settings, so the whole scene changes, not just this volume.
void WaterZone::Dive() {
    holdBreathState                   = true;
    FPSWalkerComponent->holdingBreath = true;
    FPSWalkerComponent->diveStartTime = Time::time();
    if (underwaterSource) underwaterSource->Play();
    for (const auto& source : aboveWaterAudioSources)
        if (source) source->Pause();
    SetEmitting(particlesEffect, true);
    SetEmitting(rippleEffect, false);
    RenderSettings::fog              = true;
    RenderSettings::fogColor         = underwaterFogColor;
    RenderSettings::fogMode          = underwaterFogMode;
    RenderSettings::fogDensity       = underwaterFogDensity;
    // The fog begins right at the camera, and underwaterFogEnd sets how far one sees in linear
    // mode.
    RenderSettings::fogStartDistance = 0;
    RenderSettings::fogEndDistance   = underwaterFogEnd;
    RenderSettings::ambientLight     = underwaterAmbient;
    if (sunlightObj) sunlightObj->color = underwaterSunColor;
    // A half turn about z makes the plane face down, towards the eyes below it. The angles are
    // absolute, here and in Surface, so any other rotation of the plane is lost.
    if (flipWaterPlane && waterPlane) waterPlane->SetEulerAngles(Vector3(0, 0, 180));
}

// The scene's own look is back at once, though the player is still in the volume.
void WaterZone::Surface() {
    holdBreathState                   = false;
    FPSWalkerComponent->holdingBreath = false;
    if (underwaterSource) underwaterSource->Pause();
    for (const auto& source : aboveWaterAudioSources)
        if (source) source->UnPause();
    // The rings are not switched back on here: SurfaceEffects follows at once in EnterWater and
    // decides by the player's movement.
    SetEmitting(particlesEffect, false);
    RenderSettings::fog              = sceneFog;
    RenderSettings::fogColor         = sceneFogColor;
    RenderSettings::fogMode          = sceneFogMode;
    RenderSettings::fogDensity       = sceneFogDensity;
    RenderSettings::fogStartDistance = sceneFogStart;
    RenderSettings::fogEndDistance   = sceneFogEnd;
    RenderSettings::ambientLight     = sceneAmbient;
    if (sunlightObj) sunlightObj->color = sceneSunColor;
    if (flipWaterPlane && waterPlane) waterPlane->SetEulerAngles(Vector3(0, 0, 0));
}

// Keeps the particles in front of the lens, so they stay in view wherever the player looks.
void WaterZone::PlaceParticles() {
    if (!particlesEffect || !mainCamTransform) return;
    particlesEffect->transform()->SetPosition(mainCamTransform->position() +
                                              mainCamTransform->forward() * particlesForward);
}

// Rings around a swimmer at rest, a trail behind one who moves.
void WaterZone::SurfaceEffects() {
    // playerObj needs no check: the walker tested in EnterWater was taken from it in Start.
    const Vector3 at    = playerObj->transform()->position();
    // The player's own x and z at the height of the surface, whatever the depth of the body.
    const Vector3 onTop = Vector3(at.x, WaterTop(), at.z);
    const bool    still = FPSWalkerComponent->inputX == 0 && FPSWalkerComponent->inputY == 0;
    if (still) {
        if (rippleEffect) {
            rippleEffect->transform()->SetPosition(onTop);
            rippleEffect->enableEmission = true;
        }
        return;
    }
    // Reached only with movement input, so rings and trail exclude each other.
    SetEmitting(rippleEffect, false);
    const float now = Time::time();
    // Physics steps may come faster than trailInterval; the gate limits the trail to one particle
    // per interval, however many steps pass.
    if (!splashTrail || now - lastTrail_ < trailInterval) return;
    lastTrail_ = now;
    splashTrail->transform()->SetPosition(onTop);
    splashTrail->enableEmission = true;
    splashTrail->Emit(1);
}

// --- Entering and leaving

void WaterZone::OnTriggerEnter(const Ref<Collider>& other) {
    if (IsPlayerBody(other)) {
        const FPSRigidBodyWalker& walker = *FPSWalkerComponent;
        // Only a jump or a fall into the water splashes. Walking in stays silent.
        if (!walker.jumping && walker.grounded) return;  // waded in: the next step takes him up
        EnterWater(other);
        Splash(playerObj->transform()->position());
        return;
    }
    const auto obj = other->gameObject();
    // With the surface at 10, a prop whose origin is above 9.7 splashes; one already deeper, such
    // as a prop resting on the bottom, does not.
    if (SplashesWhenDropped(*obj) && obj->transform()->position().y > WaterTop() - kPropSplashTop)
        Splash(obj->transform()->position());
}

// Repeating the whole check at each step is what notices the camera crossing the surface inside
// the volume, where no enter or exit event comes.
void WaterZone::OnTriggerStay(const Ref<Collider>& other) {
    if (IsPlayerBody(other)) EnterWater(other);
}

void WaterZone::OnTriggerExit(const Ref<Collider>& other) {
    if (!IsPlayerBody(other)) return;
    SetEmitting(rippleEffect, false);
    SetEmitting(particlesEffect, false);
    // Lets the next swim take a new start time.
    swimTimeState              = false;
    FPSRigidBodyWalker& walker = *FPSWalkerComponent;
    walker.canWaterJump        = true;
    walker.inWater = walker.holdingBreath = walker.belowWater = walker.swimming = false;
}

// The height of the given point matters to the sound only; the particles are placed by the
// surface. The sound plays even when no splash effect is set.
void WaterZone::Splash(Vector3 at) {
    if (FootstepsComponent) pickups::PlayAt(FootstepsComponent->waterLand, at);
    if (!splashEffect) return;
    const float top = WaterTop();
    for (Transform* child : splashEffect->Children()) {
        const bool fast = child->gameObject()->name == "FastSplash";
        // With the surface at 10, FastSplash starts at 9.85 and the other children at 10.01.
        child->SetPosition(Vector3(at.x, fast ? top - kFastSplashDrop : top + kSplashRise, at.z));
        // The world rotation is reset, so a tilted parent does not tilt the splash.
        child->SetRotation(Quat::identity());
        // A child without a particle system is only moved.
        if (auto effect = child->GetComponent<ParticleSystem>()) {
            effect->enableEmission = true;
            effect->Play();
        }
    }
}

// EnterWater is registered by name as well, so a call may arrive without IsPlayerBody having run;
// its own null checks cover that case.
REGISTER_COMPONENT(WaterZone) {
    using W = WaterZone;
    type.Field("underwaterSound", &W::underwaterSound)
        .Field("underwaterVolume", &W::underwaterVolume)
        .Field("aboveWaterAudioSources", &W::aboveWaterAudioSources)
        .Field("flipWaterPlane", &W::flipWaterPlane)
        .Field("waterPlane", &W::waterPlane)
        .Field("rippleEffect", &W::rippleEffect)
        .Field("particlesEffect", &W::particlesEffect)
        .Field("splashEffect", &W::splashEffect)
        .Field("splashTrail", &W::splashTrail)
        .Field("particlesForward", &W::particlesForward)
        .Field("trailInterval", &W::trailInterval)
        .Field("sunlightObj", &W::sunlightObj)
        .Field("underwaterFogColor", &W::underwaterFogColor)
        .Field("underwaterFogMode", &W::underwaterFogMode)
        .Field("underwaterFogEnd", &W::underwaterFogEnd)
        .Field("underwaterFogDensity", &W::underwaterFogDensity)
        .Field("underwaterAmbient", &W::underwaterAmbient)
        .Field("underwaterSunColor", &W::underwaterSunColor)
        .Field("swimTimeState", &W::swimTimeState)
        .Field("holdBreathState", &W::holdBreathState)
        .Method("EnterWater", &W::EnterWater);
}
