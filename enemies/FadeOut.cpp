/*
 * Fades a corpse's mesh by lowering its colour's alpha, then destroys the body. EnableFading
 * schedules StartFading by its registered name, StartFading swaps the shader and sets the flag,
 * and Update counts down and removes. The fade relies on Start having found the renderer and set
 * the rate.
 */
#include "enemies/FadeOut.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

FadeOut::FadeOut()               = default;
FadeOut::FadeOut(const FadeOut&) = default;
FadeOut::~FadeOut()              = default;

void FadeOut::OnEnable() {
    deadShader = "Mobile/Diffuse";
}

void FadeOut::Start() {
    smRenderer = GetComponent<SkinnedMeshRenderer>();
    // A duration of 0 or less gives rate 0 instead of a division by zero; the first fading frame
    // then removes the body.
    fadeFactor = bodyFadeTime > 0 ? 1 / bodyFadeTime : 0;
}

void FadeOut::EnableFading() {
    Invoke("StartFading", 5);
}

void FadeOut::StartFading() {
    if (auto material = OwnMaterial()) material->SetShader(Shader::Find(deadShader));
    startFading = true;
}

// Without a parent the mesh's own object goes.
void FadeOut::Update() {
    if (!startFading) return;
    // The duration doubles as the time left: of 5 s, 3 s left give alpha 0.2 * 3 = 0.6.
    bodyFadeTime -= Time::deltaTime();
    if (auto material = OwnMaterial())
        material->SetColor(Color(1, 1, 1, std::max(fadeFactor * bodyFadeTime, 0.0f)));
    if (bodyFadeTime > 0) return;
    startFading           = false;
    Ref<Transform> parent = transform()->parent();
    if (!parent) Log::Warning("FadeOut on '{}': no parent body; the mesh itself goes", name());
    Destroy(parent ? parent->gameObject() : gameObject());
}

// A mesh without a renderer or a material fades nothing but is still removed.
Ref<Material> FadeOut::OwnMaterial() const {
    return smRenderer ? smRenderer->material() : Ref<Material>();
}

REGISTER_COMPONENT(FadeOut) {
    type.Field("bodyFadeTime", &FadeOut::bodyFadeTime)
        .Field("startFading", &FadeOut::startFading)
        .Method("EnableFading", &FadeOut::EnableFading)
        .Method("StartFading", &FadeOut::StartFading);
}
