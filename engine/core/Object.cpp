#include "engine/core/Object.h"

#include "engine/core/World.h"

Object::Object() : id_(engine::detail::World::Get().nextInstanceId++) {}

Object::Object(const Object&) : Object() {}
