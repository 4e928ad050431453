/*
 * Prepares an overlay, then changes its alpha once per frame in a coroutine and finally destroys
 * it. With LevelLoadFadeobj unset, that destroys this component's own object.
 */
#include "player/LevelLoadFade.h"

#include <algorithm>

#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "player/OverlayImage.h"

void LevelLoadFade::FadeAndLoadLevel(Color color, float fadeLength, bool fadeIn) {
    Ref<GameObject> overlay = LevelLoadFadeobj ? LevelLoadFadeobj : gameObject();
    player::PrepareOverlay(overlay, color);
    if (!overlay->transform()->parent()) DontDestroyOnLoad(overlay);
    StartCoroutine(DoFade(overlay, color, fadeLength, fadeIn));
}

Routine LevelLoadFade::DoFade(Ref<GameObject> overlay, Color color, float fadeLength, bool fadeIn) {
    const float start = Time::time();
    while (true) {
        const float elapsed = Time::time() - start;
        float       alpha   = 0;
        // For a length of 2 s, 0.5 s in, the alpha is 0.75 when fading in and 0.25 otherwise.
        if (fadeLength > 0)
            alpha =
                std::clamp(fadeIn ? 1 - elapsed / fadeLength : elapsed / fadeLength, 0.0f, 1.0f);
        player::SetOverlayAlpha(overlay, color, alpha);
        // Tested after the alpha is set, so the fade ends exactly on 0 or 1.
        if (elapsed >= fadeLength) break;
        co_await NextFrame{};
    }
    if (!fadeIn) co_await WaitForSeconds{0.01f};
    if (overlay) Destroy(overlay);
}

REGISTER_COMPONENT(LevelLoadFade) {
    type.Field("LevelLoadFadeobj", &LevelLoadFade::LevelLoadFadeobj);
}
