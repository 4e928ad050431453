/*
 * Builds and recolours the one-colour image that the screen fades use. PrepareOverlay comes first,
 * since SetOverlayAlpha does nothing on an object without an Image.
 */
#include "player/OverlayImage.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace player {

namespace {
constexpr int kOverlayLayer = 14;
}

void PrepareOverlay(const Ref<GameObject>& overlay, Color color) {
    if (!overlay) return;
    overlay->layer = kOverlayLayer;
    overlay->transform()->SetPosition(Vector3(0.5f, 0.5f, 1000));
    // Canvas and Image are added only when absent, so an overlay can be prepared again.
    if (!overlay->GetComponent<Canvas>()) overlay->AddComponent<Canvas>();
    Ref<Image> image = overlay->GetComponent<Image>();
    if (!image) image = overlay->AddComponent<Image>();
    if (auto rect = overlay->GetComponent<RectTransform>()) {
        // Corner-to-corner anchors with no extra size make the rectangle fill its parent.
        rect->anchorMin = Vector2(0, 0);
        rect->anchorMax = Vector2(1, 1);
        rect->sizeDelta = Vector2(0, 0);
    }
    image->raycastTarget = false;  // the overlay never takes a touch
    SetOverlayAlpha(overlay, color, 0);
}

void SetOverlayAlpha(const Ref<GameObject>& overlay, Color color, float alpha) {
    // The given alpha replaces the colour's own.
    if (!overlay) return;
    if (auto image = overlay->GetComponent<Image>())
        image->color = Color(color.r, color.g, color.b, alpha);
}

}  // namespace player
