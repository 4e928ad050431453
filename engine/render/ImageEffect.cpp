/*
 * Registers the image effects' fields by name and keeps each effect in the render registry while
 * it is enabled. Render counts the frame and then runs the effect's own OnRenderImage. NightVision
 * makes its material in Start and refreshes one value of it there.
 */
#include "engine/render/ImageEffect.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderRegistry.h"

REGISTER_COMPONENT(ImageEffect) {}
REGISTER_COMPONENT(GrayscaleEffect) {
    type.Field("textureRamp", &GrayscaleEffect::textureRamp)
        .Field("rampOffset", &GrayscaleEffect::rampOffset);
}
REGISTER_COMPONENT(MotionBlurEffect) {
    type.Field("blurAmount", &MotionBlurEffect::blurAmount)
        .Field("extraBlur", &MotionBlurEffect::extraBlur);
}
REGISTER_COMPONENT(NightVision) {
    type.Field("shader", &NightVision::shader)
        .Field("luminence", &NightVision::luminence)
        .Field("noiseFactor", &NightVision::noiseFactor);
}

using engine::detail::RenderRegistry;

void ImageEffect::Render() {
    // Counted before the hook, so OnRenderImage already sees this frame in renderedFrames.
    ++renderedFrames_;
    OnRenderImage();
}

void ImageEffect::OnEnable() {
    RenderRegistry::Effects().Add(this);
}

void ImageEffect::OnDisable() {
    RenderRegistry::Effects().Remove(this);
}

void NightVision::Start() {
    Log::Info("NightVision");
    mat = Material::Create(Shader::Find(shader));
    // Both values are copied once here; changing the fields later does not update the material.
    mat->SetVector("lum", Vector4(luminence.g));
    mat->SetFloat("noiseFactor", noiseFactor);
}

void NightVision::OnRenderImage() {
    if (mat) mat->SetFloat("time", std::sin(Time::time() * Time::deltaTime()));
}
