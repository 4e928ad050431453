#include "enemies/FadeOut.h"

#include "engine/core/TypeRegistry.h"

void FadeOut::EnableFading() {
    Invoke("StartFading", 5);
}

void FadeOut::StartFading() {
    startFading = true;
}

REGISTER_COMPONENT(FadeOut) {
    type.Field("startFading", &FadeOut::startFading)
        .Method("EnableFading", &FadeOut::EnableFading)
        .Method("StartFading", &FadeOut::StartFading);
}
