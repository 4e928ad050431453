/*
 * Creates the shared BookingInterface on first use; an engine reset drops it, and the next call
 * makes another.
 */
#include "web/BookingInterface.h"

#include "engine/core/Engine.h"

std::shared_ptr<BookingInterface> BookingInterface::instance;
const int BookingInterface::resetHook_ = EngineHooks::reset().Add([] { instance.reset(); });

BookingInterface& BookingInterface::GetInstance() {
    if (!instance) instance = std::make_shared<BookingInterface>();
    return *instance;
}
