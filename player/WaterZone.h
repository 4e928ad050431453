#pragma once
// A body of water: a trigger volume whose top is the surface. The player in it wades, swims once
// his head is near the surface and holds his breath once the camera is under it; diving pauses
// the level's sounds for the underwater loop and turns fog, ambient light and sun to the
// underwater look, and surfacing brings the scene's own back. Above the surface it leaves ripples
// or a splash trail. Jumping or falling in splashes; walking in does not. Loose props that drop in
// splash too.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"
#include "engine/render/RenderSettings.h"

class AudioSource;
class Collider;
class FPSPlayer;
class FPSRigidBodyWalker;
class Footsteps;
class Light;
class ParticleSystem;

class WaterZone : public Behaviour {
    COMPONENT(WaterZone, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    WaterZone();
    WaterZone(const WaterZone&);
    ~WaterZone() override;

    // --- The player, found at the first frame through the main camera
    Ref<GameObject>         playerObj, weaponObj;
    Ref<FPSPlayer>          FPSPlayerComponent;
    Ref<FPSRigidBodyWalker> FPSWalkerComponent;
    Ref<Footsteps>          FootstepsComponent;
    Ref<Transform>          mainCamTransform;
    bool                    swimTimeState   = false;  // the swim start was stamped this visit
    bool                    holdBreathState = false;  // the underwater look is on

    // --- Sounds
    std::string                   underwaterSound;  // clip name of the underwater loop
    float                         underwaterVolume = 0.8f;
    Ref<AudioSource>              underwaterSource;        // added at the first frame
    std::vector<Ref<AudioSource>> aboveWaterAudioSources;  // paused under water

    // --- Effects
    bool                flipWaterPlane = true;  // the plane turns over to be seen from below
    Ref<Transform>      waterPlane;
    Ref<ParticleSystem> rippleEffect;             // rings around a still swimmer
    Ref<ParticleSystem> particlesEffect;          // motes ahead of the camera under water
    Ref<Transform>      splashEffect;             // its children are the splash's particle systems
    Ref<ParticleSystem> splashTrail;              // behind a moving swimmer
    float               particlesForward = 1.5f;  // m ahead of the camera
    float               trailInterval    = 0.075f;  // s between splash-trail emissions

    // --- The underwater look, and the scene's own (read at the first frame)
    Ref<Light> sunlightObj;  // the scene's sun unless set
    Color      underwaterFogColor{0.16f, 0.3f, 0.33f, 1};
    FogMode    underwaterFogMode    = FogMode::Linear;
    float      underwaterFogEnd     = 15;  // m
    float      underwaterFogDensity = 0.15f;
    Color      underwaterAmbient{0.1f, 0.2f, 0.25f, 1};
    Color      underwaterSunColor{0.3f, 0.5f, 0.6f, 1};
    bool       sceneFog = false;
    Color      sceneFogColor, sceneAmbient, sceneSunColor;
    FogMode    sceneFogMode    = FogMode::ExponentialSquared;
    float      sceneFogDensity = 0, sceneFogStart = 0, sceneFogEnd = 0;

    void EnterWater(const Ref<Collider>& playerCollider);  // one evaluation of the player

  protected:
    void Start() override;
    void OnTriggerEnter(const Ref<Collider>& other) override;
    void OnTriggerStay(const Ref<Collider>& other) override;
    void OnTriggerExit(const Ref<Collider>& other) override;

  private:
    float WaterTop() const;
    bool  IsPlayerBody(const Ref<Collider>& other) const;
    void  Dive();
    void  Surface();
    void  SurfaceEffects();
    void  PlaceParticles();
    void  Splash(Vector3 at);
    void  ReadSceneLook();

    float lastTrail_ = -1e9f;  // game time of the last splash-trail emission
};
