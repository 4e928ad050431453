#include "hud/DirectionRing.h"

#include <cmath>

namespace hud {

float RingGap(size_t markers) {
    return markers == 0 ? 0.f : static_cast<float>(360 / static_cast<int>(markers));
}

int RingSector(float angle, float gap, size_t markers) {
    float a = std::fmod(angle, 360.f);
    if (a < 0) a += 360.f;
    if (a >= 360.f) a = 0;  // a tiny negative angle rounds up to 360: it is straight ahead
    const int whole = static_cast<int>(gap);
    if (whole <= 0) return -1;
    const int k = static_cast<int>(a) / whole;
    return k < static_cast<int>(markers) ? k : -1;
}

void SetMarker(const Ref<GameObject>& marker, bool on) {
    if (marker && marker->activeSelf() != on) marker->SetActive(on);
}

}  // namespace hud
