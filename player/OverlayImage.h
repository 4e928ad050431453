#pragma once
// The full-screen overlays of the player's view (screen fade, pain flash): an image of one colour
// on layer 14 over the whole screen.

#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"

namespace player {

// Puts the overlay on layer 14 at (0.5, 0.5, 1000) with a full-screen image of the colour, its
// alpha 0 until the fade sets it.
void PrepareOverlay(const Ref<GameObject>& overlay, Color color);
void SetOverlayAlpha(const Ref<GameObject>& overlay, Color color, float alpha);

}  // namespace player
