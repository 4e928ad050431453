// The render service: per-frame work of the render state in the media phase (particle clocks,
// image effects), per-scene render settings, and the reset of every render and device fact.

#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/io/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Cursor.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/SystemInfo.h"

namespace engine::detail {

LiveSet<Camera>& RenderRegistry::Cameras() {
    static LiveSet<Camera> cameras;
    return cameras;
}

LiveSet<ImageEffect>& RenderRegistry::Effects() {
    static LiveSet<ImageEffect> effects;
    return effects;
}

LiveSet<ParticleSystem>& RenderRegistry::Particles() {
    static LiveSet<ParticleSystem> particles;
    return particles;
}

}  // namespace engine::detail

namespace {

using engine::detail::RenderRegistry;

void AdvanceParticles() {
    const double dt    = Time::deltaTime();
    const int    frame = Time::frameCount();
    for (const Ref<ParticleSystem>& p : RenderRegistry::Particles().Items()) p->Advance(dt, frame);
}

// Effects apply on an object whose camera is enabled. A copy: an effect may switch others.
void RenderImageEffects() {
    const std::vector<Ref<ImageEffect>> effects = RenderRegistry::Effects().Items();
    for (const Ref<ImageEffect>& e : effects) {
        if (!e || !e->IsActiveAndEnabled()) continue;
        const Ref<Camera> camera = e->GetComponent<Camera>();
        if (!camera || !camera->enabled()) continue;
        engine::detail::Guarded(*e, "OnRenderImage", [&] { e->Render(); });
    }
}

void ResetRenderState() {
    RenderRegistry::Cameras().Clear();
    RenderRegistry::Effects().Clear();
    RenderRegistry::Particles().Clear();
    RenderSettings::ResetToDefaults();
    QualitySettings::Reset();
    Material::DropShared();
    Screen::Reset();
    Cursor::visible   = true;
    Cursor::lockState = CursorLockMode::None;
    SystemInfo::Reset();
    Application::ResetFacts();
}

[[maybe_unused]] const int mediaHook = EngineHooks::media().Add([] {
    AdvanceParticles();
    RenderImageEffects();
});
[[maybe_unused]] const int resetHook = EngineHooks::reset().Add(ResetRenderState);
// Before the new scene's objects wake, so their Awake sees the scene's settings.
[[maybe_unused]] const int sceneHook =
    SceneManager::activeSceneChanged().Add([](const std::string&, const Scene& scene) {
        RenderSettings::ResetToDefaults();
        RenderSettings::ApplySceneSettings(scene.settingsJson(), scene.name());
    });

}  // namespace
