/*
 * Small independent scene behaviours that share no state with one another. Each is driven by its
 * engine callbacks, by a repeating timer or by a call to its registered method. References that a
 * scene may leave unset are checked before use, so a missing halo, renderer or animator just drops
 * that part of the effect.
 */
#include "mission/WorldScripts.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "hud/GUIManagerInGame.h"
#include "mission/LevelObjects_Shared.h"

namespace {
constexpr float kTurnRate  = 40;   // degrees per s
constexpr float kTurnStart = -20;  // degrees
}  // namespace

void TorchFlare::Update() {
    const float dt = Time::deltaTime();
    // Summed over time, the sine term swings the range by half a unit either side whatever the
    // frequency, while the second term shrinks it steadily: by 4 units over 8 s with the default
    // deceleration of 0.5.
    if (halo)
        halo->range +=
            frequency * dt * std::sin(Time::time() * frequency) * 0.5f - dt * decelerateSpeed;
    // up() is already a world direction, so the move is made in world space; in local space the
    // object's rotation would be applied twice.
    transform()->Translate(transform()->up() * (startSpeed * dt), Transform::Space::World);
    startSpeed -= dt * decelerateSpeed;
    if (startSpeed <= 0) Destroy(gameObject());
}

void TextureOffsetIterate::Start() {
    if (auto renderer = GetComponent<Renderer>()) mat = renderer->material();
}

void TextureOffsetIterate::FixedUpdate() {
    if (!iterate || !mat) return;
    // The offset is added per physics step without scaling by time, so the scroll speed follows
    // the step rate: 0.01 at 50 steps a second is half a texture per second.
    mat->SetMainTextureOffset(mat->mainTextureOffset() + Vector2(xOffset, yOffset));
}

void StripAnimSpeed::Start() {
    if (auto animator = GetComponent<Animator>()) animator->speed = speed;
}

void ParticleSystemRandomForce::Start() {
    // The first force is drawn after one full delay, not at start. The name given here must match
    // the method registered below.
    InvokeRepeating("NewForce", delay, delay);
}

void ParticleSystemRandomForce::NewForce() {
    auto effect = GetComponent<ParticleSystem>();
    if (!effect) return;
    // Equal limits pin an axis: with the defaults y stays 1 and z stays 0 while x varies between
    // -3 and 3.
    effect->forceOverLifetime =
        Vector3(Random::Range(xMin, xMax), Random::Range(yMin, yMax), Random::Range(zMin, zMax));
}

void rotateMe::Start() {
    speed      = 0;
    // Saved before the 20 degree turn back, so OnDisable restores the scene's own orientation.
    orignalRot = transform()->rotation();
    transform()->Rotate(Vector3(0, kTurnStart, 0));
}

void rotateMe::Update() {
    transform()->Rotate(Vector3(0, kTurnRate * Time::deltaTime(), 0));
}

void rotateMe::OnDisable() {
    transform()->SetRotation(orignalRot);
    speed = 0;
}

// The earliest removal asked for wins, so it goes DestroyTime after the first frame.
void DestroyTimed::Update() {
    Destroy(gameObject(), DestroyTime);
}

void EnableEffect::EnableEffectObj() {
    if (effectObj) effectObj->SetActive(true);
    // The sound does not depend on effectObj; it needs only the HUD instance.
    if (auto screens = GUIManagerInGame::instance) screens->PopSound();
}

void TurnOffMesh::Start() {
    // Deactivates the whole object, so its other components stop along with the mesh.
    gameObject()->SetActive(false);
}

REGISTER_COMPONENT(TorchFlare) {
    type.Field("_flare", &TorchFlare::_flare)
        .Field("halo", &TorchFlare::halo)
        .Field("frequency", &TorchFlare::frequency)
        .Field("startSpeed", &TorchFlare::startSpeed)
        .Field("decelerateSpeed", &TorchFlare::decelerateSpeed);
}

REGISTER_COMPONENT(TextureOffsetIterate) {
    using T = TextureOffsetIterate;
    // mat is not registered, as Start fills it from the renderer.
    type.Field("xOffset", &T::xOffset).Field("yOffset", &T::yOffset).Field("iterate", &T::iterate);
}

REGISTER_COMPONENT(StripAnimSpeed) {
    type.Field("speed", &StripAnimSpeed::speed);
}

REGISTER_COMPONENT(ParticleSystemRandomForce) {
    using P = ParticleSystemRandomForce;
    type.Field("xMin", &P::xMin)
        .Field("xMax", &P::xMax)
        .Field("yMin", &P::yMin)
        .Field("yMax", &P::yMax)
        .Field("zMin", &P::zMin)
        .Field("zMax", &P::zMax)
        .Field("delay", &P::delay)
        .Method("NewForce", &P::NewForce);
}

REGISTER_COMPONENT(rotateMe) {
    type.Field("speed", &rotateMe::speed).Field("count", &rotateMe::count);
}

REGISTER_COMPONENT(DestroyTimed) {
    type.Field("DestroyTime", &DestroyTimed::DestroyTime);
}

REGISTER_COMPONENT(EnableEffect) {
    type.Field("effectObj", &EnableEffect::effectObj)
        .Method("EnableEffectObj", &EnableEffect::EnableEffectObj);
}

REGISTER_COMPONENT(TurnOffMesh) {}
