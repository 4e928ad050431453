/*
 * Gives each object, copies included, a fresh id and unlists dead ones when freed.
 */
#include "engine/core/Object.h"

#include "engine/core/World.h"

Object::Object() : id_(engine::detail::World::Get().nextInstanceId++) {}

Object::Object(const Object&) : Object() {}

Object::~Object() {
    if (deadIndex_ >= 0) engine::detail::World::Get().ForgetDead(*this);
}
