/*
 * Registers the recording hook and the Dial component, so controllers, curves and events find them
 * by name.
 */
#include "tests/engine/anim/AnimTestSupport.h"

REGISTER_STATE_BEHAVIOUR(RecordHook);

REGISTER_COMPONENT(Dial) {
    type.Field("needle", &Dial::needle)
        .Field("other", &Dial::other)
        .Field("notCurveable", &Dial::notCurveable)
        .Method("Tick", &Dial::Tick)
        .Method("Mark", &Dial::Mark);
}
