/*
 * Prepares the flash overlay, then lowers its alpha each frame in a coroutine. The overlay is not
 * destroyed at the end, so it can flash again.
 */
#include "player/PainFade.h"

#include <algorithm>

#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "player/OverlayImage.h"

void PainFade::FadeIn(const std::string& flashTexture, Color color, float fadeLength) {
    texture = flashTexture;
    player::PrepareOverlay(painFadeObj ? painFadeObj : gameObject(), color);
    StartCoroutine(DoFade(color, fadeLength));
}

Routine PainFade::DoFade(Color color, float fadeLength) {
    Ref<GameObject> flash = painFadeObj ? painFadeObj : gameObject();
    const float     from  = std::clamp(color.a, 0.0f, 1.0f);
    const float     start = Time::time();
    while (true) {
        const float elapsed = Time::time() - start;
        // A colour alpha of 0.8 over 2 s is down to 0.8 * 0.75 = 0.6 after 0.5 s. A length of 0
        // gives 0 at once and avoids the division.
        const float alpha =
            fadeLength > 0 ? from * std::clamp(1 - elapsed / fadeLength, 0.0f, 1.0f) : 0;
        player::SetOverlayAlpha(flash, color, alpha);
        if (elapsed >= fadeLength) break;
        co_await NextFrame{};
    }
}

REGISTER_COMPONENT(PainFade) {
    type.Field("painFadeObj", &PainFade::painFadeObj).Field("texture", &PainFade::texture);
}
