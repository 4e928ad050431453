/*
 * Registers the scene fields of Image and RawImage and provides the checked setters of image
 * content: a fill amount kept in range and a sprite made from a resource name.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/Resources.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UIRegistration.h"

REGISTER_COMPONENT(Image) {
    UIRegistration::Describe(type);
}

void UIRegistration::Describe(TypeBuilder<Image>& type) {
    type.Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect);
}

void Image::SetFillAmount(float amount) {
    // Out-of-range input is pulled to the nearest end: 1.3 becomes 1 and -0.2 becomes 0.
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

REGISTER_COMPONENT(RawImage) {
    type.Field("texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect);
}

Sprite Sprite::Load(std::string_view resourceName) {
    // An empty or unknown name is not fatal: it logs a warning and yields a default Sprite.
    if (resourceName.empty() || !Resources::Exists(resourceName)) {
        Log::Warning("Sprite '{}' is not among the resources: the image stays empty", resourceName);
        return Sprite();
    }
    return Sprite(std::string(resourceName));
}
