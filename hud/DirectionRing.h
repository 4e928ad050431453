#pragma once
// Shared arithmetic of the two direction rings.

#include <vector>

#include "engine/core/GameObject.h"

namespace hud {

// 360 / markers in whole degrees; 0 without markers.
float RingGap(size_t markers);

// The marker index of a signed angle (degrees) in a ring of that gap, or -1 when it falls
// outside the markers (a gap that does not divide 360, or no markers); logged once by the caller.
int RingSector(float angle, float gap, size_t markers);

// Shows or hides a marker only when its state differs.
void SetMarker(const Ref<GameObject>& marker, bool on);

}  // namespace hud
