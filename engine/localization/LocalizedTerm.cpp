/*
 * Registers LocalizedTerm as a component, exposing its `term` member under that name.
 */
#include "engine/localization/LocalizedTerm.h"

#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(LocalizedTerm) {
    type.Field("term", &LocalizedTerm::term);
}
