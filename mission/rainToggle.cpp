#include "mission/rainToggle.h"

#include "engine/core/TypeRegistry.h"
#include "mission/ChattDetector.h"

// The first roof detector of the scene follows; one whose detection has stopped stays stopped.
void rainToggle::Toggle() {
    show = !show;
    if (auto detector = FindObjectOfType<ChattDetector>()) detector->doDetect = show;
    for (const auto& rain : rainFX)
        if (rain) rain->SetActive(show);
}

REGISTER_COMPONENT(rainToggle) {
    type.Field("rainFX", &rainToggle::rainFX)
        .Field("show", &rainToggle::show)
        .Method("Toggle", &rainToggle::Toggle);
}
