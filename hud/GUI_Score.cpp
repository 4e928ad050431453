/*
 * Holds a class-wide score that an engine reset or an Awake returns to zero.
 */
#include "hud/GUI_Score.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace {
const int resetHook = EngineHooks::reset().Add([] { GUI_Score::score = 0; });
}

REGISTER_COMPONENT(GUI_Score) {}

void GUI_Score::Awake() {
    score = 0;
}
