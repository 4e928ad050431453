/*
 * Gives the agent a single destination, the target's position at start, so later moves of the
 * target are not followed.
 */
#include "core/dummyTarg.h"

#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(dummyTarg) {
    type.Field("target", &dummyTarg::target).Field("agent", &dummyTarg::agent);
}

void dummyTarg::Start() {
    if (!target || !agent) {
        Log::Warning("dummyTarg on '{}': no {} set; nothing walks", name(),
                     target ? "agent" : "target");
        return;
    }
    agent->SetDestination(target->position());
}
